/*
 * Sends form requests to a test server and compares both what the server received and what the
 * caller gets back. Before each test init starts a new server and names its address as the
 * override for the Facebook base; cleanup deletes it. A test that expects a reply sets it first,
 * then awaits the request and, where the sent form matters, reads the recorded requests. The
 * encoder, identifier and link tests call their functions directly and send nothing.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "fisieredetest.h"
#include "serverdetest.h"
#include "publishing/cerereformular.h"
#include "server/http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Expected wherever a failed reply has no usable message of its own, and also when an identifier
// cannot become part of a path.
const QString faraRaspuns = QStringLiteral("Rețeaua nu a răspuns. Încearcă din nou.");
// The plus and the slash would change under form or percent encoding, so the header checks also
// show that the key is sent as it stands.
const QString cheie = QStringLiteral("EAAB+cheie/pagina");

} // namespace

// The form calls of the Graph-style publishers: the body encoder, the reply rule and the paths
// built from identifiers that come from replies and the vault.
class TestCerereFormular : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;

    // Only the path of the server's address is replaced; scheme, host and port stay those of the
    // running server.
    QUrl adresa(const QString &cale) const
    {
        QUrl u = m_server->adresa();
        u.setPath(cale);
        return u;
    }

private slots:
    void init()
    {
        // A new server for each test means that the recorded requests and the set replies of one
        // test cannot be seen by the next.
        m_server = new ServerDeTest(this);
        // Plain http reaches only a loopback origin that an override named.
        qputenv("CORVALINA_FACEBOOK", m_server->adresa().toString().toUtf8());
        // The variable named here has to be set before this call, and both steps are repeated
        // because each test has its own server.
        Http::adresaDeBaza(QStringLiteral("adresaFacebook"), "CORVALINA_FACEBOOK", QString());
    }

    // The transport test deletes the server itself and leaves the pointer null, which delete
    // accepts.
    void cleanup() { delete m_server; }

    void corpulFormularului_data()
    {
        QTest::addColumn<CampuriFormular>("campuri");
        QTest::addColumn<QByteArray>("corp");

        // A space becomes %20 and a real plus %2B, because a form reader takes a bare plus for a
        // space. The letter ă is two bytes in UTF-8, hence %C4%83.
        QTest::newRow("plus, spațiu, ampersand, egal și diacritice")
            << CampuriFormular{{"caption", "a+b c&d=ă"}} << QByteArray("caption=a%2Bb%20c%26d%3D%C4%83");
        QTest::newRow("nerezervate rămân") << CampuriFormular{{"v", "Az09-._~"}} << QByteArray("v=Az09-._~");
        // Marks that some encoders leave alone, such as the brackets, the asterisk, the apostrophe
        // and the exclamation mark, must be encoded too.
        QTest::newRow("rezervate codate")
            << CampuriFormular{{"url", "https://x.ro/a?b=1;c=(2)*!'@$,/"}}
            << QByteArray("url=https%3A%2F%2Fx.ro%2Fa%3Fb%3D1%3Bc%3D%282%29%2A%21%27%40%24%2C%2F");
        // Four code points of four UTF-8 bytes each: the hand, its skin tone and the two letters
        // that make up the flag, sixteen encoded bytes in total.
        QTest::newRow("emoji cu ton și steag")
            << CampuriFormular{{"text", "👍🏽🇷🇴"}}
            << QByteArray("text=%F0%9F%91%8D%F0%9F%8F%BD%F0%9F%87%B7%F0%9F%87%B4");
        QTest::newRow("numele se codează și ele")
            << CampuriFormular{{"attached_media[0]", "{\"media_fbid\":\"17\"}"}, {"message", "Bună!"}}
            << QByteArray("attached_media%5B0%5D=%7B%22media_fbid%22%3A%2217%22%7D&message=Bun%C4%83%21");
        // An empty value keeps its name and equals sign, while an empty list of fields gives an
        // empty body.
        QTest::newRow("valoare goală") << CampuriFormular{{"text", ""}} << QByteArray("text=");
        QTest::newRow("fără câmpuri") << CampuriFormular{} << QByteArray();
    }

    void corpulFormularului()
    {
        QFETCH(CampuriFormular, campuri);
        QFETCH(QByteArray, corp);
        QCOMPARE(corpFormular(campuri), corp);
    }

    // Giving a list of fields makes the request a POST with the encoded list as its body. The key
    // travels in the Authorization header, and the exact body comparison shows that it is not
    // among the fields.
    void postTrimiteFormularulCuCheia()
    {
        m_server->raspunde("/v26.0/17/media", 200, R"({"id":"c1"})");
        const QJsonObject raspuns = asteapta(
            cerereFormular(adresa("/v26.0/17/media"), CampuriFormular{{"caption", "a+b c&d=ă"}, {"is_carousel_item", "true"}}, cheie));
        QCOMPARE(raspuns, (QJsonObject{{"id", "c1"}}));

        // Exactly one request: a successful call is not sent again.
        QCOMPARE(m_server->cereri().size(), 1);
        const ServerDeTest::Cerere c = m_server->cereri().first();
        QCOMPARE(c.metoda, QByteArray("POST"));
        QCOMPARE(c.antet("Authorization"), "Bearer " + cheie.toUtf8());
        QCOMPARE(c.antet("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(c.corp, QByteArray("caption=a%2Bb%20c%26d%3D%C4%83&is_carousel_item=true"));
    }

    // No list of fields at all, std::nullopt, asks for a GET. The query already in the address
    // must arrive unchanged, and neither a body nor a content type may be sent.
    void getFaraCampuri()
    {
        m_server->raspunde("/v26.0/c1", 200, R"({"status_code":"FINISHED"})");
        QUrl u = adresa("/v26.0/c1");
        u.setQuery(QStringLiteral("fields=status_code"));
        QCOMPARE(asteapta(cerereFormular(u, std::nullopt, cheie)), (QJsonObject{{"status_code", "FINISHED"}}));

        const ServerDeTest::Cerere c = m_server->cereri().first();
        QCOMPARE(c.metoda, QByteArray("GET"));
        QCOMPARE(c.interogare.query(), QStringLiteral("fields=status_code"));
        QCOMPARE(c.antet("Authorization"), "Bearer " + cheie.toUtf8());
        QVERIFY(!c.antete.contains("content-type"));
        QVERIFY(c.corp.isEmpty());
    }

    void regulaRaspunsului_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare"); // null: succeeds
        QTest::addColumn<QJsonObject>("obiect");

        QTest::newRow("200 cu obiect") << 200 << QByteArray(R"({"id":"17","alt":[1]})") << QString()
                                       << QJsonObject{{"id", "17"}, {"alt", QJsonArray{1}}};
        // With status 200 the call succeeds whatever the body is; a list, nothing or a page of
        // HTML gives an empty object.
        QTest::newRow("200 cu listă") << 200 << QByteArray(R"([{"id":"17"}])") << QString() << QJsonObject();
        QTest::newRow("200 gol") << 200 << QByteArray() << QString() << QJsonObject();
        QTest::newRow("200 cu pagină") << 200 << QByteArray("<html>bine</html>") << QString() << QJsonObject();
        // Success means exactly 200. A 201 is an error even when its body holds an id, and its
        // text follows the same message rule as a 400.
        QTest::newRow("201 cu JSON") << 201 << QByteArray(R"({"id":"17"})") << faraRaspuns << QJsonObject();
        QTest::newRow("201 cu mesaj") << 201 << QByteArray(R"({"error":{"message":"Creat altfel"}})")
                                      << QStringLiteral("Creat altfel") << QJsonObject();
        QTest::newRow("400 cu mesaj")
            << 400
            << QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", "(#100) Imaginea „coș 🧺” nu a putut fi descărcată."},
                                                              {"code", 100}}}})
                   .toJson()
            << QStringLiteral("(#100) Imaginea „coș 🧺” nu a putut fi descărcată.") << QJsonObject();
        // The server's message is used only when "error" is an object whose "message" is a string
        // with something besides white space. These rows each break one part of that and fall back
        // to the general text.
        QTest::newRow("400 cu eroare text") << 400 << QByteArray(R"({"error":"greșit"})") << faraRaspuns << QJsonObject();
        QTest::newRow("400 cu mesaj număr") << 400 << QByteArray(R"({"error":{"message":7}})") << faraRaspuns << QJsonObject();
        QTest::newRow("400 cu mesaj gol") << 400 << QByteArray(R"({"error":{"message":"  "}})") << faraRaspuns << QJsonObject();
        QTest::newRow("400 fără corp") << 400 << QByteArray() << faraRaspuns << QJsonObject();
        QTest::newRow("500 cu pagină") << 500 << QByteArray("<html>eroare</html>") << faraRaspuns << QJsonObject();
        // A reply may quote the key it was sent; an ellipsis takes its place so that the key does
        // not reach the error text.
        QTest::newRow("mesajul care repetă cheia")
            << 401 << QByteArray(R"({"error":{"message":"Cheia EAAB+cheie/pagina a expirat."}})")
            << QStringLiteral("Cheia … a expirat.") << QJsonObject();
    }

    void regulaRaspunsului()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        QFETCH(QJsonObject, obiect);
        m_server->raspunde("/v26.0/17/feed", status, corp);
        const QUrl u = adresa("/v26.0/17/feed");
        // Tested with isNull because a null column stands for success; an empty text would count
        // as an expected error.
        if (eroare.isNull()) {
            QCOMPARE(asteapta(cerereFormular(u, CampuriFormular{{"message", "Bună"}}, cheie)), obiect);
        } else {
            // The server gives the same reply to both methods, so this shows that the error rule
            // does not depend on whether fields were sent.
            QCOMPARE(textulErorii(cerereFormular(u, CampuriFormular{{"message", "Bună"}}, cheie)), eroare);
            QCOMPARE(textulErorii(cerereFormular(u, std::nullopt, cheie)), eroare);
        }
    }

    // With the server deleted nothing answers at its address any more. The failure must arrive as
    // the transport error with its own text, not turned into the general one for bad replies.
    void esecDeTransportTreceNeschimbat()
    {
        const QUrl u = adresa("/v26.0/17/feed");
        delete m_server;
        // Keeps cleanup from deleting the server a second time.
        m_server = nullptr;
        try {
            asteapta(cerereFormular(u, CampuriFormular{{"message", "Bună"}}, cheie));
            QFAIL("fără eroare");
        } catch (const Http::EroareTransport &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Nu există conexiune la internet. Verifică rețeaua și încearcă din nou."));
        }
    }

    void identificatoriiRamanUnSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("adresa"); // null: refused

        const QString r = QStringLiteral("https://graph.exemplu.ro/radacina");
        QTest::newRow("cifre") << "17841400123" << r + "/v26.0/17841400123/media";
        QTest::newRow("cifre și linie jos") << "101_555" << r + "/v26.0/101_555/media";
        // With the slashes encoded the dots stay inside one segment, so the path cannot climb out
        // of /v26.0 to /me.
        QTest::newRow("bară și urcare") << "17/../../me" << r + "/v26.0/17%2F..%2F..%2Fme/media";
        QTest::newRow("interogare și fragment") << "17?fields=access_token#x" << r + "/v26.0/17%3Ffields%3Daccess_token%23x/media";
        // The percent sign is itself encoded, so 17%2F becomes 17%252F; decoding once gives back
        // the identifier and not a slash.
        QTest::newRow("procent") << "17%2F" << r + "/v26.0/17%252F/media";
        QTest::newRow("diacritice") << "pagină" << r + "/v26.0/pagin%C4%83/media";
        // Encoding cannot help with these three: dots are unreserved, and an address drops or
        // climbs at "." and ".." segments, while an empty one leaves no segment to name. They are
        // refused.
        QTest::newRow("gol") << "" << QString();
        QTest::newRow("punct") << "." << QString();
        QTest::newRow("două puncte") << ".." << QString();
    }

    void identificatoriiRamanUnSegment()
    {
        QFETCH(QString, id);
        // This local variable hides the adresa method of the class in the rest of the slot, so the
        // function under test is called with its CaleRetea qualifier.
        QFETCH(QString, adresa);
        // The root has a path and a final slash; the expected addresses keep the path and have a
        // single slash before v26.0.
        const QUrl radacina(QStringLiteral("https://graph.exemplu.ro/radacina/"));
        const QStringList segmente{QStringLiteral("v26.0"), id, QStringLiteral("media")};
        if (adresa.isNull()) {
            // A refused identifier shows in two ways: building an address with it throws the
            // general error, while reading it from a reply just gives no value.
            QCOMPARE(FisiereDeTest::mesajEroare([&] { CaleRetea::adresa(radacina, segmente); }), faraRaspuns);
            QCOMPARE(CaleRetea::id(QJsonObject{{"id", id}}, "id"), std::nullopt);
        } else {
            QCOMPARE(CaleRetea::adresa(radacina, segmente).toString(QUrl::FullyEncoded), adresa);
            QCOMPARE(CaleRetea::id(QJsonObject{{"id", id}}, "id"), id);
        }
    }

    void linkurileDinRaspunsuri_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("link"); // null: none

        QTest::newRow("https") << QJsonValue("https://www.threads.net/@cofetaria/post/C1a2") << "https://www.threads.net/@cofetaria/post/C1a2";
        // The link is opened from what a reply says, so another scheme, a missing scheme or a
        // value that is not a string gives no link.
        QTest::newRow("http") << QJsonValue("http://www.instagram.com/p/C1a2/") << QString();
        QTest::newRow("javascript") << QJsonValue("javascript:alert(1)") << QString();
        QTest::newRow("fișier") << QJsonValue("file:///etc/passwd") << QString();
        QTest::newRow("fără schemă") << QJsonValue("www.instagram.com/p/C1a2/") << QString();
        QTest::newRow("număr") << QJsonValue(17) << QString();
    }

    void linkurileDinRaspunsuri()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, link);
        const auto gasit = CaleRetea::link(QJsonObject{{"permalink", valoare}}, "permalink");
        if (link.isNull())
            QCOMPARE(gasit, std::nullopt);
        else
            QCOMPARE(gasit, QUrl(link));
    }
};

CORVALINA_TEST_MAIN(TestCerereFormular)
#include "tst_cerereformular.moc"
