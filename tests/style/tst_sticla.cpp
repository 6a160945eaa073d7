/*
 * Checks static calculations of the glass card, the power button and the connection line against
 * worked values, and clicks one real button. QTest runs each `_data` slot first, then calls the
 * slot of the same name once per row, where QFETCH reads the columns back by name and type. The
 * tests share no state, so they hold in whatever order they run. The expiry rows and their test
 * each build the same fixed "now", and the two must stay equal.
 */
#include "capturi.h"
#include "mediudetest.h"
#include "style/butonpower.h"
#include "style/cardsticla.h"
#include "style/starecheie.h"

#include <QSignalSpy>
#include <QTimeZone>

// The glass controls: where the card's tints and glass sit, the power button's colours and
// glow, and the line that tells how long a connection lasts.
class TestSticla : public QObject
{
    Q_OBJECT

private slots:
    // Centres are fractions of the card's size, so 0.5 is half its height. The tint sits 31 points
    // in from the right edge: on a card 620 wide that is (620 - 31) / 620 = 589 / 620.
    void nuantaDreaptaSiLumina_data()
    {
        QTest::addColumn<QSizeF>("card");
        QTest::addColumn<QPointF>("nuanta");
        QTest::addColumn<QPointF>("lumina"); // for a pointer at (10, 5)

        QTest::newRow("card obișnuit") << QSizeF(620, 80) << QPointF(589.0 / 620, 0.5) << QPointF(10.0 / 620, 5.0 / 80);
        // The 31 points don't shrink with the card: 40 - 31 = 9, hence 9 / 40. The pointer gives
        // 10 / 40 and 5 / 20, both 0.25.
        QTest::newRow("îngust: 31 de puncte de la dreapta oricum") << QSizeF(40, 20) << QPointF(9.0 / 40, 0.5)
                                                                   << QPointF(0.25, 0.25);
        // A side shorter than one point is divided by 1, which also keeps a zero height from
        // dividing by zero. The tint lands at (0.5 - 31) / 1 = -30.5, outside the card, and the
        // pointer keeps its raw values.
        QTest::newRow("sub un punct: se împarte la 1") << QSizeF(0.5, 0) << QPointF(-30.5, 0.5) << QPointF(10, 5);
    }

    void nuantaDreaptaSiLumina()
    {
        QFETCH(QSizeF, card);
        QFETCH(QPointF, nuanta);
        QFETCH(QPointF, lumina);
        QCOMPARE(CardSticla::centruNuantaDreapta(card), nuanta);
        QCOMPARE(CardSticla::centruLumina(QPointF(10, 5), card), lumina);
    }

    void sticlaMaresteFundalulSubCentru()
    {
        // The transform takes points measured from the background's corner to points measured from
        // the card's corner. The card's centre (600, 280) is (580, 240) in the background and must
        // land on (300, 40).
        const QRectF fundal(20, 40, 1280, 800);
        const QRectF card(300, 240, 600, 80);
        const QTransform t = CardSticla::transformareSticla(card, fundal, 1.22);
        // The background point under the card's centre stays at the card's centre…
        QCOMPARE(t.map(card.center() - fundal.topLeft()), QPointF(300, 40));
        // …and everything else moves away from it by the magnification.
        const QPointF alt = t.map(card.center() - fundal.topLeft() + QPointF(100, 10));
        // The offset (100, 10) grows by 1.22 to (122, 12.2), which gives (422, 52.2). The
        // tolerance is there because 1.22 has no exact binary form.
        QVERIFY(qAbs(alt.x() - 422) < 1e-9);
        QVERIFY(qAbs(alt.y() - 52.2) < 1e-9);
    }

    void faraFundalMasuratNuEsteSticla()
    {
        // A background with no size, or with only one side at zero, gives a null image, so a
        // caller has to check for null before drawing.
        QVERIFY(CardSticla::sticla(QRectF(0, 0, 300, 60), QRectF(), 1.22).isNull());
        QVERIFY(CardSticla::sticla(QRectF(0, 0, 300, 60), QRectF(0, 0, 0, 800), 1.22).isNull());
        const QImage sticla = CardSticla::sticla(QRectF(10, 10, 300, 60), QRectF(0, 0, 1280, 800), 1.22);
        // Covers the card (made at a few pixels per point, enlarged while drawn).
        QCOMPARE(sticla.deviceIndependentSize(), QSizeF(300, 60));
        // Opaque to the edge: the blur leaves no transparent fringe.
        QCOMPARE(qAlpha(sticla.pixel(0, 0)), 255);
        QCOMPARE(qAlpha(sticla.pixel(sticla.width() - 1, sticla.height() - 1)), 255);
    }

