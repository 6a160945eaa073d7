/*
 * Checks the rules in ReguliCalendar that turn campaigns, posts and server jobs into what a
 * calendar shows: colours, day lists, week grids, band positions, status lines and titles. Qt Test
 * pairs a slot with the slot of the same name plus "_data": the data slot fills a table, then the
 * test slot runs once per row and reads its cells with QFETCH, so column names and types must
 * agree between the two. Small builders in the unnamed namespace make the campaigns, posts and
 * jobs. Dates and the current moment are fixed and passed in, so results do not depend on the day
 * of the run. The class has no data members; the one setting that outlives its test is the TZ
 * variable, set in pastilaAmanataSpuneZiua.
 */
#include "mediudetest.h"
#include "model/locfirma.h"
#include "scheduling/programare.h"
#include "scheduling/regulicalendar.h"

namespace {

using Rgb = std::array<int, 3>;

// Brings the colour read by citesteCuloare from fractions of 1 to whole bytes, so rows can state
// exact integers. Text that gives no colour stays nullopt, which keeps it distinct from black, {0,
// 0, 0}.
std::optional<Rgb> octeti(const std::optional<QString> &text)
{
    const auto c = ReguliCalendar::citesteCuloare(text);
    if (!c)
        return std::nullopt;
    // Rounding matters because a fraction such as 76/255 multiplied by 255 may land just under 76,
    // and a plain cast to int would then give 75.
    return Rgb{int(std::lround((*c)[0] * 255)), int(std::lround((*c)[1] * 255)), int(std::lround((*c)[2] * 255))};
}

// Without ora the optional stays empty, which the rules treat differently from a given hour:
// sorting counts it as "10:00", while textPastila shows no hour at all.
PostareCampanie postare(const QString &id, const QDate &data, std::optional<QString> ora = std::nullopt,
                        const QString &titlu = {})
{
    PostareCampanie p;
    p.id = id;
    p.data = data;
    p.ora = std::move(ora);
    p.titlu = titlu;
    return p;
}

// Every campaign gets the same name prefix, so tests tell campaigns apart by folder. The folder
// also goes into the post ids and into the keys of the job map. The dates are stored as given,
// even when the end comes before the start.
Campanie campanie(const QString &folder, const QDate &inceput, const QDate &sfarsit, QList<PostareCampanie> postari = {})
{
    Campanie c;
    c.folder = folder;
    c.nume = QStringLiteral("Crăciun cu 🇷🇴 ") + folder;
    c.inceput = inceput;
    c.sfarsit = sfarsit;
    c.postari = std::move(postari);
    return c;
}

// Makes a job in the given state. With cuEroare it also holds one failed result under "facebook";
// otherwise rezultate stays empty. State and error are independent, so a job can be waiting and
// still carry the error of an earlier try.
ProgramareServer job(const QString &stare, bool cuEroare = false)
{
    ProgramareServer p;
    p.stare = stare;
    if (cuEroare) {
        ProgramareServer::RezultatServer r;
        r.eroare = QStringLiteral("Tokenul a expirat");
        p.rezultate.insert(QStringLiteral("facebook"), r);
    }
    return p;
}

} // namespace

// addColumn and QFETCH need the type to be known to Qt's meta-type system. The macro must stand at
// global scope, outside the unnamed namespace, and the alias Rgb keeps the comma of
// std::array<int, 3> from splitting the macro's argument in two.
Q_DECLARE_METATYPE(std::optional<Rgb>)

