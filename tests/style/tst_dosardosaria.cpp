/*
 * Checks a folder card made of a back, a sheet and a front, first as plain geometry and then as a
 * live widget. The geometry tests call GeometrieDosar with fixed sizes and compare the rectangles,
 * path and transform it returns. The widget tests send pointer and leave events, then wait in real
 * time for progresFata and progresFoaie, the two animated values. The order of those waits
 * matters, because the sheet and the front run on separate schedules when the folder closes.
 */
#include "capturi.h"
#include "mediudetest.h"
#include "style/dosardosaria.h"
#include "style/geometriedosar.h"
#include "style/tema.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <cmath>

namespace {

// The pointer moving to `punct` inside the card, as the widget receives it.
void misca(QWidget *w, const QPointF &punct)
{
    // No button is held and the real cursor stays where it is. sendEvent delivers the move before
    // returning, so a caller can check the widget's state on the next line.
    QMouseEvent e(QEvent::MouseMove, punct, w->mapToGlobal(punct), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

bool egal(double a, double b, double toleranta = 0.01)
{
    return std::abs(a - b) <= toleranta;
}

// Compares red, green and blue separately and ignores alpha, so small rounding or blending
// differences from painting still count as a match.
bool aproapeDosar(const QColor &a, const QColor &b, int toleranta = 10)
{
    return std::abs(a.red() - b.red()) <= toleranta && std::abs(a.green() - b.green()) <= toleranta &&
           std::abs(a.blue() - b.blue()) <= toleranta;
}

const QColor foaie = QColor::fromRgbF(0.97f, 0.96f, 0.94f);

} // namespace

class TestDosarDosaria : public QObject
{
    Q_OBJECT

private slots:
    void masurileUnuiDosarDe112_data()
    {
        // The sheet's lift is a share of the card's height, 91.84: 0.14 of it gives 12.86 and 0.40
        // gives 36.74. An empty folder keeps the closed lift even at progress 1.
        QTest::addColumn<double>("progres");
        QTest::addColumn<bool>("plin");
        QTest::addColumn<double>("subFoaie");
        QTest::newRow("închis") << 0.0 << true << 12.86;
        QTest::newRow("deschis, plin") << 1.0 << true << 36.74;
        QTest::newRow("deschis, gol") << 1.0 << false << 12.86;
    }
    void masurileUnuiDosarDe112()
    {
        QFETCH(double, progres);
        QFETCH(bool, plin);
        QFETCH(double, subFoaie);
        // The expected sizes scale from the width: card height 0.82·112 = 91.84, sheet 0.78·112 =
        // 87.36 by 0.62·91.84 = 56.94, front height 0.78·91.84 = 71.64. They are rounded to two
        // decimals, which egal's default tolerance of 0.01 absorbs.
        const auto m = GeometrieDosar::masuri(112, progres, plin);
        QVERIFY(egal(m.card.width(), 112));
        QVERIFY(egal(m.card.height(), 91.84));
        QVERIFY(egal(m.foaie.width(), 87.36));
        QVERIFY(egal(m.foaie.height(), 56.94));
        QCOMPARE(m.foaie.center().x(), 56.0);
        QVERIFY(egal(m.card.bottom() - m.foaie.bottom(), subFoaie));
        QVERIFY(egal(m.razaFoaie, 7.84));
        QVERIFY(egal(m.marimeText, 11.2));
        QVERIFY(egal(m.distantaText, 5.6));
        QVERIFY(egal(m.fata.width(), 112));
        QVERIFY(egal(m.fata.height(), 71.64));
        QCOMPARE(m.fata.bottom(), m.card.bottom());
        QVERIFY(egal(m.razaFata, 11.2));
        QVERIFY(egal(m.marimeSimbol, 24.64));
    }

    void inchisFoaiaStaSubMarginea()
    {
        const auto m = GeometrieDosar::masuri(112, 0, true);
        // The sheet's top edge (0.76·H up) stays below the front's (0.78·H up).
        QVERIFY(m.foaie.top() > m.fata.top());
    }

    void spateleCuFila()
    {
        const QPainterPath p = GeometrieDosar::formaSpate(QRectF(0, 0, 112, 91.84));
        // The outline starts on the left side, 11.2 down, where the rounded corner meets the
        // straight edge. The same rounding leaves (1, 1) outside the shape.
        QCOMPARE(QPointF(p.elementAt(0)), QPointF(0, 11.2));
        QVERIFY(egal(p.boundingRect().width(), 112, 1e-9));
        QVERIFY(egal(p.boundingRect().height(), 91.84, 1e-9));
        // The tab, 44.8 wide, stands up; right of it the top edge lies 11.94 lower.
        QVERIFY(p.contains(QPointF(25, 2)));
        QVERIFY(!p.contains(QPointF(80, 11)));
        QVERIFY(p.contains(QPointF(80, 13)));
        QVERIFY(!p.contains(QPointF(1, 1)));
    }

    void fataSeInclinaSiSeTurteste()
    {
        const QRectF fata(0, 20.2, 112, 71.64);
        QCOMPARE(GeometrieDosar::transformareFata(fata, 0).map(fata.topLeft()), fata.topLeft());
        const QTransform t = GeometrieDosar::transformareFata(fata, 1);
        // The bottom edge stays where it is.
        QVERIFY(egal(t.map(fata.bottomLeft()).x(), 0, 1e-9));
        QVERIFY(egal(t.map(fata.bottomRight()).y(), fata.bottom(), 1e-9));
        // The top comes down (flattened and tilted away) and narrows in perspective.
        const QPointF stanga = t.map(fata.topLeft());
        const QPointF dreapta = t.map(fata.topRight());
        // Flattening alone would leave 71.64·0.87 = 62.33. The tilt takes off less than a tenth
        // more, so the height must fall between 56.09 and 62.33.
        const double inaltime = fata.bottom() - stanga.y();
        QVERIFY(inaltime < 71.64 * 0.87);
        QVERIFY(inaltime > 71.64 * 0.87 * 0.9);
        QVERIFY(stanga.x() > 0);
        // Equal insets on both sides add up to the full width, so the narrowing is symmetric.
        QVERIFY(egal(stanga.x() + dreapta.x(), 112, 1e-9));
    }

    void seDeschideSubIndicator()
    {
        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        auto *dosar = new DosarDosaria(true, std::nullopt, QStringLiteral("Deschide"), 112,
                                       QColor(243, 161, 73), QColor(201, 120, 44), &fereastra);
        dosar->move(10, 10);
        dosar->resize(dosar->sizeHint());
        fereastra.resize(dosar->width() + 20, dosar->height() + 20);
        QSignalSpy clicuri(dosar, &DosarDosaria::clicked);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        const QRectF card = dosar->cadruCard();
        QVERIFY(egal(card.width(), 112));
        QVERIFY(egal(card.height(), 91.84));
        // A point 3 below the card's top tells the two states apart. Closed, the sheet begins
        // about 22 below that edge and cannot be seen here. Open, its top is 36.74 + 56.94 = 93.68
        // above the card's bottom, beyond the card's 91.84, so it covers the point.
        const QPoint susLaMijloc(int(card.center().x()), int(card.top()) + 3);
        const QImage inchis = Capturi::fa(dosar, QStringLiteral("dosar-inchis"));
        QVERIFY(!aproapeDosar(inchis.pixelColor(susLaMijloc), foaie));

        misca(dosar, card.center());
        QVERIFY(dosar->deschis());
        QTRY_COMPARE(dosar->progresFata(), 1.0);
        QTRY_COMPARE(dosar->progresFoaie(), 1.0);
        const QImage deschis = Capturi::fa(dosar, QStringLiteral("dosar-deschis"));
        QVERIFY(aproapeDosar(deschis.pixelColor(susLaMijloc), foaie));

        QTest::mouseClick(dosar, Qt::LeftButton, {}, card.center().toPoint());
        QCOMPARE(clicuri.size(), 1);

        // Closing: the sheet sinks first, the front waits before it rises.
        QEvent iesire(QEvent::Leave);
        QCoreApplication::sendEvent(dosar, &iesire);
        QVERIFY(!dosar->deschis());
        // The front must still be exactly at 1 when the sheet is first seen below 0.9, so this
        // pair of checks depends on the front's delay outlasting the sheet's first movement.
        QTRY_VERIFY(dosar->progresFoaie() < 0.9);
        QCOMPARE(dosar->progresFata(), 1.0);
        QTRY_COMPARE(dosar->progresFoaie(), 0.0);
        QTRY_COMPARE(dosar->progresFata(), 0.0);
    }

    void intoarcereaPorneste()
    {
        DosarDosaria dosar(false, std::nullopt, std::nullopt, 112, QColor(243, 161, 73), QColor(201, 120, 44));
        dosar.resize(dosar.sizeHint());
        dosar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dosar));
        misca(&dosar, dosar.cadruCard().center());
        // Catches the opening in mid-flight: the leave event has to arrive before the front
        // reaches 1, or there would be no partial position to hold.
        QTRY_VERIFY(dosar.progresFata() > 0.3);
        QEvent iesire(QEvent::Leave);
        QCoreApplication::sendEvent(&dosar, &iesire);
        const double deUnde = dosar.progresFata();
        QVERIFY(deUnde > 0.3 && deUnde < 1);
        // This wait has to stay shorter than the front's closing delay, otherwise the value would
        // already have moved.
        QTest::qWait(60);
        // Still waiting for its delay, where it stopped: no jump back to fully open or closed.
        QVERIFY(std::abs(dosar.progresFata() - deUnde) < 1e-9);
        QTRY_COMPARE(dosar.progresFata(), 0.0);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
CORVALINA_TEST_MAIN(TestDosarDosaria)
#include "tst_dosardosaria.moc"
