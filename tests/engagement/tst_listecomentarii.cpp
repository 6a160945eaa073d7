/*
 * Tests how a snapshot of social network comments becomes the waiting list, post groups, hidden
 * notes, filter chips and errors, and how moments are worded in Romanian. Short text specs are
 * turned into comments and notes dated back from one fixed moment, put in a snapshot and handed to
 * ListeComentarii; the result is flattened to plain text and compared with the expected string.
 * Further tests cover reindexing after a reply, the lists' hold on their snapshot, and key order
 * by code point. The wording tests depend on the time zone set while the file's constants are
 * initialised, before a test runs.
 */
#include "mediudetest.h"
#include "engagement/listecomentarii.h"
#include "engagement/timprelativ.h"

#include <QTimeZone>

namespace {

// Days and clock times below are Bucharest's, whatever the machine's zone.
const bool fusOrarListe = [] {
    // Runs during static initialisation, so the zone is in place before the test functions build
    // their Qt::LocalTime values; the bool exists only to trigger the call.
    qputenv("TZ", "Europe/Bucharest");
    return true;
}();

// Ages in the specs count back from this fixed moment, so a larger minute means an older comment
// and the order doesn't depend on the clock.
const QDateTime acumListe = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// One comment per text: "retea|id post minute [N] [r:cn]": N marks the business's own comment,
// r: its replies in order, c from a customer and n from the business.
Comentariu comentariuDinText(const QString &text)
{
    // At least three words are needed, since the first three are read unchecked, and a post name
    // can't hold a space. "facebook|2 p1 10 r:nc" gives network facebook, id 2, post p1, 11:50 UTC
    // and two replies, the first from the business, the second from a customer.
    const QStringList p = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Comentariu c;
    const QStringList cheie = p.at(0).split(QLatin1Char('|'));
    c.retea = cheie.at(0);
    c.idRetea = cheie.at(1);
    c.idPostare = p.at(1);
    c.data = acumListe.addSecs(-60 * p.at(2).toLongLong());
    c.autor = QStringLiteral("Ioana Ștefănescu 👩‍👩‍👧");
    c.text = QStringLiteral("Când aveți cozonac? 🇷🇴");
    // With only three words this loop has nothing to do. Words other than N or r: are ignored.
    // Replies get their position as id and share one date, a minute after the comment.
    for (const QString &x : p.mid(3)) {
        if (x == QLatin1String("N"))
            c.alNostru = true;
        else if (x.startsWith(QLatin1String("r:")))
            for (const QChar autor : x.mid(2))
                c.raspunsuri.append(RaspunsComentariu{QString::number(c.raspunsuri.size()), QStringLiteral("Ana 👍🏽"),
                                                      QStringLiteral("Mulțumim!"), c.data.addSecs(60), autor == QLatin1Char('n')});
    }
    // Taken from the list after the loop, so the count agrees with the replies built above.
    c.numarRaspunsuri = c.raspunsuri.size();
    return c;
}

// A hidden-comments note: "retea post minute".
ComentariiAscunse notaDinText(const QString &text)
{
    // Unlike the comment spec, empty parts are kept here, so a doubled space would shift the
    // fields.
    const QStringList p = text.split(QLatin1Char(' '));
    ComentariiAscunse a;
    a.retea = p.at(0);
    a.idPostare = p.at(1);
    // The same count for each note is enough, as listeText prints only the post.
    a.numar = 2;
    a.data = acumListe.addSecs(-60 * p.at(2).toLongLong());
    return a;
}

QString cheiText(const Pozitii<Comentariu> &lista)
{
    // Keeps the list's own order, which is what the expected strings check.
    QStringList s;
    for (const Comentariu &c : lista)
        s << c.cheie();
    return s.join(QLatin1Char(' '));
}

// Every list of a state as one line per list, so a table row names what it expects at a glance.
QString listeText(const ListeComentarii::Liste &l)
{
    // l.filtrate is left out of this text; listeleIsiPastreazaInstantaneul looks at it directly.
    QStringList grupuri;
    for (const auto &g : l.grupuri)
        grupuri << g.cheie + QLatin1Char('[') + cheiText(g.comentarii) + QLatin1Char(']');
    QStringList ascunse;
    for (const auto &b : l.ascunse) {
        QStringList postari;
        for (const auto &a : b.postari)
            postari << a.idPostare;
        ascunse << b.retea + QLatin1Char('[') + postari.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    QStringList chipuri;
    for (const auto &[cheie, eticheta] : l.chipuri)
        chipuri << cheie + QLatin1Char('=') + eticheta;
    // Only the network key is kept, so expected strings don't repeat the error message.
    QStringList erori;
    for (const auto &[cheie, text] : l.erori)
        erori << cheie;
    // An empty list still prints its label and the space after it, which is why expected strings
    // contain "grupuri: " followed directly by a line break.
    return QStringList{QStringLiteral("asteapta: ") + cheiText(l.deRaspuns), QStringLiteral("grupuri: ") + grupuri.join(QLatin1Char(' ')),
                       QStringLiteral("ascunse: ") + ascunse.join(QLatin1Char(' ')),
                       QStringLiteral("chipuri: ") + chipuri.join(QLatin1Char(' ')),
                       QStringLiteral("erori: ") + erori.join(QLatin1Char(' '))}
        .join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestListeComentarii : public QObject
{
    Q_OBJECT

private slots:
    // A reply of the business added in place: the comment's entry alone is worked out again, and
    // the index and lists match those of indexing everything again.
    void reindexareaDupaRaspuns_data()
    {
        // The three keys sit at 5, 30 and 600 minutes, so the changed comment is the newest, one
        // of a tie, or the oldest. None has a business reply at first, so the added one must end
        // its wait.
        QTest::addColumn<QString>("cheie");
        QTest::newRow("cel mai nou") << QStringLiteral("facebook|1");
        QTest::newRow("același moment cu altul") << QStringLiteral("instagram|3");
        QTest::newRow("cel mai vechi") << QStringLiteral("facebook|5");
    }
    void reindexareaDupaRaspuns()
    {
        QFETCH(QString, cheie);
        InstantaneuComentarii instantaneu;
        for (const QString &text : {QStringLiteral("facebook|1 p1 5"), QStringLiteral("instagram|2 p2 30 r:c"),
                                    QStringLiteral("instagram|3 p2 30"), QStringLiteral("facebook|4 p1 60 N"),
                                    QStringLiteral("facebook|5 p3 600 r:cc")}) {
            const Comentariu c = comentariuDinText(text);
            instantaneu.comentarii.insert(c.cheie(), c);
        }
        ListeComentarii::Index index = ListeComentarii::indexeaza(instantaneu);
        // Drops this function's own share of the data. Once the snapshot is also moved out of the
        // index, actual should be the sole owner.
        instantaneu = {};
        InstantaneuComentarii actual = std::move(index.instantaneu);
        // If the map were still shared, the write below would copy it and leave the index entries,
        // which reach their comments through i.comentariu, tied to the old data.
        QVERIFY(actual.comentarii.isDetached());
        actual.comentarii[cheie].raspunsuri.append(
            RaspunsComentariu{QStringLiteral("r"), QStringLiteral("Brutăria 🇷🇴"), QStringLiteral("Mâine, de la 8 👍🏽"), acumListe, true});
        // The snapshot must be back before reindexing, because reindexeaza is given only the index
        // and the key.
        index.instantaneu = std::move(actual);
        ListeComentarii::reindexeaza(index, cheie);
        // A full index of the same changed snapshot serves as the reference.
        const ListeComentarii::Index intreg = ListeComentarii::indexeaza(index.instantaneu);
        QStringList locuri, locuriIntregi;
        // The star marks a waiting comment, so one comparison covers both the order of entries and
        // their waiting state.
        for (const auto &i : index.intrari)
            locuri << i.comentariu->cheie() + (i.asteapta ? QStringLiteral("*") : QString());
        for (const auto &i : intreg.intrari)
            locuriIntregi << i.comentariu->cheie() + (i.asteapta ? QStringLiteral("*") : QString());
        QCOMPARE(locuri, locuriIntregi);
        // Checked separately, because two indexes wrong in the same way would still compare equal.
        QVERIFY(!index.asteptate.contains(cheie));
        QCOMPARE(listeText(ListeComentarii::calculeaza(index, {}, QStringLiteral("toate"))),
                 listeText(ListeComentarii::calculeaza(intreg, {}, QStringLiteral("toate"))));
    }

    void liste_data()
    {
        // Row values are streamed in this order and must match these types. Plain string literals
        // work only for the QString columns.
        QTest::addColumn<QStringList>("comentarii");
        QTest::addColumn<QStringList>("note");
        QTest::addColumn<QStringList>("erori");
        QTest::addColumn<QStringList>("rezolvate");
        QTest::addColumn<QString>("filtru");
        QTest::addColumn<QString>("asteptat");

        QTest::newRow("nimic") << QStringList() << QStringList() << QStringList() << QStringList() << "toate"
                               << "asteapta: \ngrupuri: \nascunse: \nchipuri: toate=Toate\nerori: ";
        // Only facebook|1 waits: 2 and 3 have a business reply, first and last in their lists, 4
        // is the business's own and 5 is resolved. The unknown resolved key has no effect. The
        // group still holds all five, oldest first.
        QTest::newRow("un răspuns al nostru oriunde în listă, al nostru, rezolvat")
            << QStringList{"facebook|1 p1 5", "facebook|2 p1 10 r:nc", "facebook|3 p1 20 r:ccn", "facebook|4 p1 30 N",
                           "facebook|5 p1 40"}
            << QStringList() << QStringList() << QStringList{"facebook|5", "facebook|nicăieri"} << "toate"
            << "asteapta: facebook|1\ngrupuri: facebook|p1[facebook|5 facebook|4 facebook|3 facebook|2 facebook|1]\n"
               "ascunse: \nchipuri: toate=Toate facebook=Facebook\nerori: ";
        // Groups are keyed on network and post, so p1 gives two. Facebook leads because its newest
        // comment is 10 minutes old against Instagram's 20, though it also holds the oldest, at
        // 500. The waiting list runs newest first, the opposite of the order inside a group.
        QTest::newRow("aceeași postare pe două rețele, grupul cu cel mai nou comentariu întâi")
            << QStringList{"facebook|1 p1 500", "instagram|2 p1 30", "facebook|3 p1 10", "instagram|4 p1 20"}
            << QStringList() << QStringList() << QStringList() << "toate"
            << "asteapta: facebook|3 instagram|4 instagram|2 facebook|1\n"
               "grupuri: facebook|p1[facebook|1 facebook|3] instagram|p1[instagram|2 instagram|4]\n"
               "ascunse: \nchipuri: toate=Toate facebook=Facebook instagram=Instagram\nerori: ";
        QTest::newRow("LinkedIn doar sub Toate, fără cip")
            << QStringList{"linkedin|1 p9 5", "youtube|2 v1 10"} << QStringList() << QStringList() << QStringList()
            << "toate"
            << "asteapta: linkedin|1 youtube|2\ngrupuri: linkedin|p9[linkedin|1] youtube|v1[youtube|2]\n"
               "ascunse: \nchipuri: toate=Toate youtube=YouTube\nerori: ";
        // Chips come from the unfiltered data, so facebook and instagram stay although their
        // comments and notes are filtered out. An error alone gives no chip: googleBusiness has
        // none. Errors come out in key order, not in the order given.
        QTest::newRow("notele dau cipul Instagram, erorile rămân sub orice filtru")
            << QStringList{"youtube|2 v1 10", "facebook|1 p1 5"}
            << QStringList{"instagram p5 90", "instagram p6 30", "facebook p1 60"}
            << QStringList{"youtube", "facebook", "googleBusiness"} << QStringList() << "youtube"
            << "asteapta: youtube|2\ngrupuri: youtube|v1[youtube|2]\nascunse: \n"
               "chipuri: toate=Toate facebook=Facebook instagram=Instagram youtube=YouTube\n"
               "erori: facebook googleBusiness youtube";
        // Networks follow key order even though instagram's p6, at 30 minutes, is newer than
        // facebook's p1, at 60; only inside a network does age decide.
        QTest::newRow("note pe rețele în ordinea cheilor, cele mai noi întâi")
            << QStringList() << QStringList{"instagram p5 90", "facebook p1 60", "instagram p6 30"} << QStringList()
            << QStringList() << "toate"
            << "asteapta: \ngrupuri: \nascunse: facebook[p1] instagram[p6 p5]\n"
               "chipuri: toate=Toate facebook=Facebook instagram=Instagram\nerori: ";
        // Posts named with a flag and a family (a ZWJ sequence): a group is keyed on the whole name.
        QTest::newRow("la același moment, în ordinea cheilor")
            << QStringList{"facebook|c tort👩‍👩‍👧 10", "facebook|b tort🇷🇴 10", "facebook|a tort🇷🇴 10",
                           "facebook|d tort👩‍👩‍👧 20", "facebook|e tort👩‍👩 30"}
            << QStringList() << QStringList() << QStringList() << "toate"
            << "asteapta: facebook|a facebook|b facebook|c facebook|d facebook|e\n"
               "grupuri: facebook|tort🇷🇴[facebook|a facebook|b] facebook|tort👩‍👩‍👧[facebook|d facebook|c] "
               "facebook|tort👩‍👩[facebook|e]\n"
               "ascunse: \nchipuri: toate=Toate facebook=Facebook\nerori: ";
        // The chips still show what the data offers, so they stay while the lists empty.
        QTest::newRow("un filtru fără cip golește listele")
            << QStringList{"facebook|1 p1 5"} << QStringList{"instagram p5 90"} << QStringList() << QStringList()
            << "tiktok"
            << "asteapta: \ngrupuri: \nascunse: \nchipuri: toate=Toate facebook=Facebook instagram=Instagram\nerori: ";
    }

    void liste()
    {
        QFETCH(QStringList, comentarii);
        QFETCH(QStringList, note);
        QFETCH(QStringList, erori);
        QFETCH(QStringList, rezolvate);
        QFETCH(QString, filtru);
        QFETCH(QString, asteptat);
        InstantaneuComentarii s;
        for (const QString &t : comentarii) {
            const Comentariu c = comentariuDinText(t);
            s.comentarii.insert(c.cheie(), c);
        }
        // Without notes s.ascunse stays unset, and the lists must still come out with no hidden
        // entries. With notes it needs a list before anything can be appended through it.
        if (!note.isEmpty()) {
            s.ascunse = QList<ComentariiAscunse>{};
            for (const QString &t : note)
                s.ascunse->append(notaDinText(t));
        }
        for (const QString &e : erori)
            s.erori.insert(e, QStringLiteral("Nu s-a putut citi ") + e + QStringLiteral("."));
        const QSet<QString> r(rezolvate.cbegin(), rezolvate.cend());
        // This call takes the snapshot itself, while the reindexing test passes a ready index.
        QCOMPARE(listeText(ListeComentarii::calculeaza(s, r, filtru)), asteptat);
    }

    // The lists point into the snapshot they were made from: they must keep it, whatever becomes
    // of the snapshot they were given.
    void listeleIsiPastreazaInstantaneul()
    {
        // Declared outside the block so that it outlives the snapshot it is computed from.
        ListeComentarii::Liste liste;
        const Comentariu primul = comentariuDinText(QStringLiteral("instagram|1 cozonac🇷🇴 5"));
        {
            InstantaneuComentarii s;
            for (const QString &t : {QStringLiteral("instagram|1 cozonac🇷🇴 5"), QStringLiteral("instagram|2 cozonac🇷🇴 9")}) {
                const Comentariu c = comentariuDinText(t);
                s.comentarii.insert(c.cheie(), c);
            }
            liste = ListeComentarii::calculeaza(s, {}, QStringLiteral("toate"));
            // Changing one comment and removing the other, then destroying s, must not show in the
            // lists; each would if they relied on s itself.
            s.comentarii[primul.cheie()].text = QStringLiteral("schimbat după calcul 👍🏽");
            s.comentarii.remove(QStringLiteral("instagram|2"));
        }
        // Compares the whole comment, so the text changed in s would be noticed. The newest comes
        // first here, at 5 minutes against 9.
        QCOMPARE(liste.filtrate.at(0), primul);
        QCOMPARE(liste.deRaspuns.size(), 2);
        // The group runs oldest first, instagram|2 then instagram|1, so the newest is its last.
        const Pozitii<Comentariu> grup = liste.grupuri.at(0).comentarii;
        QCOMPARE(grup.constLast(), primul);
        // A window of the groups' shared list grows a copy of its own, leaving the others as they were.
        Pozitii<Comentariu> crescut = grup.felie(1, 1);
        // The window holds only instagram|1; appending instagram|2 gives the reverse of the
        // group's order, so a write into the shared list would show in the last check.
        crescut.adauga(grup.at(0));
        QCOMPARE(cheiText(crescut), QStringLiteral("instagram|1 instagram|2"));
        QCOMPARE(cheiText(liste.grupuri.at(0).comentarii), QStringLiteral("instagram|2 instagram|1"));
    }

    void ordineDupaCodPunct_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("litere mari înaintea celor mici") << "Zebra" << "abc";
        QTest::newRow("prefixul întâi") << "face" << "facebook";
        // U+FB01 is one UTF-16 unit above the surrogates that carry 🇷🇴, yet a smaller code point.
        QTest::newRow("dincolo de U+FFFF după U+FB01") << QString::fromUtf8("\xEF\xAC\x81") << "🇷🇴";
    }

    void ordineDupaCodPunct()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        // Together the three checks ask for a strict order, as sorting needs: a before b, not the
        // reverse, and no string before itself.
        QVERIFY(ListeComentarii::inainteDupaCodPunct(a, b));
        QVERIFY(!ListeComentarii::inainteDupaCodPunct(b, a));
        QVERIFY(!ListeComentarii::inainteDupaCodPunct(a, a));
    }

    void timpRelativ_data()
    {
        QTest::addColumn<QDateTime>("acum");
        QTest::addColumn<qint64>("inUrma"); // seconds
        QTest::addColumn<bool>("cuAn");
        QTest::addColumn<QString>("asteptat");
        const QDateTime pranz = QDateTime(QDate(2026, 12, 16), QTime(14, 0), Qt::LocalTime);
        // Ten past midnight lets an age of under an hour fall on the previous day.
        const QDateTime dupaMiezulNoptii = QDateTime(QDate(2026, 12, 16), QTime(0, 10), Qt::LocalTime);
        QTest::newRow("59 s") << pranz << qint64(59) << false << "acum";
        QTest::newRow("în viitor") << pranz << qint64(-3600) << false << "acum";
        // Minutes are cut, not rounded: 119 s is still one minute and 3599 s is 59.
        QTest::newRow("60 s") << pranz << qint64(60) << false << "acum un minut";
        QTest::newRow("119 s") << pranz << qint64(119) << false << "acum un minut";
        QTest::newRow("120 s") << pranz << qint64(120) << false << "acum 2 minute";
        QTest::newRow("19 min") << pranz << qint64(19 * 60) << false << "acum 19 minute";
        // Romanian puts "de" between the number and the noun from 20 on, hence the pair 19 and 20.
        QTest::newRow("20 min") << pranz << qint64(20 * 60) << false << "acum 20 de minute";
        QTest::newRow("3599 s") << pranz << qint64(3599) << false << "acum 59 de minute";
        // From a full hour on, the text changes from an age to a day and clock time: 14:00 less
        // one hour is 13:00.
        QTest::newRow("3600 s azi") << pranz << qint64(3600) << false << "azi la 13:00";
        // The moment is 23:40 the day before, yet under an hour the minutes win over "ieri".
        QTest::newRow("ieri, acum 30 de minute") << dupaMiezulNoptii << qint64(30 * 60) << false << "acum 30 de minute";
        QTest::newRow("ieri") << dupaMiezulNoptii << qint64(3 * 3600) << false << "ieri la 21:10";
        // 100 days back is 7 September, in summer time. Subtracting seconds keeps the absolute
        // distance, so 14:00 in winter becomes 15:00 on the clock.
        QTest::newRow("anul acesta") << pranz << qint64(100 * 86400) << false << "7 septembrie la 15:00";
        QTest::newRow("alt an, fără an") << pranz << qint64(400 * 86400) << false << "11 noiembrie la 14:00";
        // For another year, cuAn puts the year in place of the clock time; the next row shows that
        // it changes nothing within the current year.
        QTest::newRow("alt an, cu an") << pranz << qint64(400 * 86400) << true << "11 noiembrie 2025";
        QTest::newRow("anul acesta, cu an") << pranz << qint64(100 * 86400) << true << "7 septembrie la 15:00";
    }

    void timpRelativ()
    {
        QFETCH(QDateTime, acum);
        QFETCH(qint64, inUrma);
        QFETCH(bool, cuAn);
        QFETCH(QString, asteptat);
        // A negative inUrma puts the moment after acum, as the row for the future does.
        QCOMPARE(TimpRelativ::text(acum.addSecs(-inUrma), acum, cuAn), asteptat);
    }

    void textActualizat()
    {
        const QDateTime acum = QDateTime(QDate(2026, 12, 16), QTime(14, 5), Qt::LocalTime);
        QCOMPARE(TimpRelativ::textActualizat(acum.addSecs(-7200), acum), QStringLiteral("azi la 12:05"));
        // The day before is written as a date here, where TimpRelativ::text says "ieri". addDays
        // keeps the local clock time, so 14:05 stays 14:05.
        QCOMPARE(TimpRelativ::textActualizat(acum.addDays(-1), acum), QStringLiteral("15 decembrie la 14:05"));
    }
};

// The moc output is included after this because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same unit.
CORVALINA_TEST_MAIN(TestListeComentarii)
#include "tst_listecomentarii.moc"
