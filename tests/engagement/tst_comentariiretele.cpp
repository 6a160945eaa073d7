/*
 * Runs the comment and review readers against a scripted loopback server and checks what they
 * return, what they request and what the cache keeps. A fixture method writes one network's access
 * record to the vault and queues its HTTP answers; a test then calls a reader, waits for it, and
 * compares the list and the recorded requests. Answers to one path are served in the order they
 * were scripted and the last one repeats, so scripting before or after a fixture decides which
 * pass meets a failure. The server, the vault entries and the clock are shared state, with the
 * first two renewed around each test. The later tests run the whole daily pass twice or with odd
 * data and read the stored result back.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "engagement/comentarii.h"
#include "server/conturi.h"
#include "server/statistici.h"

#include <QJsonArray>

namespace {

// Items exactly on the window start are left out; 30 days back, so the daily pass's 60-day window
// holds the same fixture.
// The moment the gathering counts back from, fixed so no run depends on the day it runs.
const QDateTime momentFixRetele(QDate(2026, 3, 30), QTime(12, 0), Qt::UTC);
// 28 February 2026, 12:00 UTC. The readers take it as an argument, while the daily pass counts
// back from the fixed clock to 29 January, so items dropped here for being on the start are inside
// the daily window.
const QDateTime inceputRetele = momentFixRetele.addDays(-30);

// Converts to UTC first, so the text ends in Z. Qt::ISODate writes whole seconds, so moments built
// from inceputRetele with addSecs() come back equal after parsing.
QString iso(const QDateTime &m)
{
    return m.toUTC().toString(Qt::ISODate);
}

// Writes the same UTC moment as iso() but with the offset as +0000, without a colon. Post 1800
// carries this form, so a reader unable to parse it would lose that post and the comments under
// it.
QString isoPlus(const QDateTime &m)
{
    return m.toUTC().toString("yyyy-MM-ddTHH:mm:ss") + "+0000";
}

// Adds the token fields to a network's own record. The key is received now and lasts 86400
// seconds, one day, so it does not expire during a run. The record is taken by value, so the
// caller's object stays as it was.
QJsonObject cuCheie(QJsonObject inregistrare, const QString &token)
{
    inregistrare.insert("access_token", token);
    inregistrare.insert("primitLa", Conturi::acumMs());
    inregistrare.insert("expires_in", 86400);
    return inregistrare;
}

// Keeps the list's order, so one QCOMPARE on the result checks the order, the count and which
// items were left out.
QStringList iduriRetele(const QList<Comentariu> &comentarii)
{
    QStringList r;
    for (const Comentariu &c : comentarii)
        r << c.idRetea;
    return r;
}

QStringList iduriRaspunsuri(const Comentariu &c)
{
    QStringList r;
    for (const RaspunsComentariu &x : c.raspunsuri)
        r << x.id;
    return r;
}

// Lists paths in the order the server received them, without their queries. Comparing the whole
// list also proves that no further request was made, such as one for a second page.
QStringList caiRetele(const ServerDeTest &server)
{
    QStringList r;
    for (const ServerDeTest::Cerere &c : server.cereri())
        r << c.cale;
    return r;
}

// One repeat is 30 UTF-16 units, because the flag alone takes four, so the text is 120 units long.
const QString textLung = QString("Tort cu fistic și zmeură 🇷🇴 ").repeated(4); // longer than one shortened line

} // namespace

// The Threads, YouTube, LinkedIn and Google review readers against a loopback network, and the
// daily pass that stores what they bring.
class TestComentariiRetele : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // The firm the fixtures connect. init() removes its records for six networks before each test,
    // so a network is connected only if the test or its fixture wrote a record.
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{6d7e8f90-1a2b-4c3d-9e4f-6a7b8c9d0e1f}"));
    // A firm for which no record is written, used to get the sentences shown when a network is not
    // connected.
    const QUuid m_goala = QUuid::fromString(QStringLiteral("{7e8f9012-2b3c-4d4e-8f50-7b8c9d0e1f2a}"));

    // Of five posts, two survive the 30-day start: 1800, one second after it, and 1803. Post 1801
    // sits exactly on the start, 1802 is a repost and the last has no id. The "next" link is there
    // to show that a second page is not requested.
    void fixturaThreads()
    {
        scrieInSeif(m_firma, Retea::threads, cuCheie({{"cont", QJsonObject{{"id", "99"}, {"utilizator", "dulcinela"}}}}, "tok-th"));
        // The text opens with a blank line and indentation, and threads() expects the first line
        // with content, trimmed, as the post's title. Both image addresses are present so that the
        // test can show the thumbnail is chosen over the video file.
        m_server->raspundeJson(
            "/v1.0/me/threads", 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1800"},
                                                        {"text", "\n  Prăjituri de Crăciun 🎄\nDetalii în magazin"},
                                                        {"timestamp", isoPlus(inceputRetele.addSecs(1))},
                                                        {"permalink", "https://threads.exemplu/p/1800"},
                                                        {"media_type", "VIDEO"},
                                                        {"thumbnail_url", "https://cdn.exemplu/t.jpg"},
                                                        {"media_url", "https://cdn.exemplu/v.mp4"}},
                                            QJsonObject{{"id", "1801"}, {"timestamp", iso(inceputRetele)}},
                                            QJsonObject{{"id", "1802"}, {"timestamp", iso(inceputRetele.addSecs(60))}, {"media_type", "REPOST_FACADE"}},
                                            QJsonObject{{"id", "1803"}, {"timestamp", iso(inceputRetele.addSecs(90))}},
                                            QJsonObject{{"text", "fără id"}, {"timestamp", iso(inceputRetele.addSecs(90))}}}},
                        {"paging", QJsonObject{{"next", m_server->adresa().toString() + "/v1.0/me/threads?after=2"}}}});
        // 1811 has answers to fetch and 1812 is the firm's own. 1813 has no user name and its
        // answers fail. 1814 has no moment, so it is dropped and its answers are never requested,
        // although it claims to have some.
        m_server->raspundeJson(
            "/v1.0/1800/replies", 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1811"}, {"username", "ana.m"}, {"text", "Minunat 😍"},
                                                        {"timestamp", iso(inceputRetele.addSecs(100))}, {"permalink", "https://threads.exemplu/r/1811"},
                                                        {"is_reply_owned_by_me", false}, {"has_replies", true}},
                                            // Replies are not held to the window.
                                            QJsonObject{{"id", "1812"}, {"username", "dulcinela"}, {"text", "Vă mulțumim!"},
                                                        {"timestamp", iso(inceputRetele.addDays(-3))}, {"is_reply_owned_by_me", true}},
                                            QJsonObject{{"id", "1813"}, {"timestamp", iso(inceputRetele.addSecs(300))}, {"has_replies", true}},
                                            QJsonObject{{"id", "1814"}, {"has_replies", true}}}}});
        // The answers arrive out of order, at 500, 400 and 400 seconds, and are expected as a1,
        // a2, a3. The one dated "16.12.2026" has no readable moment, so it is neither listed nor
        // counted.
        m_server->raspundeJson(
            "/v1.0/1811/replies", 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "a3"}, {"username", "dulcinela"}, {"timestamp", iso(inceputRetele.addSecs(500))},
                                                        {"is_reply_owned_by_me", true}, {"text", "Cu drag 👩‍👩‍👧"}},
                                            QJsonObject{{"id", "a1"}, {"timestamp", iso(inceputRetele.addSecs(400))}},
                                            QJsonObject{{"id", "fara-ora"}, {"timestamp", "16.12.2026"}},
                                            QJsonObject{{"id", "a2"}, {"timestamp", iso(inceputRetele.addSecs(400))}}}}});
        // A failure one level down, on the answers to a comment, must not fail the network: 1813
        // is still returned, with no answers.
        m_server->raspundeJson("/v1.0/1813/replies", 500, QJsonObject{{"error", QJsonObject{{"message", "Răspunsurile nu merg."}}}});
        // An empty list is a valid answer: the post simply has no comments, and no error follows
        // from it.
        m_server->raspundeJson("/v1.0/1803/replies", 200, QJsonObject{{"data", QJsonArray{}}});
    }

    // Four threads, of which Ugz1 and Ugz4 are kept. Ugz2 is exactly on the window start and Ugz3
    // names no video. The page token is left unused by the reader, which asks for one page.
    void fixturaYouTube()
    {
        scrieInSeif(m_firma, Retea::youtube, cuCheie({{"canal", QJsonObject{{"id", "UCdulce"}, {"nume", "Dulcinela TV"}}}}, "tok-yt"));
        // Builds one comment resource. The moment goes in after the extra fields are copied, so
        // the caller passes only what differs, and an empty extra gives a comment with no author
        // and no text.
        const auto comentariu = [](const QString &id, const QDateTime &moment, const QJsonObject &extra) {
            QJsonObject snippet = extra;
            snippet.insert("publishedAt", iso(moment));
            return QJsonObject{{"id", id}, {"snippet", snippet}};
        };
        // Sent as b, a, c and expected as a, b, c: a is the earliest at 100 seconds, while b and c
        // share 200. The fourth has no date and is dropped. The author's channel id equals the
        // connected channel only for b, which makes it the firm's own answer.
        const QJsonArray raspunsuri{
            comentariu("Ugz1.b", inceputRetele.addSecs(200), {{"authorDisplayName", "Dulcinela TV"}, {"textOriginal", "Mulțumim!"},
                                                         {"authorChannelId", QJsonObject{{"value", "UCdulce"}}}}),
            comentariu("Ugz1.a", inceputRetele.addSecs(100), {{"textDisplay", "Și eu 👍🏽"}}),
            comentariu("Ugz1.c", inceputRetele.addSecs(200), {}),
            QJsonObject{{"id", "Ugz1.x"}, {"snippet", QJsonObject{{"textOriginal", "fără dată"}}}}};
        // The reply count comes as the string "7" and must be read as a number. It is larger than
        // the three dated answers sent along, so the test can tell the network's total from the
        // length of the list.
        m_server->raspundeJson(
            "/youtube/v3/commentThreads", 200,
            QJsonObject{{"nextPageToken", "p2"},
                        {"items",
                         QJsonArray{QJsonObject{{"snippet", QJsonObject{{"videoId", "vid1"}, {"totalReplyCount", "7"},
                                                                        {"topLevelComment",
                                                                         comentariu("Ugz1", inceputRetele.addSecs(1),
                                                                                    {{"authorDisplayName", "Ion Pop"},
                                                                                     {"textOriginal", "Bravo! 👏"},
                                                                                     {"textDisplay", "Bravo!<br>"},
                                                                                     {"authorChannelId", QJsonObject{{"value", "UCion"}}}})}}},
                                                {"replies", QJsonObject{{"comments", raspunsuri}}}},
                                    QJsonObject{{"snippet", QJsonObject{{"videoId", "vid3"},
                                                                        {"topLevelComment", comentariu("Ugz2", inceputRetele, {})}}}},
                                    QJsonObject{{"snippet", QJsonObject{{"topLevelComment", comentariu("Ugz3", inceputRetele.addSecs(5), {})}}}},
                                    QJsonObject{{"snippet", QJsonObject{{"videoId", "vid2"},
                                                                        {"topLevelComment",
                                                                         comentariu("Ugz4", inceputRetele.addSecs(3600),
                                                                                    {{"textOriginal", ""}, {"textDisplay", "ceva"},
                                                                                     {"authorChannelId", QJsonObject{{"value", "UCdulce"}}}})}}}}}}});
        // vid2 is returned without a snippet and vid3 is not returned at all. A missing title must
        // leave the post's text unset and not drop the comment.
        m_server->raspundeJson("/youtube/v3/videos", 200,
                               QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "vid1"}, {"snippet", QJsonObject{{"title", "Tort 🇷🇴"}}}},
                                                                QJsonObject{{"id", "vid2"}}}}});
    }

    // Of four posts, 7100 and 7200 are kept. 7000 is exactly on the window start and 6900 has no
    // creation moment, so neither has its comments requested.
    void fixturaLinkedIn()
    {
        scrieInSeif(m_firma, Retea::linkedin,
                    cuCheie({{"pagina", QJsonObject{{"id", "urn:li:organization:42"}, {"nume", "Dulcinela SRL"}}}}, "tok-li"));
        // LinkedIn moments are epoch milliseconds, here 1772280000000. They are stored as double
        // because JSON numbers are doubles, which hold integers exactly up to 2^53, so even the ms
        // + 1 of post 7100 is distinct from the start.
        const qint64 ms = inceputRetele.toMSecsSinceEpoch();
        m_server->raspundeJson(
            "/rest/posts", 200,
            QJsonObject{{"paging", QJsonObject{{"start", 0}, {"count", 20}, {"links", QJsonArray{QJsonObject{{"rel", "next"}}}}}},
                        {"elements", QJsonArray{QJsonObject{{"id", "urn:li:share:7100"}, {"createdAt", double(ms + 1)}, {"commentary", textLung}},
                                                QJsonObject{{"id", "urn:li:share:7000"}, {"createdAt", double(ms)}},
                                                QJsonObject{{"id", "urn:li:share:6900"}},
                                                QJsonObject{{"id", "urn:li:ugcPost:7200"}, {"createdAt", double(ms + 5000)}}}}});
        // The first comment gives its id as commentUrn and the second only as $URN; both are
        // accepted. A numeric commentUrn is no id, and the last has no moment, so those two are
        // dropped. The second also has no message, which must become an empty text.
        m_server->raspundeJson(
            "/rest/socialActions/urn:li:share:7100/comments", 200,
            QJsonObject{{"elements",
                         QJsonArray{QJsonObject{{"commentUrn", "urn:li:comment:(urn:li:activity:7100,1)"},
                                                {"created", QJsonObject{{"time", double(ms + 60000)}}},
                                                {"actor", "urn:li:person:abc"},
                                                {"message", QJsonObject{{"text", "Felicitări! 👍🏽"}}}},
                                    QJsonObject{{"$URN", "urn:li:comment:(urn:li:activity:7100,2)"},
                                                {"created", QJsonObject{{"time", double(ms + 120000)}}},
                                                {"actor", "urn:li:organization:42"}},
                                    QJsonObject{{"commentUrn", 123}, {"created", QJsonObject{{"time", double(ms + 1)}}}},
                                    QJsonObject{{"commentUrn", "urn:li:comment:(urn:li:activity:7100,4)"}}}}});
        m_server->raspundeJson("/rest/socialActions/urn:li:ugcPost:7200/comments", 200, QJsonObject{{"elements", QJsonArray{}}});
    }

    // The four networks a daily pass reads, with the posts of the 60-day window the readers'
    // 30-day start leaves out answered empty.
    void fixturaTrecereZilnica()
    {
        // The fixtures append to each path's queue, so an answer scripted before this call is
        // served first and one scripted after it reaches the second pass.
        fixturaThreads();
        fixturaYouTube();
        fixturaLinkedIn();
        fixturaGoogle();
        // Thread 1801 and LinkedIn share 7000 are dated 28 February, 30 days after the daily
        // window opens, so their comments are requested too. The empty lists let those requests
        // succeed without adding entries.
        m_server->raspundeJson("/v1.0/1801/replies", 200, QJsonObject{{"data", QJsonArray{}}});
        m_server->raspundeJson("/rest/socialActions/urn:li:share:7000/comments", 200, QJsonObject{{"elements", QJsonArray{}}});
    }

    void fixturaGoogle()
    {
        // Three locations are known but only two are chosen, so 44 must not be requested. The
        // chosen list names 33 before 22 while google() expects 22 first, so the order of that
        // list does not set the order of the results.
        scrieInSeif(m_firma, Retea::googleBusiness,
                    cuCheie({{"locatii", QJsonArray{QJsonObject{{"id", "locations/22"}, {"nume", "Dulcinela — Centru"}, {"cont", "accounts/11"}},
                                                    QJsonObject{{"id", "locations/33"}, {"nume", "Dulcinela — Gară"}, {"cont", "accounts/11"}},
                                                    QJsonObject{{"id", "locations/44"}, {"nume", "Nebifată"}, {"cont", "accounts/11"}}}},
                             {"alese", QJsonArray{"locations/33", "locations/22"}}},
                            "tok-gb"));
        // Each review tests one rule. r1 is marked anonymous, which overrides its display name. r2
        // has fractional seconds, no star value and a reply without text, which counts as no
        // reply. r3 is dated after the fixed moment and is still kept. r4 has no creation moment
        // and is dropped.
        m_server->raspundeJson(
            "/v4/accounts/11/locations/22/reviews", 200,
            QJsonObject{{"nextPageToken", "p2"},
                        {"reviews",
                         QJsonArray{QJsonObject{{"name", "accounts/11/locations/22/reviews/r1"},
                                                // Older than any window: reviews have none.
                                                {"createTime", "2020-01-02T10:00:00+0000"},
                                                {"reviewer", QJsonObject{{"displayName", "Maria Ionescu"}, {"isAnonymous", true}}},
                                                {"comment", "Cel mai bun ecler 🥐"},
                                                {"starRating", "FOUR"},
                                                {"reviewReply", QJsonObject{{"comment", "Mulțumim, Maria!"}, {"updateTime", "2020-01-03T08:00:00Z"}}}},
                                    QJsonObject{{"name", "accounts/11/locations/22/reviews/r2"},
                                                {"createTime", "2026-03-01T09:30:00.250Z"},
                                                {"starRating", "STAR_RATING_UNSPECIFIED"},
                                                {"reviewReply", QJsonObject{{"updateTime", "2026-03-02T09:30:00Z"}}}},
                                    QJsonObject{{"name", "accounts/11/locations/22/reviews/r3"},
                                                {"createTime", "2026-04-01T12:00:00Z"},
                                                {"reviewer", QJsonObject{{"displayName", "Ion Pop"}}},
                                                {"starRating", "FIVE"},
                                                {"reviewReply", QJsonObject{{"comment", "Mersi 👍🏽"}}}},
                                    QJsonObject{{"name", "accounts/11/locations/22/reviews/r4"}}}}});
        // The rating is the number 5 where the other reviews use a word, so the review is kept but
        // without stars.
        m_server->raspundeJson(
            "/v4/accounts/11/locations/33/reviews", 200,
            QJsonObject{{"reviews", QJsonArray{QJsonObject{{"name", "accounts/11/locations/33/reviews/r9"},
                                                           {"createTime", "2026-05-01T12:00:00Z"},
                                                           {"starRating", 5}}}}});
    }

private slots:
    // Set once for the whole class. The daily pass takes no start moment as an argument, so
    // without this its window would move with the real date and the dated fixtures would fall out
    // of it.
    void initTestCase() { Comentarii::seteazaCeas([] { return momentFixRetele; }); }
    // Gives each test a new server with no queued answers and no recorded requests, then points
    // the network addresses at it. youtubeEsecuri() also calls this in mid-test, so it must work
    // after cleanup() at any point.
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // Facebook and Instagram are cleared as well, though no fixture here connects them, so the
        // daily pass finds only the four networks a test sets up.
        for (const Retea r : {Retea::facebook, Retea::instagram, Retea::threads, Retea::youtube, Retea::linkedin, Retea::googleBusiness})
            Seif::sterge(m_firma, r);
    }
    void cleanup()
    {
        // Deleting the server here, ahead of its parent, also detaches it from the test object.
        // The pointer is cleared so that a repeated cleanup() deletes null, which does nothing.
        delete m_server;
        m_server = nullptr;
    }

    void threads()
    {
        fixturaThreads();
        const QList<Comentariu> c = asteapta(Comentarii::aduceThreads(m_firma, inceputRetele));
        // 1812 is present although it is three days older than the start: the window is applied to
        // posts, not to the comments under them.
        QCOMPARE(iduriRetele(c), QStringList({"1811", "1812", "1813"}));
        // One page of posts; none for the post on the window start or the repost; answers only
        // where there are some.
        QCOMPARE(caiRetele(*m_server), QStringList({"/v1.0/me/threads", "/v1.0/1800/replies", "/v1.0/1811/replies",
                                              "/v1.0/1813/replies", "/v1.0/1803/replies"}));
        // Request 1 reads the comments of a post, newest first; request 2 reads the answers to a
        // comment, oldest first.
        QCOMPARE(m_server->cereri().at(1).interogare.queryItemValue("reverse"), "true");
        QCOMPARE(m_server->cereri().at(2).interogare.queryItemValue("reverse"), "false");
        QCOMPARE(m_server->cereri().at(0).antet("Authorization"), "Bearer tok-th");

        const Comentariu &a = c.at(0);
        QCOMPARE(a.retea, "threads");
        QCOMPARE(a.cont, "threads");
        QCOMPARE(a.numeCont, "@dulcinela");
        QCOMPARE(a.autor, "@ana.m");
        QCOMPARE(a.text, "Minunat 😍");
        QCOMPARE(a.link, "https://threads.exemplu/r/1811");
        QCOMPARE(a.idPostare, "1800");
        QCOMPARE(a.textPostare, "Prăjituri de Crăciun 🎄");
        QCOMPARE(a.linkPostare, "https://threads.exemplu/p/1800");
        QCOMPARE(a.imaginePostare, "https://cdn.exemplu/t.jpg");
        QVERIFY(!a.alNostru);
        QCOMPARE(iduriRaspunsuri(a), QStringList({"a1", "a2", "a3"}));
        QCOMPARE(a.numarRaspunsuri, 3);
        // An answer without a user name is signed with a general word, and a1 has none. Only real
        // user names get the @ in front.
        QCOMPARE(a.raspunsuri.at(0).autor, "Cineva");
        QCOMPARE(a.raspunsuri.at(2).autor, "@dulcinela");
        QVERIFY(a.raspunsuri.at(2).alNostru);

        QVERIFY(c.at(1).alNostru);
        QCOMPARE(c.at(1).numarRaspunsuri, 0);
        // Its answers could not be read: kept without them.
        QCOMPARE(c.at(2).autor, "Cineva");
        QCOMPARE(c.at(2).numarRaspunsuri, 0);
        QVERIFY(c.at(2).raspunsuri.isEmpty());
    }

    void threadsEsueaza()
    {
        // Scripted first, so the first request of that path gets it.
        m_server->raspundeJson("/v1.0/1803/replies", 400, QJsonObject{{"error", QJsonObject{{"message", "Postarea nu mai există."}}}});
        // Queues the fixture's own empty answer for 1803 behind the failure above, so this single
        // reading meets the 400.
        fixturaThreads();
        // Comments of a post that cannot be read fail the whole network, and what was already read
        // from 1800 is not returned. This differs from 1813 in threads(), where only the answers
        // to a comment fail.
        QCOMPARE(textulErorii(Comentarii::aduceThreads(m_firma, inceputRetele)), "Postarea nu mai există.");
        QCOMPARE(textulErorii(Comentarii::aduceThreads(m_goala, inceputRetele)), "Threads nu este conectat.");
    }

    // A network that quotes the token back, in its error sentence, in a comment or in a header:
    // after a recorded reading and its saved cache, no file and no text shown holds the token.
    void tokenulCitatNuAjungeNicaieri_data()
    {
        QTest::addColumn<QString>("unde");
        QTest::newRow("în mesajul erorii") << "mesaj";
        QTest::newRow("într-un comentariu") << "camp";
        QTest::newRow("într-un antet") << "antet";
    }
    void tokenulCitatNuAjungeNicaieri()
    {
        QFETCH(QString, unde);
        // The token contains + and /, so hiding it must match the exact text: a pattern of letters
        // and digits would stop at the + and leave the rest visible.
        const QString token = QStringLiteral("THAAb1ZCfire+ZB9/Lq3");
        scrieInSeif(m_firma, Retea::threads, cuCheie({{"cont", QJsonObject{{"id", "99"}, {"utilizator", "dulcinela"}}}}, token));
        m_server->raspundeJson("/v1.0/me/threads", 200,
                               QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1800"},
                                                                           {"text", "Prăjituri de Crăciun 🎄"},
                                                                           {"timestamp", isoPlus(inceputRetele.addSecs(1))}}}}});
        // Only the error row sets a status. The other two keep the default one and are read as a
        // success, which is why they must yield a stored comment.
        ServerDeTest::Raspuns raspunsuri;
        if (unde == "mesaj") {
            raspunsuri.status = 400;
            raspunsuri.corp = QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", "Invalid OAuth access token: " + token}}}}).toJson();
        } else {
            raspunsuri.corp = QJsonDocument(QJsonObject{{"data", QJsonArray{QJsonObject{
                                                                      {"id", "1811"},
                                                                      {"username", "ana.m"},
                                                                      {"text", unde == "camp" ? "Cheia voastră e " + token + " 😍" : "Minunat 😍"},
                                                                      {"timestamp", iso(inceputRetele.addSecs(100))}}}}})
                                  .toJson();
            // In this row the body is clean of the token and only the response header quotes it,
            // so the stored comment is unchanged and the check falls on what the recording writes
            // to disk.
            if (unde == "antet")
                raspunsuri.antete = {{"WWW-Authenticate", "Bearer error=\"invalid_token\", token=\"" + token.toUtf8() + "\""}};
        }
        m_server->raspunde("/v1.0/1800/replies", raspunsuri);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Dulcinela 🍰";
        QDir().mkpath(folder);

        // Runs a reading with recording on and saves the cache in the folder, so both kinds of
        // file exist before the search for the token.
        asteapta(Comentarii::diagnostic(m_firma, folder, std::nullopt));

        const std::optional<InstantaneuComentarii> salvat = Comentarii::citeste(folder);
        QVERIFY(salvat);
        if (unde == "mesaj") {
            // Only the token is replaced, by a single ellipsis; the words around it stay, so the
            // person still learns why the network refused.
            QCOMPARE(salvat->erori.value("threads"), "Invalid OAuth access token: …");
        } else {
            QCOMPARE(salvat->comentarii.size(), 1);
            QCOMPARE(salvat->comentarii.first().text, unde == "camp" ? "Cheia voastră e … 😍" : "Minunat 😍");
        }
        // The recording must have content. Without this check the search below would also pass if
        // nothing had been written.
        QVERIFY(!FisiereDeTest::continut(Statistici::folderBrut() + "/comentarii-brut.json").isEmpty());
        // Compares with an empty list instead of testing a flag, so a failure names a file that
        // holds the token.
        QCOMPARE(FisiereDeTest::fisiereCu(MediuDeTest::radacina(), token), QStringList());
    }

    void youtube()
    {
        fixturaYouTube();
        const QList<Comentariu> c = asteapta(Comentarii::aduceYouTube(m_firma, inceputRetele));
        QCOMPARE(iduriRetele(c), QStringList({"Ugz1", "Ugz4"}));
        // One request for the threads and one for all the film titles together, not one per film.
        QCOMPARE(caiRetele(*m_server), QStringList({"/youtube/v3/commentThreads", "/youtube/v3/videos"}));
        const ServerDeTest::Cerere &fire = m_server->cereri().at(0);
        QCOMPARE(fire.interogare.queryItemValue("allThreadsRelatedToChannelId"), "UCdulce");
        QVERIFY(!fire.interogare.hasQueryItem("pageToken"));
        QCOMPARE(fire.antet("Authorization"), "Bearer tok-yt");
        // Films of threads left out are looked up too.
        QStringList filme = m_server->cereri().at(1).interogare.queryItemValue("id").split(',');
        filme.sort();
        QCOMPARE(filme, QStringList({"vid1", "vid2", "vid3"}));

        const Comentariu &a = c.at(0);
        QCOMPARE(a.cont, "UCdulce");
        QCOMPARE(a.numeCont, "Dulcinela TV");
        QCOMPARE(a.autor, "Ion Pop");
        QCOMPARE(a.text, "Bravo! 👏");
        QCOMPARE(a.data, inceputRetele.addSecs(1));
        // The lc parameter makes the link open the film at this comment; the post's own link is
        // the same address without it.
        QCOMPARE(a.link, "https://www.youtube.com/watch?v=vid1&lc=Ugz1");
        QCOMPARE(a.linkPostare, "https://www.youtube.com/watch?v=vid1");
        QCOMPARE(a.imaginePostare, "https://i.ytimg.com/vi/vid1/mqdefault.jpg");
        QCOMPARE(a.textPostare, "Tort 🇷🇴");
        // The total comes from the network's count, not from the three answers listed below.
        QCOMPARE(a.numarRaspunsuri, 7);
        QVERIFY(!a.alNostru);
        QCOMPARE(iduriRaspunsuri(a), QStringList({"Ugz1.a", "Ugz1.b", "Ugz1.c"}));
        QCOMPARE(a.raspunsuri.at(0).text, "Și eu 👍🏽");
        QCOMPARE(a.raspunsuri.at(0).autor, "Cineva");
        QVERIFY(a.raspunsuri.at(1).alNostru);

        const Comentariu &b = c.at(1);
        // An original text that is present but empty wins over the display text "ceva". The
        // display text is used only when the original is missing, as in Ugz1.a above.
        QCOMPARE(b.text, "");
        QCOMPARE(b.autor, "Cineva");
        QVERIFY(b.alNostru);
        QCOMPARE(b.numarRaspunsuri, 0);
        QCOMPARE(b.textPostare, std::nullopt); // the film came back without a title
    }

    void youtubeEsecuri()
    {
        // Scripted before the fixture, so the title lookup fails. Titles are an extra: both
        // threads must still come back, with links built from the video id alone.
        m_server->raspundeJson("/youtube/v3/videos", 500, QJsonObject{});
        fixturaYouTube();
        const QList<Comentariu> c = asteapta(Comentarii::aduceYouTube(m_firma, inceputRetele));
        QCOMPARE(iduriRetele(c), QStringList({"Ugz1", "Ugz4"}));
        QCOMPARE(c.at(0).textPostare, std::nullopt);
        QCOMPARE(c.at(0).linkPostare, "https://www.youtube.com/watch?v=vid1");

        // Starts over with a new server. On the old one the fixture's good answer for the threads
        // is already queued, so the 403 would wait behind it and never be met. init() also clears
        // the vault, hence the second call to the fixture.
        cleanup();
        init();
        m_server->raspundeJson("/youtube/v3/commentThreads", 403,
                               QJsonObject{{"error", QJsonObject{{"message", "Comentariile sunt oprite."}}}});
        fixturaYouTube();
        QCOMPARE(textulErorii(Comentarii::aduceYouTube(m_firma, inceputRetele)), "Comentariile sunt oprite.");

        // Forgets the earlier requests, so the empty list below proves that an unconnected channel
        // is refused before anything is sent.
        m_server->golesteCererile();
        QCOMPARE(textulErorii(Comentarii::aduceYouTube(m_goala, inceputRetele)), "Canalul YouTube nu e ales în Setări.");
        QVERIFY(m_server->cereri().isEmpty());
    }

    void linkedin()
    {
        fixturaLinkedIn();
        // Brut is shared by the whole process, so it is emptied before the reading, to hold only
        // these requests, and reset again after the check.
        Statistici::Brut::comun().reseteaza(true);
        const QList<Comentariu> c = asteapta(Comentarii::aduceLinkedIn(m_firma, inceputRetele));
        QCOMPARE(iduriRetele(c), QStringList({"urn:li:comment:(urn:li:activity:7100,1)", "urn:li:comment:(urn:li:activity:7100,2)"}));
        QCOMPARE(m_server->cereri().size(), 3);
        // tinta is the target as sent, where the colons of the URN must be percent-encoded; cale,
        // used two lines below, is the decoded path.
        QCOMPARE(m_server->cereri().at(0).tinta, "/rest/posts?q=author&author=urn%3Ali%3Aorganization%3A42&count=20&sortBy=LAST_MODIFIED");
        QCOMPARE(m_server->cereri().at(1).tinta, "/rest/socialActions/urn%3Ali%3Ashare%3A7100/comments?count=50");
        QCOMPARE(m_server->cereri().at(2).cale, "/rest/socialActions/urn:li:ugcPost:7200/comments");
        QCOMPARE(m_server->cereri().at(0).antet("LinkedIn-Version"), "202606");
        {
            // The lock is held while date() is read and is released at the end of this block,
            // before reseteaza() is called.
            Statistici::Brut &brut = Statistici::Brut::comun();
            QMutexLocker blocare(&brut.lacat);
            // The second post's comments get a numbered key, so they do not overwrite the first
            // post's. The keys come sorted, not in request order: the posts were asked for first
            // but are listed last.
            QCOMPARE(brut.date().keys(), QStringList({"linkedin.comentarii", "linkedin.comentarii 2", "linkedin.postari"}));
        }
        Statistici::Brut::comun().reseteaza(false);

        const Comentariu &membru = c.at(0);
        QCOMPARE(membru.cont, "urn:li:organization:42");
        QCOMPARE(membru.numeCont, "Dulcinela SRL");
        // The answer carries only the member's URN and no name, so a general label is used.
        QCOMPARE(membru.autor, "Un membru LinkedIn");
        QCOMPARE(membru.text, "Felicitări! 👍🏽");
        QCOMPARE(membru.data, inceputRetele.addSecs(60));
        // The comment has no address of its own here, so it shares the link of its post.
        QCOMPARE(membru.link, "https://www.linkedin.com/feed/update/urn:li:share:7100");
        QCOMPARE(membru.linkPostare, membru.link);
        QCOMPARE(membru.idPostare, "urn:li:share:7100");
        QCOMPARE(membru.textPostare, Comentarii::scurteazaText(textLung));
        // The line above gets its expected value from the same function, so this check proves that
        // the text was really cut.
        QVERIFY(membru.textPostare->endsWith(QChar(0x2026)));
        QVERIFY(!membru.alNostru);
        const Comentariu &pagina = c.at(1);
        QVERIFY(pagina.alNostru);
        QCOMPARE(pagina.autor, "Dulcinela SRL");
        QCOMPARE(pagina.text, "");
    }

    void linkedinEsecuri()
    {
        // One post's comments are refused while those of 7100 are readable. The reader must report
        // the failure and not return a partial list.
        m_server->raspundeJson("/rest/socialActions/urn:li:ugcPost:7200/comments", 403,
                               QJsonObject{{"message", "Nu ai acces la această postare."}});
        fixturaLinkedIn();
        QCOMPARE(textulErorii(Comentarii::aduceLinkedIn(m_firma, inceputRetele)), "Nu ai acces la această postare.");

        // A page's own comment is signed "Pagina" when the record has no name; without a page
        // nothing is asked at all.
        scrieInSeif(m_firma, Retea::linkedin, cuCheie({{"pagina", QJsonObject{{"id", "urn:li:organization:42"}}}}, "tok-li"));
        // The 403 was used up by the first reading, so this one gets the fixture's empty list for
        // 7200 and succeeds. Index 1 is the comment whose actor is the page itself.
        QCOMPARE(asteapta(Comentarii::aduceLinkedIn(m_firma, inceputRetele)).at(1).autor, "Pagina");
        m_server->golesteCererile();
        scrieInSeif(m_firma, Retea::linkedin, cuCheie({{"pagina", QJsonObject{{"nume", "Dulcinela SRL"}}}}, "tok-li"));
        // A record without a page id gives an empty list and no error, unlike Threads and YouTube,
        // which answer a firm without a record with a sentence.
        QVERIFY(asteapta(Comentarii::aduceLinkedIn(m_firma, inceputRetele)).isEmpty());
        QVERIFY(m_server->cereri().isEmpty());
    }

    void google()
    {
        fixturaGoogle();
        const QList<Comentariu> c = asteapta(Comentarii::aduceReviewuriGoogle(m_firma));
        QCOMPARE(iduriRetele(c), QStringList({"accounts/11/locations/22/reviews/r1", "accounts/11/locations/22/reviews/r2",
                                         "accounts/11/locations/22/reviews/r3", "accounts/11/locations/33/reviews/r9"}));
        // One request per chosen location: the page token in the first answer is not followed.
        QCOMPARE(m_server->cereri().size(), 2);
        QCOMPARE(m_server->cereri().at(0).tinta, "/v4/accounts/11/locations/22/reviews?pageSize=50&orderBy=updateTime%20desc");
        QCOMPARE(m_server->cereri().at(0).antet("Authorization"), "Bearer tok-gb");

        const Comentariu &r1 = c.at(0);
        QCOMPARE(r1.retea, "googleBusiness");
        QCOMPARE(r1.cont, "locations/22");
        QCOMPARE(r1.idPostare, "locations/22");
        QCOMPARE(r1.numeCont, "Dulcinela — Centru");
        // A review belongs to a location, not to a post, so the location's id serves as the post
        // id and its name is put into a made-up title.
        QCOMPARE(r1.textPostare, "Review-uri pe Dulcinela — Centru");
        QCOMPARE(r1.autor, "Anonim");
        QCOMPARE(r1.text, "Cel mai bun ecler 🥐");
        QCOMPARE(r1.data, QDateTime(QDate(2020, 1, 2), QTime(10, 0), Qt::UTC));
        QCOMPARE(r1.stele, 4);
        QCOMPARE(r1.numarRaspunsuri, 1);
        const RaspunsComentariu &raspuns = r1.raspunsuri.first();
        // The network sends no id for the owner's reply, so one is formed from the review's name
        // with /reply added. A review has at most one such reply, so the id stays unique.
        QCOMPARE(raspuns.id, "accounts/11/locations/22/reviews/r1/reply");
        QCOMPARE(raspuns.autor, "Dulcinela — Centru");
        QCOMPARE(raspuns.text, "Mulțumim, Maria!");
        QCOMPARE(raspuns.data, QDateTime(QDate(2020, 1, 3), QTime(8, 0), Qt::UTC));
        QVERIFY(raspuns.alNostru);

        // No reviewer at all gives this label, while a reviewer marked as anonymous gives
        // "Anonim", as in r1.
        QCOMPARE(c.at(1).autor, "Un client");
        QCOMPARE(c.at(1).text, "");
        QCOMPARE(c.at(1).stele, std::nullopt);
        QVERIFY(c.at(1).raspunsuri.isEmpty());
        QCOMPARE(c.at(1).numarRaspunsuri, 0);
        QCOMPARE(c.at(2).autor, "Ion Pop");
        QCOMPARE(c.at(2).stele, 5);
        QCOMPARE(c.at(2).raspunsuri.first().data, c.at(2).data); // an answer without its own moment
        QCOMPARE(c.at(3).stele, std::nullopt);                   // a number is not a star word
    }

    void googleEsecuri()
    {
        // Only location 33 fails. The reviews of 22 are not returned alone, because a partial list
        // would look like a complete one.
        m_server->raspundeJson("/v4/accounts/11/locations/33/reviews", 500,
                               QJsonObject{{"error", QJsonObject{{"message", "Profilul nu e verificat."}}}});
        fixturaGoogle();
        QCOMPARE(textulErorii(Comentarii::aduceReviewuriGoogle(m_firma)), "Profilul nu e verificat.");
        QCOMPARE(textulErorii(Comentarii::aduceReviewuriGoogle(m_goala)), "Google Business Profile nu este conectat.");
    }

    // The daily pass stores what the four networks bring, and a network that fails later keeps
    // its earlier entries with its sentence.
    void treceriaZilnica()
    {
        fixturaTrecereZilnica();
        // The second pass finds LinkedIn refusing.
        m_server->raspundeJson("/rest/posts", 401, QJsonObject{{"message", "Token expirat."}});
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Cofetăria Dulcinela 🍰";
        QDir().mkpath(folder);

        asteapta(Comentarii::aduceSiSalveaza(m_firma, folder));
        auto stocat = Comentarii::citeste(folder);
        QVERIFY(stocat);
        // The extra parentheses keep the comma inside QMap<QString, QString> from being read as a
        // separator between the macro's arguments.
        QCOMPARE(stocat->erori, (QMap<QString, QString>{}));
        // Stored entries are keyed by network name, a bar and the network's own id, so equal ids
        // from two networks cannot collide.
        for (const char *cheie : {"threads|1811", "youtube|Ugz1", "linkedin|urn:li:comment:(urn:li:activity:7100,1)",
                                     "googleBusiness|accounts/11/locations/22/reviews/r1"})
            QVERIFY2(stocat->comentarii.contains(cheie), qPrintable(cheie));

        // The other three networks get their last scripted answers again, so LinkedIn is the only
        // one expected in the error map.
        asteapta(Comentarii::aduceSiSalveaza(m_firma, folder));
        stocat = Comentarii::citeste(folder);
        QVERIFY(stocat);
        QCOMPARE(stocat->erori, (QMap<QString, QString>{{"linkedin", "Token expirat."}}));
        QVERIFY(stocat->comentarii.contains("linkedin|urn:li:comment:(urn:li:activity:7100,1)"));
        QVERIFY(stocat->comentarii.contains("threads|1811"));
    }

    // A moment whose offset carries it out of the years the cache writes cannot be written back:
    // the review that carries it is left out, alone, and the cache keeps every other.
    void momentNescriibilLasaDoarComentariulLui_data()
    {
        QTest::addColumn<QString>("moment");
        // The moment is valid as written, but in UTC it is 00:30 on 1 January of the year 10000,
        // which no longer fits four digits.
        QTest::newRow("peste anul 9999") << "9999-12-31T23:30:00-01:00";
        // The opposite edge: one hour earlier in UTC is 23:30 on the last day before year 1.
        QTest::newRow("înainte de anul 1") << "0001-01-01T00:30:00+01:00";
    }
    void momentNescriibilLasaDoarComentariulLui()
    {
        QFETCH(QString, moment);
        // Scripted first, so the pass gets it instead of the fixture's.
        m_server->raspundeJson(
            "/v4/accounts/11/locations/33/reviews", 200,
            QJsonObject{{"reviews", QJsonArray{QJsonObject{{"name", "accounts/11/locations/33/reviews/r8"},
                                                           {"createTime", moment},
                                                           {"comment", "Din viitor 🚀"},
                                                           {"starRating", "FIVE"}},
                                               QJsonObject{{"name", "accounts/11/locations/33/reviews/r9"},
                                                           {"createTime", "2026-03-20T12:00:00Z"},
                                                           {"comment", "Savarine 👩‍🍳 bune"},
                                                           {"starRating", "FOUR"}}}}});
        // The fixture's own answer for location 33 queues behind the one above, and the single
        // pass here never reaches it.
        fixturaTrecereZilnica();
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Cofetăria Dulcinela 🍰";
        QDir().mkpath(folder);

        asteapta(Comentarii::aduceSiSalveaza(m_firma, folder));
        const auto stocat = Comentarii::citeste(folder);
        QVERIFY(stocat);
        QCOMPARE(stocat->erori, (QMap<QString, QString>{}));
        // Nothing unreadable may be left in the cache: the review is dropped before saving, not
        // written and then rejected on reading. The empty error map above shows that the drop does
        // not count as a network failure.
        QVERIFY(stocat->nedecodate.isEmpty());
        QVERIFY(!stocat->comentarii.contains("googleBusiness|accounts/11/locations/33/reviews/r8"));
        // r9 came in the same answer as the dropped review, so it shows that the loss stops at one
        // item; the others show that the remaining networks were saved.
        for (const char *cheie : {"googleBusiness|accounts/11/locations/33/reviews/r9", "threads|1811", "youtube|Ugz1",
                                  "googleBusiness|accounts/11/locations/22/reviews/r1"})
            QVERIFY2(stocat->comentarii.contains(cheie), qPrintable(cheie));
    }

    // A 200 whose items cannot be read (no id, no moment, or no comments at all) is no answer: the
    // network keeps what the cache held, as when its request fails, and says the network did not
    // answer.
    void raspunsFaraNimicCitibilPastreazaStocul_data()
    {
        QTest::addColumn<QString>("retea");
        QTest::addColumn<QString>("cale");
        QTest::addColumn<QJsonObject>("corp");
        QTest::addColumn<QString>("pastrat");
        // Each row gives a network, the path to spoil, the spoiled body and the key that must
        // survive. In every row the list has items but none is usable, which is different from an
        // empty list: that is a valid answer meaning no comments.
        QTest::newRow("postări Threads fără id")
            << "threads" << "/v1.0/me/threads"
            << QJsonObject{{"data", QJsonArray{QJsonObject{{"text", "Prăjituri 🎄"}, {"timestamp", iso(inceputRetele.addSecs(5))}}}}}
            << "threads|1811";
        QTest::newRow("răspunsuri Threads fără moment")
            << "threads" << "/v1.0/1800/replies"
            << QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1811"}, {"text", "Minunat 😍"}}}}} << "threads|1811";
        // The items are a number, a string and an array, so there is not even an object to look
        // into for a field.
        QTest::newRow("YouTube fără comentarii deloc")
            << "youtube" << "/youtube/v3/commentThreads" << QJsonObject{{"items", QJsonArray{1, "Ugz1", QJsonArray{}}}}
            << "youtube|Ugz1";
        QTest::newRow("comentarii LinkedIn fără URN")
            << "linkedin" << "/rest/socialActions/urn:li:share:7100/comments"
            << QJsonObject{{"elements", QJsonArray{QJsonObject{{"message", QJsonObject{{"text", "Bravo 👍🏽"}}}}}}}
            << "linkedin|urn:li:comment:(urn:li:activity:7100,1)";
        QTest::newRow("review-uri Google fără nume")
            << "googleBusiness" << "/v4/accounts/11/locations/22/reviews"
            << QJsonObject{{"reviews", QJsonArray{QJsonObject{{"comment", "Ecler bun 🥐"}, {"createTime", "2026-03-01T09:30:00Z"}}}}}
            << "googleBusiness|accounts/11/locations/22/reviews/r1";
    }
    void raspunsFaraNimicCitibilPastreazaStocul()
    {
        QFETCH(QString, retea);
        QFETCH(QString, cale);
        QFETCH(QJsonObject, corp);
        QFETCH(QString, pastrat);
        fixturaTrecereZilnica();
        // The first pass reads the fixture; the second gets this answer.
        m_server->raspundeJson(cale, 200, corp);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Cofetăria Dulcinela 🍰";
        QDir().mkpath(folder);

        asteapta(Comentarii::aduceSiSalveaza(m_firma, folder));
        // Confirms that the first pass stored the entry. Otherwise its presence after the second
        // pass would not show that it was kept.
        QVERIFY(Comentarii::citeste(folder)->comentarii.contains(pastrat));
        asteapta(Comentarii::aduceSiSalveaza(m_firma, folder));
        const auto stocat = Comentarii::citeste(folder);
        QVERIFY(stocat);
        // On failure the message lists the stored keys, which shows whether one entry or a whole
        // network was lost.
        QVERIFY2(stocat->comentarii.contains(pastrat), qPrintable(stocat->comentarii.keys().join(", ")));
        // The error is stored under the network of the row and no other, with the same sentence
        // for all five rows.
        QCOMPARE(stocat->erori, (QMap<QString, QString>{{retea, "Rețeaua nu a răspuns."}}));
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so the moc output has to
// be included after it for the meta-object code to be compiled.
CORVALINA_TEST_MAIN(TestComentariiRetele)
#include "tst_comentariiretele.moc"
