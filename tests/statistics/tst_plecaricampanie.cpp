/*
 * Checks the path from the publishing log to what a campaign box shows, using invented campaigns,
 * log entries and figures. Small builders make the input, DateCampanii groups entries into rows
 * per campaign folder, and SectiuniCampanie turns those rows into sums, posting hours, chips, post
 * rows and header texts. Tests with a _data twin run once per table row and read their columns
 * back by name and type, so both halves must change together. The demo rows are generated from
 * campaigns instead of a log. The manual link test goes further and writes to a real log in a
 * temporary folder, one request at a time.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "zonadetest.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"
#include "statistics/formatarenumar.h"
#include "scheduling/regulicalendar.h"
#include "statistics/plecaricampanie.h"
#include "statistics/sectiunicampanie.h"

#include <QTemporaryDir>
#include <QtTest/QTest>
#include <limits>

// The tables carry this type both bare, in cipuri_data, and inside a QList, and QtTest stores
// columns by metatype. The macro has to stand outside any namespace and before the first addColumn
// or QFETCH that uses the type.
Q_DECLARE_METATYPE(PlecareCampanie)

namespace {

// Folder names double as campaign keys: the log entries name a campaign by this text and the
// grouped result is looked up by it. The emoji and diacritics make the comparisons run on text
// outside ASCII.
const QString lansare = QStringLiteral("Lansare-toamna-🍂");
const QString reduceri = QStringLiteral("Reduceri-de-iarnă-🇷🇴");

// The folder name becomes the last part of the path, which is what DateCampanii::numeFolder must
// give back. Posts get just an id and the campaign's first day; a test that needs hours or
// networks fills them in itself.
Campanie campanieTest(const QString &folder, const QDate &inceput, const QDate &sfarsit,
                      const QStringList &postari = {})
{
    Campanie c;
    c.folder = QStringLiteral("/firme/Cafeneaua Boabe Bune ☕/Campanii/") + folder;
    c.nume = folder;
    c.inceput = inceput;
    c.sfarsit = sfarsit;
    for (const QString &id : postari) {
        PostareCampanie p;
        p.id = id;
        p.data = inceput;
        c.postari.append(p);
    }
    return c;
}

// Leaving out campanie or postare means the entry names none, which differs from naming an empty
// one. The date is fixed, so a test that depends on time must overwrite data afterwards.
PostarePublicata intrareTest(const QString &sursa, const QString &tinta, const std::optional<QString> &campanie = {},
                             const std::optional<QString> &postare = {})
{
    PostarePublicata p;
    p.sursa = sursa;
    p.tinta = tinta;
    p.data = QDateTime(QDate(2026, 10, 3), QTime(10, 0));
    p.text = QStringLiteral("Cafea cu scorțișoară 👩‍👩‍👧");
    p.campanie = campanie;
    p.postare = postare;
    return p;
}

// The key has to match the source and target of the entry the figures belong to, joined by a bar,
// as in "mac:1|facebook". Notes, errors and readings at an age are set by the caller.
CifrePostare cifreTest(const QString &cheie, QList<CifraStatistica> cifre)
{
    CifrePostare c;
    c.cheie = cheie;
    c.cifre = std::move(cifre);
    return c;
}

// A row of one post at `ora` on some day, whose 24-hour reading holds `vizualizari` (none: no reading).
PlecareCampanie randLa(const QString &postare, const QString &tinta, const QDateTime &moment,
                       std::optional<qint64> vizualizari)
{
    PlecareCampanie r{intrareTest(QStringLiteral("programare:") + postare, tinta, lansare, postare), std::nullopt};
    // Replaces the fixed date from intrareTest; the grouping by hour depends on this value.
    r.postare.data = moment;
    // Without a number the row keeps no figures record at all. With one, the current figures stay
    // empty and the views sit in the 24-hour reading alone, so an hour average that used the
    // current figures would fail the tests.
    if (vizualizari) {
        r.cifre = cifreTest(r.id(), {});
        r.cifre->la24h = CitireLaVarsta{{{QStringLiteral("Vizualizări"), *vizualizari}}, moment.addDays(1), 24.2};
    }
    return r;
}

// Reduces campaigns to their folder names, so an ordering can be compared as a plain list of
// strings.
QStringList foldere(const QList<Campanie> &campanii)
{
    QStringList nume;
    for (const Campanie &c : campanii)
        nume.append(DateCampanii::numeFolder(c));
    return nume;
}

// The manual-link row's action as the page runs it: the request, the add off the window's
// thread, its end.
std::optional<PostarePublicata> adaugaLinkManual(StareLinkManual &stare, const QList<Campanie> &ordonate,
                                                 const std::optional<QString> &folder, bool demo)
{
    // The request is refused here, before any write, when no campaign is chosen or the text is no
    // usable link. It also returns nothing in demo mode, so the log stays untouched. Any message
    // is left in stare.
    const std::optional<CerereLinkManual> cerere = LinkManual::cerere(stare, ordonate, demo);
    if (!cerere)
        return std::nullopt;
    std::optional<PostarePublicata> intrare;
    std::optional<QString> refuz;
    // A missing folder or a duplicate address comes to light only in the add, as an Eroare. The
    // wait must stay inside the try, so that the failure becomes a text for the row instead of
    // ending the test.
    try {
        intrare = asteapta(JurnalPublicari::adaugaLinkInFundal(cerere->link, cerere->campanie, folder));
    } catch (const Eroare &e) {
        refuz = e.errorDescription();
    }
    // Runs after success and after refusal alike: with no refusal it clears the typed link and
    // opens the campaign, otherwise it keeps the link and shows the message. Skipping it on
    // failure would leave the user without the reason.
    LinkManual::incheie(stare, *cerere, refuz);
    return intrare;
}

} // namespace

// Which log entries become the rows of which campaign, and what a campaign box computes from them.
class TestPlecariCampanie : public QObject
{
    Q_OBJECT

private slots:
    void randurileMergLaCampaniaLor()
    {
        // Each campaign owns one post, so the job ids built below from folder and post id lead
        // back to exactly one campaign.
        const QList<Campanie> campanii{campanieTest(lansare, {2026, 10, 1}, {2026, 10, 31}, {"z01"}),
                                       campanieTest(reduceri, {2026, 12, 1}, {2026, 12, 31}, {"z07"})};
        const QString jobLansare = QStringLiteral("programare:") + Programare::idProgramare(lansare, "z01");
        const QString jobReduceri = QStringLiteral("programare:") + Programare::idProgramare(reduceri, "z07");
        const QList<PostarePublicata> jurnal{
            intrareTest(jobLansare, "facebook/101"),                       // by the job map
            intrareTest(jobLansare, "instagram"),                          // same job, second target
            intrareTest(jobReduceri, "instagramStory", lansare),           // named campaign wins over the job
            intrareTest("mac:8f2c", "facebook"),                           // neither: no campaign
            intrareTest("link:https://www.threads.net/@cafea/post/1", "threads", "Sters-🗑️"), // not loaded
            intrareTest("potrivire:", "linkedin", QString()),              // empty name counts as a name
        };
        // Just one of the entries gets figures, under its source and target joined by a bar. Its
        // neighbour from the same job shares the source, so a lookup by source alone would wrongly
        // give both the 1200 views.
        QMap<QString, CifrePostare> cifre;
        const QString cheie = jobLansare + QStringLiteral("|instagram");
        cifre.insert(cheie, cifreTest(cheie, {{"Vizualizări", 1200}}));

        const PlecariCampanii rezultat = DateCampanii::plecari(campanii, jurnal, cifre);
        // The three rows keep the order of the log. The third comes from the other campaign's job
        // but names this one.
        QCOMPARE(rezultat.value(lansare).size(), 3);
        QCOMPARE(rezultat.value(lansare)[0].postare, jurnal[0]);
        QCOMPARE(rezultat.value(lansare)[1].postare, jurnal[1]);
        QCOMPARE(rezultat.value(lansare)[2].postare, jurnal[2]);
        // A campaign without rows has no key in the map, so callers must not expect an empty list
        // stored there. The keys are this campaign, the one not loaded and the empty name, three
        // in total.
        QVERIFY(!rezultat.contains(reduceri));
        QCOMPARE(rezultat.value(QStringLiteral("Sters-🗑️")).size(), 1);
        QCOMPARE(rezultat.value(QString()).size(), 1);
        QCOMPARE(rezultat.size(), 3);

        // Figures follow the exact source and target: the story of the same job has none.
        QVERIFY(!rezultat.value(lansare)[0].cifre);
        QCOMPARE(rezultat.value(lansare)[1].cifre->cheie, cheie);
        QVERIFY(!rezultat.value(lansare)[2].cifre);
    }

    void ordineaCampaniilor()
    {
        // The dates are set relative to this day, with campaigns that start or end exactly on it,
        // because both ends of the period count as running.
        const QDate azi(2026, 12, 16);
        const QList<Campanie> campanii{
            campanieTest("Viitoare-mâine", azi.addDays(1), azi.addDays(20)),
            campanieTest("Încheiată-ieri", azi.addDays(-30), azi.addDays(-1)),
            campanieTest("Se-termină-azi-🎄", azi.addDays(-10), azi),
            campanieTest("Viitoare-târziu", azi.addDays(40), azi.addDays(60)),
            campanieTest("Începe-azi", azi, azi.addDays(5)),
            campanieTest("Încheiată-demult", azi.addDays(-90), azi.addDays(-60)),
            campanieTest("Începe-azi-bis", azi, azi.addDays(9)),
        };
        // Running campaigns come first, then ended ones, then those still to come, and within each
        // group the later start leads. For example, the start 40 days ahead precedes the start
        // tomorrow. The two that start today keep the order they were given in.
        QCOMPARE(foldere(DateCampanii::campaniiOrdonate(campanii, azi)),
                 (QStringList{"Începe-azi", "Începe-azi-bis", "Se-termină-azi-🎄", "Încheiată-ieri", "Încheiată-demult",
                              "Viitoare-târziu", "Viitoare-mâine"}));
        // The campaign that ends today is still under way; it turns to ended on the next day, as
        // the one that ended yesterday shows.
        QCOMPARE(SectiuniCampanie::textStare(campanii[2], azi), QStringLiteral("În derulare"));
        QCOMPARE(SectiuniCampanie::textStare(campanii[1], azi), QStringLiteral("Încheiată"));
        QCOMPARE(SectiuniCampanie::textStare(campanii[0], azi), QStringLiteral("Începe pe 17 decembrie"));
    }

    void sumaCifrei_data()
    {
        QTest::addColumn<QList<PlecareCampanie>>("randuri");
        QTest::addColumn<QString>("eticheta");
        // The marker works because no row here has a real sum of -1; a new row with that sum would
        // be read as having none.
        QTest::addColumn<qint64>("suma"); // -1: none

        const PostarePublicata p = intrareTest("mac:1", "facebook", lansare);
        const qint64 maxim = std::numeric_limits<qint64>::max();
        const qint64 minim = std::numeric_limits<qint64>::min();
        // Captures the entry by reference, which is fine as the rows are built before this
        // function returns.
        const auto cu = [&p](QList<CifraStatistica> cifre) {
            return PlecareCampanie{p, cifreTest("mac:1|facebook", std::move(cifre))};
        };
        QTest::newRow("fără rânduri") << QList<PlecareCampanie>{} << "Vizualizări" << qint64(-1);
        QTest::newRow("etichetă lipsă") << QList{cu({{"Vizualizări", 5}})} << "Distribuiri" << qint64(-1);
        QTest::newRow("rând fără cifre") << QList{PlecareCampanie{p, std::nullopt}} << "Vizualizări" << qint64(-1);
        // Each row gives its first figure with the label: 3 from the first row and 4 from the
        // second make 7, and the repeated label with 100 is ignored.
        QTest::newRow("prima cifră a rândului") << QList{cu({{"Aprecieri", 3}, {"Aprecieri", 100}}), cu({{"Aprecieri", 4}})}
                                               << "Aprecieri" << qint64(7);
        QTest::newRow("zero e o valoare") << QList{cu({{"Comentarii", 0}})} << "Comentarii" << qint64(0);
        // Adding 5 to one less than the maximum would overflow, which is undefined for signed
        // integers, so the sum stays at the limit. The next row does the same at the lower end,
        // with minimum plus 1 and -5.
        QTest::newRow("se oprește sus") << QList{cu({{"Vizualizări", maxim - 1}}), cu({{"Vizualizări", 5}})}
                                        << "Vizualizări" << maxim;
        QTest::newRow("se oprește jos") << QList{cu({{"Vizualizări", minim + 1}}), cu({{"Vizualizări", -5}})}
                                        << "Vizualizări" << minim;
    }

    void sumaCifrei()
    {
        QFETCH(QList<PlecareCampanie>, randuri);
        QFETCH(QString, eticheta);
        QFETCH(qint64, suma);
        // The leading colons are needed: inside the class the plain name finds this test method,
        // which hides the free function.
        const std::optional<qint64> obtinuta = ::sumaCifrei(eticheta, randuri);
        QCOMPARE(obtinuta.value_or(-1), suma);
        // No sum shows as a dash while a sum of zero shows as a number, so the two must stay apart
        // up to the text.
        QCOMPARE(SectiuniCampanie::textSuma(obtinuta), suma == -1 ? QStringLiteral("–") : formateazaNumar(suma));
    }

    void numere_data()
    {
        QTest::addColumn<qint64>("numar");
        QTest::addColumn<QString>("text");
        QTest::newRow("mic") << qint64(7) << "7";
        QTest::newRow("mii") << qint64(12345) << "12.345";
        QTest::newRow("milioane") << qint64(1234567) << "1.234.567";
        // The sign stays outside the grouping: the digits 2500 are split in threes from the right
        // and the minus goes in front.
        QTest::newRow("negativ") << qint64(-2500) << "-2.500";
    }

    void numere()
    {
        QFETCH(qint64, numar);
        QFETCH(QString, text);
        QCOMPARE(formateazaNumar(numar), text);
    }

    void oreDePostare_data()
    {
        // The five expected lists run in parallel: position i in each of them describes the same
        // hour.
        QTest::addColumn<QList<PlecareCampanie>>("randuri");
        QTest::addColumn<QStringList>("ore");
        QTest::addColumn<QList<qint64>>("medii");
        QTest::addColumn<QList<qint64>>("numere");
        QTest::addColumn<QList<double>>("bare");
        QTest::addColumn<QList<bool>>("celeMaiBune");

        const QDateTime la10(QDate(2026, 10, 3), QTime(10, 0));
        const QDateTime alta10(QDate(2026, 10, 9), QTime(10, 0));
        const QDateTime la1030(QDate(2026, 10, 3), QTime(10, 30));
        const QDateTime la19(QDate(2026, 10, 4), QTime(19, 15));

        // The first post has 100 and 50 views on two networks, the second has 30, so the average
        // is 180 / 2 = 90 for two posts, not 60 for three rows. The Instagram row left at 10:02
        // but counts at its post's earliest time. A lone hour fills the full bar of 260 and isn't
        // marked best, having nothing to beat.
        QTest::newRow("două rețele se adună, două postări se împart")
            << QList{randLa("z01", "facebook", la10, 100), randLa("z01", "instagram", la10.addSecs(120), 50),
                     randLa("z02", "facebook", alta10, 30)}
            << QStringList{"10:00"} << QList<qint64>{90} << QList<qint64>{2} << QList<double>{260} << QList<bool>{false};
        // 5 + 6 = 11 over two posts gives 5; the fraction is dropped, not rounded.
        QTest::newRow("împărțire întreagă") << QList{randLa("z01", "facebook", la10, 5), randLa("z02", "facebook", la10, 6)}
                                           << QStringList{"10:00"} << QList<qint64>{5} << QList<qint64>{2}
                                           << QList<double>{260} << QList<bool>{false};
        // The rows arrive out of order. Post z01 left at 10:30 and 10:31, so both its readings go
        // to 10:30 and add up to 200. Bars scale to the best average: 200 of 400 gives 130 out of
        // 260.
        QTest::newRow("ora cea mai devreme a postării, în ordinea zilei")
            << QList{randLa("z03", "facebook", la19, 400), randLa("z01", "instagram", la1030, 100),
                     randLa("z01", "facebook", la10.addSecs(1800 + 60), 100), randLa("z02", "facebook", la10, 200)}
            << QStringList{"10:00", "10:30", "19:15"} << QList<qint64>{200, 200, 400} << QList<qint64>{1, 1, 1}
            << QList<double>{130, 130, 260} << QList<bool>{false, false, true};
        QTest::newRow("la egalitate, toate cele mai bune")
            << QList{randLa("z01", "facebook", la10, 80), randLa("z02", "facebook", la19, 80)}
            << QStringList{"10:00", "19:15"} << QList<qint64>{80, 80} << QList<qint64>{1, 1} << QList<double>{260, 260}
            << QList<bool>{true, true};
        // With a best average of zero there is nothing to divide by, so the bars take the width 6.
        // Both hours equal the maximum and both are marked.
        QTest::newRow("toate zero") << QList{randLa("z01", "facebook", la10, 0), randLa("z02", "facebook", la19, 0)}
                                   << QStringList{"10:00", "19:15"} << QList<qint64>{0, 0} << QList<qint64>{1, 1}
                                   << QList<double>{6, 6} << QList<bool>{true, true};
        QTest::newRow("una singură, zero") << QList{randLa("z01", "facebook", la10, 0)} << QStringList{"10:00"}
                                          << QList<qint64>{0} << QList<qint64>{1} << QList<double>{6} << QList<bool>{false};
        // A row without a reading adds neither views nor a post: z01 counts once through
        // Instagram, and the 19:15 hour doesn't appear at all.
        QTest::newRow("fără citire, fără număr")
            << QList{randLa("z01", "facebook", la10, std::nullopt), randLa("z01", "instagram", la10, 70),
                     randLa("z02", "facebook", la19, std::nullopt)}
            << QStringList{"10:00"} << QList<qint64>{70} << QList<qint64>{1} << QList<double>{260} << QList<bool>{false};

        // The number passed here makes the builder create the 24-hour reading, which the next line
        // needs before it can replace its figures. A reading without views then counts like no
        // reading.
        PlecareCampanie faraVizualizari = randLa("z01", "facebook", la10, 9);
        faraVizualizari.cifre->la24h->cifre = {{"Aprecieri", 9}};
        QTest::newRow("citire fără vizualizări") << QList{faraVizualizari} << QStringList{} << QList<qint64>{}
                                                << QList<qint64>{} << QList<double>{} << QList<bool>{};
        const qint64 maxim = std::numeric_limits<qint64>::max();
        // The total stops at the maximum instead of wrapping to a negative number, and is then
        // divided by the two posts, hence half the maximum.
        QTest::newRow("totaluri uriașe nu trec peste")
            << QList{randLa("z01", "facebook", la10, maxim), randLa("z01", "instagram", la10, maxim),
                     randLa("z02", "facebook", la10, maxim)}
            << QStringList{"10:00"} << QList<qint64>{maxim / 2} << QList<qint64>{2} << QList<double>{260}
            << QList<bool>{false};
    }

    void oreDePostare()
    {
        QFETCH(QList<PlecareCampanie>, randuri);
        QFETCH(QStringList, ore);
        QFETCH(QList<qint64>, medii);
        QFETCH(QList<qint64>, numere);
        QFETCH(QList<double>, bare);
        QFETCH(QList<bool>, celeMaiBune);
        const QList<SectiuniCampanie::OraPostare> obtinute = SectiuniCampanie::oreDePostare(randuri);
        // The loop below indexes both lists with the same i, so the drawings must come one per
        // hour and in the same order.
        const QList<SectiuniCampanie::DesenOra> desene = SectiuniCampanie::desenOre(obtinute);
        QStringList oreObtinute;
        QList<qint64> mediiObtinute, numereObtinute;
        QList<double> bareObtinute;
        QList<bool> celeMaiBuneObtinute;
        for (qsizetype i = 0; i < obtinute.size(); ++i) {
            oreObtinute << obtinute[i].ora;
            mediiObtinute << obtinute[i].medie;
            numereObtinute << obtinute[i].numar;
            bareObtinute << desene[i].latimeBara;
            celeMaiBuneObtinute << desene[i].ceaMaiBuna;
        }
        QCOMPARE(oreObtinute, ore);
        QCOMPARE(mediiObtinute, medii);
        QCOMPARE(numereObtinute, numere);
        QCOMPARE(bareObtinute, bare);
        QCOMPARE(celeMaiBuneObtinute, celeMaiBune);
    }

    // The hour is the local clock's, whatever zone the log's moments were written in: a moment in
    // UTC shows as Bucharest's, summer or winter, even on the day after.
    void oreDePostareInOraLocala()
    {
        // Must be set up before the hours are computed, since the expected texts hold only for
        // this zone. Being a named local, it lasts until the test ends.
        const ZonaDeTest zona("Europe/Bucharest");
        // Bucharest is three hours ahead of UTC in early October and two in December: 07:00
        // becomes 10:00, 08:30 becomes 10:30, and 22:45 becomes 00:45 on the next day.
        const QList<PlecareCampanie> randuri{
            randLa("z01", "facebook", QDateTime(QDate(2026, 10, 3), QTime(7, 0), Qt::UTC), 100),
            randLa("z02", "instagram", QDateTime(QDate(2026, 12, 3), QTime(8, 30), Qt::UTC), 40),
            randLa("z03", "facebook", QDateTime(QDate(2026, 12, 24), QTime(22, 45), Qt::UTC), 7),
        };
        QStringList ore;
        for (const SectiuniCampanie::OraPostare &o : SectiuniCampanie::oreDePostare(randuri))
            ore << o.ora + u'=' + QString::number(o.medie);
        // The hour past midnight comes first because the list is sorted by time of day, not by
        // date. Each hour has one post, so its average is that post's views.
        QCOMPARE(ore, (QStringList{"00:45=7", "10:00=100", "10:30=40"}));
    }

    void textDinPostari()
    {
        // One post takes the singular noun, so the count can't simply be put in front of a fixed
        // word.
        QCOMPARE(SectiuniCampanie::textDinPostari(1), QStringLiteral("din 1 postare"));
        QCOMPARE(SectiuniCampanie::textDinPostari(2), QStringLiteral("din 2 postări"));
    }

    void randRetea_data()
    {
        QTest::addColumn<QList<PlecareCampanie>>("randuri");
        QTest::addColumn<QStringList>("celule");
        QTest::addColumn<QString>("nota");

        const PostarePublicata p = intrareTest("programare:a1", "facebook", lansare, "z01");
        // The record exists even when its list of figures is empty, which is how a network that
        // gives no figures, or a failed reading, is represented. That is a different case from the
        // row with no record below.
        const auto cu = [&p](QList<CifraStatistica> cifre, std::optional<QString> nota = {},
                             std::optional<QString> eroare = {}) {
            PlecareCampanie r{p, cifreTest("programare:a1|facebook", std::move(cifre))};
            r.cifre->nota = nota;
            r.cifre->eroare = eroare;
            return r;
        };
        const PlecareCampanie fara{p, std::nullopt};
        QTest::newRow("fără cifre citite") << QList{fara} << QStringList{} << "Cifrele se aduc la „Actualizează”.";
        // The row without a record is passed over in favour of a later row that has something to
        // say; the prompt to refresh appears when no row does.
        QTest::newRow("nota") << QList{fara, cu({}, "Telegram nu dă cifre pe postare.")} << QStringList{}
                              << "Telegram nu dă cifre pe postare.";
        QTest::newRow("eroarea") << QList{cu({}, {}, "Tokenul a expirat 😕")} << QStringList{} << "Tokenul a expirat 😕";
        QTest::newRow("nota înaintea erorii") << QList{cu({}, "Notă 📌", "Eroare")} << QStringList{} << "Notă 📌";
        // Rows are searched in order and the first with a note or an error wins. The note's
        // precedence holds within one row, so an earlier error beats a later note.
        QTest::newRow("prima găsită") << QList{cu({}, {}, "Prima"), cu({}, "A doua")} << QStringList{} << "Prima";
        // Once any row has figures the network shows cells, and the note of another row is
        // dropped. There are four fixed columns; a label without a figure shows a dash, so the
        // columns stay aligned.
        QTest::newRow("un rând cu cifre ajunge")
            << QList{fara, cu({{"Vizualizări", 12345}, {"Aprecieri", 40}}), cu({}, "Notă")}
            << QStringList{"12.345", "40", "–", "–"} << QString();
    }

    void randRetea()
    {
        QFETCH(QList<PlecareCampanie>, randuri);
        QFETCH(QStringList, celule);
        QFETCH(QString, nota);
        const SectiuniCampanie::RandRetea rand = SectiuniCampanie::randRetea(randuri);
        // A network shows either cells or a note, so the expected flag follows from whether cells
        // are expected.
        QCOMPARE(rand.cuCifre, !celule.isEmpty());
        QCOMPARE(rand.celule, celule);
        QCOMPARE(rand.nota, nota);
    }

    void cipuri_data()
    {
        QTest::addColumn<PlecareCampanie>("rand");
        QTest::addColumn<QString>("vizualizari");
        QTest::addColumn<QString>("varste"); // null: none
        QTest::addColumn<QString>("indiciu");

        const PostarePublicata p = intrareTest("programare:a1", "instagramReel", lansare, "z01");
        // Builds a chip's row with current figures and, independently, readings at 24 and 48
        // hours, so every mix of them can be tested.
        const auto cu = [&p](QList<CifraStatistica> cifre, std::optional<qint64> la24 = {},
                             std::optional<qint64> la48 = {}) {
            PlecareCampanie r{p, cifreTest("programare:a1|instagramReel", std::move(cifre))};
            if (la24)
                r.cifre->la24h = CitireLaVarsta{{{"Vizualizări", *la24}}, {}, 24.2};
            if (la48)
                r.cifre->la48h = CitireLaVarsta{{{"Vizualizări", *la48}}, {}, 48.3};
            return r;
        };
        QTest::newRow("fără înregistrare") << PlecareCampanie{p, std::nullopt} << "…" << QString() << "";
        // No record shows an ellipsis, while an empty record says there are no figures. The line
        // of ages is independent of that and still shows its reading.
        QTest::newRow("listă goală, dar citire la 24 h") << cu({}, 1200) << "fără cifre" << "24 h: 1.200" << "";
        // Without views the chip falls back to the first figure, 1500, and leaves out the views
        // suffix so that it isn't mistaken for views.
        QTest::newRow("fără vizualizări") << cu({{"Aprecieri", 1500}, {"Comentarii", 3}}) << "1.500" << QString()
                                          << "Aprecieri: 1.500\nComentarii: 3";
        // Views are chosen by label, not by position: they come second here and still win over the
        // 2 likes. The hint lists the figures in their stored order.
        QTest::newRow("vizualizări, doar 48 h") << cu({{"Aprecieri", 2}, {"Vizualizări", 4321}}, {}, 5000) << "4.321 viz."
                                                << "48 h: 5.000" << "Aprecieri: 2\nVizualizări: 4.321";
        QTest::newRow("ambele vârste") << cu({{"Vizualizări", 10}}, 1200, 1500) << "10 viz."
                                       << "24 h: 1.200  ·  48 h: 1.500" << "Vizualizări: 10";
    }

    void cipuri()
    {
        QFETCH(PlecareCampanie, rand);
        QFETCH(QString, vizualizari);
        QFETCH(QString, varste);
        QFETCH(QString, indiciu);
        QCOMPARE(SectiuniCampanie::textVizualizari(rand), vizualizari);
        QCOMPARE(SectiuniCampanie::linieVarste(rand).value_or(QString()), varste);
        // Needed beside the comparison above, where a missing line and an empty one would look
        // equal.
        QCOMPARE(SectiuniCampanie::linieVarste(rand).has_value(), !varste.isNull());
        QCOMPARE(SectiuniCampanie::indiciu(rand), indiciu);
    }

    void coloaneCipuri()
    {
        QCOMPARE(SectiuniCampanie::coloaneCipuri(200), 1);
        // Pins the exact edge: at 551 there is room for one column, one unit more gives two. The
        // narrowest width tried still gets a column.
        QCOMPARE(SectiuniCampanie::coloaneCipuri(551), 1);
        QCOMPARE(SectiuniCampanie::coloaneCipuri(552), 2);
        QCOMPARE(SectiuniCampanie::coloaneCipuri(900), 3);
    }

    // The post rows: one per campaign post, newest first, chips by network, the first text as title.
    void randuriPostari()
    {
        // The moments are spread so that order by time differs from order by network: the unknown
        // target leaves first, then Instagram, Facebook and the Facebook story.
        const QDateTime zi(QDate(2026, 10, 3), QTime(10, 0));
        auto fb = randLa("z01", "facebook/101", zi.addSecs(60), std::nullopt);
        auto necunoscut = randLa("z01", "myspace", zi, std::nullopt);
        auto ig = randLa("z01", "instagram", zi.addSecs(30), std::nullopt);
        auto story = randLa("z01", "facebookStory", zi.addSecs(90), std::nullopt);
        // The earliest row of the post loses its text, so the title has to come from another row
        // of the same post.
        necunoscut.postare.text.reset();
        auto manual = randLa("z09", "threads", zi.addDays(2), std::nullopt);
        // An entry without a post id can't be grouped by post, so its source serves as the key and
        // it forms a row of its own.
        manual.postare.postare.reset();
        manual.postare.sursa = QStringLiteral("link:https://www.threads.net/@cafea/post/1");
        manual.postare.text.reset();

        const auto randuri = SectiuniCampanie::randuriPostari({necunoscut, fb, ig, story, manual});
        QCOMPARE(randuri.size(), 2);
        QCOMPARE(randuri[0].cheie, manual.postare.sursa);
        // No row of this post has a text, so the title is a fixed word.
        QCOMPARE(randuri[0].titlu, QStringLiteral("Postare"));
        QCOMPARE(randuri[1].cheie, QStringLiteral("z01"));
        // The post's date is its earliest departure, here that of the unknown network, which still
        // counts for the time.
        QCOMPARE(randuri[1].data, zi);
        QCOMPARE(randuri[1].titlu, *fb.postare.text);
        // A story belongs to its network, so it sits beside the Facebook post and ahead of
        // Instagram although it left last. The unknown target goes to the end instead of being
        // dropped.
        QCOMPARE(randuri[1].plecari, (QList{fb, story, ig, necunoscut}));
        Campanie c = campanieTest(lansare, {2026, 10, 1}, {2026, 10, 31}, {"z01", "z02", "z03"});
        // Counts posts, not rows: the four rows of z01 are one and the manual link is another,
        // even though the campaign has no such post.
        QCOMPARE(SectiuniCampanie::postariPlecate({necunoscut, fb, ig, story, manual}, c), 2);
        // A post the server reported published is ticked before the log has it: it went out, as
        // the calendar says; a tick of a post the campaign no longer has counts for nothing.
        c.postate = {u"z01"_qs, u"z02"_qs, u"z07"_qs};
        // The tick on z02 adds one to the earlier two, and z01, both logged and ticked, is counted
        // once.
        QCOMPARE(SectiuniCampanie::postariPlecate({necunoscut, fb, ig, story, manual}, c), 3);

        // "PE REȚELE" leaves the unknown target out and lists networks in their fixed order.
        const auto peRetele = SectiuniCampanie::peRetele({ig, necunoscut, fb, manual, story});
        QCOMPARE(peRetele.size(), 3);
        QCOMPARE(peRetele[0].first, Retea::facebook);
        QCOMPARE(peRetele[0].second, (QList{fb, story}));
        QCOMPARE(peRetele[1].first, Retea::instagram);
        QCOMPARE(peRetele[2].first, Retea::threads);
    }

    void postariPlecateInAntet()
    {
        QCOMPARE(SectiuniCampanie::textPostari(2, 5), QStringLiteral("2 din 5 postări plecate"));
        QCOMPARE(SectiuniCampanie::textPostari(1, 1), QStringLiteral("1 din 1 postare plecată"));
        // Zero has its own sentence, without the total.
        QCOMPARE(SectiuniCampanie::textPostari(0, 5), QStringLiteral("Nicio postare plecată încă"));
    }

    void randuriDemo()
    {
        const QDateTime acum(QDate(2026, 10, 10), QTime(12, 0));
        Campanie c = campanieTest(lansare, {2026, 10, 1}, {2026, 10, 31});
        // A campaign post keeps its day and its hour apart, the hour as text, so the moment is
        // split here and has to be put together again by the code under test.
        const auto postare = [](const QString &id, const QDateTime &moment, QList<Retea> retele) {
            PostareCampanie p;
            p.id = id;
            p.titlu = QStringLiteral("Titlu ") + id + QStringLiteral(" 👍🏽");
            p.data = moment.date();
            p.ora = moment.time().toString(QStringLiteral("HH:mm"));
            p.retele = std::move(retele);
            return p;
        };
        // Relative to noon on 10 October, z01 went out at 06:00 the day before, z02 is still ahead
        // and z03 has no networks.
        c.postari = {postare("z01", acum.addSecs(-30 * 3600), {Retea::instagram, Retea::telegram}),
                     postare("z02", acum.addSecs(3600), {Retea::facebook}),
                     postare("z03", acum.addDays(-2), {}),
                     postare("z04", acum.addDays(-3), {Retea::facebook}),
                     // Its hour has passed, but its job is still publishing: not gone yet.
                     postare("z05", acum.addSecs(-600), {Retea::facebook, Retea::instagram})};
        c.postate = {u"z01"_qs, u"z03"_qs, u"z04"_qs};
        const PlecariCampanii demo = DateCampanii::plecariDemo({c}, acum);
        const QList<PlecareCampanie> randuri = demo.value(lansare);
        // Two rows come from z01, one per network, and one from z04. The ticked z03 gives none,
        // having no network to produce a row for.
        QCOMPARE(randuri.size(), 3);
        // The header counts what the calendar counts.
        QCOMPARE(SectiuniCampanie::postariPlecate(randuri, c), ReguliCalendar::numarPostate(c));

        const PlecareCampanie &ig = randuri[0];
        QCOMPARE(ig.postare.tinta, QStringLiteral("instagram"));
        QCOMPARE(ig.postare.sursa, QStringLiteral("demo:z01"));
        QCOMPARE(ig.postare.text, QStringLiteral("Titlu z01 👍🏽"));
        QCOMPARE(ig.cifre->cheie, ig.id());
        QCOMPARE(ig.cifre->cifre.size(), 4);
        // Recovers the number the demo figures are derived from: views are 3 * h + 600, so 603
        // views mean h = 1. Keeping h between 0 and 999 puts the views between 600 and 3597.
        const qint64 h = (ig.cifre->cifre[0].valoare - 600) / 3;
        QVERIFY(h >= 0 && h < 1000);
        // Checks a second figure against the same h. The divisions are whole, so h = 999 gives 499
        // / 75 + 1 = 7, and the smallest result is 1.
        QCOMPARE(ig.cifre->cifre[3].valoare, (h / 2) / 75 + 1);
        QVERIFY(ig.cifre->la24h);
        // Half of the current views, with the fraction cut off: 603 gives 301.
        QCOMPARE(ig.cifre->la24h->cifre[0].valoare, qint64(double(3 * h + 600) * 0.5)); // posted at 06:00
        // The post is 30 hours old, past 24 but short of 48. The post from three days ago, checked
        // at the end, has the later reading.
        QVERIFY(!ig.cifre->la48h);

        const PlecareCampanie &tg = randuri[1];
        // The demo gives this network a record with a note and no figures, so its row explains
        // itself instead of asking for a refresh.
        QCOMPARE(tg.cifre->nota, QStringLiteral("Telegram nu dă cifre pe postare."));
        QVERIFY(tg.cifre->cifre.isEmpty());

        QCOMPARE(randuri[2].postare.postare, QStringLiteral("z04"));
        QVERIFY(randuri[2].cifre->la48h);
    }

    // The manual-link row's action against a temporary business folder.
    void linkManual_data()
    {
        QTest::addColumn<bool>("cuCampanii");
        QTest::addColumn<bool>("cuFolder");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<QString>("eroare"); // null: added

        // The spaces around the address are deliberate: pasted text often has them, and the link
        // must still be accepted.
        const QString reel = QStringLiteral("  https://www.instagram.com/reel/C9xYz_1/  ");
        QTest::newRow("adăugată") << true << true << false << reel << QString();
        QTest::newRow("fără campanie") << false << true << false << reel << "Alege campania postării.";
        QTest::newRow("fără folder") << true << false << false << reel << "Firma nu are folder de lucru.";
        QTest::newRow("Return în câmpul gol") << true << true << false << "" << "Nu e un link. Copiază adresa postării din browser.";
        QTest::newRow("nu e link") << true << true << false << "cafea cu lapte ☕" << "Nu e un link. Copiază adresa postării din browser.";
        QTest::newRow("altă rețea") << true << true << false << "https://www.tiktok.com/@cafea/video/1"
                                    << "Linkul nu e de pe o rețea cu cifre pe postare (Facebook, Instagram, Threads, YouTube, LinkedIn).";
        // Demo mode ends like a success for the user, with no error and an empty field, but no
        // entry is written and no campaign is opened.
        QTest::newRow("demo") << true << true << true << reel << QString();
    }

    void linkManual()
    {
        QFETCH(bool, cuCampanii);
        QFETCH(bool, cuFolder);
        QFETCH(bool, demo);
        QFETCH(QString, tastat);
        QFETCH(QString, eroare);

        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Cafeneaua Boabe Bune ☕");
        QDir().mkpath(folder);
        QList<Campanie> ordonate;
        if (cuCampanii) {
            ordonate = {campanieTest(lansare, {2026, 10, 1}, {2026, 10, 31}),
                        campanieTest(reduceri, {2026, 12, 1}, {2026, 12, 31})};
        }
        StareLinkManual stare;
        stare.link = tastat;
        // An old message is put in first, so the cases without an error prove that it gets cleared
        // and the others that it gets replaced.
        stare.eroareLink = QStringLiteral("eroarea de dinainte");
        // With no campaigns to choose from, the selection stays empty, and that is what later
        // leads to the request for a campaign.
        LinkManual::alegeCampaniaImplicita(stare, ordonate);
        QCOMPARE(stare.campanieLink.has_value(), cuCampanii);
        // Picking the campaign that isn't the default makes sure the entry follows the user's
        // choice.
        if (cuCampanii)
            stare.campanieLink = reduceri; // the user picks the second one

        const auto intrare = adaugaLinkManual(stare, ordonate, cuFolder ? std::optional(folder) : std::nullopt, demo);
        QCOMPARE(stare.eroareLink.value_or(QString()), eroare);
        QCOMPARE(stare.eroareLink.has_value(), !eroare.isNull());
        // A refused text stays exactly as typed, spaces included, so that it can be corrected;
        // otherwise the field is emptied.
        QCOMPARE(stare.link, eroare.isNull() ? QString() : tastat);
        QCOMPARE(intrare.has_value(), eroare.isNull() && !demo);
        // The campaign is added to the open ones just when an entry was really made, so the new
        // row can be seen.
        QCOMPARE(stare.deschise, intrare ? QSet<QString>{reduceri} : QSet<QString>{});
        // Reading the log of a folder where nothing was added must give an empty list, not an
        // error.
        QCOMPARE(JurnalPublicari::citeste(folder).size(), intrare ? 1 : 0);
        if (!intrare)
            return;
        QCOMPARE(intrare->campanie, reduceri);
        // The kind of post comes from the address: the reel path makes it a reel, not a plain
        // Instagram post.
        QCOMPARE(intrare->tinta, QStringLiteral("instagramReel"));
        // Reads the entry back from the folder, which shows that the returned value was also
        // stored.
        const PostarePublicata stocata = JurnalPublicari::citeste(folder).first();
        QCOMPARE(stocata.sursa, intrare->sursa);
        QCOMPARE(stocata.campanie, reduceri);

        // The same address again is refused and stays typed.
        stare.link = tastat;
        // The chosen campaign survives the first add, as it isn't set again here; without it, the
        // request would be refused for a missing campaign before the duplicate check.
        QVERIFY(!adaugaLinkManual(stare, ordonate, folder, false));
        QCOMPARE(stare.eroareLink, QStringLiteral("Linkul e deja în listă."));
        QCOMPARE(stare.link, tastat);
    }
};

// The class with Q_OBJECT lives in a source file, so the generated moc code has to be included
// after it, or the program won't link.
CORVALINA_TEST_MAIN(TestPlecariCampanie)
#include "tst_plecaricampanie.moc"
