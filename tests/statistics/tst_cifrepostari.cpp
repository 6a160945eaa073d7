/*
 * Drives the pass that turns publication log entries into records of figures, and the Facebook
 * post and film readers it hands them to, with a loopback server standing in for the network. Each
 * test puts pages in the vault, fake readers in the global reader table or canned answers on the
 * server, awaits one call, then compares records and the requests that reached the server. Setup
 * gives each test a new server and a vault without Facebook pages, and the reader table is put
 * back afterwards. The last test runs the whole chain: log, readers, raw dump and merged business
 * file.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "server/statistici.h"
#include "statistics/cifrepostari.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>
#include <qcoro/qcorosignal.h>

namespace {

// Whole seconds in UTC, so the moment survives being written to the log and read back; the
// diagnostic test compares it after such a trip.
const QDateTime publicareCifre(QDate(2026, 12, 3), QTime(7, 0, 4), Qt::UTC);

// An absent id or link is left as nullopt, not as an empty string. The readers choose their path
// by which of the two is present, so each test states just the ones it needs.
PostarePublicata intrareCifre(const QString &tinta, const QString &sursa, std::optional<QString> id = std::nullopt,
                              std::optional<QString> link = std::nullopt)
{
    PostarePublicata p;
    p.tinta = tinta;
    p.sursa = sursa;
    p.id = std::move(id);
    p.link = std::move(link);
    p.data = publicareCifre;
    p.text = QStringLiteral("Ziua cafelei calde ☕🇷🇴");
    return p;
}

// Joins figures as label=value in their given order, so one comparison checks labels, values and
// order together and also fails on an extra or missing figure, for example
// "Aprecieri=0,Clicuri=0,Distribuiri=4".
QString cifreCaText(const CifrePostare &c)
{
    QStringList r;
    for (const CifraStatistica &f : c.cifre)
        r << f.eticheta + "=" + QString::number(f.valoare);
    return r.join(',');
}

// The error body the readers are given on a refusal. Its message is expected word for word in the
// record's eroare, so each test passes a distinct text.
QJsonObject refuzGraph(const QString &mesaj)
{
    return {{"error", QJsonObject{{"message", mesaj}, {"code", 10}}}};
}

// Lets a fake reader finish only when the test says so.
class Semnal : public QObject
{
    Q_OBJECT
signals:
    // One emission wakes every reader waiting on this object, but a reader that starts waiting
    // afterwards misses it.
    void gata();
};

} // namespace

// The pass over log entries by kind, and the Facebook post and film readers on a loopback network.
class TestCifrePostari : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // A copy of the global reader table, taken before each test, because tests overwrite readers
    // in place.
    QList<Statistici::RandCititorPostari> m_tabelVechi;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{5d4c3b2a-1908-4f7e-8d6c-5b4a39281706}"));

    // Puts the authorization header before the raw request target, so a comparison shows which
    // page's key was used, how the path was encoded, which query was sent and in what order
    // requests came.
    QStringList tinte() const
    {
        QStringList r;
        for (const ServerDeTest::Cerere &c : m_server->cereri())
            r << QString::fromUtf8(c.antet("authorization")) + " " + QString::fromUtf8(c.tinta);
        return r;
    }

    // Replaces the business's Facebook vault entry with three pages, each with its own key, and
    // ticks only those in bifate. Page 303 is never ticked by these tests, so a request with
    // tok-303 proves that the target itself named the page.
    void pagini(const QStringList &bifate)
    {
        scrieInSeif(m_firma, Retea::facebook,
                    {{"access_token", "tok-utilizator"},
                     {"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", "Boabe Bune ☕"}, {"access_token", "tok-101"}},
                                           QJsonObject{{"id", "303"}, {"nume", "Nebifată"}, {"access_token", "tok-303"}},
                                           QJsonObject{{"id", "505"}, {"nume", "Boabe Bune Cluj 🇷🇴"}, {"access_token", "tok-505"}}}},
                     {"paginiAlese", QJsonArray::fromStringList(bifate)}});
    }

    // A reader that notes the entries it was given and gives one record with a figure per entry.
    Statistici::CititorPostari cititorFals(QStringList *apeluri, Semnal *asteapta = nullptr)
    {
        // The entries are taken by value, so they live in the coroutine's frame and are still
        // valid after the wait. The two captured pointers must outlive the call; they point at
        // locals of the test.
        return [apeluri, asteapta](QList<PostarePublicata> intrari, QUuid) -> QCoro::Task<QList<CifrePostare>> {
            QStringList surse;
            for (const PostarePublicata &p : intrari)
                surse << p.sursa;
            // Noted before the wait, so the list follows the order in which calls start, not
            // finish. Each call adds one string, which makes the length of the list the number of
            // calls.
            apeluri->append(surse.join(','));
            if (asteapta)
                co_await qCoro(asteapta, &Semnal::gata);
            QList<CifrePostare> r;
            for (const PostarePublicata &p : intrari) {
                // The publication moment is left unset here, so one found in a record after the
                // pass must have been filled in by the pass from the log entry.
                CifrePostare c;
                c.cheie = Statistici::cheieCifrePostare(p);
                c.cifre = {{QStringLiteral("Vizualizări"), 1}};
                c.adus = QDateTime::currentDateTimeUtc();
                r.append(c);
            }
            co_return r;
        };
    }

private slots:
    void init()
    {
        // The server must exist before the interfaces are pointed at its address. A new one for
        // each test starts without the previous test's requests and answers.
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // Vault entries outlive a test, so one left from before would give the readers pages that
        // this test did not set.
        Seif::sterge(m_firma, Retea::facebook);
        m_tabelVechi = Statistici::cititoriPostari();
    }
    void cleanup()
    {
        // The fake readers hold pointers to locals of the test that installed them. Left in the
        // table after that test returns, they would be called with dangling pointers by the next
        // pass, such as the one in the diagnostic test.
        Statistici::cititoriPostari() = m_tabelVechi;
        delete m_server;
    }

    // Kinds go to their readers side by side; records come as each kind finishes.
    void treceDupaFel()
    {
        QStringList facebook;
        QStringList instagram;
        Semnal facebookGata;
        Semnal instagramGata;
        // Rows are addressed by position, so a change in the order of the reader table means
        // changing these indexes too.
        Statistici::cititoriPostari()[0].cititor = cititorFals(&facebook, &facebookGata);
        Statistici::cititoriPostari()[2].cititor = cititorFals(&instagram, &instagramGata);
        // With this reader emptied, the youtube entry below yields no record at all, not even the
        // fixed note that tiktok and pinterest get.
        Statistici::cititoriPostari()[4].cititor = {};
        // Instagram, started after Facebook, finishes first; Facebook only once Instagram is done.
        QTimer::singleShot(0, &instagramGata, &Semnal::gata);
        // This slot is connected before the readers begin to wait, so emitting facebookGata
        // directly could wake Facebook ahead of Instagram. The zero timer puts it off to a later
        // turn of the event loop.
        connect(&instagramGata, &Semnal::gata, this, [&facebookGata] { QTimer::singleShot(0, &facebookGata, &Semnal::gata); });

        const QList<PostarePublicata> intrari{
            intrareCifre("facebook/101", "mac:1"),
            intrareCifre("instagramReel/x", "mac:2"),
            intrareCifre("tiktok", "programare:3"),
            intrareCifre("/facebook", "link:https://www.facebook.com/boabe/posts/pfbid02x"),
            intrareCifre("googleBusiness", "mac:4"),
            intrareCifre("pinterest", "mac:5"),
            intrareCifre("youtube", "mac:6"), // a row without a reader gives no record
            intrareCifre("", "mac:7"),
            intrareCifre("instagram", "mac:8"),
            intrareCifre("facebook/101", "mac:1"),
        };
        QList<PostarePublicata> dublura = intrari;
        // Entry 9 repeats the key of entry 0 with a moment one day later, so the checks below can
        // tell which of the two moments the pass used.
        dublura[9].data = publicareCifre.addDays(1);
        const QList<CifrePostare> cifre = asteapta(Statistici::citesteCifrePostari(dublura, m_firma, false));

        // "facebook/101" and "/facebook" are one kind and go out in one call, with the repeated
        // entry kept. The two Instagram kinds share a reader but get a call each.
        QCOMPARE(facebook, QStringList{"mac:1,link:https://www.facebook.com/boabe/posts/pfbid02x,mac:1"});
        QCOMPARE(instagram, (QStringList{"mac:2", "mac:8"}));

        QStringList ordine;
        for (const CifrePostare &c : cifre)
            ordine << c.cheie;
        // Ten entries give nine records, youtube being the one left out. Kinds answered without a
        // reader come first, in log order, then Instagram, then Facebook, which was made to finish
        // last.
        QCOMPARE(ordine, (QStringList{"programare:3|tiktok", "mac:4|googleBusiness", "mac:5|pinterest", "mac:7|",
                                      "mac:2|instagramReel/x", "mac:8|instagram", "mac:1|facebook/101",
                                      "link:https://www.facebook.com/boabe/posts/pfbid02x|/facebook", "mac:1|facebook/101"}));

        QMap<QString, QString> note;
        for (const CifrePostare &c : cifre) {
            if (c.nota)
                note.insert(c.cheie, *c.nota);
            QVERIFY(!c.eroare);
            // The first of two entries with one key gives both records their moment; a post added
            // by its link has none.
            if (c.cheie.startsWith("link:"))
                QCOMPARE(c.publicat, std::nullopt);
            else
                QCOMPARE(c.publicat, publicareCifre);
        }
        // The map holds only these four, so records that came from a reader carry no note. An
        // empty target gets the same general note as a network without figures.
        QCOMPARE(note, (QMap<QString, QString>{{"programare:3|tiktok", "Cifrele TikTok apar după verificarea aplicației la TikTok."},
                                               {"mac:4|googleBusiness", "Google nu dă cifre pe postare, doar pe profil (sus)."},
                                               {"mac:5|pinterest", "Rețeaua nu dă cifre pe postare."},
                                               {"mac:7|", "Rețeaua nu dă cifre pe postare."}}));
    }

    void listaGoalaReseteazaInregistrarea()
    {
        Statistici::Brut &brut = Statistici::Brut::comun();
        brut.reseteaza(true);
        {
            // The lock covers only this direct use of the shared record and is released at the end
            // of the block, before the pass runs and resets that record.
            QMutexLocker blocare(&brut.lacat);
            brut.noteaza("vechi", QJsonObject{{"x", 1}});
        }
        QCOMPARE(asteapta(Statistici::citesteCifrePostari({}, m_firma, false)), QList<CifrePostare>{});
        QMutexLocker blocare(&brut.lacat);
        QVERIFY(!brut.activ);
        QVERIFY(brut.date().isEmpty());
    }

    void facebookPostari()
    {
        pagini({"101", "505"});
        // Answers are registered by path alone; the query text is checked only through tinte(), so
        // the order of the metrics matters in the comparison below.
        const QString insights =
            "/insights?metric=post_media_view,post_total_media_view_unique,post_reactions_by_type_total,post_clicks";
        const QString distribuiri = "?fields=shares,comments.summary(true).limit(0)";

        // The page named by the target, though not ticked, with its own key.
        m_server->raspundeJson(
            "/v26.0/303_1/insights", 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "post_media_view"}, {"total_value", QJsonObject{{"value", 120}}}},
                                            QJsonObject{{"name", "post_total_media_view_unique"},
                                                        {"values", QJsonArray{QJsonObject{{"value", 40}}, QJsonObject{{"value", "2"}}}}},
                                            QJsonObject{{"name", "post_reactions_by_type_total"},
                                                        {"values", QJsonArray{QJsonObject{
                                                                       {"value", QJsonObject{{"like", 5}, {"love", 2}, {"haha", "mult"}}}}}}}}}});
        m_server->raspundeJson("/v26.0/303_1", 200,
                               QJsonObject{{"shares", QJsonObject{{"count", 3}}},
                                           {"comments", QJsonObject{{"summary", QJsonObject{{"total_count", 9}}}}}});
        // Found by its link on the first ticked page; an id holding "/", "?" and "#" stays one
        // segment, and a refused insights request ends the entry.
        const QJsonObject listaGasita{
            {"data", QJsonArray{QJsonObject{{"id", "101_1"}, {"permalink_url", "https://www.facebook.com/boabe/posts/alta"}},
                                QJsonObject{{"id", "101_7/?#"}, {"permalink_url", "https://www.facebook.com/boabe/posts/pfbid0Ab7"}}}}};
        m_server->raspundeJson("/v26.0/101/posts", 200, listaGasita);
        // Two answers for one path are served in the order they were registered: the list with the
        // match goes to the second entry, this empty one to the later search that finds nothing.
        m_server->raspundeJson("/v26.0/101/posts", 200, QJsonObject{{"data", QJsonArray{}}});
        // The answer is registered under both the encoded and the decoded path, so it is found
        // whichever form the server matches. That the reader really encodes the id is checked on
        // the raw target below.
        for (const QString cale : {"/v26.0/101_7%2F%3F%23/insights", "/v26.0/101_7/?#/insights"})
            m_server->raspundeJson(cale, 400, refuzGraph("Permisiune lipsă (#10) 🙈"));
        // A page no longer among the business's: the first ticked one. The combined shares request
        // is refused and the shares alone answer.
        m_server->raspundeJson(
            "/v26.0/101_9/insights", 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "post_reactions_by_type_total"},
                                                        {"values", QJsonArray{QJsonObject{{"value", QJsonObject{}}}}}},
                                            QJsonObject{{"name", "post_clicks"}, {"values", QJsonArray{}}}}}});
        m_server->raspundeJson("/v26.0/101_9", 500, refuzGraph("Câmpul comments nu e permis"));
        m_server->raspundeJson("/v26.0/101_9", 200, QJsonObject{{"shares", QJsonObject{{"count", "4"}}}});

        const QList<PostarePublicata> intrari{
            intrareCifre("facebook/303", "programare:a", QStringLiteral("303_1")),
            intrareCifre("facebook", "link:x", std::nullopt, QStringLiteral("https://www.facebook.com/boabe/posts/pfbid0Ab7/")),
            intrareCifre("facebook/101", "mac:scurt", std::nullopt, QStringLiteral("https://www.facebook.com/abcdef")),
            intrareCifre("facebook/101", "mac:negasit", std::nullopt, QStringLiteral("https://www.facebook.com/abcdefg")),
            intrareCifre("facebook/999", "mac:b", QStringLiteral("101_9"), QStringLiteral("https://www.facebook.com/ignorat")),
            intrareCifre("facebook", "mac:fara-nimic"),
        };
        const QList<CifrePostare> cifre = asteapta(Statistici::cifreFacebook(intrari, m_firma));

        // Requests follow the order of the entries. The links ending in "abcdef" and "abcdefg"
        // cause one list request between them, as the shorter is given up without asking. The
        // entry with both an id and a link goes straight to its id, and the one with neither sends
        // nothing.
        QCOMPARE(tinte(), (QStringList{
                              "Bearer tok-303 /v26.0/303_1" + insights,
                              "Bearer tok-303 /v26.0/303_1" + distribuiri,
                              "Bearer tok-101 /v26.0/101/posts?fields=id,permalink_url&limit=100",
                              "Bearer tok-101 /v26.0/101_7%2F%3F%23" + insights,
                              "Bearer tok-101 /v26.0/101/posts?fields=id,permalink_url&limit=100",
                              "Bearer tok-101 /v26.0/101_9" + insights,
                              "Bearer tok-101 /v26.0/101_9" + distribuiri,
                              "Bearer tok-101 /v26.0/101_9?fields=shares",
                          }));
        QCOMPARE(cifre.size(), intrari.size());
        // Records match entries by index, including those that failed. The reader leaves publicat
        // unset, since the pass fills it in.
        for (qsizetype i = 0; i < cifre.size(); ++i) {
            QCOMPARE(cifre.at(i).cheie, Statistici::cheieCifrePostare(intrari.at(i)));
            QCOMPARE(cifre.at(i).publicat, std::nullopt);
        }
        // Reach is the sum of its values, 40 + "2" = 42, numeric text included. Reactions add up
        // over their types, 5 + 2 = 7, with the non-numeric "mult" skipped. The answer has no
        // post_clicks, so there is no Clicuri figure.
        QCOMPARE(cifreCaText(cifre.at(0)), QString("Vizualizări=120,Oameni ajunși=42,Aprecieri=7,Distribuiri=3,Comentarii=9"));
        QCOMPARE(cifre.at(0).idGasit, std::nullopt);
        // An identifier found through the link is returned even though its insights were refused.
        // The first entry came with its own id, so its idGasit stays absent.
        QCOMPARE(cifre.at(1).idGasit, QString("101_7/?#"));
        QCOMPARE(cifre.at(1).eroare, QString("Permisiune lipsă (#10) 🙈"));
        QVERIFY(cifre.at(1).cifre.isEmpty());
        for (const int i : {2, 3}) {
            QCOMPARE(cifre.at(i).nota, QString("Postarea nu s-a găsit pe pagină după link."));
            QCOMPARE(cifre.at(i).idGasit, std::nullopt);
        }
        // A metric that is present but empty counts as 0, while one missing from the answer, such
        // as the views, gives no figure. Comments are absent because the combined request was
        // refused and the second asked for shares alone.
        QCOMPARE(cifreCaText(cifre.at(4)), QString("Aprecieri=0,Clicuri=0,Distribuiri=4"));
        QCOMPARE(cifre.at(4).eroare, std::nullopt);
        QCOMPARE(cifre.at(5).nota, QString("Postarea nu are ID; cifrele nu se pot aduce."));
    }

    void facebookFaraPaginaAleasa()
    {
        pagini({});
        const QList<CifrePostare> cifre =
            asteapta(Statistici::cifreFacebook({intrareCifre("facebook/999", "mac:1", QStringLiteral("1_2")),
                                                intrareCifre("facebook", "mac:2", QStringLiteral("1_3"), QStringLiteral("https://fb.com/x"))},
                                               m_firma));
        // With no ticked page and no known page in the target there is no key to use, so even
        // entries with an id send nothing. The note then depends on whether the entry has a link.
        QVERIFY(m_server->cereri().isEmpty());
        QCOMPARE(cifre.at(0).nota, QString("Postarea nu are ID; cifrele nu se pot aduce."));
        QCOMPARE(cifre.at(1).nota, QString("Postarea nu s-a găsit pe pagină după link."));
    }

    void facebookFilme()
    {
        pagini({"505"});
        m_server->raspundeJson(
            "/v26.0/v1/video_insights", 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "total_video_views"}, {"values", QJsonArray{QJsonObject{{"value", 120}}}}},
                                            QJsonObject{{"name", "total_video_impressions_unique"}, {"total_value", QJsonObject{{"value", 5}}}}}}});
        for (const QString cale : {"/v26.0/v%2F2/video_insights", "/v26.0/v/2/video_insights"})
            m_server->raspundeJson(cale, 400, refuzGraph("Filmul nu mai există"));
        // A successful answer without "data" is neither an error nor a reason for a note: the
        // record comes back with no figures.
        m_server->raspundeJson("/v26.0/v3/video_insights", 200, QJsonObject{{"altceva", 1}});

        const QList<PostarePublicata> intrari{
            intrareCifre("facebookVideo/303", "mac:1", QStringLiteral("v1")),
            intrareCifre("facebookVideo", "mac:2", std::nullopt, QStringLiteral("https://www.facebook.com/reel/1234567890")),
            intrareCifre("facebookVideo", "mac:3", QStringLiteral("v/2")),
            intrareCifre("facebookVideo", "mac:4", QStringLiteral("v3")),
        };
        const QList<CifrePostare> cifre = asteapta(Statistici::cifreFilmeFacebook(intrari, m_firma));

        const QString metrici = "/video_insights?metric=total_video_views,total_video_impressions_unique";
        // Three requests for four entries: a film with only a link is not searched for on the
        // page, unlike a post, and gets a note instead. Page 303 is used because the target names
        // it; the others fall to the ticked 505.
        QCOMPARE(tinte(), (QStringList{"Bearer tok-303 /v26.0/v1" + metrici, "Bearer tok-505 /v26.0/v%2F2" + metrici,
                                       "Bearer tok-505 /v26.0/v3" + metrici}));
        // The second metric arrived under total_value instead of values, and it adds no figure
        // here.
        QCOMPARE(cifreCaText(cifre.at(0)), QString("Vizualizări=120"));
        QCOMPARE(cifre.at(1).nota, QString("Filmul nu are ID; cifrele nu se pot aduce."));
        QCOMPARE(cifre.at(2).eroare, QString("Filmul nu mai există"));
        QVERIFY(cifre.at(3).cifre.isEmpty());
        QCOMPARE(cifre.at(3).nota, std::nullopt);
        QCOMPARE(cifre.at(3).eroare, std::nullopt);
    }

    // The business page's diagnostic request, end to end: every logged post read with the dump
    // on, the raw file written with the records, the figures merged into the business folder.
    void diagnosticCuInregistrare()
    {
        pagini({"101"});
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Cafeneaua Boabe Bune ☕";
        QDir().mkpath(folder);
        FisiereDeTest::scrieFisier(
            JurnalPublicari::caleJurnal(folder),
            JurnalPublicari::codeaza({intrareCifre("facebook/101", "mac:1", QStringLiteral("101_5")),
                                      intrareCifre("facebookVideo/101", "mac:2", QStringLiteral("v9")), intrareCifre("tiktok", "mac:3")}));
        m_server->raspundeJson("/v26.0/101_5/insights", 403, refuzGraph("Cheia a expirat"));
        m_server->raspundeJson("/v26.0/v9/video_insights", 500, QJsonObject{});
        // The raw folder lies outside the temporary directory, so a file left by an earlier run
        // could satisfy the checks below if this run wrote nothing.
        QFile::remove(Statistici::folderBrut() + "/statistici-brut-0.json");

        asteapta(Statistici::diagnosticPostari(m_firma, folder, std::nullopt));

        const QJsonObject brut =
            QJsonDocument::fromJson(FisiereDeTest::continut(Statistici::folderBrut() + "/statistici-brut-0.json")).object();
        // Both readers were refused, yet their raw answers must still be in the dump.
        QVERIFY(brut.contains("facebook.postare.insights"));
        QVERIFY(brut.contains("facebook.film"));
        QMap<QString, QJsonObject> dupaCheie;
        for (const QJsonValue &v : brut.value("POSTARI").toObject().value("postari").toArray())
            dupaCheie.insert(v.toObject().value("cheie").toString(), v.toObject());
        QCOMPARE(dupaCheie.keys(), (QStringList{"mac:1|facebook/101", "mac:2|facebookVideo/101", "mac:3|tiktok"}));
        QCOMPARE(dupaCheie.value("mac:1|facebook/101").value("eroare").toString(), QString("Cheia a expirat"));
        // An error status whose body has no message gives the general text, while the refusal
        // above keeps the network's own words.
        QCOMPARE(dupaCheie.value("mac:2|facebookVideo/101").value("eroare").toString(), QString("Rețeaua nu a răspuns."));
        QCOMPARE(dupaCheie.value("mac:3|tiktok").value("publicat").toDouble(), Timp::secunde2001(publicareCifre));
        // The requests carried this key in their authorization header, so the dump must take in
        // the answers without it.
        QVERIFY(!QJsonDocument(brut).toJson().contains("tok-101"));

        const QMap<QString, CifrePostare> stocate = InstantaneuPostari::citeste(folder);
        QCOMPARE(stocate.keys(), dupaCheie.keys());
        QCOMPARE(stocate.value("mac:3|tiktok").nota, CifrePostare::notaFixa("tiktok"));

        // A log that does not decode is no posts: nothing read, nothing merged.
        FisiereDeTest::scrieFisier(JurnalPublicari::caleJurnal(folder), "[{\"tinta\": 1}]");
        // Forgets the first run's requests, so the emptiness check below speaks only for the
        // second run.
        m_server->golesteCererile();
        asteapta(Statistici::diagnosticPostari(m_firma, folder, std::nullopt));
        QVERIFY(m_server->cereri().isEmpty());
        QCOMPARE(InstantaneuPostari::citeste(folder), stocate);
    }
};

CORVALINA_TEST_MAIN(TestCifrePostari)
#include "tst_cifrepostari.moc"
