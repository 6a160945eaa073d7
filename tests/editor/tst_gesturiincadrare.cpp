/*
 * Checks GesturiIncadrare and GeometrieZone through static calls on plain values, with no window
 * or event loop work of its own. A drag, a wheel step and a picture placement go in, and the
 * resulting framing or rectangle is compared with hand-computed numbers. The zone tests fix one 96
 * x 170 frame and pin how its bands, buttons and captions are laid out for a given kind.
 */
#include "editor/gesturiincadrare.h"
#include "mediudetest.h"

#include <QTest>

class TestGesturiIncadrare : public QObject
{
    Q_OBJECT

private slots:
    void tragereaUrmeazaIndicatorul_data()
    {
        QTest::addColumn<QPointF>("translatie");
        QTest::addColumn<double>("scara");
        QTest::addColumn<QPointF>("centru");
        // 100 points at 0.25 points per pixel are 400 of the 4,000 pixels.
        QTest::newRow("100 spre dreapta") << QPointF(100, 0) << 0.25 << QPointF(0.4, 0.5);
        // 150 points at 0.5 points per pixel are 300 of the 3,000 pixels, a tenth, so the centre
        // goes from 0.5 to 0.4. It moves against the drag.
        QTest::newRow("in jos, marit de doua ori") << QPointF(0, 150) << 0.5 << QPointF(0.5, 0.4);
        QTest::newRow("pe loc") << QPointF(0, 0) << 0.25 << QPointF(0.5, 0.5);
    }
    void tragereaUrmeazaIndicatorul()
    {
        QFETCH(QPointF, translatie);
        QFETCH(double, scara);
        QFETCH(QPointF, centru);
        const Incadrare start{{0.5, 0.5}, 1.7, QStringLiteral("4:5")};
        const Incadrare noua = GesturiIncadrare::trage(start, translatie, scara, QSizeF(4000, 3000));
        QVERIFY(std::abs(noua.centru.x() - centru.x()) < 1e-12);
        QVERIFY(std::abs(noua.centru.y() - centru.y()) < 1e-12);
        QCOMPARE(noua.marire, 1.7);
        QCOMPARE(noua.proportie, start.proportie);
    }

    void rotitaMaresteExponential()
    {
        // The two factors match e^0.04 and e^-0.04, so a step forward and a step back cancel out.
        QVERIFY(std::abs(GesturiIncadrare::rotita({}, 1).marire - 1.0408) < 1e-4);
        QVERIFY(std::abs(GesturiIncadrare::rotita({}, -1).marire - 0.9608) < 1e-4);
    }

    void imagineaAsazaDecupajulInRama()
    {
        // A 400 x 500 crop at (1000, 200) of a 4000 x 3000 picture in a frame 100 wide.
        const QRectF loc = GesturiIncadrare::locImagine(100, QRectF(1000, 200, 400, 500), QSizeF(4000, 3000));
        // The scale is 100 / 400 = 0.25, so the picture becomes 1000 x 750 and its corner moves to
        // -1000 * 0.25 and -200 * 0.25.
        QCOMPARE(loc, QRectF(-250, -50, 1000, 750));
    }

    void zonelePeCadrulDeStory()
    {
        const GeometrieZone g = GeometrieZone::pentru(QStringLiteral("story"), QSizeF(96, 170));
        QCOMPARE(g.fel, GeometrieZone::Fel::story);
        // Most sizes here are shares of the frame: 23.8 is 14% of 170 and 33.6 is 35% of 96.
        QVERIFY(qFuzzyCompare(g.bandaSus.height(), 23.8));
        QVERIFY(qFuzzyCompare(g.nume.width(), 33.6));
        QCOMPARE(g.progres.width(), 84.0);
        QVERIFY(qFuzzyCompare(g.bandaJos.height(), 27.2));
        QCOMPARE(g.bandaJos.bottom(), 170.0);
        QVERIFY(qFuzzyCompare(g.raspuns.width(), 69.12));
        QCOMPARE(g.raspuns.height(), 12.0);
        QCOMPARE(g.raspuns.bottom(), 170.0 - 8);
        QCOMPARE(g.nume.center().y(), g.avatar.center().y());
    }

    void zonelePeCadrulDeShort()
    {
        const GeometrieZone g = GeometrieZone::pentru(QStringLiteral("Short"), QSizeF(96, 170));
        QCOMPARE(g.fel, GeometrieZone::Fel::scurt);
        // QCOMPARE returns on failure, so the indexed checks on butoane below run only with four
        // buttons present.
        QCOMPARE(g.butoane.size(), 4);
        QVERIFY(qFuzzyCompare(170 - g.butoane.last().bottom(), 34.0));
        QCOMPARE(g.butoane.first().bottom() + 7, g.butoane[1].top());
        QCOMPARE(g.butoane.last().right(), 96.0 - 6);
        QVERIFY(qFuzzyCompare(g.legenda[0].width(), 52.8));
        QVERIFY(qFuzzyCompare(g.legenda[1].width(), 38.4));
        QCOMPARE(170 - g.legenda[1].bottom(), 9.0);
    }

    void alteFeluriNuDeseneazaNimic_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::newRow("film") << "film";
        QTest::newRow("gol") << "";
        // The kind is matched by exact case: "story" is known, "Story" is not.
        QTest::newRow("Story cu majuscula") << "Story";
    }
    void alteFeluriNuDeseneazaNimic()
    {
        QFETCH(QString, fel);
        QCOMPARE(GeometrieZone::pentru(fel, QSizeF(96, 170)).fel, GeometrieZone::Fel::nimic);
    }
};

CORVALINA_TEST_MAIN(TestGesturiIncadrare)
#include "tst_gesturiincadrare.moc"
