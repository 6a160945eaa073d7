/*
 * Checks PlanCampanie from its starting values to the campanie.json it writes, with a fixed Sunday
 * as the current day so that each date can be counted by hand. The tests start from
 * PlanCampanie::initial, change the fields they care about and read the results. The list of days
 * drives both the summary and whether creation is allowed, and it stops at 400, while creeaza
 * writes each day of the period. Weekdays are numbered from 1 for Sunday to 7 for Saturday.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "model/plancampanie.h"
#include "platform/eroare.h"
#include "platform/setari.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

// Test tables store their cells as metatypes, and this makes QSet<Retea> known as one. The macro
// has to stay outside any namespace.
Q_DECLARE_METATYPE(QSet<Retea>)

namespace {

// Sunday 2 March 2025, in the afternoon.
const QDateTime duminica(QDate(2025, 3, 2), QTime(15, 20));

// Goes through the same shared calendar as the application code, so the start of a day compares
// equal to the plan's own dates.
QDateTime zi(int an, int luna, int ziua)
{
    return calendarComun().inceputulZilei(QDate(an, luna, ziua));
}

} // namespace

// The new-campaign sheet's plan: its starting values, the days it lists, the summary line, when
// creation is allowed, the networks offered and what creation writes.
class TestPlanCampanie : public QObject
{
    Q_OBJECT

private slots:
    // From Sunday 2 March the period starts on the next day and covers two full weeks, 3 to 16
    // March. Days 2, 4 and 6 are Monday, Wednesday and Friday, which gives 3, 5, 7, 10, 12 and 14
    // March: 6 posts.
    void valorileDeInceput()
    {
        const PlanCampanie p = PlanCampanie::initial(duminica);
        QCOMPARE(p.inceput, zi(2025, 3, 3));
        QCOMPARE(p.sfarsit, zi(2025, 3, 16));
        QCOMPARE(p.zile, (QSet<int>{2, 4, 6}));
        QCOMPARE(p.ora, QDateTime(QDate(2025, 3, 2), QTime(10, 0)));
        QCOMPARE(p.culoare, QStringLiteral("portocaliu"));
        QCOMPARE(p.rezumat(), QStringLiteral("6 postări, prima luni, 3 martie, la 10:00. Fiecare zi începe goală; o "
                                             "completezi în Postări."));
    }

    void zileSiRezumat_data()
    {
        QTest::addColumn<QDateTime>("inceput");
        QTest::addColumn<QDateTime>("sfarsit");
        QTest::addColumn<QSet<int>>("zile");
        QTest::addColumn<int>("numar");
        QTest::addColumn<QString>("rezumat");

        const QString gol = QStringLiteral("În perioada aleasă nu cade nicio zi bifată.");
        // 5 March 2025 is a Wednesday, day 4. Start and end are the same day, so it counts only if
        // both ends belong to the period.
        QTest::newRow("one ticked day, both ends included")
            << zi(2025, 3, 5) << zi(2025, 3, 5) << QSet<int>{4} << 1
            << QStringLiteral("1 postare, prima miercuri, 5 martie, la 10:00. Fiecare zi începe goală; o completezi în Postări.");
        // The end is 01:00 on Friday 7 March, earlier than the posting hour of 10:00. Friday is
        // still counted, so Monday and Friday give 2.
        QTest::newRow("the end is the day, whatever its hour")
            << zi(2025, 3, 3) << zi(2025, 3, 7).addSecs(3600) << QSet<int>{2, 6} << 2
            << QStringLiteral("2 postări, prima luni, 3 martie, la 10:00. Fiecare zi începe goală; o completezi în Postări.");
        QTest::newRow("end before start") << zi(2025, 3, 7) << zi(2025, 3, 3) << QSet<int>{2, 3, 4, 5, 6, 7, 1} << 0 << gol;
        QTest::newRow("no weekday ticked") << zi(2025, 3, 3) << zi(2025, 3, 30) << QSet<int>{} << 0 << gol;
        // These three years hold 1095 days, all ticked. The list stops at 400, and the summary
        // states that number.
        QTest::newRow("a long period lists 400")
            << zi(2025, 1, 1) << zi(2027, 12, 31) << QSet<int>{1, 2, 3, 4, 5, 6, 7} << 400
            << QStringLiteral("400 postări, prima miercuri, 1 ianuarie, la 10:00. Fiecare zi începe goală; o completezi în Postări.");
    }
    void zileSiRezumat()
    {
        QFETCH(QDateTime, inceput);
        QFETCH(QDateTime, sfarsit);
        QFETCH(QSet<int>, zile);
        QFETCH(int, numar);
        QFETCH(QString, rezumat);
        PlanCampanie p = PlanCampanie::initial(duminica);
        // A name and a network are filled in so that sePoateCrea depends on the days alone: it
        // must be true exactly when the list has at least one.
        p.nume = QStringLiteral("Mărțișor 🇷🇴");
        p.retele = {Retea::facebook};
        p.inceput = inceput;
        p.sfarsit = sfarsit;
        p.zile = zile;
        QCOMPARE(p.datePostari().size(), numar);
        QCOMPARE(p.rezumat(), rezumat);
        QCOMPARE(p.sePoateCrea(), numar > 0);
    }

    // The starting dates and weekdays already give 6 posts, so here the name and the networks
    // decide. A name made only of blanks counts as missing.
    void seInchideCreareaFaraNumeSauRetele_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QSet<Retea>>("retele");
        QTest::addColumn<bool>("poate");
        QTest::newRow("named, one network") << QStringLiteral("Mărțișor 👩‍👩‍👧") << QSet<Retea>{Retea::instagram} << true;
        QTest::newRow("spaces and tabs only") << QStringLiteral(" \t  ") << QSet<Retea>{Retea::instagram} << false;
        QTest::newRow("no network") << QStringLiteral("Mărțișor") << QSet<Retea>{} << false;
    }
    void seInchideCreareaFaraNumeSauRetele()
    {
        QFETCH(QString, nume);
        QFETCH(QSet<Retea>, retele);
        QFETCH(bool, poate);
        PlanCampanie p = PlanCampanie::initial(duminica);
        p.nume = nume;
        p.retele = retele;
        QCOMPARE(p.sePoateCrea(), poate);
    }

    void reteleOferite_data()
    {
        QTest::addColumn<QSet<Retea>>("aleFirmei");
        QTest::addColumn<bool>("lucru");
        QTest::addColumn<QList<Retea>>("oferite");
        QTest::addColumn<QSet<Retea>>("bifate");
        // The order matters: reteleOferite must return this fixed sequence, even though the
        // business's own networks come as an unordered set.
        const QList<Retea> toate{Retea::facebook, Retea::instagram, Retea::tiktok,  Retea::youtube,
                                 Retea::linkedin, Retea::googleBusiness, Retea::threads, Retea::telegram};
        // TikTok and YouTube are offered but not ticked at the start, hence the empty last column
        // when a business has only these two.
        const QSet<Retea> implicite{Retea::facebook, Retea::instagram, Retea::linkedin, Retea::googleBusiness,
                                    Retea::threads, Retea::telegram};
        QTest::newRow("a business without networks") << QSet<Retea>{} << false << toate << implicite;
        QTest::newRow("the work build adds Pinterest")
            << QSet<Retea>{} << true << (QList<Retea>(toate) << Retea::pinterest) << (QSet<Retea>(implicite) << Retea::pinterest);
        QTest::newRow("TikTok and YouTube only")
            << QSet<Retea>{Retea::youtube, Retea::tiktok} << false << QList<Retea>{Retea::tiktok, Retea::youtube} << QSet<Retea>{};
        // An empty set means that the full list is offered, but a set holding only networks that
        // cannot be offered must give an empty list. Mixing up the two cases would show this
        // business everything.
        QTest::newRow("X, Bluesky and Mastodon are never offered")
            << QSet<Retea>{Retea::x, Retea::bluesky, Retea::mastodon} << true << QList<Retea>{} << QSet<Retea>{};
        QTest::newRow("Pinterest alone outside the work build") << QSet<Retea>{Retea::pinterest} << false << QList<Retea>{}
                                                                << QSet<Retea>{};
    }
    void reteleOferite()
    {
        QFETCH(QSet<Retea>, aleFirmei);
        QFETCH(bool, lucru);
        QFETCH(QList<Retea>, oferite);
        QFETCH(QSet<Retea>, bifate);
        QCOMPARE(PlanCampanie::reteleOferite(aleFirmei, lucru), oferite);
        QCOMPARE(PlanCampanie::reteleImplicite(oferite), bifate);
    }

    // The end moves only when the start passes it. With the end on 16 March, a start on the 10th
    // changes nothing, while a start on the 20th pulls the end to the 20th.
    void inceputulMutatTrageSfarsitul()
    {
        PlanCampanie p = PlanCampanie::initial(duminica);
        p.mutaInceputul(zi(2025, 3, 10));
        QCOMPARE(p.sfarsit, zi(2025, 3, 16));
        p.mutaInceputul(zi(2025, 3, 20));
        QCOMPARE(p.sfarsit, zi(2025, 3, 20));
        // Moving the start back leaves the end where it is.
        p.mutaInceputul(zi(2025, 3, 4));
        QCOMPARE(p.sfarsit, zi(2025, 3, 20));
    }

    void completareaDemo()
    {
        PlanCampanie p = PlanCampanie::initial(duminica);
        // Sunday alone is ticked first, so the check for days 2, 4 and 6 shows that completeaza
        // replaces the weekdays and does not merely keep the starting ones.
        p.zile = {1};
        const QList<Retea> oferite = PlanCampanie::reteleOferite({}, false);
        p.completeaza(QStringLiteral("Ziua mamei 💐"), QStringLiteral("Cofetăria Ana 🍰"), oferite, duminica);
        QCOMPARE(p.nume, QStringLiteral("Ziua mamei 💐"));
        QCOMPARE(p.pentru, QStringLiteral("Cofetăria Ana 🍰"));
        QCOMPARE(p.inceput, zi(2025, 3, 3));
        // The demo period is three full weeks, 3 to 23 March, one week more than the plan starts
        // with.
        QCOMPARE(p.sfarsit, zi(2025, 3, 23));
        QCOMPARE(p.zile, (QSet<int>{2, 4, 6}));
        QCOMPARE(p.ora.time(), QTime(9, 30));
        QCOMPARE(p.retele, (QSet<Retea>{Retea::facebook, Retea::instagram, Retea::googleBusiness}));
        QCOMPARE(p.culoare, QStringLiteral("#5B8DEF"));
    }

    void creareaScrieToateZilele()
    {
        QTemporaryDir dir;
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), dir.path());
        PlanCampanie p = PlanCampanie::initial(duminica);
        // The main folder is set above, yet a plan without a business location must still throw.
        // The call is repeated below because this macro does not give access to the exception,
        // whose text also has to be checked.
        QVERIFY_THROWS_EXCEPTION(EroareConexiune, p.creeaza(std::nullopt));
        try {
            p.creeaza(std::nullopt);
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Firma nu are folder de lucru (Setări → Folder de lucru)."));
        }
        p.nume = QStringLiteral("Doi ani de zile 🎂");
        p.pentru = QStringLiteral("  ");
        p.retele = {Retea::threads, Retea::facebook};
        p.zile = {1, 2, 3, 4, 5, 6, 7};
        p.inceput = zi(2025, 1, 1);
        p.sfarsit = zi(2026, 6, 30);
        // 365 days of 2025 and 181 from January to June 2026 make 546, above the limit of the
        // list.
        QCOMPARE(p.datePostari().size(), 400);
        const LocFirma loc{dir.path(), QStringLiteral("Cofetăria Ana 🍰"), QStringLiteral("Cofetaria-Ana")};
        const QString folder = p.creeaza(loc);
        const QJsonObject scris =
            QJsonDocument::fromJson(FisiereDeTest::continut(folder + QStringLiteral("/campanie.json"))).object();
        // The summary stops at 400; the campaign holds every day.
        QCOMPARE(scris.value("postari").toArray().size(), 546);
        // The networks are kept in a set, so the file needs an order of its own: facebook before
        // threads, although they were given the other way round.
        QCOMPARE(scris.value("postari").toArray().first().toObject().value("retele").toArray(),
                 (QJsonArray{"facebook", "threads"}));
        QCOMPARE(scris.value("culoare").toString(), QStringLiteral("portocaliu"));
        // pentru held only spaces, so its key is left out of the file and not written as an empty
        // text.
        QVERIFY(!scris.contains("pentru"));
    }
};

CORVALINA_TEST_MAIN(TestPlanCampanie)
#include "tst_plancampanie.moc"
