/*
 * Tests how PlanificatorGrila spreads cards of given proportions over rows in a given area.
 * Hand-computed examples pin rows, heights and scores, and smaller tests cover the row height
 * search, the memory of plans and its keys. The last test compares the planner with GrilaLiterala,
 * a plain search, on a repeatable set of random cases. The memory of plans is shared by the whole
 * program, so init() empties it before each run of a test.
 */
#include "editor/planificatorgrila.h"
#include "grilaliterala.h"
#include "mediudetest.h"

#include <QRandomGenerator>
#include <QTest>

using Element = PlanificatorGrila::Element;
using Plan = PlanificatorGrila::Plan;

Q_DECLARE_METATYPE(PlanificatorGrila::Element)

namespace {

// The number is width divided by height, so a card 564 high at 0.8 is 451.2 wide.
const Element fb{Retea::facebook, 0.8};
const Element ig{Retea::instagram, 0.8};
const Element tt{Retea::tiktok, 0.5625};
const Element li{Retea::linkedin, 1.91};
const Element gb{Retea::googleBusiness, 4.0 / 3.0};

// The plan's rows as the networks' raw values: "linkedin,googleBusiness|facebook,instagram".
QString randuriPlan(const Plan &plan)
{
    // Only networks and their order are written; ratios and heights are left out, so those need
    // checks of their own.
    QStringList randuri;
    for (const auto &rand : plan.randuri) {
        QStringList r;
        for (const Element &e : rand)
            r << rawValue(e.retea);
        randuri << r.join(u',');
    }
    return randuri.join(u'|');
}

// The score of a plan, recomputed from its rows.
std::optional<PlanificatorGrila::Scor> scorPlan(const Plan &plan, double w, double h)
{
    // scor() takes rows of indexes into one flat list, so the cards are numbered in reading order:
    // rows of two and one become {0, 1} and {2}. The result is empty when scor() refuses the rows.
    QList<Element> elemente;
    QList<QList<int>> randuri;
    for (const auto &rand : plan.randuri) {
        randuri.append(QList<int>{});
        for (const Element &e : rand) {
            randuri.last().append(int(elemente.size()));
            elemente.append(e);
        }
    }
    return PlanificatorGrila::scor(randuri, elemente, w, h, 26);
}

} // namespace

