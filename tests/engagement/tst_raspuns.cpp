/*
 * Sends replies to comments through Comentarii::raspunde() while a local server plays the
 * networks, then looks at both ends: the reply or error that comes back, and the requests that
 * reached the server. Before the tests run, one business gets tokens for six networks in the vault
 * and a second gets none. Each test starts on a new server, where it scripts the answers it needs
 * by path. The request count tells how far a send got: zero means it was refused on this side. The
 * last test also stores the reply and reads it back.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "engagement/comentarii.h"
#include "publishing/asteptareretea.h"
#include "server/conturi.h"

#include <QJsonArray>

namespace {

// What one request must look like. Only the headers listed in a row are checked: an extra one that
// arrives is ignored, a missing or different one fails.
struct CerereAsteptata
{
    QByteArray metoda;
    QByteArray tinta;
    QMap<QByteArray, QByteArray> antete;
    QByteArray corp; // compared as JSON when the request says it is JSON
};

// Received now and valid for 86400 seconds, a full day, so the token does not run out while the
// tests are running.
QJsonObject cheieProaspata(const QString &token)
{
    return {{"access_token", token}, {"primitLa", Conturi::acumMs()}, {"expires_in", 86400}};
}

// Without numeCont the comment does not know the account's name, and the author of the reply falls
// back to "Răspunsul tău".
Comentariu comentariuPe(const QString &retea, const QString &idRetea, const QString &cont = {},
                        const QString &idPostare = {}, const std::optional<QString> &numeCont = std::nullopt)
{
    Comentariu c;
    c.retea = retea;
    c.idRetea = idRetea;
    c.cont = cont;
    c.numeCont = numeCont;
    c.autor = "Ana Mureșan";
    c.text = "Aveți și tort fără zahăr? 🎂";
    c.data = QDateTime::fromSecsSinceEpoch(1780000000, Qt::UTC);
    c.idPostare = idPostare;
    return c;
}

const QString textTrimis = "Da, avem! Vă așteptăm 👩‍👩‍👧 🇷🇴";
// The text above as a form value: UTF-8 bytes in percent escapes, a space as %20 and not as a
// plus, the comma and the exclamation mark left plain. The letter ă, for example, is the bytes C4
// 83 and becomes %C4%83. Form bodies are compared byte for byte, so the two constants have to
// change together.
const QByteArray textFormular =
    "Da,%20avem!%20V%C4%83%20a%C8%99tept%C4%83m%20%F0%9F%91%A9%E2%80%8D%F0%9F%91%A9%E2%80%8D%F0%9F%91%A7%20%F0%9F%87%B7%F0%9F%87%B4";

} // namespace

// Test columns carry their values as QVariant, which needs these types declared. The macro has to
// stand outside any namespace, and after the full definition of the type.
Q_DECLARE_METATYPE(CerereAsteptata)
Q_DECLARE_METATYPE(ServerDeTest::Raspuns)

// Sending the business's reply back to each network, against a loopback network: the exact
// requests, what counts as sent, and the ids that are refused before anything leaves.
class TestRaspuns : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Its tokens are put in the vault once, in initTestCase(), and shared by the tests; a reply
    // sent for it can get as far as the server.
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{4b5c6d7e-8f90-4a1b-9c2d-3e4f5a6b7c8d}"));
    // A business with nothing connected: what is refused before a token is read shows here.
    const QUuid m_goala = QUuid::fromString(QStringLiteral("{5c6d7e8f-9012-4b3c-8d4e-5f6a7b8c9d0e}"));
    // Two numbers for each pause, one after the other: the requests already received, then the
    // length in milliseconds.
    QList<int> m_cereriLaPauza;

private slots:
    void initTestCase()
    {
        // Both pages have a token but only 101 is ticked. The rows for 202 show that a reply uses
        // the token of the comment's own page, ticked or not. Page 303 is absent, which a row of
        // rezultate_data() relies on.
        scrieInSeif(m_firma, Retea::facebook,
                    {{"access_token", "tok-utilizator"},
                     {"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", "Cofetăria Dulcinela 🍰"}, {"access_token", "tok-101"}},
                                           QJsonObject{{"id", "202"}, {"nume", "Dulcinela Express"}, {"access_token", "tok-202"}}}},
                     {"paginiAlese", QJsonArray{"101"}}});
        scrieInSeif(m_firma, Retea::instagram, cheieProaspata("tok-ig"));
        scrieInSeif(m_firma, Retea::threads, cheieProaspata("tok-th"));
        scrieInSeif(m_firma, Retea::linkedin, cheieProaspata("tok-li"));
        scrieInSeif(m_firma, Retea::googleBusiness, cheieProaspata("tok-gb"));
        scrieInSeif(m_firma, Retea::youtube, cheieProaspata("tok-yt"));
        // The pause between Threads' two steps returns at once and notes how far the requests got.
        AsteptareRetea::folosesteDormitor([this](std::chrono::milliseconds durata) -> QCoro::Task<> {
            // How many requests had gone out when it paused, and for how long.
            m_cereriLaPauza << int(m_server->cereri().size()) << int(durata.count());
            co_return;
        });
    }
    // The sleeper captures this object but is kept outside it, so it has to be taken out before
    // the object is destroyed.
    void cleanupTestCase() { AsteptareRetea::folosesteDormitor({}); }

    void init()
    {
        // A new server for each row starts with an empty request list, which the counts depend on.
        // Its address has to be handed to the interfaces again every time, and only after the
        // server exists.
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        m_cereriLaPauza.clear();
    }
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    void cererile_data()
    {
        QTest::addColumn<Comentariu>("comentariu");
        // These paths are written decoded and without a query, while the expected target is the
        // address as sent. YouTube's row shows both: "/youtube/v3/comments" here, the same with
        // "?part=snippet" there.
        QTest::addColumn<QStringList>("cai"); // answered in order with the ids below
        QTest::addColumn<QList<ServerDeTest::Raspuns>>("raspunsuri");
        QTest::addColumn<QList<CerereAsteptata>>("asteptate");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("autor");

        const auto json = [](const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        const auto formular = [](const QByteArray &token) {
            return QMap<QByteArray, QByteArray>{{"Authorization", "Bearer " + token},
                                                {"Content-Type", "application/x-www-form-urlencoded"}};
        };
        const auto cuId = [&json](const QString &id) { return ServerDeTest::Raspuns{200, json({{"id", id}}), {}, 0}; };

        // The id in the network's answer becomes the id of the reply, and the account name carried
        // by the comment becomes its author.
        QTest::newRow("facebook, pagina bifată")
            << comentariuPe("facebook", "101_555_1", "101", "101_555", "Cofetăria Dulcinela 🍰") << QStringList{"/v26.0/101_555_1/comments"}
            << QList{cuId("101_555_9")}
            << QList{CerereAsteptata{"POST", "/v26.0/101_555_1/comments", formular("tok-101"), "message=" + textFormular}}
            << "101_555_9" << "Cofetăria Dulcinela 🍰";
        // The page is not ticked, so the token must still be its own, tok-202. The comment has no
        // account name, which gives the fallback author.
        QTest::newRow("facebook, pagina nebifată")
            << comentariuPe("facebook", "202_7", "202", "202_1") << QStringList{"/v26.0/202_7/comments"} << QList{cuId("202_8")}
            << QList{CerereAsteptata{"POST", "/v26.0/202_7/comments", formular("tok-202"), "message=" + textFormular}}
            << "202_8" << "Răspunsul tău";
        QTest::newRow("instagram")
            << comentariuPe("instagram", "17890001", "17841", "17900", "@dulcinela") << QStringList{"/v26.0/17890001/replies"}
            << QList{cuId("17890002")}
            << QList{CerereAsteptata{"POST", "/v26.0/17890001/replies", formular("tok-ig"), "message=" + textFormular}}
            << "17890002" << "@dulcinela";
        // The first step answers with c-77, which the second step must send back as creation_id.
        // Only the id of the second answer, 1812, belongs to the published reply.
        QTest::newRow("threads, două trepte")
            << comentariuPe("threads", "1811", "threads", "1800", "@dulcinela")
            << QStringList{"/v1.0/me/threads", "/v1.0/me/threads_publish"} << QList{cuId("c-77"), cuId("1812")}
            << QList{CerereAsteptata{"POST", "/v1.0/me/threads", formular("tok-th"),
                                     "media_type=TEXT&reply_to_id=1811&text=" + textFormular},
                     CerereAsteptata{"POST", "/v1.0/me/threads_publish", formular("tok-th"), "creation_id=c-77"}}
            << "1812" << "@dulcinela";
        // The comment being answered is named in the body as parentId, not in the path, so the
        // address is the same for every reply.
        QTest::newRow("youtube")
            << comentariuPe("youtube", "UgzX-1_a", "UCcanal", "vid1", "Dulcinela TV") << QStringList{"/youtube/v3/comments"}
            << QList{cuId("UgzX-1_a.r2")}
            << QList{CerereAsteptata{"POST", "/youtube/v3/comments?part=snippet",
                                     {{"Authorization", "Bearer tok-yt"}, {"Content-Type", "application/json"}},
                                     json({{"snippet", QJsonObject{{"parentId", "UgzX-1_a"}, {"textOriginal", textTrimis}}}})}}
            << "UgzX-1_a.r2" << "Dulcinela TV";
        // The colons, brackets and commas are escaped in the address, as %3A, %28, %29 and %2C,
        // but stay as they are in the JSON body.
        const QString urn = "urn:li:comment:(urn:li:activity:7100,6200)";
        QTest::newRow("linkedin")
            << comentariuPe("linkedin", urn, "urn:li:organization:42", "urn:li:share:7100", "Dulcinela SRL")
            << QStringList{"/rest/socialActions/" + urn + "/comments"}
            << QList{ServerDeTest::Raspuns{201, {}, {{"x-restli-id", "urn:li:comment:(urn:li:activity:7100,6300)"}}, 0}}
            << QList{CerereAsteptata{"POST",
                                     "/rest/socialActions/urn%3Ali%3Acomment%3A%28urn%3Ali%3Aactivity%3A7100%2C6200%29/comments",
                                     {{"Authorization", "Bearer tok-li"},
                                      {"LinkedIn-Version", "202606"},
                                      {"X-Restli-Protocol-Version", "2.0.0"},
                                      {"Content-Type", "application/json"}},
                                     json({{"actor", "urn:li:organization:42"},
                                           {"object", "urn:li:share:7100"},
                                           {"parentComment", urn},
                                           {"message", QJsonObject{{"text", textTrimis}}}})}}
            << "urn:li:comment:(urn:li:activity:7100,6300)" << "Dulcinela SRL";
        // The review's name is itself a path, so its slashes stay plain in the address. Google's
        // answer holds no id, and the reply gets the review's name with "/reply" added.
        const QString recenzie = "accounts/11/locations/22/reviews/AbC-9_z";
        QTest::newRow("google")
            << comentariuPe("googleBusiness", recenzie, "locations/22", "locations/22", "Cofetăria Dulcinela — Centru")
            << QStringList{"/v4/" + recenzie + "/reply"} << QList{ServerDeTest::Raspuns{200, json({{"comment", textTrimis}}), {}, 0}}
            << QList{CerereAsteptata{"PUT", "/v4/" + recenzie.toUtf8() + "/reply",
                                     {{"Authorization", "Bearer tok-gb"}, {"Content-Type", "application/json"}},
                                     json({{"comment", textTrimis}})}}
            << recenzie + "/reply" << "Cofetăria Dulcinela — Centru";
    }
    void cererile()
    {
        QFETCH(Comentariu, comentariu);
        QFETCH(QStringList, cai);
        QFETCH(QList<ServerDeTest::Raspuns>, raspunsuri);
        QFETCH(QList<CerereAsteptata>, asteptate);
        QFETCH(QString, id);
        QFETCH(QString, autor);
        // The answers have to be in place before the send starts, one for each path at the same
        // index.
        for (qsizetype i = 0; i < cai.size(); ++i)
            m_server->raspunde(cai.at(i), raspunsuri.at(i));

        // One second of slack, so a reply date cut down to whole seconds still falls inside the
        // interval.
        const QDateTime inainte = QDateTime::currentDateTimeUtc().addSecs(-1);
        // The spaces and newlines around the text must be gone both from the requests and from the
        // reply that comes back.
        const RaspunsComentariu r = asteapta(Comentarii::raspunde(comentariu, " \n " + textTrimis + "\n  ", m_firma));
        QCOMPARE(r.id, id);
        QCOMPARE(r.autor, autor);
        QCOMPARE(r.text, textTrimis);
        QVERIFY(r.alNostru);
        QVERIFY(r.data >= inainte && r.data <= QDateTime::currentDateTimeUtc());

        const QList<ServerDeTest::Cerere> &primite = m_server->cereri();
        // An extra request fails here as well as a missing one. A mismatch also ends the test,
        // which keeps the index in the loop below within both lists.
        QCOMPARE(primite.size(), asteptate.size());
        for (qsizetype i = 0; i < asteptate.size(); ++i) {
            const ServerDeTest::Cerere &p = primite.at(i);
            const CerereAsteptata &a = asteptate.at(i);
            QCOMPARE(p.metoda, a.metoda);
            QCOMPARE(p.tinta, a.tinta);
            for (auto it = a.antete.constBegin(); it != a.antete.constEnd(); ++it)
                QCOMPARE(p.antet(it.key()), it.value());
            // JSON objects are compared by content, so the order of their keys is free. Form
            // bodies are compared as bytes, so there the order of the fields counts: media_type,
            // reply_to_id, text.
            if (a.antete.value("Content-Type") == "application/json")
                QCOMPARE(QJsonDocument::fromJson(p.corp).object(), QJsonDocument::fromJson(a.corp).object());
            else
                QCOMPARE(p.corp, a.corp);
            // The reply text never travels in the address.
            QVERIFY(!QString::fromUtf8(QByteArray::fromPercentEncoding(p.tinta)).contains("avem"));
        }
        // Threads publishes only after its pause, which comes between its two steps.
        const QList<int> pauze = comentariu.retea == "threads" ? QList<int>{1, 2000} : QList<int>{};
        QCOMPARE(m_cereriLaPauza, pauze);
    }

    void rezultate_data()
    {
        QTest::addColumn<Comentariu>("comentariu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cale");
        QTest::addColumn<ServerDeTest::Raspuns>("raspuns");
        QTest::addColumn<QString>("eroare"); // null: sent, with an id of `asteptat`'s form
        // Tells a refusal on this side, 0, from one that followed the network's answer, 1.
        QTest::addColumn<int>("cereri");

        const Comentariu fb = comentariuPe("facebook", "101_5", "101", "101_1");
        const Comentariu li = comentariuPe("linkedin", "urn:li:comment:(urn:li:activity:1,2)", "urn:li:organization:42",
                                           "urn:li:share:1");
        const Comentariu gb = comentariuPe("googleBusiness", "accounts/1/locations/2/reviews/3", "locations/2", "locations/2");
        // Decoded like the paths in cererile_data(), although the address on the wire has the URN
        // escaped.
        const QString caleLi = "/rest/socialActions/urn:li:comment:(urn:li:activity:1,2)/comments";
        const QString caleGb = "/v4/accounts/1/locations/2/reviews/3/reply";

        // Whitespace alone counts as empty. In this row and the next two the answer is only a
        // filler, since no request is to arrive.
        QTest::newRow("text gol") << fb << " \n\t \n" << "/v26.0/101_5/comments" << ServerDeTest::Raspuns{}
                                  << "Răspunsul e gol." << 0;
        QTest::newRow("pagină care nu mai e") << comentariuPe("facebook", "303_5", "303", "303_1") << "Mersi!"
                                              << "/v26.0/303_5/comments" << ServerDeTest::Raspuns{}
                                              << "Pagina de Facebook nu mai e conectată în Setări." << 0;
        // A network without a way to reply is refused by name, and the sentence shows the key as
        // stored in the comment.
        QTest::newRow("tiktok") << comentariuPe("tiktok", "123", "t", "1") << "Mersi!" << "/" << ServerDeTest::Raspuns{}
                                << "Răspunsul din aplicație nu merge încă pe tiktok." << 0;
        // Status 200 is not enough for Facebook: without an id in the answer the reply does not
        // count as sent.
        QTest::newRow("200 fără id") << fb << "Mersi!" << "/v26.0/101_5/comments"
                                     << ServerDeTest::Raspuns{200, R"({"success":true})", {}, 0}
                                     << "Rețeaua nu a primit răspunsul." << 1;
        // A missing permission turns into advice to reconnect, with the network's own words kept
        // in brackets. The status alone does not decide this: LinkedIn's 403 below passes its
        // message on unchanged.
        QTest::newRow("(#200)") << comentariuPe("instagram", "178", "1", "2") << "Mersi!" << "/v26.0/178/replies"
                                << ServerDeTest::Raspuns{403, "{\"error\":{\"message\":\"(#200) Requires pages_manage_engagement\"}}", {}, 0}
                                << "Rețeaua nu dă voie încă răspunsului: conectează din nou contul din Setări. "
                                   "((#200) Requires pages_manage_engagement)"
                                << 1;
        // The same advice from other words: this message has no "(#200)" and speaks of
        // insufficient scopes instead.
        QTest::newRow("youtube insufficient")
            << comentariuPe("youtube", "Ugx", "UC", "v") << "Mersi!" << "/youtube/v3/comments"
            << ServerDeTest::Raspuns{403, R"({"error":{"message":"Request had Insufficient scopes."}})", {}, 0}
            << "Rețeaua nu dă voie încă răspunsului: conectează din nou contul din Setări. (Request had Insufficient scopes.)"
            << 1;
        // For LinkedIn the status is what counts: 201 here and 200 in the next row both mean sent,
        // even though neither brings an id.
        QTest::newRow("linkedin 201 fără id") << li << "Mersi!" << caleLi << ServerDeTest::Raspuns{201, {}, {}, 0} << QString()
                                              << 1;
        QTest::newRow("linkedin 200 fără id") << li << "Mersi!" << caleLi << ServerDeTest::Raspuns{200, "{}", {}, 0} << QString()
                                              << 1;
        QTest::newRow("linkedin refuză") << li << "Mersi!" << caleLi
                                         << ServerDeTest::Raspuns{403, R"({"message":"Nu ai drept de comentariu."})", {}, 0}
                                         << "Nu ai drept de comentariu." << 1;
        // With an empty body there is no message to pass on, so a fixed sentence takes its place.
        QTest::newRow("linkedin refuză fără mesaj") << li << "Mersi!" << caleLi << ServerDeTest::Raspuns{500, {}, {}, 0}
                                                    << "LinkedIn nu a primit răspunsul." << 1;
        // Google's reply counts as sent on the 200 used in cererile_data(), but 204 here and 201
        // in the next row are errors, although they are also in the 2xx range.
        QTest::newRow("google 204") << gb << "Mersi!" << caleGb << ServerDeTest::Raspuns{204, {}, {}, 0}
                                    << "Google nu a primit răspunsul." << 1;
        QTest::newRow("google 201") << gb << "Mersi!" << caleGb << ServerDeTest::Raspuns{201, "{}", {}, 0}
                                    << "Google nu a primit răspunsul." << 1;
        QTest::newRow("google refuză") << gb << "Mersi!" << caleGb
                                       << ServerDeTest::Raspuns{404, R"({"error":{"message":"Recenzia nu există."}})", {}, 0}
                                       << "Recenzia nu există." << 1;
    }
    void rezultate()
    {
        QFETCH(Comentariu, comentariu);
        QFETCH(QString, text);
        QFETCH(QString, cale);
        QFETCH(ServerDeTest::Raspuns, raspuns);
        QFETCH(QString, eroare);
        QFETCH(int, cereri);
        // Set up also for the rows that expect no request: if one did leave, it would be answered
        // and the count at the end would give it away.
        m_server->raspunde(cale, raspuns);

        // A null text marks success and is not the same as an empty one, which would be compared
        // as an error message.
        if (eroare.isNull()) {
            const RaspunsComentariu r = asteapta(Comentarii::raspunde(comentariu, text, m_firma));
            // LinkedIn without "x-restli-id": the reply still gets an id of its own.
            QVERIFY(!QUuid::fromString(r.id).isNull());
        } else {
            QCOMPARE(textulErorii(Comentarii::raspunde(comentariu, text, m_firma)), eroare);
        }
        QCOMPARE(m_server->cereri().size(), cereri);
    }

    void faraConexiune_data()
    {
        QTest::addColumn<QString>("retea");
        QTest::addColumn<QString>("idRetea");
        QTest::addColumn<QString>("eroare");
        // The ids in this table have the right form for their network. A bad one would be refused
        // first, with "Adresă greșită.", and the missing connection would never be reported.
        QTest::newRow("instagram") << "instagram" << "178" << "Instagram nu este conectat.";
        QTest::newRow("threads") << "threads" << "18" << "Threads nu este conectat.";
        QTest::newRow("youtube") << "youtube" << "Ugx" << "YouTube nu este conectat.";
        QTest::newRow("linkedin") << "linkedin" << "urn:li:comment:(urn:li:activity:1,2)" << "LinkedIn nu este conectat.";
        QTest::newRow("google") << "googleBusiness" << "accounts/1/locations/2/reviews/3" << "Google Business Profile nu este conectat.";
    }
    void faraConexiune()
    {
        QFETCH(QString, retea);
        QFETCH(QString, idRetea);
        QFETCH(QString, eroare);
        const QString text = textulErorii(Comentarii::raspunde(comentariuPe(retea, idRetea, "c", "p"), "Mersi!", m_goala));
        QCOMPARE(text, eroare);
        QVERIFY(m_server->cereri().isEmpty());
    }

    // Ids read back from the cache file reach an address only in their network's shape.
    void iduriMestesugite_data()
    {
        QTest::addColumn<QString>("retea");
        QTest::addColumn<QString>("idRetea");
        // In an address such as "/v26.0/101_5/comments" the id takes up one segment, so a slash
        // inside it would lead to a different resource.
        QTest::newRow("feed-ul paginii") << "facebook" << "1/feed";
        QTest::newRow("urcare instagram") << "instagram" << "../x";
        // Here the slash is hidden in a percent escape, so looking for a plain "/" would not be
        // enough to refuse the id.
        QTest::newRow("bară codificată threads") << "threads" << "%2F";
        QTest::newRow("gol youtube") << "youtube" << "";
        QTest::newRow("gol linkedin") << "linkedin" << "";
        QTest::newRow("linkedin cu bară") << "linkedin" << "urn:li:comment:1/../../x";
        // A proper review name has slashes of its own, as in accounts/1/locations/2/reviews/3, so
        // the whole shape has to fit and not just the characters. Here ".." stands where the
        // review id belongs.
        QTest::newRow("google urcare") << "googleBusiness" << "accounts/1/locations/2/reviews/../../media/3";
        QTest::newRow("google cu %2F") << "googleBusiness" << "accounts/1/locations/2/reviews/3%2F..";
    }
    void iduriMestesugite()
    {
        QFETCH(QString, retea);
        QFETCH(QString, idRetea);
        // The business that has every network: a refusal that came after the token would send.
        QCOMPARE(textulErorii(Comentarii::raspunde(comentariuPe(retea, idRetea, "101", "p"), "Mersi!", m_firma)), "Adresă greșită.");
        // The empty business: the refusal comes before any token is looked up.
        QCOMPARE(textulErorii(Comentarii::raspunde(comentariuPe(retea, idRetea, "101", "p"), "Mersi!", m_goala)), "Adresă greșită.");
        // Covers both sends above: neither business may have reached the server.
        QVERIFY(m_server->cereri().isEmpty());
    }

    // A reply that went out shows under its comment once the caller stores it.
    void raspunsulAjungeSubComentariu()
    {
        QTemporaryDir dir;
        // QTemporaryDir creates only its own folder, so this one is made separately. Its name
        // takes a space and diacritics through both the writing and the reading.
        const QString folder = dir.path() + "/Cofetăria Dulcinela";
        QDir().mkpath(folder);
        const Comentariu c = comentariuPe("threads", "1811", "threads", "1800", "@dulcinela");
        InstantaneuComentarii s;
        s.comentarii.insert(c.cheie(), c);
        s.adus = QDateTime::fromSecsSinceEpoch(1780000100, Qt::UTC);
        // The comment has to be in the file before its reply is added, since adaugaRaspunsul() is
        // given only the reply, the key and the folder.
        Comentarii::salveaza(s, folder);
        // The two steps answer with different ids, so the 1813 checked at the end proves that the
        // published reply was stored and not the container c-1.
        m_server->raspundeJson("/v1.0/me/threads", 200, QJsonObject{{"id", "c-1"}});
        m_server->raspundeJson("/v1.0/me/threads_publish", 200, QJsonObject{{"id", "1813"}});

        const RaspunsComentariu r = asteapta(Comentarii::raspunde(c, "Mulțumim! 👍🏽", m_firma));
        Comentarii::adaugaRaspunsul(r, c.cheie(), folder);

        const auto citit = Comentarii::citeste(folder);
        QVERIFY(citit);
        // The key is the network and the comment's id joined by a bar, here "threads" and "1811".
        // It is written out in full, so a change in the form of the key shows up here.
        const Comentariu stocat = citit->comentarii.value("threads|1811");
        // The counter and the list have to grow together: one reply added, one in each.
        QCOMPARE(stocat.numarRaspunsuri, 1);
        QCOMPARE(stocat.raspunsuri.size(), 1);
        QCOMPARE(stocat.raspunsuri.first().id, "1813");
        QCOMPARE(stocat.raspunsuri.first().text, "Mulțumim! 👍🏽");
        QVERIFY(stocat.raspunsuri.first().alNostru);
    }
};

CORVALINA_TEST_MAIN(TestRaspuns)
#include "tst_raspuns.moc"