class TestReguliCalendar : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the text, the expected bytes (empty when the text is refused) and whether the
    // band's text must be dark. Refused text still has a text colour: white, hence false in those
    // rows.
    void culoareCitita_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<Rgb>>("rgb");
        QTest::addColumn<bool>("textInchis");
        const std::optional<Rgb> niciuna;
        QTest::newRow("lipsa") << std::optional<QString>() << niciuna << false;
        QTest::newRow("goala") << std::optional<QString>(u""_qs) << niciuna << false;
        QTest::newRow("spatii") << std::optional<QString>(u"   "_qs) << niciuna << false;
        QTest::newRow("verde cu majuscule si spatii") << std::optional<QString>(u" VERDE\t"_qs) << std::optional<Rgb>(Rgb{76, 168, 106}) << false;
        // Trimming covers more than ASCII blanks: a no-break space in front and an em space behind
        // are both dropped before the name is looked up.
        QTest::newRow("spatiu fara intrerupere") << std::optional<QString>(u"\u00A0alb\u2003"_qs) << std::optional<Rgb>(Rgb{237, 231, 220}) << true;
        // A trailing newline is not trimmed, unlike the tab two rows above, so the name no longer
        // matches and no colour results.
        QTest::newRow("verde si rand nou") << std::optional<QString>(u"verde\n"_qs) << niciuna << false;
        QTest::newRow("portocaliu") << std::optional<QString>(u"portocaliu"_qs) << std::optional<Rgb>(Rgb{245, 130, 32}) << false;
        QTest::newRow("hex cu diez") << std::optional<QString>(u"#5B8DEF"_qs) << std::optional<Rgb>(Rgb{91, 141, 239}) << false;
        QTest::newRow("hex fara diez") << std::optional<QString>(u"5b8def"_qs) << std::optional<Rgb>(Rgb{91, 141, 239}) << false;
        QTest::newRow("trei cifre") << std::optional<QString>(u"#FFF"_qs) << niciuna << false;
        QTest::newRow("opt cifre") << std::optional<QString>(u"#5B8DEFFF"_qs) << niciuna << false;
        QTest::newRow("cinci cifre") << std::optional<QString>(u"#5B8DE"_qs) << niciuna << false;
        // Only one leading # may be dropped. What remains here, "#5B8DE", has the right length of
        // six but is not a hexadecimal number.
        QTest::newRow("doi diez") << std::optional<QString>(u"##5B8DE"_qs) << niciuna << false;
        // A sign counts as one of the six characters. "+abcde" is read as the number 0x0ABCDE,
        // which splits into 0A, BC and DE, that is 10, 188 and 222.
        QTest::newRow("plus") << std::optional<QString>(u"+abcde"_qs) << std::optional<Rgb>(Rgb{10, 188, 222}) << false;
        // A minus sign is accepted only because the value is still zero; the next row, "-00001",
        // is negative and gives no colour.
        QTest::newRow("minus zero") << std::optional<QString>(u"-00000"_qs) << std::optional<Rgb>(Rgb{0, 0, 0}) << false;
        QTest::newRow("minus altceva") << std::optional<QString>(u"-00001"_qs) << niciuna << false;
        QTest::newRow("nu e hex") << std::optional<QString>(u"#12345g"_qs) << niciuna << false;
        QTest::newRow("emoji") << std::optional<QString>(u"👍🏽👍🏽"_qs) << niciuna << false;
        QTest::newRow("deschis") << std::optional<QString>(u"#FFFFFF"_qs) << std::optional<Rgb>(Rgb{255, 255, 255}) << true;
    }
    void culoareCitita()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<Rgb>, rgb);
        QFETCH(bool, textInchis);
        QCOMPARE(octeti(text), rgb);
        // The expected colours are near-black for light bands, such as "alb" and #FFFFFF, and
        // white for the others, including bands whose colour could not be read.
        QCOMPARE(ReguliCalendar::culoareTextBanda(text), textInchis ? QColor(26, 25, 23) : QColor(Qt::white));
    }

    // Follows posts through two steps: postariPeZile groups them by day in campaign order, then
    // sorteazaDupaOra orders one day's list by hour.
    void postarileZileiDupaOra()
    {
        const QDate zi(2026, 12, 10);
        // Post a4 is dated one day after the campaign ends and is still expected in the result
        // below, so posts are placed by their own date and not by the campaign's period.
        const Campanie a = campanie(u"/c/A"_qs, zi, zi,
                                    {postare(u"a1"_qs, zi, u"14:30"_qs), postare(u"a2"_qs, zi),
                                     postare(u"a3"_qs, zi, u"9:30"_qs), postare(u"a4"_qs, zi.addDays(1))});
        // The id a1 is used again on purpose of the check below: PostareInZi::id() puts the folder
        // in front, so "/c/A/a1" and "/c/B/a1" remain two different entries.
        const Campanie b = campanie(u"/c/B"_qs, zi, zi,
                                    {postare(u"b1"_qs, zi, u"08:00"_qs), postare(u"b2"_qs, zi, u"10:00"_qs),
                                     postare(u"a1"_qs, zi, u"23:00"_qs)});
        const QList<Campanie> campanii{a, b};
        const QHash<QDate, QList<ReguliCalendar::PostareInZi>> peZile =
            ReguliCalendar::postariPeZile(campanii, zi.addDays(-3), zi.addDays(1));
        // The last day of the requested range is included: a range ending on zi + 1 holds a4,
        // while the next check ends the range on zi and expects no key at all for the day after.
        QCOMPARE(peZile.value(zi.addDays(1)).size(), 1);
        QVERIFY(!ReguliCalendar::postariPeZile(campanii, zi.addDays(-3), zi).contains(zi.addDays(1)));
        QList<ReguliCalendar::PostareInZi> lista = peZile.value(zi);
        QStringList adunate;
        for (const auto &p : lista)
            adunate << p.id();
        // Before sorting, the order is that of the campaign list and, inside each campaign, that
        // of its posts; hours play no part yet. The sort relies on this order for ties, so a2
        // stays ahead of b2.
        QCOMPARE(adunate, (QStringList{u"/c/A/a1"_qs, u"/c/A/a2"_qs, u"/c/A/a3"_qs, u"/c/B/b1"_qs, u"/c/B/b2"_qs, u"/c/B/a1"_qs}));
        ReguliCalendar::sorteazaDupaOra(lista);
        QStringList sortate;
        for (const auto &p : lista)
            sortate << p.id();
        // Hours compare as text: "9:30" after "23:00"; no hour counts as "10:00" and keeps its place.
        QCOMPARE(sortate, (QStringList{u"/c/B/b1"_qs, u"/c/A/a2"_qs, u"/c/B/b2"_qs, u"/c/A/a1"_qs, u"/c/B/a1"_qs, u"/c/A/a3"_qs}));
    }

    // Splits one list into running and upcoming campaigns as seen from azi. The finished campaign
    // "trecuta", which ended yesterday, must appear in neither result.
    void campaniileInDerulareSiCeleCareUrmeaza()
    {
        const QDate azi(2026, 12, 16);
        const QList<Campanie> lista{
            campanie(u"luna"_qs, azi.addDays(-20), azi.addDays(30)),
            campanie(u"maine"_qs, azi.addDays(-1), azi.addDays(1)),
            campanie(u"azi"_qs, azi, azi.addDays(30)),
            campanie(u"trecuta"_qs, azi.addDays(-9), azi.addDays(-1)),
            campanie(u"lunaViitoare"_qs, azi.addDays(30), azi.addDays(31)),
            campanie(u"saptamanaViitoare"_qs, azi.addDays(7), azi.addDays(90)),
            campanie(u"sfarsitAzi"_qs, azi.addDays(-5), azi),
            // An end before the start never runs, but is still to come while its start lies ahead.
            campanie(u"inversata"_qs, azi.addDays(3), azi.addDays(1)),
            campanie(u"incepeMaine"_qs, azi.addDays(1), azi.addDays(10)),
        };
        auto foldere = [](const QList<Campanie> &l) {
            QStringList f;
            for (const auto &c : l)
                f << c.folder;
            return f;
        };
        // Both ends of the period count as running, as "azi" (starts today) and "sfarsitAzi" (ends
        // today) show. The order is by end date: today, +1, then the two that end at +30.
        QCOMPARE(foldere(ReguliCalendar::inDerulare(lista, azi)), (QStringList{u"sfarsitAzi"_qs, u"maine"_qs, u"luna"_qs, u"azi"_qs}));
        // Upcoming campaigns are ordered by start date, here +1, +3, +7 and +30 days, whatever
        // their place in the input. A campaign that starts today is not among them.
        QCOMPARE(foldere(ReguliCalendar::urmeaza(lista, azi)), (QStringList{u"incepeMaine"_qs, u"inversata"_qs, u"saptamanaViitoare"_qs, u"lunaViitoare"_qs}));
    }

    // Covers the three possible lengths of a month grid with whole weeks. February 2027 starts on
    // a Monday and fills exactly 4 weeks; August 2026 starts on a Saturday and ends on a Monday,
    // so it needs 6 and borrows days from July and September.
    void saptamaniLunii_data()
    {
        QTest::addColumn<QDate>("luna");
        QTest::addColumn<int>("numar");
        QTest::addColumn<QDate>("prima");
        QTest::addColumn<QDate>("ultima");
        QTest::newRow("februarie 2027") << QDate(2027, 2, 1) << 4 << QDate(2027, 2, 1) << QDate(2027, 2, 28);
        QTest::newRow("decembrie 2026") << QDate(2026, 12, 1) << 5 << QDate(2026, 11, 30) << QDate(2027, 1, 3);
        QTest::newRow("august 2026") << QDate(2026, 8, 1) << 6 << QDate(2026, 7, 27) << QDate(2026, 9, 6);
    }
    void saptamaniLunii()
    {
        QFETCH(QDate, luna);
        QFETCH(int, numar);
        QFETCH(QDate, prima);
        QFETCH(QDate, ultima);
        const auto s = ReguliCalendar::saptamaniLuna(luna);
        // A failed QCOMPARE leaves the function, so checking the size first keeps first() and
        // last() below from being called on an empty list.
        QCOMPARE(s.size(), numar);
        QCOMPARE(s.first().first(), prima);
        QCOMPARE(s.last().last(), ultima);
        // Qt numbers weekdays from 1 for Monday to 7 for Sunday, so each row of the grid must open
        // on a Monday, also when that day belongs to the previous month.
        for (const auto &saptamana : s)
            QCOMPARE(saptamana.first().dayOfWeek(), 1);
    }

    // A row is at least 110 high and rows are 8 apart. When the available height cannot hold them
    // all at 110, the height stays at 110 and the grid scrolls; otherwise the rows share the
    // height.
    void geometriaGrilei_data()
    {
        QTest::addColumn<QDate>("luna");
        QTest::addColumn<double>("inaltime");
        QTest::addColumn<bool>("cuAleasa");
        QTest::addColumn<int>("randuri");
        QTest::addColumn<bool>("restranse");
        QTest::addColumn<double>("inaltimeRand");
        QTest::addColumn<bool>("deruleaza");
        QTest::addColumn<double>("inaltimeFixa");
        // August 2026 has six weeks; the chosen campaign runs 5 to 12 August (two weeks).
        QTest::newRow("600") << QDate(2026, 8, 1) << 600.0 << false << 6 << false << 110.0 << true << 0.0;
        // Six rows have five gaps of 8, so 800 - 40 = 760 is shared by six, about 126.7 each. With
        // 600 the share would be 560 / 6, about 93, below 110, hence the scrolling in the row
        // above.
        QTest::newRow("800") << QDate(2026, 8, 1) << 800.0 << false << 6 << false << 760.0 / 6 << false << 0.0;
        // With a chosen campaign only the weeks it touches remain: 3 to 9 and 10 to 16 August.
        // Their fixed height is 2 * 110 + 8 = 228, which fits the given height exactly, so nothing
        // scrolls.
        QTest::newRow("aleasa in luna") << QDate(2026, 8, 1) << 228.0 << true << 2 << false << 110.0 << false << 228.0;
        // The August campaign touches no week of October, so all five weeks are kept, restranse is
        // set and the fixed height is that of a single row, 110. Five rows do not fit in it, so
        // the grid scrolls.
        QTest::newRow("aleasa in alta luna") << QDate(2026, 10, 1) << 110.0 << true << 5 << true << 110.0 << true << 110.0;
    }
    void geometriaGrilei()
    {
        QFETCH(QDate, luna);
        QFETCH(double, inaltime);
        QFETCH(bool, cuAleasa);
        QFETCH(int, randuri);
        QFETCH(bool, restranse);
        QFETCH(double, inaltimeRand);
        QFETCH(bool, deruleaza);
        QFETCH(double, inaltimeFixa);
        std::optional<Campanie> aleasa;
        if (cuAleasa)
            aleasa = campanie(u"/c/Vara"_qs, QDate(2026, 8, 5), QDate(2026, 8, 12));
        // The width is seven cells of 100 plus six gaps of 8, which is 48; latimeCelula must come
        // back as 100.
        const ReguliCalendar::GeometrieGrila g = ReguliCalendar::grila(ReguliCalendar::saptamaniLuna(luna), aleasa, 7 * 100 + 48, inaltime);
        QCOMPARE(g.randuri.size(), randuri);
        QCOMPARE(g.restranse, restranse);
        QCOMPARE(g.inaltimeRand, inaltimeRand);
        QCOMPARE(g.deruleaza, deruleaza);
        QCOMPARE(g.latimeCelula, 100.0);
        // A grid without a fixed height has an empty optional, compared here as 0, the value
        // written in the rows without a chosen campaign.
        QCOMPARE(g.inaltimeFixa.value_or(0), inaltimeFixa);
    }

    // Columns run from 0 for Monday to 6 for Sunday, and a campaign that extends beyond the week
    // is cut to those limits. Cells of 100 with gaps of 8 repeat every 108, and the band keeps 6
    // free on each side. Wednesday to Friday gives x = 2 * 108 + 6 = 222 and width = 3 * 108 - 20
    // = 304, where 20 is the last gap plus both margins.
    void bandaInSaptamana_data()
    {
        QTest::addColumn<QDate>("inceput");
        QTest::addColumn<QDate>("sfarsit");
        QTest::addColumn<int>("c1");
        QTest::addColumn<int>("c2");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("latime");
        QTest::addColumn<bool>("nume");
        // The week of Monday 7 December 2026; cells 100 wide.
        QTest::newRow("miercuri-vineri") << QDate(2026, 12, 9) << QDate(2026, 12, 11) << 2 << 4 << 2 * 108.0 + 6 << 3 * 108.0 - 20 << true;
        QTest::newRow("se termina luni") << QDate(2026, 11, 20) << QDate(2026, 12, 7) << 0 << 0 << 6.0 << 88.0 << true;
        QTest::newRow("incepe duminica") << QDate(2026, 12, 13) << QDate(2026, 12, 20) << 6 << 6 << 6 * 108.0 + 6 << 88.0 << true;
        QTest::newRow("peste toata saptamana") << QDate(2026, 11, 1) << QDate(2027, 1, 1) << 0 << 6 << 6.0 << 7 * 108.0 - 20 << true;
    }
    void bandaInSaptamana()
    {
        QFETCH(QDate, inceput);
        QFETCH(QDate, sfarsit);
        QFETCH(int, c1);
        QFETCH(int, c2);
        QFETCH(double, x);
        QFETCH(double, latime);
        QFETCH(bool, nume);
        const Campanie c = campanie(u"/c/B"_qs, inceput, sfarsit);
        const QDate luni(2026, 12, 7);
        // The band's columns are only meaningful for a campaign that touches the week, so this is
        // established before banda is called.
        QVERIFY(ReguliCalendar::atingeSaptamana(c, luni));
        const ReguliCalendar::GeometrieBanda b = ReguliCalendar::banda(1, c, luni, 100);
        QCOMPARE(b.coloanaInceput, c1);
        QCOMPARE(b.coloanaSfarsit, c2);
        QCOMPARE(b.cadru.x(), x);
        QCOMPARE(b.cadru.width(), latime);
        QCOMPARE(b.cadru.y(), 32.0 + 38);
        QCOMPARE(b.cadru.height(), 28.0);
        QCOMPARE(b.arataNumele, nume);
        // The band ends 6 points before the end of its last day.
        QCOMPARE(b.cadru.right(), c2 * 108.0 + 100 - 6);
    }

    // Tests the days just outside the week of 7 to 13 December: a campaign ending on Sunday the
    // 6th and one starting on Monday the 14th. Neither may count as touching it.
    void campaniaDinAjunNuEInSaptamana()
    {
        const QDate luni(2026, 12, 7);
        QVERIFY(!ReguliCalendar::atingeSaptamana(campanie(u"a"_qs, QDate(2026, 12, 1), QDate(2026, 12, 6)), luni));
        QVERIFY(!ReguliCalendar::atingeSaptamana(campanie(u"b"_qs, QDate(2026, 12, 14), QDate(2026, 12, 20)), luni));
    }

    // A cell 110 high has room for two posts without bands and for one under a single band. When
    // the posts do not fit, the button takes a place of its own: three posts with no band leave
    // one shown and "+2 postări", not two shown and "+1".
    void capacitateaZilei_data()
    {
        QTest::addColumn<int>("campanii");
        QTest::addColumn<int>("postari");
        QTest::addColumn<int>("afisate");
        QTest::addColumn<QString>("buton");
        QTest::newRow("fara benzi, doua") << 0 << 2 << 2 << QString();
        QTest::newRow("fara benzi, trei") << 0 << 3 << 1 << u"+2 postări"_qs;
        QTest::newRow("o banda, una") << 1 << 1 << 1 << QString();
        QTest::newRow("o banda, doua") << 1 << 2 << 0 << u"+2 postări"_qs;
        QTest::newRow("trei benzi") << 3 << 1 << 0 << u"+1 postare"_qs;
        QTest::newRow("trei benzi, nimic") << 3 << 0 << 0 << QString();
    }
    void capacitateaZilei()
    {
        QFETCH(int, campanii);
        QFETCH(int, postari);
        QFETCH(int, afisate);
        QFETCH(QString, buton);
        const ReguliCalendar::Coloana c = ReguliCalendar::coloanaPostari(110, ReguliCalendar::inaltimeBenzi(campanii), postari);
        QCOMPARE(c.afisate, afisate);
        // The button text is requested only when something is hidden; an empty string in the table
        // therefore means that there is no button. A single hidden post takes the singular, "+1
        // postare".
        QCOMPARE(c.ascunse == 0 ? QString() : ReguliCalendar::textPreaMulte(c.ascunse), buton);
    }

    // The rows follow an order of precedence: an error outranks everything, then come none, some
    // or all of the future posts scheduled, and the past posts decide only when no future ones
    // exist.
    void liniaDeStareACasetei_data()
    {
        QTest::addColumn<QStringList>("stari"); // one per future post; "" = no job
        QTest::addColumn<int>("trecuteBifate");
        QTest::addColumn<int>("trecuteNebifate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ton");
        QTest::newRow("eroarea castiga") << QStringList{u"esuat"_qs, u""_qs, u""_qs, u""_qs} << 0 << 0 << u"1 cu eroare"_qs << int(ReguliCalendar::Ton::rosu);
        // A trailing "!" is this table's own mark for a job with a failed result. The job still
        // waits, yet its error alone turns the whole line red.
        QTest::newRow("asteapta cu eroare") << QStringList{u"asteapta!"_qs, u"asteapta"_qs} << 0 << 0 << u"1 cu eroare"_qs << int(ReguliCalendar::Ton::rosu);
        // A missing job and the states "gata", "amanat" and "anulata" all count as not scheduled.
        // In the next row "asteapta" and "in_curs" do count, giving 2 of 3.
        QTest::newRow("neprogramata") << QStringList{u""_qs, u"gata"_qs, u"amanat"_qs, u"anulata"_qs} << 0 << 0 << u"Neprogramată"_qs << int(ReguliCalendar::Ton::estompat);
        QTest::newRow("doua din trei") << QStringList{u"asteapta"_qs, u"in_curs"_qs, u""_qs} << 0 << 0 << u"2 din 3 programate"_qs << int(ReguliCalendar::Ton::portocaliuSistem);
        QTest::newRow("programata") << QStringList{u"asteapta"_qs, u"asteapta"_qs} << 0 << 0 << u"Programată"_qs << int(ReguliCalendar::Ton::portocaliuCalendar);
        QTest::newRow("toate au plecat") << QStringList{} << 2 << 0 << u"Toate au plecat"_qs << int(ReguliCalendar::Ton::verde);
        QTest::newRow("nimic de programat") << QStringList{} << 1 << 1 << u"Nimic de programat"_qs << int(ReguliCalendar::Ton::verde);
    }
    void liniaDeStareACasetei()
    {
        QFETCH(QStringList, stari);
        QFETCH(int, trecuteBifate);
        QFETCH(int, trecuteNebifate);
        QFETCH(QString, text);
        QFETCH(int, ton);
        const QDateTime acum(QDate(2026, 12, 16), QTime(12, 0));
        Campanie c = campanie(u"/c/Iarna"_qs, QDate(2026, 12, 1), QDate(2027, 1, 31));
        ReguliCalendar::Programari programari;
        // Future posts start on 20 December, one per day, after the fixed moment of 16 December at
        // noon. A row can hold up to 12 states before the day number passes 31 and the date
        // becomes invalid.
        for (int i = 0; i < stari.size(); ++i) {
            const PostareCampanie p = postare(u"v%1"_qs.arg(i), QDate(2026, 12, 20 + i));
            c.postari << p;
            QString s = stari.at(i);
            if (s.isEmpty())
                continue;
            // The mark has to be read before it is removed, and removed before the job is made,
            // since the state must be the bare word "asteapta".
            const bool cuEroare = s.endsWith(u'!');
            s.remove(u'!');
            // Jobs are found by the id built from folder and post id. The key must come from
            // idProgramare with the same two values, or stareCaseta would see the post as having
            // no job.
            programari.insert(Programare::idProgramare(c.folder, p.id), job(s, cuEroare));
        }
        // Past posts start on 2 December, and the first trecuteBifate of them are marked as
        // posted. One unmarked past post is enough to change "Toate au plecat" into "Nimic de
        // programat".
        for (int i = 0; i < trecuteBifate + trecuteNebifate; ++i) {
            c.postari << postare(u"t%1"_qs.arg(i), QDate(2026, 12, 2 + i));
            if (i < trecuteBifate)
                c.postate.insert(u"t%1"_qs.arg(i));
        }
        // The tone travels through the table as an int and is turned back into Ton here. The whole
        // Stare is compared, so its third field must also be at its default value.
        QCOMPARE(ReguliCalendar::stareCaseta(c, programari, acum), (ReguliCalendar::Stare{text, ReguliCalendar::Ton(ton), {}}));
    }

    // Post 1 is past and post 2 is ticked, so both are skipped. Post 3 is expected although post 4
    // has an earlier date, 18 against 25 December: the choice follows the order of the list, not
    // the dates.
    void urmatoareaPostareSareBifateleSiTrecutele()
    {
        const QDateTime acum(QDate(2026, 12, 16), QTime(12, 0));
        Campanie c = campanie(u"/c/A"_qs, QDate(2026, 12, 1), QDate(2027, 1, 31),
                              {postare(u"1"_qs, QDate(2026, 12, 10)), postare(u"2"_qs, QDate(2026, 12, 20)),
                               postare(u"3"_qs, QDate(2026, 12, 25)), postare(u"4"_qs, QDate(2026, 12, 18))});
        c.postate.insert(u"2"_qs);
        QCOMPARE(ReguliCalendar::urmatoareaPostare(c, acum)->id, u"3"_qs);
        c.postate.insert(u"3"_qs);
        c.postate.insert(u"4"_qs);
        // With 2, 3 and 4 ticked, only post 1 is unticked, and its date has passed, so there is no
        // next post.
        QVERIFY(!ReguliCalendar::urmatoareaPostare(c, acum));
    }

    // The tick set by hand outranks the job's state. A job that waits with an error is shown as
    // being retried, and a cancelled job looks the same as no job. The word " partial" after a
    // state is a mark of this table, not part of the state.
    void starePastilei_data()
    {
        QTest::addColumn<bool>("postata");
        QTest::addColumn<QString>("stare");
        QTest::addColumn<bool>("cuEroare");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ton");
        QTest::newRow("bifata desi a esuat") << true << u"esuat"_qs << false << u"Postată"_qs << int(ReguliCalendar::Ton::verde);
        QTest::newRow("esuat") << false << u"esuat"_qs << false << u"Nu a plecat"_qs << int(ReguliCalendar::Ton::rosu);
        QTest::newRow("esuat dupa ce a plecat pe una") << false << u"esuat partial"_qs << true << u"Nu a plecat peste tot"_qs
                                                       << int(ReguliCalendar::Ton::portocaliuSistem);
        QTest::newRow("reincearca") << false << u"asteapta"_qs << true << u"Programată, se reîncearcă"_qs << int(ReguliCalendar::Ton::portocaliuSistem);
        QTest::newRow("asteapta") << false << u"asteapta"_qs << false << u"Programată"_qs << int(ReguliCalendar::Ton::portocaliuCalendar);
        QTest::newRow("anulata") << false << u"anulata"_qs << false << u"Neprogramată"_qs << int(ReguliCalendar::Ton::campanie);
        QTest::newRow("fara job") << false << QString() << false << u"Neprogramată"_qs << int(ReguliCalendar::Ton::campanie);
    }
    void starePastilei()
    {
        QFETCH(bool, postata);
        QFETCH(QString, stare);
        QFETCH(bool, cuEroare);
        QFETCH(QString, text);
        QFETCH(int, ton);
        std::optional<ProgramareServer> p;
        if (!stare.isEmpty())
            p = job(stare.section(u' ', 0, 0), cuEroare);
        // A partial failure: one network went out before another refused.
        if (stare.endsWith(u" partial")) {
            ProgramareServer::RezultatServer plecat;
            plecat.publicat = true;
            p->rezultate.insert(QStringLiteral("instagram"), plecat);
        }
        const ReguliCalendar::Stare s = ReguliCalendar::starePastila(postata, p);
        QCOMPARE(s.text, text);
        QCOMPARE(int(s.ton), ton);
    }

    void pastilaAmanataSpuneZiua()
    {
        // The moment below is built in local time, so the zone is set first. The variable stays
        // set for the tests that run after this one in the same process.
        qputenv("TZ", "Europe/Bucharest");
        ProgramareServer p = job(u"amanat"_qs);
        p.cand = double(QDateTime(QDate(2027, 3, 5), QTime(10, 0)).toMSecsSinceEpoch());
        QCOMPARE(ReguliCalendar::starePastila(false, p).text, u"Se programează pe 5 martie"_qs);
        QCOMPARE(ReguliCalendar::textPastila(postare(u"x"_qs, {}, u"10:00"_qs, u"Reducere 👍🏽"_qs)), u"10:00 · Reducere 👍🏽"_qs);
        // Without hour and title the pill falls back to a generic word, so its text is never
        // empty.
        QCOMPARE(ReguliCalendar::textPastila(postare(u"x"_qs, {})), u"Postare"_qs);
    }

    // Only a period at the very end of the name is cut, together with the comma and blanks before
    // it. The year is optional on either date, and both the hyphen and the en dash are accepted.
    void numeFaraPerioada_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("titlu");
        QTest::newRow("cu perioada") << u"Campanie vară 1.07-31.07"_qs << u"Campanie vară"_qs;
        QTest::newRow("cu virgula si an") << u"Toamnă 🍂, 3.10 - 17.10.2025"_qs << u"Toamnă 🍂"_qs;
        QTest::newRow("liniuta lunga") << u"Crăciun 20.12.2026 – 6.1.2027"_qs << u"Crăciun"_qs;
        // Cutting the period here would leave nothing, so the name is kept whole.
        QTest::newRow("doar perioada") << u"1.07-31.07"_qs << u"1.07-31.07"_qs;
        QTest::newRow("perioada la mijloc") << u"Vară 1.07-31.07 la mare"_qs << u"Vară 1.07-31.07 la mare"_qs;
        QTest::newRow("fara perioada") << u"Iarnă 👩‍👩‍👧"_qs << u"Iarnă 👩‍👩‍👧"_qs;
    }
    void numeFaraPerioada()
    {
        QFETCH(QString, nume);
        QFETCH(QString, titlu);
        QCOMPARE(ReguliCalendar::numeFaraPerioada(nume), titlu);
    }

    void titluri_data()
    {
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<QString>("titluZi");
        QTest::addColumn<QString>("titluSaptamana");
        QTest::addColumn<QString>("titluLuna");
        QTest::newRow("martie") << QDate(2025, 3, 3) << u"Luni, 3 martie 2025"_qs << u"3 – 9 martie 2025"_qs << u"Martie 2025"_qs;
        // The week is found from any of its days: Wednesday 31 December belongs to the week from
        // Monday the 29th to Sunday 4 January. Across two months the names are shortened, and the
        // year shown is that of the last day.
        QTest::newRow("peste an") << QDate(2025, 12, 31) << u"Miercuri, 31 decembrie 2025"_qs
                                  << u"29 dec. – 4 ian. 2026"_qs << u"Decembrie 2025"_qs;
    }
    void titluri()
    {
        QFETCH(QDate, zi);
        QFETCH(QString, titluZi);
        QFETCH(QString, titluSaptamana);
        QFETCH(QString, titluLuna);
        QCOMPARE(ReguliCalendar::titluZi(zi), titluZi);
        QCOMPARE(ReguliCalendar::titluSaptamana(zi), titluSaptamana);
        QCOMPARE(ReguliCalendar::titluLuna(QDate(zi.year(), zi.month(), 1)), titluLuna);
    }
};

// The .moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file here, not in a header.
CORVALINA_TEST_MAIN(TestReguliCalendar)
#include "tst_regulicalendar.moc"