class TestPlanificatorGrila : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. The tests that count
    // remembered plans depend on starting from zero.
    void init() { PlanificatorGrila::planuriMemorate().clear(); }

    void exemple_data()
    {
        QTest::addColumn<QList<Element>>("elemente");
        QTest::addColumn<double>("latime");
        QTest::addColumn<double>("inaltime");
        QTest::addColumn<QString>("randuri");
        // An empty list skips the comparison of heights in exemple(); the number of heights must
        // still equal the number of rows.
        QTest::addColumn<QList<double>>("inaltimi");
        // Empty: no candidate passed, so no score.
        QTest::addColumn<QList<double>>("scor");

        // A row costs 36 points besides its cards, so 600 - 36 = 564 is left.
        QTest::newRow("o carte 800x600") << QList<Element>{fb} << 800.0 << 600.0 << "facebook" << QList<double>{564}
                                         << QList<double>{};
        // The first row is limited by width: (800 - 26) / (1.91 + 1.333) = 238.6. The second gets
        // what is left of the height, 600 - 2 * 36 - 26 - 238.6 = 263.4. The 26 is the gap between
        // cards and between rows. The rows also show that the planner may put later cards first.
        QTest::newRow("patru carti 800x600")
            << QList<Element>{fb, ig, li, gb} << 800.0 << 600.0 << "linkedin,googleBusiness|facebook,instagram"
            << QList<double>{238.6, 263.4} << QList<double>{35, 0, 62, -2};
        // Four cards have three gaps, so the height is (1200 - 3 * 26) / 4.843 = 231.7.
        QTest::newRow("patru carti 1200x500")
            << QList<Element>{fb, ig, li, gb} << 1200.0 << 500.0 << "facebook,instagram,linkedin,googleBusiness"
            << QList<double>{231.7} << QList<double>{21, 0, 43, -1};
        // Each card fills the width of 60 alone: 60 / 0.8 = 75 and 60 / 0.5625 = 106.7.
        QTest::newRow("coloana ingusta 60x600") << QList<Element>{fb, tt} << 60.0 << 600.0 << "facebook|tiktok"
                                                << QList<double>{75, 106.7} << QList<double>{};
        // Only 66 - 36 = 30 points are left, which is refused, so the reserve plan answers with a
        // single row of height 40.
        QTest::newRow("prea jos: rezerva 800x66")
            << QList<Element>{fb, ig, tt, li, gb} << 800.0 << 66.0 << "facebook,instagram,tiktok,linkedin,googleBusiness"
            << QList<double>{40} << QList<double>{};
        // Here 100 - 36 = 64 is enough, so the same single row comes from the search itself.
        QTest::newRow("un rand 800x100")
            << QList<Element>{fb, ig, tt, li, gb} << 800.0 << 100.0 << "facebook,instagram,tiktok,linkedin,googleBusiness"
            << QList<double>{64} << QList<double>{};
        // The swapped ordering reads the same and is never tried.
        QTest::newRow("facebook inaintea instagram") << QList<Element>{fb, ig} << 800.0 << 600.0
                                                     << "facebook,instagram" << QList<double>{} << QList<double>{};
        QTest::newRow("nimic") << QList<Element>{} << 800.0 << 600.0 << "" << QList<double>{} << QList<double>{};
        QTest::newRow("latime zero") << QList<Element>{fb} << 0.0 << 600.0 << "" << QList<double>{} << QList<double>{};
    }
    void exemple()
    {
        QFETCH(QList<Element>, elemente);
        QFETCH(double, latime);
        QFETCH(double, inaltime);
        QFETCH(QString, randuri);
        QFETCH(QList<double>, inaltimi);
        QFETCH(QList<double>, scor);

        const Plan plan = PlanificatorGrila::planPentru(elemente, latime, inaltime, 26);
        QCOMPARE(randuriPlan(plan), randuri);
        QCOMPARE(plan.inaltimi.size(), plan.randuri.size());
        if (!inaltimi.isEmpty()) {
            QCOMPARE(plan.inaltimi.size(), inaltimi.size());
            for (int i = 0; i < inaltimi.size(); ++i)
                QVERIFY2(std::abs(plan.inaltimi[i] - inaltimi[i]) < 0.1,
                         qPrintable(QString::number(plan.inaltimi[i])));
        }
        if (!scor.isEmpty()) {
            const auto s = scorPlan(plan, latime, inaltime);
            QVERIFY(s);
            QCOMPARE((QList<double>{s->begin(), s->end()}), scor);
        }
    }

    void oCarteUmpleInaltimeaRamasa()
    {
        const Plan plan = PlanificatorGrila::cautaPlan({fb}, 800, 600, 26);
        // The search closes in on 564 by halving and must stop at or under it, never above, or the
        // card would not fit.
        QVERIFY(plan.inaltimi[0] <= 564 && plan.inaltimi[0] > 564 - 1e-4);
        QVERIFY(std::abs(plan.inaltimi[0] * 0.8 - 451.2) < 1e-3);
    }

    void randulPreaJosEsteRespins()
    {
        // At 66 points one row has exactly 30 left; the halving settles just below and is refused.
        const auto h = PlanificatorGrila::inaltimiRanduri({{0, 1, 2, 3, 4}}, {fb, ig, tt, li, gb}, 800, 66, 26);
        QCOMPARE(h.size(), 1);
        QVERIFY(h[0] < 30 && h[0] > 29.99);
        // The refusal reaches the caller as an empty optional, not as a low score.
        QVERIFY(!PlanificatorGrila::scor({{0, 1, 2, 3, 4}}, {fb, ig, tt, li, gb}, 800, 66, 26));
    }

    void fractiuniDePunctImpartIntrarea()
    {
        const Plan p800 = PlanificatorGrila::planPentru({fb, li}, 800, 640, 26);
        const Plan p8009 = PlanificatorGrila::planPentru({fb, li}, 800.9, 640.7, 26);
        // Sizes are cut down to whole points, not rounded: 800.9 x 640.7 is planned as 800 x 640,
        // while rounding would give 801 x 641.
        QCOMPARE(p8009, p800);
        QCOMPARE(PlanificatorGrila::planuriMemorate().size(), 1);
        // The key holds the cards in order with their ratios, then the whole size. The gap of 26
        // is not part of it.
        QVERIFY(PlanificatorGrila::planuriMemorate().contains("facebook:0.8,linkedin:1.91|800x640"));
    }

    void memoriaSeGolesteDupa201()
    {
        // The widths 300 to 500 give 201 different keys.
        for (int i = 0; i < 201; ++i)
            PlanificatorGrila::planPentru({fb}, 300 + i, 400, 26);
        QCOMPARE(PlanificatorGrila::planuriMemorate().size(), 201);
        // Already known: nothing changes.
        PlanificatorGrila::planPentru({fb}, 300, 400, 26);
        QCOMPARE(PlanificatorGrila::planuriMemorate().size(), 201);
        PlanificatorGrila::planPentru({fb}, 900, 400, 26);
        // A new size arriving at 201 plans empties the memory first and is then stored, so it is
        // the only one left.
        QCOMPARE(PlanificatorGrila::planuriMemorate().size(), 1);
    }

    void identitateaUrmeazaAranjamentul()
    {
        const Plan plan{{{fb, li}, {gb}}, {100, 200}};
        // Ratios are written in full, so 0.8 and 0.8004 stay different. The heights 100 and 200 do
        // not appear.
        QCOMPARE(PlanificatorGrila::identitate(plan), "facebook:0.8,linkedin:1.91|googleBusiness:1.3333333333333333");
    }

    // The planner's shortcut must land on exactly the candidate the plain search keeps.
    void caCautareaCompleta_data()
    {
        QTest::addColumn<QList<Element>>("elemente");
        QTest::addColumn<double>("latime");
        QTest::addColumn<double>("inaltime");

        const QList<double> rapoarte{9.0 / 16.0, 2.0 / 3.0, 0.8, 0.75, 1.0, 4.0 / 3.0, 1.91, 16.0 / 9.0};
        const QList<QSizeF> marimi{{1200, 800}, {812, 640}, {640, 900}, {1600, 500}, {420, 1300}, {300, 260}};
        // A fixed seed gives the same cases on each run. All rows draw from this one generator in
        // turn, so adding or moving a draw changes the cases after it.
        QRandomGenerator aleator(20261216);
        auto caz = [&](int n) {
            QList<Retea> retele = toateRetelele();
            QList<Element> e;
            for (int i = 0; i < n; ++i) {
                // takeAt() removes the network it returns, so none appears twice in a case, and n
                // must not exceed the number of networks. Ratios are drawn freely and may repeat.
                const Retea r = retele.takeAt(int(aleator.bounded(qsizetype(retele.size()))));
                e.append({r, rapoarte[int(aleator.bounded(qsizetype(rapoarte.size())))]});
            }
            return e;
        };
        for (int n = 1; n <= 7; ++n) {
            for (int k = 0; k < (n <= 5 ? 8 : 3); ++k) {
                const QSizeF m = marimi[int(aleator.bounded(qsizetype(marimi.size())))];
                // The counter k keeps the names apart when the same size is drawn twice.
                QTest::addRow("%d carti #%d %gx%g", n, k, m.width(), m.height()) << caz(n) << m.width() << m.height();
            }
        }
        // Ratios that agree to three decimals but are not the same number.
        QTest::newRow("rapoarte aproape egale") << QList<Element>{fb, {Retea::instagram, 0.8004}, li, tt, gb} << 812.0
                                                << 640.0;
        QTest::newRow("opt carti") << caz(8) << 1200.0 << 800.0;
        QTest::newRow("opt carti late") << caz(8) << 1600.0 << 500.0;
        // The work build's preview order on a photo post: eight ratios and one repeat.
        QTest::newRow("noua carti")
            << QList<Element>{fb, {Retea::instagram, 1.0}, tt, {Retea::youtube, 16.0 / 9.0}, li, gb,
                              {Retea::threads, 0.75}, {Retea::telegram, 0.8}, {Retea::pinterest, 2.0 / 3.0}}
            << 812.0 << 640.0;
    }
    void caCautareaCompleta()
    {
        QFETCH(QList<Element>, elemente);
        QFETCH(double, latime);
        QFETCH(double, inaltime);
        const Plan asteptat = GrilaLiterala::cautaPlan(elemente, latime, inaltime, 26);
        const Plan plan = PlanificatorGrila::cautaPlan(elemente, latime, inaltime, 26);
        // The identity comes first because it prints readable rows on failure; comparing the plans
        // then adds the heights, which it leaves out.
        QCOMPARE(PlanificatorGrila::identitate(plan), PlanificatorGrila::identitate(asteptat));
        QCOMPARE(plan, asteptat);
    }
};

CORVALINA_TEST_MAIN(TestPlanificatorGrila)
#include "tst_planificatorgrila.moc"