    void butonulPower_data()
    {
        // The inner glow is checked under the pointer and the outer one at rest.
        QTest::addColumn<bool>("pornit");
        QTest::addColumn<bool>("disponibil");
        QTest::addColumn<QColor>("culoare");
        QTest::addColumn<double>("interiorPeste");
        QTest::addColumn<double>("exteriorRepaus");

        QTest::newRow("pornit") << true << true << QColor::fromRgbF(0.25, 0.95, 0.5) << 0.95 << 0.35;
        QTest::newRow("oprit") << false << true << QColor::fromRgbF(1.0, 0.3, 0.28) << 0.95 << 0.35;
        QTest::newRow("indisponibil: gri, fără strălucire") << false << false << QColor::fromRgbF(0.45, 0.45, 0.45) << 0.0
                                                            << 0.0;
    }

    void butonulPower()
    {
        QFETCH(bool, pornit);
        QFETCH(bool, disponibil);
        QFETCH(QColor, culoare);
        QFETCH(double, interiorPeste);
        QFETCH(double, exteriorRepaus);
        // Compared as 8-bit RGB, since QColor's own equality also looks at finer component values
        // and at the colour model.
        QCOMPARE(ButonPower::culoare(pornit, disponibil).rgb(), culoare.rgb());
        QCOMPARE(ButonPower::stralucire(disponibil, 1).opacitateInterior, interiorPeste);
        QCOMPARE(ButonPower::stralucire(disponibil, 0).opacitateExterior, exteriorRepaus);

        // A click always reaches the caller, available or not; only the circle answers.
        ButonPower buton;
        buton.setStare(pornit, disponibil);
        // The spy has to be connected before the clicks, or it would miss them. Of the two clicks
        // only (17, 17) counts; (1, 1) lies in the widget's corner, outside the circle.
        QSignalSpy clicuri(&buton, &QAbstractButton::clicked);
        QTest::mouseClick(&buton, Qt::LeftButton, {}, QPoint(17, 17));
        QTest::mouseClick(&buton, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(clicuri.size(), 1);
    }

    void liniaCheii_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVariant>("expiraLaMs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ton");

        // Now: 1 March 2026, 12:00 local time.
        const QDateTime acum(QDate(2026, 3, 1), QTime(12, 0));
        const qint64 acumMs = acum.toMSecsSinceEpoch();
        const qint64 zi = 24 * 3600 * 1000LL;
        // Exactly seven days left still gets the calm wording. One second less falls on the same
        // date, 8 March, but switches both the text and the tone.
        QTest::newRow("șapte zile întregi: ține până") << true << QVariant(acumMs + 7 * zi) << "Conexiunea ține până pe 8 martie"
                                                      << int(StareCheie::Ton::secundar);
        QTest::newRow("cu o secundă mai puțin: expiră") << true << QVariant(acumMs + 7 * zi - 1000) << "Expiră pe 8 martie"
                                                        << int(StareCheie::Ton::expirare);
        QTest::newRow("deja trecută") << true << QVariant(acumMs - 3 * zi) << "Expiră pe 26 februarie"
                                      << int(StareCheie::Ton::expirare);
        // A broken connection outranks its expiry date, even one 30 days ahead.
        QTest::newRow("nu merge, chiar cu expirare") << false << QVariant(acumMs + 30 * zi)
                                                     << "Nu mai merge. Apasă „Conectează din nou”." << int(StareCheie::Ton::stricat);
        // An invalid QVariant leaves the expiry unset, and the tone -1 stands for "no line at
        // all".
        QTest::newRow("fără expirare: nimic") << true << QVariant() << QString() << -1;
        // The seconds count read as milliseconds is about 20.5 days after the epoch, hence 21
        // January.
        QTest::newRow("secunde în loc de milisecunde: ianuarie 1970")
            << true << QVariant(acumMs / 1000) << "Expiră pe 21 ianuarie" << int(StareCheie::Ton::expirare);
    }

    void liniaCheii()
    {
        QFETCH(bool, ok);
        QFETCH(QVariant, expiraLaMs);
        QFETCH(QString, text);
        QFETCH(int, ton);
        ConexiuneServer c;
        c.retea = QStringLiteral("instagram");
        c.ok = ok;
        // Set in every row, so the rows that work also prove that the problem text stays out of
        // their hint.
        c.problema = QStringLiteral("Tokenul a fost revocat 🔒");
        if (expiraLaMs.isValid())
            c.expiraLa = expiraLaMs.toDouble();
        // The locale is fixed so that month names come out in Romanian on any system.
        const auto linie = StareCheie::linie(c, QDateTime(QDate(2026, 3, 1), QTime(12, 0)), QLocale(QStringLiteral("ro_RO")));
        QCOMPARE(linie.has_value(), ton >= 0);
        // Rows that expect no line end here, because reading an empty optional is undefined.
        if (!linie)
            return;
        QCOMPARE(linie->text, text);
        QCOMPARE(int(linie->ton), ton);
        QCOMPARE(linie->indiciu, ok ? QString() : QStringLiteral("Tokenul a fost revocat 🔒"));
    }
};

CORVALINA_TEST_MAIN(TestSticla)
#include "tst_sticla.moc"
