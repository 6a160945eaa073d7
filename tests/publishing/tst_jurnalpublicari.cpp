/*
 * Exercises the log of published posts through its file: entries are merged by source and target,
 * kept in date order and written in one fixed JSON form. Server jobs, posts sent from the Mac and
 * typed links are turned into entries, and a network or post identifier is worked out from a
 * target or a link. A function ending in _data supplies rows that the function of the same name
 * fetches; a row typically seeds the log, calls an add, then compares bytes or the decoded list.
 * The tests share the folder and path helpers, and Qt Test calls init and cleanup around each row,
 * so a row starts without a log.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "model/campanii.h"
#include "mediudetest.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "publishing/jurnalpublicari.h"
#include "teavadetest.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QThread>
#include <QTimeZone>
#include <sys/stat.h>
#include <thread>

namespace {

using FisiereDeTest::continut;
using FisiereDeTest::mesajEroare;
using FisiereDeTest::scrieFisier;

// Builds moments on one fixed day in UTC, so the expected text does not depend on the time zone of
// the machine. For example laOra(9, 30) is the moment that a later test expects as
// "2026-12-04T09:30:00Z".
QDateTime laOra(int ora, int minut = 0)
{
    return QDateTime(QDate(2026, 12, 4), QTime(ora, minut), Qt::UTC);
}

// The identifier has no default, so a caller states whether the entry has one. Text, campaign and
// post stay unset and are filled in afterwards where a test needs them. Two entries built without
// a date are both at 10:00 and therefore tie when the log is sorted.
PostarePublicata intrareJurnal(const QString &sursa, const QString &tinta, std::optional<QString> id,
                               std::optional<QString> link = std::nullopt, QDateTime data = laOra(10))
{
    PostarePublicata p;
    p.sursa = sursa;
    p.tinta = tinta;
    p.id = std::move(id);
    p.link = std::move(link);
    p.data = std::move(data);
    return p;
}

// Gives one job three results, of which a single one belongs in the log: Instagram, published and
// with an identifier. The Facebook result is refused and the Threads one is published with neither
// identifier nor link, so the expected file holds one entry.
ProgramareServer jobPublicat(const QString &id, const std::optional<QString> &link)
{
    ProgramareServer job;
    job.id = id;
    // The job counts its moment in milliseconds as a double, while the log writes whole seconds as
    // text; 09:30 has to survive that conversion.
    job.cand = double(laOra(9, 30).toMSecsSinceEpoch());
    ProgramareServer::RezultatServer ig;
    ig.publicat = true;
    ig.id = QStringLiteral("17895695668004550");
    ig.link = link;
    job.rezultate.insert(QStringLiteral("instagram"), ig);
    ProgramareServer::RezultatServer refuzat;
    refuzat.publicat = false;
    // The refused result carries a link on purpose: the published flag decides whether it is
    // logged, not the presence of an address.
    refuzat.link = QStringLiteral("https://www.facebook.com/101_555");
    job.rezultate.insert(QStringLiteral("facebook"), refuzat);
    ProgramareServer::RezultatServer faraNimic;
    // Published, but with nothing that could identify the post later, so no entry comes from it.
    faraNimic.publicat = true;
    job.rezultate.insert(QStringLiteral("threads"), faraNimic);
    return job;
}

// Two stored entries with texts long enough that another program's compact list of three fits
// in the bytes of these two in the writer's form.
PostarePublicata colaciLung()
{
    PostarePublicata p = intrareJurnal("mac:Ștefan 🇷🇴", "instagram", "17895", std::nullopt, laOra(9));
    p.text = QStringLiteral("Colaci calzi 👩‍🍳 la cuptor 👍🏽, rumeniți pe vatră, cu miere de tei");
    p.campanie = QStringLiteral("2026-12 Crăciun la Boabe Bune ☕");
    p.postare = QStringLiteral("p1");
    return p;
}

PostarePublicata cozonacLung()
{
    // The quoted identifier "101_2" must occur once in the encoded text, because the test with a
    // concurrent write replaces that byte sequence to imitate another program changing this entry.
    PostarePublicata p = intrareJurnal("programare:ab12", "facebook/101", "101_2", std::nullopt, laOra(11));
    p.text = QStringLiteral("Cozonac cu nucă „de casă” 🇷🇴 și rahat, copt în cuptorul de cărămidă");
    return p;
}

} // namespace

// The log of published posts: merging, the four sources, and the post identifier read back from
// a post link.
class TestJurnalPublicari : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // The name has a space, a diacritic and a flag made of two code points, so the paths used by
    // the tests go through non-ASCII file names too.
    QString m_folder;

    QString cale() const { return JurnalPublicari::caleJurnal(m_folder); }

private slots:
    // Qt Test runs this before each data row as well as before each plain test. The business
    // folder is created but the log is not, and tests that expect no file after a refusal rely on
    // that.
    void init()
    {
        m_dir = new QTemporaryDir;
        m_folder = m_dir->path() + QStringLiteral("/Cofetăria Dulce 🇷🇴");
        QDir().mkpath(m_folder);
    }
    // Deleting the QTemporaryDir also removes the folder with whatever the test left in it: the
    // lock, copies put aside, links or a pipe.
    void cleanup() { delete m_dir; }

    // An empty expected list means that the add must leave the disk alone. A row whose merge
    // changes nothing therefore leaves that column empty instead of repeating the stored list.
    void imbinare_data()
    {
        QTest::addColumn<QList<PostarePublicata>>("stocate"); // empty: no file
        QTest::addColumn<QList<PostarePublicata>>("noi");
        QTest::addColumn<QList<PostarePublicata>>("asteptate"); // empty: nothing written

        const QString sursa = QStringLiteral("programare:ab12");
        // Works on a copy and sets one field through a pointer to member, so the base entries can
        // be reused in several rows without one row changing another.
        auto cu = [](PostarePublicata p, auto camp, QString valoare) { p.*camp = valoare; return p; };
        const PostarePublicata faraLink = intrareJurnal(sursa, "instagram", "1789");
        const PostarePublicata cuLink = cu(faraLink, &PostarePublicata::link, "https://www.instagram.com/p/C7x/");

        QTest::newRow("listă goală") << QList<PostarePublicata>{} << QList<PostarePublicata>{} << QList<PostarePublicata>{};
        // The stored entry has neither link nor text, so both are taken from the new entry with
        // the same source and target.
        QTest::newRow("link mai târziu completează doar linkul")
            << QList{faraLink} << QList{cu(cuLink, &PostarePublicata::text, "Altceva 👍🏽")}
            << QList{cu(cuLink, &PostarePublicata::text, "Altceva 👍🏽")};
        PostarePublicata cuText = cu(faraLink, &PostarePublicata::text, "Colaci de Crăciun 🎄");
        // The identifiers differ, 1789 and 9999, yet this is the same entry, because source and
        // target make the key. Identifier and text are already set, nothing is left to complete,
        // and so nothing is written.
        QTest::newRow("id și text nu se înlocuiesc")
            << QList{cuText} << QList{cu(cu(faraLink, &PostarePublicata::id, "9999"), &PostarePublicata::text, "Alt text")}
            << QList<PostarePublicata>{};
        PostarePublicata alta = intrareJurnal(sursa, "instagram", std::nullopt, std::nullopt, laOra(8));
        // Two stored entries share a key. The link goes to the first one alone, and the second
        // stays in the list as it was: duplicates already in the file are not merged away.
        QTest::newRow("primul din două dubluri")
            << QList{cu(alta, &PostarePublicata::text, "întâi"), alta}
            << QList{cu(alta, &PostarePublicata::link, "https://www.instagram.com/p/Z/")}
            << QList{cu(cu(alta, &PostarePublicata::text, "întâi"), &PostarePublicata::link, "https://www.instagram.com/p/Z/"), alta};
        const PostarePublicata veche = intrareJurnal("mac:A", "facebook/101", "101_1", std::nullopt, laOra(7));
        const PostarePublicata aceeasiData = intrareJurnal("link:x", "youtube", "yt", std::nullopt, laOra(10));
        // The new entry from 07:00 moves to the front. The other three are all at 10:00, so the
        // order must be stable: the two stored ones as they stood, then the new one.
        QTest::newRow("sortate după dată, egalele în ordinea lor")
            << QList{faraLink, aceeasiData} << QList{veche, intrareJurnal("mac:B", "threads", "th", std::nullopt, laOra(10))}
            << QList{veche, faraLink, aceeasiData, intrareJurnal("mac:B", "threads", "th", std::nullopt, laOra(10))};
        // Duplicates inside a single call are merged with each other too: the first brings the
        // identifier, the second adds the link, and one entry results.
        QTest::newRow("două noi cu aceeași cheie devin una")
            << QList<PostarePublicata>{} << QList{faraLink, cu(faraLink, &PostarePublicata::link, "https://i/1")}
            << QList{cu(faraLink, &PostarePublicata::link, "https://i/1")};
    }

    void imbinare()
    {
        QFETCH(QList<PostarePublicata>, stocate);
        QFETCH(QList<PostarePublicata>, noi);
        QFETCH(QList<PostarePublicata>, asteptate);
        // An empty stored list leaves the file absent instead of writing an empty array, which
        // lets the check below tell "no file" from "an empty log".
        if (!stocate.isEmpty())
            scrieFisier(cale(), JurnalPublicari::codeaza(stocate));
        const QByteArray inainte = continut(cale());
        JurnalPublicari::adauga(noi, m_folder);
        // Both checks are needed: the bytes must be unchanged, and an add with nothing to say must
        // not create a log where there was none.
        if (asteptate.isEmpty()) {
            QCOMPARE(continut(cale()), inainte);
            QCOMPARE(QFileInfo::exists(cale()), !stocate.isEmpty());
        } else {
            QCOMPARE(JurnalPublicari::citeste(m_folder), asteptate);
        }
    }

    // An add gives byte for byte the text of the whole merged list in the writer's form, whether it
    // copies the entries it leaves alone or, for a log in another form or out of date order,
    // writes the whole list again.
    void adaugareaDaTextulListeiIntregi_data()
    {
        // The stored log is given as raw bytes rather than as entries, so a row can hold what the
        // writer would not produce: compact JSON, entries out of order or elements that do not
        // decode.
        QTest::addColumn<QByteArray>("stocat");
        QTest::addColumn<QList<PostarePublicata>>("noi");
        QTest::addColumn<QByteArray>("asteptat");

        // Encodes a list of one entry and takes its element back out, which gives the very JSON
        // object the writer makes for it. Such objects can then be mixed with elements that are
        // not entries.
        const auto obiect = [](const PostarePublicata &p) {
            return QJsonDocument::fromJson(JurnalPublicari::codeaza({p})).array().first();
        };
        // Writes arbitrary JSON values in the writer's form, which codeaza cannot do for an
        // element that is no valid entry. That both give the same text for real entries is checked
        // by scriereaInBucatiEsteTextulIntreg.
        const auto lista = [](const QList<QJsonValue> &elemente) {
            QJsonArray a;
            for (const QJsonValue &e : elemente)
                a.append(e);
            return Json::text(a);
        };
        const auto cu = [](PostarePublicata p, auto camp, auto valoare) {
            p.*camp = valoare;
            return p;
        };
        // The stored entries are at 08:00 and 10:00, so a new one at 07:00, 09:00 or 11:00 lands
        // before, between or after them.
        PostarePublicata colaci = intrareJurnal("mac:Ștefan 🇷🇴", "facebook/101", "101_1", std::nullopt, laOra(8));
        colaci.text = QStringLiteral("Colaci calzi 👩‍🍳 la cuptor 👍🏽");
        colaci.campanie = QStringLiteral("2026-12 Crăciun la Boabe Bune ☕");
        colaci.postare = QStringLiteral("p1");
        PostarePublicata cozonac = intrareJurnal("programare:ab12", "instagram", "17895", "https://www.instagram.com/p/C7x/",
                                                 laOra(10));
        cozonac.text = QStringLiteral("Cozonac cu nucă „de casă” 🇷🇴");
        // The text holds a quote, a backslash and a tab, which JSON must escape, beside emoji made
        // of several code points joined together; a byte comparison shows a slip in any of them.
        PostarePublicata noua = intrareJurnal("mac:Țuică-👩‍🍳", "threads", "th👍🏽", std::nullopt, laOra(11));
        noua.text = QStringLiteral("Gogoși \"pufoase\" \\ 🍩 \t și 👩‍👩‍👧");
        // Has the three required keys, but the date is not a date, so the element does not decode
        // and yet has to be carried along.
        const QJsonValue stricata(QJsonObject{{"tinta", "instagram"}, {"sursa", "mac:A"}, {"data", "ieri 🇷🇴"}});
        const QByteArray stocat = JurnalPublicari::codeaza({colaci, cozonac});

        QTest::newRow("cea mai nouă la sfârșit")
            << stocat << QList{noua} << lista({obiect(colaci), obiect(cozonac), obiect(noua)});
        QTest::newRow("între două date") << stocat << QList{cu(noua, &PostarePublicata::data, laOra(9))}
                                         << JurnalPublicari::codeaza({colaci, cu(noua, &PostarePublicata::data, laOra(9)), cozonac});
        QTest::newRow("înaintea tuturor") << stocat << QList{cu(noua, &PostarePublicata::data, laOra(7))}
                                          << JurnalPublicari::codeaza({cu(noua, &PostarePublicata::data, laOra(7)), colaci, cozonac});
        // Within one second: after the stored entries of that second, the new ones by their moments.
        PostarePublicata tarziu = cu(noua, &PostarePublicata::data, laOra(10).addMSecs(700));
        PostarePublicata devreme = intrareJurnal("mac:B", "facebook", "101_9", std::nullopt, laOra(10).addMSecs(200));
        QTest::newRow("aceeași secundă") << stocat << QList{tarziu, devreme}
                                         << JurnalPublicari::codeaza({colaci, cozonac, devreme, tarziu});
        const PostarePublicata colaciCuLink = cu(colaci, &PostarePublicata::link, "https://www.facebook.com/101_1");
        // The new copy of the stored entry has another identifier and a link. The expected entry
        // takes the link but keeps "101_1", and the same call also appends an unrelated entry.
        QTest::newRow("completată în mijloc și una nouă")
            << stocat << QList{cu(colaciCuLink, &PostarePublicata::id, "altul"), noua}
            << JurnalPublicari::codeaza({colaciCuLink, cozonac, noua});
        // The source is part of the key and stands escaped in the file, with \" and \\. It must
        // still match the unescaped source of the new entry, or a second entry would appear
        // instead of a completed one.
        PostarePublicata ghilimele = intrareJurnal("link:https://x.ro/\"ț\"\\👍🏽", "youtube", std::nullopt, std::nullopt, laOra(9));
        QTest::newRow("sursă cu ghilimele și bare completată")
            << JurnalPublicari::codeaza({colaci, ghilimele, cozonac}) << QList{cu(ghilimele, &PostarePublicata::id, "yt🇷🇴")}
            << JurnalPublicari::codeaza({colaci, cu(ghilimele, &PostarePublicata::id, "yt🇷🇴"), cozonac});
        QTest::newRow("nedecodabilă rămâne, cea nouă la sfârșit")
            << lista({obiect(colaci), stricata, obiect(cozonac)}) << QList{noua}
            << lista({obiect(colaci), stricata, obiect(cozonac), obiect(noua)});
        // The undecodable element holds index 2, the last one, so the new entry from 11:00 comes
        // after it at index 3.
        QTest::newRow("nedecodabilă la sfârșit") << lista({obiect(colaci), obiect(cozonac), stricata}) << QList{noua}
                                                 << lista({obiect(colaci), obiect(cozonac), stricata, obiect(noua)});
        // An entry that does not decode keeps its index among all of them.
        QTest::newRow("nedecodabilă după locul celei noi")
            << lista({obiect(colaci), obiect(cozonac), stricata}) << QList{cu(noua, &PostarePublicata::data, laOra(9))}
            << lista({obiect(colaci), obiect(cu(noua, &PostarePublicata::data, laOra(9))), stricata, obiect(cozonac)});
        // The same entries in compact form. Their bytes cannot be copied into a file with the
        // writer's layout, so the stored part is expected to come out in that layout as well.
        QTest::newRow("scris de alt program")
            << QByteArray(QJsonDocument::fromJson(stocat).toJson(QJsonDocument::Compact)) << QList{noua}
            << JurnalPublicari::codeaza({colaci, cozonac, noua});
        // The stored entries stand at 10:00 and then 08:00. An add puts the whole list in date
        // order, not just the new entry.
        QTest::newRow("în afara ordinii datelor") << JurnalPublicari::codeaza({cozonac, colaci}) << QList{noua}
                                                  << JurnalPublicari::codeaza({colaci, cozonac, noua});
        // A log that is present but empty is a valid starting point, unlike a missing file, and
        // the result is the same as encoding the new entry alone.
        QTest::newRow("listă goală") << QByteArray("[]\n") << QList{noua} << JurnalPublicari::codeaza({noua});
    }

    void adaugareaDaTextulListeiIntregi()
    {
        QFETCH(QByteArray, stocat);
        QFETCH(QList<PostarePublicata>, noi);
        QFETCH(QByteArray, asteptat);
        scrieFisier(cale(), stocat);
        JurnalPublicari::adauga(noi, m_folder);
        QCOMPARE(continut(cale()), asteptat);
        // Nothing beside the log but its lock, which stays.
        QCOMPARE(QDir(m_folder).entryList(QDir::Hidden | QDir::Files),
                 (QStringList{QFileInfo(LacatFisier::cale(cale())).fileName(), JurnalPublicari::numeFisier}));
    }

    // Importing the same server job again must find its entry complete and leave the bytes alone,
    // since the same job can be handed over repeatedly.
    void acelasiJobDeDouaOriNuRescrie()
    {
        // The map is keyed by the job's identifier, and its values give the campaign, the post and
        // the text. The text has leading blanks and a second line; the log is expected to keep
        // just the trimmed first line.
        const QMap<QString, JurnalPublicari::DinCampanie> campanii{
            {"ab12", {"2026-12 Crăciun la Boabe Bune", "p3", "  Colaci 🇷🇴 și cozonac\nrândul doi"}}};
        JurnalPublicari::adaugaDinProgramare({jobPublicat("ab12", std::nullopt)}, campanii, m_folder);
        const QByteArray primul = continut(cale());
        // The second add still has to read the log in order to find that nothing is missing, so
        // read permission stays. Write permission is given back after the comparison.
        QVERIFY(QFile::setPermissions(cale(), QFileDevice::ReadOwner));
        JurnalPublicari::adaugaDinProgramare({jobPublicat("ab12", std::nullopt)}, campanii, m_folder);
        QCOMPARE(continut(cale()), primul);
        QVERIFY(QFile::setPermissions(cale(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));

        // Exactly the writer's form: sorted keys, slashes as they are, whole seconds in UTC.
        QCOMPARE(primul, QByteArray(R"([
  {
    "campanie" : "2026-12 Crăciun la Boabe Bune",
    "data" : "2026-12-04T09:30:00Z",
    "id" : "17895695668004550",
    "postare" : "p3",
    "sursa" : "programare:ab12",
    "text" : "Colaci 🇷🇴 și cozonac",
    "tinta" : "instagram"
  }
]
)"));
    }

    // The log is written an entry at a time: byte for byte the text of the whole list of entries,
    // whatever the entries hold.
    void scriereaInBucatiEsteTextulIntreg()
    {
        QList<PostarePublicata> intrari;
        QJsonArray intreg;
        // The third text starts with half of a surrogate pair, which has no UTF-8 encoding of its
        // own. Entry 5 uses it, and the last comparison of the test needs it back unchanged from
        // the file.
        const QStringList texte{QStringLiteral("Colaci 🇷🇴 și cozonac „de casă”"), QStringLiteral("👩‍🍳 \"ghilimele\" \\ tab\t"),
                                QString(QChar(0xDC00)) + QStringLiteral(" jumătate de pereche 👍🏽")};
        for (int i = 0; i < 9; ++i) {
            // The different remainders mix present and absent fields: entry 0 has no identifier,
            // link, text or campaign, entry 1 has them all, and entry 4 has an identifier and a
            // campaign but no link or text. The dates run backwards, an hour per entry, so writing
            // and reading a list must keep the order given and not sort it.
            PostarePublicata p = intrareJurnal(QStringLiteral("programare:ț%1").arg(i), i % 2 ? "facebook/101" : "instagramReel",
                                               i % 3 ? std::optional<QString>(QStringLiteral("1789_%1").arg(i)) : std::nullopt,
                                               i % 4 ? std::optional<QString>(QStringLiteral("https://www.instagram.com/p/C7x%1/").arg(i))
                                                     : std::nullopt,
                                               laOra(10).addSecs(-3600 * i));
            if (i % 2)
                p.text = texte.at(i % texte.size());
            if (i % 3 == 1) {
                p.campanie = QStringLiteral("2026-12 Crăciun la Boabe Bune ☕");
                p.postare = QStringLiteral("z%1").arg(i);
            }
            // The expected object is put together by hand from the key names, not through the
            // encoder, so an error in the encoder cannot hide on both sides of the comparison.
            QJsonObject o{{"tinta", p.tinta}, {"sursa", p.sursa}, {"data", p.data.toString(Qt::ISODate)}};
            // Pairs each key with the address of an optional field. Only a field that is set
            // becomes a key, the same rule the writer has to follow.
            for (const auto &[cheie, camp] : {std::pair{"id", &p.id}, {"link", &p.link}, {"text", &p.text},
                                             {"campanie", &p.campanie}, {"postare", &p.postare}})
                if (*camp)
                    o.insert(QLatin1String(cheie), **camp);
            intreg.append(o);
            intrari.append(p);
        }
        // The empty list is a case of its own for a writer that puts separators between entries:
        // no entry, yet a complete array.
        JurnalPublicari::scrie(cale(), {});
        QCOMPARE(continut(cale()), Json::text(QJsonArray()));
        JurnalPublicari::scrie(cale(), intrari);
        QCOMPARE(continut(cale()), Json::text(intreg));
        QCOMPARE(JurnalPublicari::codeaza(intrari), Json::text(intreg));
        QCOMPARE(JurnalPublicari::citeste(m_folder), intrari);
    }

    // Readers that come while another still holds the log share one decoded copy; a log written
    // again, replaced or in place at the same size, is read again, and a copy already held stays
    // as it was read.
    void copiaComunaVedeFisierulRescris()
    {
        const PostarePublicata colaci = intrareJurnal("programare:ab12", "instagram", "1789_1");
        PostarePublicata cozonac = intrareJurnal("mac:Ț", "facebook/101", "101_2", std::nullopt, laOra(11));
        cozonac.text = QStringLiteral("Cozonac 🇷🇴 cu 👩‍🍳 👍🏽");
        JurnalPublicari::scrie(cale(), {colaci});
        // Only a version whose times lie well in the past is shared.
        QThread::msleep(2100);
        // Both results are kept alive on purpose, because the decoded copy is shared only while a
        // reader still holds it.
        const QList<PostarePublicata> primul = JurnalPublicari::citeste(m_folder);
        const QList<PostarePublicata> alDoilea = JurnalPublicari::citeste(m_folder);
        QCOMPARE(primul, QList{colaci});
        // Comparing the data pointers, not the contents, shows that the second read got the same
        // storage; two separate decodings would be equal but stand at different addresses.
        QCOMPARE(alDoilea.constData(), primul.constData());

        JurnalPublicari::adauga({cozonac}, m_folder);
        QCOMPARE(JurnalPublicari::citeste(m_folder), (QList{colaci, cozonac}));
        // The list read before the add must not change under its holder, although the file now has
        // two entries.
        QCOMPARE(primul, QList{colaci});
        // The add has just written the file, so its times are recent again and the new version can
        // be shared only after another wait.
        QThread::msleep(2100);
        const QList<PostarePublicata> alTreilea = JurnalPublicari::citeste(m_folder);
        QCOMPARE(JurnalPublicari::citeste(m_folder).constData(), alTreilea.constData());

        QByteArray text = JurnalPublicari::codeaza({colaci, cozonac});
        // Replaces one digit, so the text keeps its length and the size of the file cannot give
        // the change away.
        text.replace("101_2", "101_3");
        QFile fisier(cale());
        // ReadWrite opens without truncating, so the bytes are overwritten in the same file
        // instead of a new file taking its place, as opposed to the add earlier in this test.
        QVERIFY(fisier.open(QIODevice::ReadWrite));
        QCOMPARE(fisier.write(text), qint64(text.size()));
        fisier.close();
        const QList<PostarePublicata> rescris = JurnalPublicari::citeste(m_folder);
        // Using value(1) instead of at(1) gives a default entry if the list is too short, so the
        // comparison fails normally instead of stopping on an assertion.
        QCOMPARE(rescris.value(1).id, QStringLiteral("101_3"));
        QCOMPARE(alTreilea.value(1).id, QStringLiteral("101_2"));
    }

    // Sending the same post twice from the Mac means two publications, so each call must get its
    // own source; with a shared one the second call would merge into the first. The refused result
    // leaves no entry, hence two entries and not three.
    void deDouaOriDePeMacFacDouaSeturi()
    {
        // Has a link and no identifier given separately; the "101_555" checked below has to be
        // read out of the link.
        RezultatPublicare fb{Retea::facebook, QUrl("https://www.facebook.com/101_555"), std::nullopt, true, {}};
        RezultatPublicare refuzat{Retea::linkedin, std::nullopt, QStringLiteral("Refuzat"), false, {}};
        // The campaign is a path with a slash at its end. The log keeps the name of the last
        // folder, "2026-12 Târg", and a plain split at the last slash would give an empty name.
        const auto campanie = std::make_pair(QStringLiteral("/x/Campanii/2026-12 Târg/"), QStringLiteral("p1"));
        JurnalPublicari::adaugaDePeMac({fb, refuzat}, QStringLiteral("Târg 👩‍👩‍👧"), m_folder, laOra(11), campanie);
        // An hour later than the first call, which fixes the order of the two entries and lets the
        // checks address them by index.
        JurnalPublicari::adaugaDePeMac({fb}, std::nullopt, m_folder, laOra(12), std::nullopt);
        const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(m_folder);
        QCOMPARE(jurnal.size(), 2);
        QVERIFY(jurnal.at(0).sursa.startsWith("mac:"));
        QVERIFY(jurnal.at(0).sursa != jurnal.at(1).sursa);
        QCOMPARE(jurnal.at(0).id, QStringLiteral("101_555"));
        QCOMPARE(jurnal.at(0).campanie, QStringLiteral("2026-12 Târg"));
        QCOMPARE(jurnal.at(0).text, QStringLiteral("Târg 👩‍👩‍👧"));
        QCOMPARE(jurnal.at(1).campanie, std::nullopt);
    }

    // In the last two rows the list has an entry that would decode by itself, but the text as a
    // whole is not one valid JSON array. Such a log counts as unreadable altogether, unlike a
    // valid array with one bad element.
    void jurnalNedecodatStaDeoparte_data()
    {
        QTest::addColumn<QByteArray>("vechi");
        QTest::newRow("nu e JSON") << QByteArray("[{\"tinta\": ");
        QTest::newRow("obiect în loc de listă") << QByteArray(R"({"tinta": "instagram"})");
        QTest::newRow("virgulă după ultima intrare")
            << QByteArray(R"([{"tinta": "instagram", "sursa": "mac:A", "data": "2026-12-04T10:00:00Z"},])");
        QTest::newRow("ceva după listă")
            << QByteArray(R"([{"tinta": "instagram", "sursa": "mac:A", "data": "2026-12-04T10:00:00Z"}] [])");
    }

    void jurnalNedecodatStaDeoparte()
    {
        QFETCH(QByteArray, vechi);
        // An earlier copy put aside the same second is never overwritten.
        for (int i = 0; i < 2; ++i) {
            scrieFisier(cale(), vechi);
            QCOMPARE(JurnalPublicari::citeste(m_folder), QList<PostarePublicata>{});
            // The add starts a new log with just its own entry and moves the old bytes to a copy
            // beside it. The second pass does the same again, usually within the same second.
            JurnalPublicari::adauga({intrareJurnal("mac:B", "threads", QString("th%1").arg(i))}, m_folder);
            QCOMPARE(JurnalPublicari::citeste(m_folder).size(), 1);
        }
        // The copies start with a dot, so they are listed only with QDir::Hidden. Two of them must
        // exist, both with the old bytes, or the second pass replaced the first copy.
        QStringList deoparte = QDir(m_folder).entryList({".postari-publicate.json.nedecodat-*"}, QDir::Hidden | QDir::Files);
        QCOMPARE(deoparte.size(), 2);
        for (const QString &nume : deoparte)
            QCOMPARE(continut(m_folder + u'/' + nume), vechi);
    }

    // One entry that cannot be decoded never hides the others: it is skipped on screen and goes
    // back into the file as it was, at its place, when the next entry is added.
    void intrareNedecodataRamaneCumEra_data()
    {
        QTest::addColumn<QJsonValue>("stricata");
        // Starts from a valid entry and replaces or adds one key, so a row fails to decode because
        // of that single value.
        const auto cu = [](const char *cheie, const QJsonValue &valoare) {
            QJsonObject o{{"tinta", "instagram"}, {"sursa", "programare:ț1 🇷🇴"}, {"data", "2026-12-04T09:00:00Z"},
                          {"text", "Colaci 👩‍🍳 calzi 👍🏽"}};
            o.insert(QLatin1String(cheie), valoare);
            return QJsonValue(o);
        };
        QTest::newRow("anul 10000") << cu("data", "10000-01-01T00:00:00Z");
        // In UTC this is 10000-01-01T00:30:00Z: the local year has four digits, but the moment the
        // log would write does not fit them.
        QTest::newRow("decalaj peste anul 9999") << cu("data", "9999-12-31T23:30:00-01:00");
        // In UTC this falls at 23:30 on the day before year 1 begins, so the offset carries a date
        // that looks valid out of the range at the lower end.
        QTest::newRow("decalaj înainte de anul 1") << cu("data", "0001-01-01T00:30:00+01:00");
        QTest::newRow("dată goală") << cu("data", "");
        QTest::newRow("dată cu fracțiuni") << cu("data", "2026-12-04T10:00:00.500Z");
        // Written out whole, because the helper can set a key but not remove one.
        QTest::newRow("fără sursă") << QJsonValue(QJsonObject{{"tinta", "threads"}, {"data", "2026-12-04T09:00:00Z"}});
        QTest::newRow("link număr") << cu("link", 5);
        QTest::newRow("nu e obiect") << QJsonValue("Țară 🇷🇴");
    }
    void intrareNedecodataRamaneCumEra()
    {
        QFETCH(QJsonValue, stricata);
        const auto obiect = [](const PostarePublicata &p) {
            return QJsonDocument::fromJson(JurnalPublicari::codeaza({p})).array().first();
        };
        PostarePublicata colaci = intrareJurnal("mac:A", "facebook", "101_1", std::nullopt, laOra(8));
        colaci.text = QStringLiteral("Colaci 🇷🇴");
        const PostarePublicata cozonac = intrareJurnal("mac:B", "instagram", "17", std::nullopt, laOra(10));
        scrieFisier(cale(), Json::text(QJsonArray{obiect(colaci), stricata, obiect(cozonac)}));
        QCOMPARE(JurnalPublicari::citeste(m_folder), (QList{colaci, cozonac}));

        // Added before the others, the new entry goes first; the undecodable one keeps its place.
        const PostarePublicata devreme = intrareJurnal("mac:C", "threads", "th👍🏽", std::nullopt, laOra(7));
        JurnalPublicari::adauga({devreme}, m_folder);
        // The broken element was at index 1 and is still there. The new entry takes index 0, and
        // the entry that had it moves to 2, past the broken one.
        QCOMPARE(continut(cale()), Json::text(QJsonArray{obiect(devreme), stricata, obiect(colaci), obiect(cozonac)}));
        QCOMPARE(JurnalPublicari::citeste(m_folder), (QList{devreme, colaci, cozonac}));
        // No copy is put aside: one bad element does not make the log unreadable, so the file is
        // updated normally.
        QCOMPARE(QDir(m_folder).entryList({".postari-publicate.json.*"}, QDir::Hidden | QDir::Files), QStringList{});
    }

    // An entry whose moment the writer cannot put back does not stand for its key: an add of
    // that key puts one entry beside it, once, and the stored text stays as it was.
    void momentNescriibilNuTineLoculCheii()
    {
        // Same source and target as the entry added below, but the offset moves its moment into
        // the year 10000 in UTC, so it does not decode and cannot be completed in place of the new
        // one.
        const QJsonValue strain(QJsonObject{{"tinta", "instagram"}, {"sursa", "programare:ț1 🇷🇴"},
                                            {"data", "9999-12-31T23:30:00-01:00"}, {"text", "Colaci 👩‍🍳"}});
        PostarePublicata colaci = intrareJurnal("mac:A", "facebook", "101_1", std::nullopt, laOra(8));
        const QJsonValue colaciScris = QJsonDocument::fromJson(JurnalPublicari::codeaza({colaci})).array().first();
        scrieFisier(cale(), Json::text(QJsonArray{colaciScris, strain}));
        const PostarePublicata noua = intrareJurnal("programare:ț1 🇷🇴", "instagram", "17", std::nullopt, laOra(9));
        const QJsonValue nouaScrisa = QJsonDocument::fromJson(JurnalPublicari::codeaza({noua})).array().first();
        JurnalPublicari::adauga({noua}, m_folder);
        // The second call finds the entry written by the first one and adds nothing; the expected
        // list has it once, after the foreign element, which keeps index 1.
        JurnalPublicari::adauga({noua}, m_folder);
        QCOMPARE(continut(cale()), Json::text(QJsonArray{colaciScris, strain, nouaScrisa}));
        QCOMPARE(JurnalPublicari::citeste(m_folder), (QList{colaci, noua}));
    }

    // A server job whose moment the log cannot write (a count in microseconds) is refused where
    // it comes in: the job says so, the log takes none of its results, and the other jobs of the
    // reply go on as before.
    void jobCuMomentGresitNuIntraInJurnal()
    {
        // Taken as milliseconds, the first moment lies tens of thousands of years ahead, beyond a
        // four-digit year. The second, 1764838800000, is 2025-12-04T09:00:00Z and is accepted.
        const QByteArray raspuns = R"({"programari": [
            {"id": "rău", "cand": 1766000000000000, "stare": "gata", "incercari": 1,
             "rezultate": {"instagram": {"publicat": true, "id": "178", "nota": "Story 👍🏽"}}},
            {"id": "bun", "cand": 1764838800000, "stare": "gata", "incercari": 1,
             "rezultate": {"facebook": {"publicat": true, "id": "101_7"}}}]})";
        const QList<ProgramareServer> joburi = Programare::RaspunsProgramari::decodeaza(raspuns).programari;
        QCOMPARE(joburi.size(), 2);
        const ProgramareServer &rau = joburi.at(0);
        QVERIFY(rau.eroareMoment);
        QVERIFY(rau.eroareMoment->contains(QStringLiteral("1766000000000000")));
        // The rejected moment is replaced by zero, so the error text is what tells such a job
        // apart; its notes list the result's own note first and the error after it.
        QCOMPARE(rau.cand, 0.0);
        QCOMPARE(rau.note(), (QStringList{QStringLiteral("Instagram: Story 👍🏽"), *rau.eroareMoment}));
        QVERIFY(!joburi.at(1).eroareMoment);

        // The campaign map is empty, which must not keep a job out of the log: the good one is
        // still written, without a campaign.
        JurnalPublicari::adaugaDinProgramare(joburi, {}, m_folder);
        const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(m_folder);
        QCOMPARE(jurnal.size(), 1);
        QCOMPARE(jurnal.first().sursa, QStringLiteral("programare:bun"));
        QCOMPARE(jurnal.first().data, QDateTime::fromMSecsSinceEpoch(1764838800000, Qt::UTC));
    }

    // A log that is there but cannot be read now is left in place, not replaced by one that
    // holds only the new entries. A link to a folder stands where the file should be: no one,
    // root included, reads a file there, and a write would put a file in the link's place.
    void jurnalNecititNuSeScrie()
    {
        const QString folderStrain = m_dir->path() + QStringLiteral("/Arhivă 🇷🇴");
        scrieFisier(folderStrain + QStringLiteral("/nota.txt"), "[]");
        // The symbolic link bears the log's name and leads to a folder outside the business
        // folder, so a write that followed it would show up there.
        QVERIFY(QFile::link(folderStrain, cale()));
        JurnalPublicari::adauga({intrareJurnal("mac:B", "threads", "th 👩‍🍳")}, m_folder);
        QCOMPARE(QFileInfo(cale()).symLinkTarget(), folderStrain);
        QCOMPARE(continut(folderStrain + QStringLiteral("/nota.txt")), QByteArray("[]"));
        // Hidden names are listed too, so a temporary file or a copy put aside in the linked
        // folder would be noticed.
        QCOMPARE(QDir(folderStrain).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("nota.txt")});
        QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 (QStringList{QFileInfo(LacatFisier::cale(cale())).fileName(), QString::fromLatin1(JurnalPublicari::numeFisier)}));
    }

    // A pipe where the log should be is never waited on: it reads as no entries, an add leaves it
    // as it is, and another business's log reads as usual meanwhile.
    void teavaInLoculJurnaluluiNuOpresteNimic()
    {
        TeavaDeTest::puneTeava(cale());
        const QString alta = m_dir->path() + QStringLiteral("/Brutăria Veche 👩‍🍳");
        QDir().mkpath(alta);
        PostarePublicata colaci = intrareJurnal("programare:ab12", "instagram", "1789_1");
        colaci.text = QStringLiteral("Colaci 🇷🇴 calzi 👍🏽");
        JurnalPublicari::scrie(JurnalPublicari::caleJurnal(alta), {colaci});

        // Starts with an entry in it, so that being empty afterwards proves the read of the pipe
        // returned and its result was assigned.
        QList<PostarePublicata> dinTeava{colaci};
        QList<PostarePublicata> dinAlta;
        QVERIFY(TeavaDeTest::seTermina(
            [&] {
                // The pipe is read on a second thread while this one reads the other business's
                // log, so a reader stuck on one path would show if it held up the other. The join
                // comes before the lambda ends, because the thread writes to variables captured by
                // reference.
                std::thread prima([&] { dinTeava = JurnalPublicari::citeste(m_folder); });
                dinAlta = JurnalPublicari::citeste(alta);
                prima.join();
                JurnalPublicari::adauga({intrareJurnal("mac:B", "threads", "th")}, m_folder);
                RezultatPublicare fb{Retea::facebook, QUrl("https://www.facebook.com/101_555"), std::nullopt, true, {}};
                JurnalPublicari::adaugaDePeMac({fb}, QStringLiteral("Cozonac 👩‍🍳"), m_folder, laOra(12), std::nullopt);
            },
            {cale()}));
        QVERIFY(dinTeava.isEmpty());
        QCOMPARE(dinAlta, QList{colaci});
        QVERIFY(TeavaDeTest::esteTeava(cale()));
        // QDir lists a pipe only with QDir::System. The result shows that nothing but the lock was
        // created beside it, neither a temporary file nor a copy put aside.
        QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{QFileInfo(LacatFisier::cale(cale())).fileName(), QString::fromLatin1(JurnalPublicari::numeFisier)}));
    }

    // Years of a busy business pass the read limit of files that come from outside: the log is
    // still read whole and still takes entries.
    void jurnalMareSeCitesteSiCreste()
    {
        // One text takes about 24 KB in UTF-8, and 2100 of them about 51 MB, well above the 32 MB
        // checked below.
        const QString text = QStringLiteral("Cozonac cu nucă 🇷🇴 și 👩‍🍳 la cuptor 👍🏽 ").repeated(400);
        QList<PostarePublicata> vechi;
        for (int i = 0; i < 2100; ++i) {
            // Each entry is a minute older than the one before it, so the stored log is newest
            // first. The add must sort it all, and the entry from 11:00 ends up last.
            PostarePublicata p = intrareJurnal(QStringLiteral("programare:%1").arg(i), "facebook",
                                               QStringLiteral("100_%1").arg(i), std::nullopt,
                                               laOra(10).addSecs(-60 * i));
            p.text = text;
            vechi.append(std::move(p));
        }
        scrieFisier(cale(), JurnalPublicari::codeaza(vechi));
        const qint64 marimeInainte = QFileInfo(cale()).size();
        // Guards the test itself: if the texts were shortened, the log could fall under the limit
        // and the checks after this would prove nothing.
        QVERIFY2(marimeInainte > 32 * 1024 * 1024, qPrintable(QString::number(marimeInainte)));

        QCOMPARE(JurnalPublicari::citeste(m_folder).size(), vechi.size());
        JurnalPublicari::adauga({intrareJurnal("mac:B", "threads", "th🎄", std::nullopt, laOra(11))}, m_folder);
        const QList<PostarePublicata> dupa = JurnalPublicari::citeste(m_folder);
        QCOMPARE(dupa.size(), vechi.size() + 1);
        QCOMPARE(dupa.last().id, QString("th🎄"));
        QVERIFY(QFileInfo(cale()).size() > marimeInainte);
    }

    // An add copies the entries it does not change as they stand, a member this version does not
    // know included, across a log of several megabytes read a piece at a time.
    void intrarileNeschimbateRamanOctetCuOctet()
    {
        const QString text = QStringLiteral("Cozonac cu nucă 🇷🇴 și 👩‍🍳 la cuptor 👍🏽 ").repeated(30);
        QJsonArray stocate;
        for (int i = 0; i < 6000; ++i) {
            // The dates rise with the index, from 6000 minutes before 10:00 up to one minute
            // before it. The log is thus in date order and in the writer's form, the conditions
            // under which an add copies entries instead of writing the list again.
            PostarePublicata p = intrareJurnal(QStringLiteral("programare:ț%1").arg(i), "facebook",
                                               QStringLiteral("100_%1").arg(i), std::nullopt, laOra(10).addSecs(-60 * (6000 - i)));
            // The lengths run from 200 to 499 units, so entries begin at uneven offsets in the
            // file. Some cuts fall inside a surrogate pair, and that half has to be carried over
            // as well.
            p.text = text.left(200 + i % 300);
            QJsonObject o = QJsonDocument::fromJson(JurnalPublicari::codeaza({p})).array().first().toObject();
            // Six entries get a key that PostarePublicata has no field for. Decoding and encoding
            // them again would drop it, so the byte comparison shows whether they were really
            // copied.
            if (i % 1000 == 0)
                o.insert(QStringLiteral("nota"), QStringLiteral("scrisă de alt program 🇷🇴"));
            stocate.append(o);
        }
        scrieFisier(cale(), Json::text(stocate));
        QVERIFY(QFileInfo(cale()).size() > 3 * 1024 * 1024);

        PostarePublicata noua = intrareJurnal("mac:Ștefan", "threads", "th🎄", std::nullopt, laOra(11));
        noua.text = QStringLiteral("Gogoși 👩‍🍳 👍🏽");
        JurnalPublicari::adauga({noua}, m_folder);
        // The new entry is later than all the stored ones, so the expected file is the old array
        // with one more element at its end.
        stocate.append(QJsonDocument::fromJson(JurnalPublicari::codeaza({noua})).array().first());
        QCOMPARE(continut(cale()), Json::text(stocate));
    }

    // Another program may write the log in place between the add's walk and its copy, keeping
    // the size and setting the modification time back: the add must not copy the bytes it walked
    // by places that no longer hold them. Nothing either of them wrote is lost, and the log decodes.
    void scrisPeLocIntreParcurgereSiCopie_data()
    {
        // The first column is what the other program writes in the middle of the add; the last is
        // the list that must hold both programs' changes.
        QTest::addColumn<QByteArray>("scrisDeAltul");
        QTest::addColumn<QList<PostarePublicata>>("noi");
        QTest::addColumn<QList<PostarePublicata>>("asteptat");

        const auto cu = [](PostarePublicata p, auto camp, auto valoare) {
            p.*camp = valoare;
            return p;
        };
        const QByteArray stocat = JurnalPublicari::codeaza({colaciLung(), cozonacLung()});
        // At 10:00 it belongs between the stored 09:00 and the other program's 10:30, so the
        // expected order comes out right only if the list is read again after the foreign write.
        PostarePublicata gogosi = intrareJurnal("mac:Țuică-👩‍🍳", "threads", "th👍🏽", std::nullopt, laOra(10));
        gogosi.text = QStringLiteral("Gogoși pufoase 🍩 și 👩‍👩‍👧");
        const PostarePublicata covrigi = intrareJurnal("programare:cd34", "instagram", "1790", std::nullopt, laOra(10, 30));

        // Its own form, compact, with its entry among the stored ones and blanks up to the old size.
        QJsonArray compact;
        for (const PostarePublicata &p : {colaciLung(), covrigi, cozonacLung()})
            compact.append(QJsonDocument::fromJson(JurnalPublicari::codeaza({p})).array().first());
        QByteArray altaForma = QJsonDocument(compact).toJson(QJsonDocument::Compact);
        // Pads to the old size exactly: the compact text, then the difference less one in blanks,
        // then a newline. Blanks after the array are valid JSON. The difference must not be
        // negative, which is why the stored texts are long.
        altaForma += QByteArray(stocat.size() - altaForma.size() - 1, ' ') + '\n';
        QTest::newRow("altă formă, cu intrarea lui")
            << altaForma << QList{gogosi} << QList{colaciLung(), gogosi, covrigi, cozonacLung()};

        // The writer's form with one entry's identifier changed at the same length, while the add
        // completes that very entry.
        QByteArray altId = stocat;
        altId.replace("\"101_2\"", "\"101_7\"");
        const PostarePublicata cozonacCuLink = cu(cozonacLung(), &PostarePublicata::link, "https://www.facebook.com/101_2");
        // The other program's "101_7" must survive, since an identifier already set is not
        // replaced by "alt id", while the link that was missing is still completed.
        QTest::newRow("aceeași formă, o intrare schimbată")
            << altId << QList{cu(cozonacCuLink, &PostarePublicata::id, "alt id")}
            << QList{colaciLung(), cu(cozonacCuLink, &PostarePublicata::id, "101_7")};
    }
    void scrisPeLocIntreParcurgereSiCopie()
    {
        QFETCH(QByteArray, scrisDeAltul);
        QFETCH(QList<PostarePublicata>, noi);
        QFETCH(QList<PostarePublicata>, asteptat);
        scrieFisier(cale(), JurnalPublicari::codeaza({colaciLung(), cozonacLung()}));
        // Taken before the add, this gives the size the foreign write must keep and the
        // modification time it puts back; the change time serves to tell when the write has become
        // visible.
        const Fisiere::Versiune inainte = *Fisiere::versiune(cale());
        QCOMPARE(scrisDeAltul.size(), inainte.marime);

        bool scris = false;
        JurnalPublicari::Intern::dupaParcurgere = [&] {
            // The hook acts on its first call only. If the add notices the change and walks the
            // log again, the hook runs once more and must not disturb that second walk.
            if (std::exchange(scris, true))
                return;
            QFile fisier(cale());
            QVERIFY(fisier.open(QIODevice::ReadWrite));
            // The access time is left alone and the modification time goes back to the old value,
            // split from nanoseconds: 5000000007 becomes 5 seconds and 7 nanoseconds.
            const struct timespec timpi[2] = {{0, UTIME_OMIT},
                                              {time_t(inainte.modificat / 1000000000), long(inainte.modificat % 1000000000)}};
            // File times move by ticks: written again until its change time shows the write, as
            // any write a moment later would.
            do {
                QVERIFY(fisier.seek(0));
                QCOMPARE(fisier.write(scrisDeAltul), qint64(scrisDeAltul.size()));
                // The flush has to come before the times are set, because bytes still in QFile's
                // buffer would reach the file later and move the modification time again. Setting
                // the times itself updates the change time, which futimens cannot put back.
                QVERIFY(fisier.flush());
                QCOMPARE(::futimens(fisier.handle(), timpi), 0);
            } while (Fisiere::versiune(cale())->schimbat == inainte.schimbat);
        };
        // The hook is shared state that outlives this test, and its lambda refers to local
        // variables. The guard clears it even when a failed check returns early, so a later add
        // cannot call it.
        const auto fara = qScopeGuard([] { JurnalPublicari::Intern::dupaParcurgere = {}; });

        JurnalPublicari::adauga(noi, m_folder);
        // Without this, an add that did not reach the hook would leave the foreign write undone
        // and the comparisons after it would say little about the cause.
        QVERIFY(scris);
        QCOMPARE(JurnalPublicari::decodeaza(continut(cale())), std::optional(asteptat));
        QCOMPARE(JurnalPublicari::citeste(m_folder), asteptat);
    }

    void textScurt_data()
    {
        QTest::addColumn<QString>("text"); // null: none
        QTest::addColumn<QString>("scurt");
        // 138 letters and one thumb with a skin tone make 139 visible characters, though the thumb
        // alone is two code points and four UTF-16 units. The limit of 140 counts visible
        // characters.
        const QString cu139 = QString(138, QChar('a')) + QStringLiteral("👍🏽");
        QTest::newRow("fără") << QString() << QString();
        // U+2028 counts as blank here, and a text with nothing but blanks gives no text at all
        // rather than an empty one.
        QTest::newRow("doar spații") << QStringLiteral(" \n\t\u2028 ") << QString();
        QTest::newRow("prima linie") << QStringLiteral("  Colaci 🇷🇴\r\nrândul doi") << QStringLiteral("Colaci 🇷🇴");
        QTest::newRow("separator de paragraf") << QStringLiteral("Sus\u2029jos") << QStringLiteral("Sus");
        QTest::newRow("140 rămân") << cu139 + QStringLiteral("ă") << cu139 + QStringLiteral("ă");
        // With 141 characters the first 140 stay and the ellipsis comes after them, so the
        // shortened text is 141 characters long, its mark included.
        QTest::newRow("141 se taie") << cu139 + QStringLiteral("ăș") << cu139 + QStringLiteral("ă…");
    }

    void textScurt()
    {
        QFETCH(QString, text);
        QFETCH(QString, scurt);
        // A null QString in the row stands for an absent value on both sides; QString can be a
        // column as it is, and null stays distinct from empty.
        const auto rezultat = JurnalPublicari::textScurt(text.isNull() ? std::nullopt : std::optional(text));
        QCOMPARE(rezultat, scurt.isNull() ? std::nullopt : std::optional(scurt));
    }

    void adaugaLink_data()
    {
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<QString>("tinta"); // null: refused
        QTest::addColumn<QString>("id");    // with a refusal: the sentence
        const QString nuLink = QStringLiteral("Nu e un link. Copiază adresa postării din browser.");
        QTest::newRow("gol") << "  " << QString() << nuLink;
        QTest::newRow("fără schemă") << "www.facebook.com/101_555" << QString() << nuLink;
        QTest::newRow("altă rețea") << "https://www.tiktok.com/@a/video/1" << QString()
                                    << "Linkul nu e de pe o rețea cu cifre pe postare (Facebook, Instagram, Threads, YouTube, LinkedIn).";
        // Blanks and newlines around the address are dropped, and the host is recognised in mixed
        // case and with the mobile prefix.
        QTest::newRow("Facebook, spații") << " \n https://M.Facebook.com/101_555 \n" << "facebook" << "101_555";
        // The path selects the video target, but a reel's number is not taken as the post's
        // identifier, so the entry is stored without one.
        QTest::newRow("Facebook reel, fără id") << "https://www.facebook.com/reel/123" << "facebookVideo" << QString();
        QTest::newRow("fb.watch") << "https://fb.watch/abc/" << "facebook" << QString();
        QTest::newRow("Instagram reel") << "https://www.instagram.com/reel/C7x/" << "instagramReel" << QString();
        QTest::newRow("Threads nou") << "https://www.threads.com/@boabe/post/C7x" << "threads" << QString();
        QTest::newRow("YouTube scurt") << "https://youtu.be/dQw4w9WgXcQ" << "youtube" << "dQw4w9WgXcQ";
        // The 19 digits after "activity-" become a full urn. The next row has 9 digits there and
        // gets no identifier, but its link is accepted all the same.
        QTest::newRow("LinkedIn activity 19 cifre") << "https://www.linkedin.com/posts/boabe_activity-7212345678901234567-AbCd"
                                                    << "linkedin" << "urn:li:activity:7212345678901234567";
        QTest::newRow("LinkedIn activity 9 cifre") << "https://www.linkedin.com/posts/boabe_activity-721234567-AbCd"
                                                   << "linkedin" << QString();
    }

    void adaugaLink()
    {
        QFETCH(QString, tastat);
        QFETCH(QString, tinta);
        QFETCH(QString, id);
        const QString campanie = QStringLiteral("2026-12 Crăciun");
        // For a refused link the id column holds the expected sentence, and the refusal must come
        // before anything is written, so no log may exist afterwards.
        if (tinta.isNull()) {
            QCOMPARE(mesajEroare([&] { JurnalPublicari::adaugaLink(tastat, campanie, m_folder); }), id);
            QVERIFY(!QFileInfo::exists(cale()));
            return;
        }
        const PostarePublicata intrare = JurnalPublicari::adaugaLink(tastat, campanie, m_folder);
        QCOMPARE(intrare.tinta, tinta);
        QCOMPARE(intrare.id, id.isNull() ? std::nullopt : std::optional(id));
        QCOMPARE(intrare.link, tastat.trimmed());
        // The source is made from the trimmed address, so the same link typed with other blanks
        // around it has the same key. The second attempt below is refused for that reason.
        QCOMPARE(intrare.sursa, QStringLiteral("link:") + tastat.trimmed());
        QCOMPARE(intrare.campanie, campanie);
        QCOMPARE(JurnalPublicari::citeste(m_folder).size(), 1);
        QCOMPARE(mesajEroare([&] { JurnalPublicari::adaugaLink(tastat.trimmed(), campanie, m_folder); }),
                 QStringLiteral("Linkul e deja în listă."));
        // The business folder is optional, and without one there is nowhere to keep a log; the
        // user gets a sentence for that too.
        QCOMPARE(mesajEroare([&] { JurnalPublicari::adaugaLink(tastat, campanie, std::nullopt); }),
                 QStringLiteral("Firma nu are folder de lucru."));
    }

    // A link that could not go into the log is not taken for added: the user is told, and the
    // address stays to be tried again.
    void linkNescrisSeSpune_data()
    {
        QTest::addColumn<bool>("jurnalEsteFolder");
        QTest::newRow("folderul firmei sub un fișier") << false;
        QTest::newRow("jurnalul e un folder") << true;
    }

    void linkNescrisSeSpune()
    {
        QFETCH(bool, jurnalEsteFolder);
        QString folder = m_folder;
        if (jurnalEsteFolder) {
            // Creates a folder under the log's own name, so the path exists but can be neither
            // read nor written as a file.
            QVERIFY(QDir(m_folder).mkpath(cale()));
        } else {
            // Puts a plain file where a parent folder is needed, so the business folder below it
            // cannot be created and the log has no place to go.
            scrieFisier(QDir(m_folder).filePath(QStringLiteral("fișier")), "🥐");
            folder = QDir(m_folder).filePath(QStringLiteral("fișier/firmă"));
        }
        QCOMPARE(mesajEroare([&] {
                     JurnalPublicari::adaugaLink(QStringLiteral("https://www.facebook.com/101_555"),
                                                 QStringLiteral("2026-12 Crăciun 👩‍🍳"), folder);
                 }),
                 QStringLiteral("Linkul nu a putut fi trecut în jurnalul postărilor. Încearcă din nou."));
    }

    // The link typed on the statistics page goes in on a thread of the pool: while the window's
    // thread holds the log the add waits, and a refusal comes back as the same sentence.
    void linkulTastatIntraInFundal()
    {
        const QString tastat = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
        const QString campanie = QStringLiteral("2026-12 Crăciun 🇷🇴");
        std::optional<LacatFisier> blocare = Campanii::blocheaza(cale());
        QCoro::Task<PostarePublicata> inCurs = JurnalPublicari::adaugaLinkInFundal(tastat, campanie, m_folder);
        // Long enough for the pool thread to reach the lock. The missing file then shows that it
        // is waiting there and has not written past the lock.
        QTest::qWait(50);
        QVERIFY(!QFileInfo::exists(cale()));
        // The lock must be released before the result is awaited; otherwise the add would wait for
        // this thread while this thread waits for the add.
        blocare.reset();
        const PostarePublicata intrare = asteapta(std::move(inCurs));
        QCOMPARE(intrare.id, QStringLiteral("dQw4w9WgXcQ"));
        const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(m_folder);
        QCOMPARE(jurnal.size(), 1);
        QCOMPARE(jurnal.first().sursa, QStringLiteral("link:") + tastat);
        QCOMPARE(jurnal.first().campanie, campanie);
        QCOMPARE(textulErorii(JurnalPublicari::adaugaLinkInFundal(tastat, campanie, m_folder)),
                 QStringLiteral("Linkul e deja în listă."));
    }

    void reteaDinTinta_data()
    {
        QTest::addColumn<QString>("tinta");
        QTest::addColumn<QString>("retea"); // null: none
        // What follows the slash is the page and plays no part in finding the network.
        QTest::newRow("pagină") << "facebook/101" << "facebook";
        QTest::newRow("reel") << "instagramReel" << "instagram";
        QTest::newRow("story") << "facebookStory" << "facebook";
        QTest::newRow("necunoscută") << "myspace" << QString();
        // Once the suffix is taken off nothing remains, and an empty name is no network.
        QTest::newRow("doar sufix") << "Video" << QString();
        QTest::newRow("film Facebook") << "facebookVideo" << "facebook";
        QTest::newRow("Google") << "googleBusiness" << "googleBusiness";
        QTest::newRow("bară la început") << "/facebook/101" << "facebook";
        QTest::newRow("doar bară") << "/" << QString();
        QTest::newRow("gol") << "" << QString();
        QTest::newRow("literă mare") << "Facebook" << QString();
        // The suffixes come off in a fixed order: "Story" goes first and "Reel" after it, which
        // leaves "instagram". In the next row "Reel" goes, but the "Video" then left at the end is
        // not removed, so no network is found.
        QTest::newRow("story după reel") << "instagramReelStory" << "instagram";
        QTest::newRow("reel după video") << "instagramVideoReel" << QString();
    }

    void reteaDinTinta()
    {
        QFETCH(QString, tinta);
        QFETCH(QString, retea);
        // The leading :: is needed because this test has the same name as the function it calls
        // and would hide it inside the class.
        const auto r = ::reteaDinTinta(tinta);
        QCOMPARE(r ? rawValue(*r) : QString(), retea);
    }

    void idDinLink_data()
    {
        QTest::addColumn<QString>("link"); // null: no link
        QTest::addColumn<QString>("tinta");
        QTest::addColumn<QString>("id"); // null: none

        QTest::newRow("fără link") << QString() << "facebook" << QString();
        QTest::newRow("text gol") << "" << "facebook" << QString();
        QTest::newRow("nu e adresă") << "https://www.facebook.com/101 555" << "facebook" << QString();

        QTest::newRow("pagina Facebook, postare cu cifre și _") << "https://www.facebook.com/101_555" << "facebook/101" << "101_555";
        QTest::newRow("Facebook, doar cifre") << "https://m.facebook.com/987654321/" << "facebook" << "987654321";
        QTest::newRow("Facebook, filmul din videos")
            << "https://www.facebook.com/CofetariaDulce/videos/1234567890/" << "facebookVideo" << "1234567890";
        // The digits right after "videos" count wherever that segment stands, here with no page
        // name before it; the next row ends in "videos" with nothing after it and gives none.
        QTest::newRow("Facebook, videos înaintea cifrelor") << "https://www.facebook.com/videos/42" << "facebook" << "42";
        QTest::newRow("Facebook, videos la sfârșit") << "https://www.facebook.com/CofetariaDulce/videos" << "facebook" << QString();
        QTest::newRow("Facebook, reel") << "https://www.facebook.com/reel/1234567890" << "facebookVideo" << QString();
        QTest::newRow("Facebook, numele paginii") << "https://www.facebook.com/CofetariaDulce" << "facebook" << QString();
        QTest::newRow("Facebook, postare cu text")
            << "https://www.facebook.com/CofetariaDulce/posts/pfbid02abc" << "facebook" << QString();
        // The encoded slash is part of the segment and does not split it. If it were decoded
        // first, the path would end in a segment "555" and look like a valid identifier.
        QTest::newRow("Facebook, bară codată în parte") << "https://www.facebook.com/101%2F555" << "facebook" << QString();

        QTest::newRow("YouTube, v") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42" << "youtube" << "dQw4w9WgXcQ";
        // The v parameter wins over the path when it has a value. In the next row it is present
        // but empty, and the segment after "shorts" is used.
        QTest::newRow("YouTube, v înaintea căii") << "https://www.youtube.com/shorts/Sh0rt?v=Lung1" << "youtube" << "Lung1";
        QTest::newRow("YouTube, v gol") << "https://www.youtube.com/shorts/Sh0rt_-?v=" << "youtube" << "Sh0rt_-";
        QTest::newRow("YouTube, shorts") << "https://youtube.com/shorts/Sh0rt_-" << "youtube" << "Sh0rt_-";
        QTest::newRow("YouTube, link scurt") << "https://youtu.be/dQw4w9WgXcQ?si=abc" << "youtube" << "dQw4w9WgXcQ";
        QTest::newRow("YouTube, canal") << "https://www.youtube.com/@cofetaria" << "youtube" << QString();

        QTest::newRow("LinkedIn, update")
            << "https://www.linkedin.com/feed/update/urn:li:activity:7212345678901234567/" << "linkedin"
            << "urn:li:activity:7212345678901234567";
        QTest::newRow("LinkedIn, film") << "https://www.linkedin.com/feed/update/urn:li:ugcPost:72/" << "linkedinVideo" << "urn:li:ugcPost:72";
        QTest::newRow("LinkedIn, update la sfârșit") << "https://www.linkedin.com/feed/update" << "linkedin" << QString();
        // The same shape of link gets its urn from adaugaLink but none here, so that step belongs
        // to adding a typed link and not to this function.
        QTest::newRow("LinkedIn, fără update")
            << "https://www.linkedin.com/posts/cofetaria_activity-7212345678901234567-AbCd" << "linkedin" << QString();

        QTest::newRow("Pinterest, pin") << "https://www.pinterest.com/pin/98765432/" << "pinterest" << "98765432";
        QTest::newRow("Pinterest, film") << "https://ro.pinterest.com/pin/98765432" << "pinterestVideo" << "98765432";

        // The code in the path is not the numeric identifier the log keeps for Instagram, so it is
        // not offered as one.
        QTest::newRow("Instagram") << "https://www.instagram.com/p/C7xYz_1aB2c/" << "instagram" << QString();
        // Digits alone would be taken for a Facebook target. With the threads target they are not:
        // the target chooses the rule, which the last row confirms with an empty target and a
        // valid Facebook link.
        QTest::newRow("Threads cu cifre") << "https://www.threads.net/123456" << "threads" << QString();
        QTest::newRow("TikTok") << "https://www.tiktok.com/@cofetaria/video/7312345678901234567" << "tiktok" << QString();
        QTest::newRow("țintă goală") << "https://www.facebook.com/101_555" << "" << QString();
    }

    void idDinLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, tinta);
        QFETCH(QString, id);
        // A null column becomes an absent link, while the row with an empty text passes a present
        // but empty string, so both kinds of missing address are tried.
        const std::optional<QString> gasit =
            JurnalPublicari::idDinLink(link.isNull() ? std::nullopt : std::optional<QString>(link), tinta);
        if (id.isNull())
            QCOMPARE(gasit, std::nullopt);
        else
            QCOMPARE(gasit, id);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the definition, for the test to link.
CORVALINA_TEST_MAIN(TestJurnalPublicari)
#include "tst_jurnalpublicari.moc"
