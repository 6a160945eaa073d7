/*
 * Checks how BandaCadre converts between seconds and pixels, how it writes a duration and how tall
 * it is in each orientation. The text and playhead rules are called directly from tables, with
 * broken numbers among the rows. The drag test builds a real strip, sends it mouse events made by
 * hand and collects the seconds that come back through the callback given to the constructor.
 */
#include "editor/views/bandacadre.h"
#include "imaginidetest.h"
#include "mediudetest.h"

#include <QMouseEvent>

#include <cmath>
#include <limits>

class TestBandaCadre : public QObject
{
    Q_OBJECT

private slots:
    void formateazaDurata_data()
    {
        QTest::addColumn<double>("secunde");
        QTest::addColumn<QString>("text");

        // Seconds are rounded before they are split into minutes, so 59.5 becomes 60 and then
        // 1:00, never 0:60. Minutes run past 59 with no hours part. A value that is not finite, or
        // is absurdly large like 1e300, falls back to 0:00.
        QTest::newRow("42 s") << 42.0 << QStringLiteral("0:42");
        QTest::newRow("59,5 s urcă") << 59.5 << QStringLiteral("1:00");
        QTest::newRow("125 s") << 125.0 << QStringLiteral("2:05");
        QTest::newRow("o oră, fără ore") << 3600.0 << QStringLiteral("60:00");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0:00");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("0:00");
        QTest::newRow("infinit") << std::numeric_limits<double>::infinity() << QStringLiteral("0:00");
        QTest::newRow("peste orice film") << 1e300 << QStringLiteral("0:00");
    }

    void formateazaDurata()
    {
        QFETCH(double, secunde);
        QFETCH(QString, text);
        // The test slot has the same name as the function under test and hides it, so the leading
        // :: is needed to reach the global one.
        QCOMPARE(::formateazaDurata(secunde), text);
    }

    void playhead_data()
    {
        QTest::addColumn<double>("secunda");
        QTest::addColumn<double>("durata");
        QTest::addColumn<double>("x");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Positions are for a strip 200 wide: 10 of 20 seconds is half, so x is 100. A second
        // outside the film is held to the nearest end, and a NaN or infinite input puts the
        // playhead at 0.
        QTest::newRow("mijloc") << 10.0 << 20.0 << 100.0;
        QTest::newRow("negativ") << -3.0 << 20.0 << 0.0;
        QTest::newRow("dincolo de durată") << 30.0 << 20.0 << 200.0;
        QTest::newRow("secundă NaN") << nan << 20.0 << 0.0;
        QTest::newRow("durată NaN") << 5.0 << nan << 0.0;
        QTest::newRow("durată infinită") << 5.0 << std::numeric_limits<double>::infinity() << 0.0;
    }

    void playhead()
    {
        QFETCH(double, secunda);
        QFETCH(double, durata);
        QFETCH(double, x);
        QCOMPARE(BandaCadre::pozitiePlayhead(200, secunda, durata), x);
    }

    // A press at a point, then pointer moves; each reports a second, the release none.
    void tragere_data()
    {
        QTest::addColumn<QList<double>>("puncte");
        QTest::addColumn<bool>("stinsa");
        QTest::addColumn<QList<double>>("secunde");

        // With 200 pixels for 20 seconds, ten pixels make one second, so x = 199 gives 19.9.
        // Points beyond the ends are held to them: 260 gives 20 and -40 gives 0.
        QTest::newRow("clic la stânga") << QList<double>{0} << false << QList<double>{0};
        QTest::newRow("clic la dreapta") << QList<double>{199} << false << QList<double>{19.9};
        QTest::newRow("tragere dincolo de capete")
            << QList<double>{100, 260, -40} << false << QList<double>{10, 20, 0};
        QTest::newRow("spre trei sferturi") << QList<double>{100, 125, 150} << false << QList<double>{10, 12.5, 15};
        QTest::newRow("stinsă tot raportează") << QList<double>{50, 300} << true << QList<double>{5, 20};
    }

    void tragere()
    {
        QFETCH(QList<double>, puncte);
        QFETCH(bool, stinsa);
        QFETCH(QList<double>, secunde);

        // Filled through the callback, which holds it by reference; it is declared before the
        // strip so that it outlives it.
        QList<double> alese;
        BandaCadre banda([&](double s) { alese << s; });
        banda.setDurata(20);
        banda.setStinsa(stinsa);
        banda.setBanda({ImaginiDeTest::gradient(24, 16)});
        // The width sets the scale the expected seconds depend on; the height stays the strip's
        // own.
        banda.resize(200, banda.height());
        // Taken from the middle of the strip area, so that the press lands on the pictures and not
        // on the caption below.
        const double y = banda.zonaBanda().center().y();
        QMouseEvent apasare(QEvent::MouseButtonPress, QPointF(puncte.first(), y), banda.mapToGlobal(QPointF(puncte.first(), y)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&banda, &apasare);
        QVERIFY(banda.trage());
        for (qsizetype i = 1; i < puncte.size(); ++i) {
            // In a Qt move event no button changes, so the first value is NoButton, while the
            // second still lists the left button as held.
            QMouseEvent miscare(QEvent::MouseMove, QPointF(puncte.at(i), y), banda.mapToGlobal(QPointF(puncte.at(i), y)),
                                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&banda, &miscare);
        }
        QMouseEvent eliberare(QEvent::MouseButtonRelease, QPointF(puncte.last(), y), banda.mapToGlobal(QPointF(puncte.last(), y)),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&banda, &eliberare);
        QVERIFY(!banda.trage());
        // One second for the press and one for each move. The release would make the list longer
        // if it reported too, and the equal sizes also keep the indexing below within range.
        QCOMPARE(alese.size(), secunde.size());
        for (qsizetype i = 0; i < secunde.size(); ++i)
            QVERIFY2(std::abs(alese.at(i) - secunde.at(i)) < 1e-9, qPrintable(QString::number(alese.at(i))));
    }

    void inaltimeaDupaOrientare()
    {
        BandaCadre banda([](double) {});
        // Read without showing the widget: the height follows from the orientation alone and
        // changes inside setVertical.
        QCOMPARE(banda.zonaBanda().height(), 58.0);
        banda.setVertical(true);
        QCOMPARE(banda.zonaBanda().height(), 74.0);
        // The caption sits under the strip area.
        QVERIFY(banda.height() > 74);
    }
};

CORVALINA_TEST_MAIN(TestBandaCadre)
#include "tst_bandacadre.moc"
