/*
 * Drives ServerChei against a server on the local machine and compares both sides of the exchange.
 * A test registers a reply with raspunde(), runs the request to its end with asteapta(), then
 * looks at the recorded cereri(). Failures arrive as exceptions, or as plain text through
 * textulErorii(). The client finds the server through CORVALINA_SERVER and takes the session from
 * Seif, so init() has to set the first and clear the second before each test. Tests on decoding
 * alone skip the network and call the decoder directly.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/eroare.h"
#include "server/contcorvalina.h"
#include "server/seif.h"
#include "server/serverchei.h"

#include <QJsonDocument>


// The own-keys requests against a loopback server: what goes out, byte for byte, and how each
// reply is read.
class TestServerChei : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;

public:
    // The secret store is shared by the test programs that run side by side.
    TestServerChei() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.chei"); }

private slots:
    // Runs before every test and every data row, so the recorded requests start from none and
    // cereri().first() is the request of the current row.
    void init()
    {
        m_server = new ServerDeTest(this);
        // Set again each time because the address belongs to the server just created.
        qputenv("CORVALINA_SERVER", m_server->adresa().toString().toUtf8());
        Seif::stergeSesiunea();
    }

    // Qt Test also calls this after a failed test. The server is deleted here although it has a
    // parent, otherwise one server per row would stay alive until the test object goes away.
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
        Seif::stergeSesiunea();
    }

    void listaCuSesiuneFaraAnteteDeFirma()
    {
        Seif::scrieSesiunea("sesiune-🇷🇴-ăîșț");
        m_server->raspunde(QStringLiteral("/cont/chei"), 200, R"({"chei":[]})");
        QVERIFY(asteapta(ServerChei::aduce()).isEmpty());

        QCOMPARE(m_server->cereri().size(), 1);
        const ServerDeTest::Cerere c = m_server->cereri().first();
        QCOMPARE(c.metoda, QByteArray("GET"));
        QCOMPARE(c.tinta, QByteArray("/cont/chei"));
        // The session travels as its raw UTF-8 bytes, with no escaping in the header.
        QCOMPARE(c.antet("X-Sesiune"), QStringLiteral("sesiune-🇷🇴-ăîșț").toUtf8());
        // These requests are tied to the account session alone: no business header and no
        // authorization header may go along. With no body, no content type is announced either.
        QVERIFY(!c.antete.contains("x-firma"));
        QVERIFY(!c.antete.contains("authorization"));
        QVERIFY(!c.antete.contains("content-type"));
        QVERIFY(c.corp.isEmpty());
    }

    void salvareaTrimiteDoarIdSiSecret()
    {
        Seif::scrieSesiunea("sesiunea-mea");
        // A 204 carries no body, so saving must count as done without anything to parse.
        m_server->raspunde(QStringLiteral("/cont/chei/google"), 204);
        asteapta(ServerChei::salveaza(QStringLiteral("google"), QStringLiteral("id-ăș-👩‍👩‍👧"), QStringLiteral("secret 👍🏽")));

        QCOMPARE(m_server->cereri().size(), 1);
        const ServerDeTest::Cerere c = m_server->cereri().first();
        QCOMPARE(c.metoda, QByteArray("PUT"));
        QCOMPARE(c.tinta, QByteArray("/cont/chei/google"));
        QCOMPARE(c.antet("Content-Type"), QByteArray("application/json"));
        QCOMPARE(c.antet("X-Sesiune"), QByteArray("sesiunea-mea"));
        QVERIFY(!c.antete.contains("x-firma"));
        QVERIFY(!c.antete.contains("authorization"));
        // The whole body is compared, not its parsed members: clientId comes first, there are no
        // spaces, letters and emoji are plain UTF-8, and nothing else is sent.
        QCOMPARE(c.corp, QStringLiteral(R"({"clientId":"id-ăș-👩‍👩‍👧","secret":"secret 👍🏽"})").toUtf8());
    }

    // init() removed the session and none is written here. The request still goes out, and the
    // header is left out entirely instead of being sent empty.
    void stergereaFaraCorpSiFaraSesiune()
    {
        m_server->raspunde(QStringLiteral("/cont/chei/facebook"), 204);
        const QString cale = ServerChei::caleGrup(QStringLiteral("facebook"));
        const QByteArray metoda = "DELETE";
        QVERIFY(asteapta(ServerChei::cerere(cale, metoda)).isEmpty());

        const ServerDeTest::Cerere c = m_server->cereri().first();
        QCOMPARE(c.metoda, QByteArray("DELETE"));
        QCOMPARE(c.tinta, QByteArray("/cont/chei/facebook"));
        QVERIFY(!c.antete.contains("x-sesiune"));
        QVERIFY(!c.antete.contains("content-type"));
        QVERIFY(c.corp.isEmpty());
    }

    // A group key is one path segment whatever it holds: it cannot climb to another path.
    void cheiaGrupuluiEsteUnSingurSegment_data()
    {
        QTest::addColumn<QString>("grup");
        QTest::addColumn<QByteArray>("tinta");
        QTest::newRow("simplă") << QStringLiteral("googleBusiness") << QByteArray("/cont/chei/googleBusiness");
        // The slashes become %2F while the dots stay as they are. Without slashes the dots no
        // longer form path steps, so the whole key remains below /cont/chei/.
        QTest::newRow("urcare") << QStringLiteral("../../cont") << QByteArray("/cont/chei/..%2F..%2Fcont");
        // Left as it is, the question mark would start a query and everything from the hash sign
        // on would not be sent at all.
        QTest::newRow("interogare") << QStringLiteral("x?sterge=1#a") << QByteArray("/cont/chei/x%3Fsterge%3D1%23a");
        // Each letter is escaped byte by byte from its UTF-8 form: ț is C8 9B, ș is C8 99, and the
        // space becomes %20 rather than a plus sign.
        QTest::newRow("diacritice și spații") << QStringLiteral("rețea ș") << QByteArray("/cont/chei/re%C8%9Bea%20%C8%99");
    }

    void cheiaGrupuluiEsteUnSingurSegment()
    {
        QFETCH(QString, grup);
        QFETCH(QByteArray, tinta);
        // No reply is set up for these paths and the returned text is ignored, because the test is
        // about the request that went out, not its outcome.
        textulErorii(ServerChei::salveaza(grup, QStringLiteral("id"), QStringLiteral("s")));
        QCOMPARE(m_server->cereri().size(), 1);
        QCOMPARE(m_server->cereri().first().tinta, tinta);
    }

    // A 2xx status is success whatever the body holds. For other statuses the message comes from
    // the body: the text under "eroare" when there is one, otherwise the general sentence.
    void regulaRaspunsului_data()
    {
        QTest::addColumn<QByteArray>("metoda");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare"); // null: success

        const QString nuARaspuns = QStringLiteral("Serverul nu a răspuns. Încearcă din nou.");
        QTest::newRow("204 gol la PUT") << QByteArray("PUT") << 204 << QByteArray() << QString();
        QTest::newRow("204 gol la DELETE") << QByteArray("DELETE") << 204 << QByteArray() << QString();
        // The body is handed back unparsed, so even HTML is no error here. Making sense of it is
        // left to the caller.
        QTest::newRow("200 cu orice corp") << QByteArray("DELETE") << 200 << QByteArray("<html/>") << QString();
        QTest::newRow("401 cu eroare") << QByteArray("PUT") << 401
                                       << QStringLiteral(R"({"eroare":"Sesiunea a expirat 🇷🇴."})").toUtf8()
                                       << QStringLiteral("Sesiunea a expirat 🇷🇴.");
        QTest::newRow("401 fără corp") << QByteArray("GET") << 401 << QByteArray() << nuARaspuns;
        QTest::newRow("500 HTML") << QByteArray("GET") << 500 << QByteArray("<html><b>Eroare</b></html>") << nuARaspuns;
        // An "eroare" that is not a string is treated as if it were missing. The next row does the
        // same with valid JSON that is not an object.
        QTest::newRow("400 eroare ne-text") << QByteArray("PUT") << 400 << QByteArray(R"({"eroare":{"a":1}})") << nuARaspuns;
        QTest::newRow("422 listă") << QByteArray("PUT") << 422 << QByteArray(R"(["eroare"])") << nuARaspuns;
        // The general sentence is not tied to the 5xx range: a 503 that brings its own text shows
        // that text.
        QTest::newRow("503 demo") << QByteArray("PUT") << 503
                                  << QStringLiteral(R"({"eroare":"În versiunea demo nu se trimite nimic pe internet."})").toUtf8()
                                  << QStringLiteral("În versiunea demo nu se trimite nimic pe internet.");
    }

    void regulaRaspunsului()
    {
        QFETCH(QByteArray, metoda);
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        Seif::scrieSesiunea("sesiunea-mea");
        m_server->raspunde(QStringLiteral("/cont/chei/tiktok"), status, corp);
        const QString cale = ServerChei::caleGrup(QStringLiteral("tiktok"));
        try {
            const QByteArray primit = asteapta(ServerChei::cerere(cale, metoda));
            // Success is marked by a null string, which is why the test is isNull(). Getting this
            // far on a row that expects a message is a failure.
            QVERIFY2(eroare.isNull(), "trebuia să eșueze");
            QCOMPARE(primit, corp);
        } catch (const EroareSesiune &) {
            // EroareSesiune has a handler of its own, ahead of the general one, so that a 401
            // reported as an ended session fails the test instead of being compared as an ordinary
            // message.
            QFAIL("un 401 al cheilor nu încheie sesiunea");
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), eroare);
        }
        // Whatever the server said, the session stays.
        QCOMPARE(Seif::citesteSesiunea(), std::optional<QByteArray>("sesiunea-mea"));
    }

    // Two kinds of trouble are told apart. An entry that is well formed but names an unknown group
    // is dropped and the rest stay; an entry with a missing member or a wrong type fails the whole
    // reply.
    void listaCitita_data()
    {
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QStringList>("grupuri"); // in order; {"!"}: the reply fails as a whole

        const QByteArray google = "{\"grup\":\"google\",\"nume\":\"Google 🇷🇴\",\"intoarcere\":[\"https://a.ro/b\"]}";
        const QByteArray tiktok = R"({"grup":"tiktok","nume":"TikTok","intoarcere":[],"clientId":null,"verificat":null})";
        // Joins complete entries into a reply, so a row only spells out the entry it is about. No
        // entries give an empty list.
        auto lista = [](const QByteArrayList &g) { return "{\"chei\":[" + g.join(',') + "]}"; };
        const QStringList esec{QStringLiteral("!")};

        // Group names respect case: TikTok is unknown although tiktok is accepted right beside it.
        // Of the four entries, the first two remain.
        QTest::newRow("grup necunoscut lăsat afară")
            << lista({google, tiktok, R"({"grup":"TikTok","nume":"x","intoarcere":[]})",
                      R"({"grup":"șmecherie","nume":"x","intoarcere":[]})"})
            << QStringList{"google", "tiktok"};
        QTest::newRow("ordinea serverului") << lista({tiktok, google}) << QStringList{"tiktok", "google"};
        QTest::newRow("listă goală") << lista({}) << QStringList();
        QTest::newRow("membru în plus ignorat")
            << lista({R"({"grup":"telegram","nume":"Telegram","intoarcere":[],"secret":"nu"})"}) << QStringList{"telegram"};
        QTest::newRow("fără chei") << QByteArray(R"({"grupuri":[]})") << esec;
        QTest::newRow("chei nu e listă") << QByteArray(R"({"chei":{}})") << esec;
        // The google entry is valid, yet nothing of it reaches the caller, because the second
        // entry has no name.
        QTest::newRow("fără nume") << lista({google, R"({"grup":"x","intoarcere":[]})"}) << esec;
        QTest::newRow("fără intoarcere") << lista({R"({"grup":"google","nume":"G"})"}) << esec;
        QTest::newRow("intoarcere cu număr") << lista({R"({"grup":"google","nume":"G","intoarcere":[1]})"}) << esec;
        QTest::newRow("clientId număr") << lista({R"({"grup":"google","nume":"G","intoarcere":[],"clientId":5})"}) << esec;
        QTest::newRow("verificat text")
            << lista({R"({"grup":"google","nume":"G","intoarcere":[],"verificat":"da"})"}) << esec;
        // A null group is a wrong type, not an unknown name, so it is not merely dropped.
        QTest::newRow("grup null") << lista({R"({"grup":null,"nume":"G","intoarcere":[]})"}) << esec;
        QTest::newRow("nu e JSON") << QByteArray("<html>") << esec;
        QTest::newRow("gol") << QByteArray() << esec;
    }

    void listaCitita()
    {
        QFETCH(QByteArray, corp);
        QFETCH(QStringList, grupuri);
        m_server->raspunde(QStringLiteral("/cont/chei"), 200, corp);
        if (grupuri == QStringList{QStringLiteral("!")}) {
            QCOMPARE(textulErorii(ServerChei::aduce()),
                     QStringLiteral("Serverul a trimis cheile într-o formă pe care aplicația nu o înțelege."));
            // Ends the row here: the code below expects a list and would meet the same error
            // again.
            return;
        }
        QStringList primite;
        for (const GrupChei &g : asteapta(ServerChei::aduce()))
            primite << g.grup;
        // Compared in order, since the client must keep the server's order and not sort.
        QCOMPARE(primite, grupuri);
    }

    void campurileOptionale_data()
    {
        QTest::addColumn<QByteArray>("membri");
        QTest::addColumn<std::optional<QString>>("clientId");
        QTest::addColumn<std::optional<bool>>("verificat");
        QTest::newRow("lipsă") << QByteArray() << std::optional<QString>() << std::optional<bool>();
        QTest::newRow("null") << QByteArray(R"(,"clientId":null,"verificat":null)") << std::optional<QString>()
                              << std::optional<bool>();
        // False is a value of its own, distinct from the missing one in the rows above, so a
        // caller can tell "not verified" from "not said".
        QTest::newRow("cu chei neverificate") << QByteArray(R"(,"clientId":"123-ă.apps","verificat":false)")
                                              << std::optional<QString>("123-ă.apps") << std::optional<bool>(false);
        QTest::newRow("cu chei verificate") << QByteArray(R"(,"clientId":"","verificat":true)") << std::optional<QString>("")
                                            << std::optional<bool>(true);
    }

    void campurileOptionale()
    {
        QFETCH(QByteArray, membri);
        QFETCH(std::optional<QString>, clientId);
        QFETCH(std::optional<bool>, verificat);
        // The row's members bring their own leading comma, so an empty row adds nothing and the
        // entry stays valid JSON.
        const auto r = ServerChei::decodeaza(
            "{\"chei\":[{\"grup\":\"facebook\",\"nume\":\"Facebook\",\"intoarcere\":[\"https://x.ro/a\",\"https://x.ro/b\"]"
            + membri + "}]}");
        QCOMPARE(r.chei.size(), 1);
        QCOMPARE(r.chei[0].nume, QStringLiteral("Facebook"));
        QCOMPARE(r.chei[0].intoarcere, QStringList({"https://x.ro/a", "https://x.ro/b"}));
        QCOMPARE(r.chei[0].clientId, clientId);
        QCOMPARE(r.chei[0].verificat, verificat);
    }

    void reteleleGrupului_data()
    {
        QTest::addColumn<QString>("grup");
        QTest::addColumn<QList<Retea>>("retele");
        // One set of Google keys serves two networks. The other names stand for the single network
        // they spell, which is why googleBusiness gives only itself; a name that matches nothing,
        // even by case alone, gives an empty list.
        QTest::newRow("google") << QStringLiteral("google") << QList<Retea>{Retea::youtube, Retea::googleBusiness};
        QTest::newRow("facebook") << QStringLiteral("facebook") << QList<Retea>{Retea::facebook};
        QTest::newRow("googleBusiness") << QStringLiteral("googleBusiness") << QList<Retea>{Retea::googleBusiness};
        QTest::newRow("literă mare") << QStringLiteral("Facebook") << QList<Retea>();
        QTest::newRow("gol") << QString() << QList<Retea>();
    }

    void reteleleGrupului()
    {
        QFETCH(QString, grup);
        QFETCH(QList<Retea>, retele);
        GrupChei g;
        // Only the group name is set, which is all that retele() is expected to need.
        g.grup = grup;
        QCOMPARE(g.retele(), retele);
    }
};

CORVALINA_TEST_MAIN(TestServerChei)
#include "tst_serverchei.moc"
