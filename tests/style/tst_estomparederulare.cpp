/*
 * Tests how a scroll area's content fades at its top and bottom edges. The strength of each edge
 * is first checked as a pure calculation, then through a live QScrollArea whose scroll bar is
 * moved from code, and last by reading the alpha of the rendered content. A strength of 0 leaves
 * an edge whole and 1 is the full fade.
 */
#include "mediudetest.h"
#include "style/estomparederulare.h"

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

class TestEstompareDerulare : public QObject
{
    Q_OBJECT

private slots:
    void pereche_data()
    {
        QTest::addColumn<double>("yMin");
        QTest::addColumn<double>("inaltime");
        QTest::addColumn<double>("sus");
        QTest::addColumn<double>("jos");
        // A 100-point-high view with a 36-point band.
        QTest::newRow("conținut mai scurt") << 0.0 << 80.0 << 0.0 << 0.0;
        // A strength is the length hidden beyond the edge divided by the band, held between 0 and
        // 1: 18/36 = 0.5 here. In the last row 1000 − (891 + 100) = 9 remain below, so 9/36 =
        // 0.25. Pulled past an end, the hidden length is negative and gives 0.
        QTest::newRow("18 în jos") << 18.0 << 1000.0 << 0.5 << 1.0;
        QTest::newRow("tras peste început") << -20.0 << 1000.0 << 0.0 << 1.0;
        QTest::newRow("tras peste sfârșit") << 920.0 << 1000.0 << 1.0 << 0.0;
        QTest::newRow("departe de capete") << 400.0 << 1000.0 << 1.0 << 1.0;
        QTest::newRow("aproape de sfârșit") << 891.0 << 1000.0 << 1.0 << 0.25;
    }
    void pereche()
    {
        QFETCH(double, yMin);
        QFETCH(double, inaltime);
        QFETCH(double, sus);
        QFETCH(double, jos);
        const auto p = EstompareDerulare::perecheEstompare(yMin, yMin + 100, inaltime, 36);
        QCOMPARE(p.first, sus);
        QCOMPARE(p.second, jos);
    }

    // Scrolling far from both ends changes nothing, so nothing is drawn again.
    void doarLaSchimbareaPerechii()
    {
        QScrollArea zona;
        // With no bars and no frame the viewport is the full 200 by 300. The hidden bar still
        // scrolls when its value is set, over a range of 2000 − 300 = 1700.
        zona.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        zona.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        zona.setFrameShape(QFrame::NoFrame);
        auto *continut = new QWidget;
        continut->setFixedSize(200, 2000);
        zona.setWidget(continut);
        zona.resize(200, 300);
        auto *estompare = new EstompareDerulare(&zona, 36, [] { return QColor(Qt::black); });
        zona.show();
        QVERIFY(QTest::qWaitForWindowExposed(&zona));
        QCOMPARE(estompare->sus(), 0.0);
        QCOMPARE(estompare->jos(), 1.0);
        zona.verticalScrollBar()->setValue(18);
        QCOMPARE(estompare->sus(), 0.5);
        zona.verticalScrollBar()->setValue(500);
        // The counter is read only after the jump from 18 to 500, since that jump itself moves the
        // top strength from 0.5 to 1.
        const int schimbari = estompare->schimbari();
        for (int v = 510; v < 900; v += 10)
            zona.verticalScrollBar()->setValue(v);
        QCOMPARE(estompare->schimbari(), schimbari);
    }

    // Over a background of many colours the content itself turns transparent at an edge with
    // more beyond it, and stays whole where the list ends.
    void continutulDevineTransparentLaMargini()
    {
        QWidget fundal;
        fundal.resize(200, 300);
        auto *zona = new QScrollArea(&fundal);
        zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        zona->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        zona->setFrameShape(QFrame::NoFrame);
        // An unfilled viewport puts nothing opaque behind the content, so the alpha read below
        // belongs to the red content alone.
        zona->viewport()->setAutoFillBackground(false);
        auto *continut = new QWidget;
        continut->setFixedSize(200, 2000);
        continut->setAutoFillBackground(true);
        QPalette paleta = continut->palette();
        paleta.setColor(QPalette::Window, Qt::red);
        continut->setPalette(paleta);
        zona->setWidget(continut);
        zona->resize(200, 300);
        new EstompareDerulare(zona, 36);
        fundal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fundal));

        const auto alfa = [&](int y) {
            QImage imagine(zona->size(), QImage::Format_ARGB32_Premultiplied);
            imagine.fill(Qt::transparent);
            // DrawChildren without DrawWindowBackground keeps the area's own background out of the
            // transparent image. Rendering again on each call makes alfa follow the current scroll
            // position.
            zona->render(&imagine, QPoint(), QRegion(), QWidget::DrawChildren);
            return qAlpha(imagine.pixel(100, y));
        };
        // At the top of the list: whole at the top edge, fading at the bottom one.
        QCOMPARE(alfa(0), 255);
        QCOMPARE(alfa(150), 255);
        QVERIFY2(alfa(299) < 20, qPrintable(QString::number(alfa(299))));
        // At 800 both ends are far away, so the top edge fades too, while row 150 lies outside
        // both 36-point bands and stays opaque.
        zona->verticalScrollBar()->setValue(800);
        QVERIFY2(alfa(0) < 20, qPrintable(QString::number(alfa(0))));
        QCOMPARE(alfa(150), 255);
    }
};

CORVALINA_TEST_MAIN(TestEstompareDerulare)
#include "tst_estomparederulare.moc"
