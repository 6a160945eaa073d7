/*
 * Runs ConexiuneOAuth::conecteaza() from start to stored record against a local test server, with
 * the browser replaced by a function given to FereastraWeb. With a session stored, the flow first
 * asks the server for a preparation value, then opens the start address, receives the callback
 * through FereastraWeb::livreaza(), exchanges the code at /oauth/preluare and writes the record to
 * Seif. The answers and the opener have to be in place before conecteaza() is called. Other tests
 * stop the flow at several of these points and check the error or what Seif holds afterwards.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/eroare.h"
#include "server/autentificareweb.h"
#include "server/conexiuneoauth.h"
#include "server/seif.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimer>
#include <QUrlQuery>

// Connecting a network through the own server, with the browser simulated.
class TestConexiuneOAuth : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{e1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c51}"));
    QList<QUrl> m_porniri;

    // Plays a user who finishes at once. valori goes into the callback as raw query text, so
    // special characters in it must already be percent-encoded.
    void browserCareRaspunde(const QString &valori)
    {
        FereastraWeb::seteazaDeschizator([this, valori](const QUrl &start) {
            m_porniri << start;
            const QString stare = QUrlQuery(start).queryItemValue(QStringLiteral("stare"));
            // Delivered from the event loop and not from inside the opener, so the flow gets its
            // true back before the answer comes. The lambda copies stare and valori because it
            // runs after the opener has returned.
            QTimer::singleShot(0, [stare, valori] {
                FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://oauth?") + valori + QStringLiteral("&stare=") + stare));
            });
            return true;
        });
    }
    QJsonObject inregistrare(Retea r)
    {
        return inregistrareDinSeif(m_firma, r);
    }

public:
    TestConexiuneOAuth() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.oauth"); }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        // The server is made first because its address is needed here. Clearing the records and
        // the session afterwards makes each test start without either; those that need a session
        // write it themselves.
        toateInterfeteleSpre(m_server->adresa());
        Seif::stergeFirma(m_firma);
        Seif::stergeSesiunea();
        m_porniri.clear();
    }

    void cleanup() { delete m_server; }

    void conectareCuPregatire()
    {
        Seif::scrieSesiunea("s1");
        // The plus and the slash have a meaning of their own in addresses, so this value shows
        // whether it reaches the start address unchanged.
        m_server->raspunde(QStringLiteral("/oauth/facebook/pregatire"), 200, "{\"pregatire\":\"p+1/2\"}");
        m_server->raspunde(QStringLiteral("/oauth/preluare"), 200,
                           "{\"token\":{\"access_token\":\"fb\",\"primitLa\":1,\"expires_in\":5184000}}");
        browserCareRaspunde(QStringLiteral("preluare=cod1"));
        ConexiuneOAuth conexiune;
        const double inainte = double(QDateTime::currentMSecsSinceEpoch());
        asteapta(conexiune.conecteaza(Retea::facebook, m_firma));

        const auto pregatire = m_server->cereriPentru(QStringLiteral("/oauth/facebook/pregatire"));
        QCOMPARE(pregatire.size(), 1);
        QCOMPARE(pregatire[0].metoda, QByteArray("POST"));
        QCOMPARE(pregatire[0].antet("X-Sesiune"), QByteArray("s1"));
        QVERIFY(pregatire[0].corp.isEmpty());
        QVERIFY(!pregatire[0].antete.contains("content-type"));

        QCOMPARE(m_porniri.size(), 1);
        QCOMPARE(m_porniri[0].path(), QStringLiteral("/oauth/facebook/start"));
        const auto elemente = QUrlQuery(m_porniri[0]).queryItems(QUrl::FullyDecoded);
        QCOMPARE(elemente.size(), 3);
        QCOMPARE(elemente[0].first, QStringLiteral("stare"));
        QCOMPARE(elemente[1].first, QStringLiteral("provocare"));
        QCOMPARE(elemente[2], (QPair<QString, QString>("pregatire", "p+1/2")));

        const auto schimb = m_server->cereriPentru(QStringLiteral("/oauth/preluare"));
        QCOMPARE(schimb.size(), 1);
        QCOMPARE(schimb[0].antet("X-Sesiune"), QByteArray("s1"));
        QCOMPARE(schimb[0].antet("Content-Type"), QByteArray("application/json"));
        const QJsonObject corp = QJsonDocument::fromJson(schimb[0].corp).object();
        QCOMPARE(corp.value("preluare").toString(), QStringLiteral("cod1"));
        // The start address carries only the challenge; the verifier behind it is sent with the
        // exchange. Computing the challenge again from the verifier proves that both belong to the
        // same flow.
        QCOMPARE(AutentificareWeb::provocare(corp.value("verificator").toString()), elemente[1].second);

        const QJsonObject r = inregistrare(Retea::facebook);
        QCOMPARE(r.value("access_token").toString(), QStringLiteral("fb"));
        QCOMPARE(r.value("expires_in").toInt(), 5184000);
        // The server sent 1 as primitLa; a value at or after inainte shows that the app wrote its
        // own moment of receipt over it.
        QVERIFY(r.value("primitLa").toDouble() >= inainte);
    }

    void faraSesiuneNuSePregateste()
    {
        m_server->raspunde(QStringLiteral("/oauth/preluare"), 200, "{\"token\":\"text\"}");
        // The key is there with nothing after it, and that is enough to go on to the exchange; a
        // callback without the key fails, as the row callback gol in esecuri_data() shows.
        browserCareRaspunde(QStringLiteral("preluare="));
        ConexiuneOAuth conexiune;
        asteapta(conexiune.conecteaza(Retea::youtube, m_firma));
        // init() cleared the session, so there is no preparation request, the start address has
        // only its first two items and the exchange goes without X-Sesiune.
        QVERIFY(m_server->cereriPentru(QStringLiteral("/oauth/youtube/pregatire")).isEmpty());
        QCOMPARE(QUrlQuery(m_porniri[0]).queryItems().size(), 2);
        const auto schimb = m_server->cereriPentru(QStringLiteral("/oauth/preluare"));
        QVERIFY(!schimb[0].antete.contains("x-sesiune"));
        QCOMPARE(QJsonDocument::fromJson(schimb[0].corp).object().value("preluare").toString(), QString());
        // A "token" that is not an object: a record holding only the moment of receipt.
        const QJsonObject r = inregistrare(Retea::youtube);
        QCOMPARE(r.keys(), QStringList{"primitLa"});
    }

    void esecuri_data()
    {
        QTest::addColumn<int>("statusPregatire");
        QTest::addColumn<QByteArray>("corpPregatire");
        QTest::addColumn<QString>("callback");
        QTest::addColumn<int>("statusSchimb");
        QTest::addColumn<QByteArray>("corpSchimb");
        QTest::addColumn<QString>("eroare");
        // False for the rows that fail in the preparation, since the browser must not open then.
        QTest::addColumn<bool>("fereastraDeschisa");
        const QByteArray bun = "{\"token\":{\"access_token\":\"t\"}}";
        const QByteArray pregatit = "{\"pregatire\":\"p\"}";
        QTest::newRow("pregătire fără text") << 200 << QByteArray("{\"alt\":1}") << "preluare=c" << 200 << bun
                                             << "Conectarea nu a putut porni. Încearcă din nou." << false;
        // Only 200 counts as success: 201 fails here and in the exchange even with a usable body.
        QTest::newRow("pregătire 201") << 201 << pregatit << "preluare=c" << 200 << bun
                                       << "Conectarea nu a putut porni. Încearcă din nou." << false;
        QTest::newRow("pregătire 401 cu text") << 401 << QByteArray("{\"eroare\":\"Abonament expirat.\"}") << "preluare=c" << 200
                                               << bun << "Abonament expirat." << false;
        // An error in the callback wins over a code that came with it, and its text is
        // percent-decoded before it is shown.
        QTest::newRow("callback cu eroare") << 200 << pregatit << "eroare=Refuzat%20de%20re%C8%9Bea&preluare=c" << 200 << bun
                                            << "Refuzat de rețea" << true;
        QTest::newRow("callback gol") << 200 << pregatit << "altceva=1" << 200 << bun << "Serverul nu a trimis cheia de conectare."
                                      << true;
        QTest::newRow("schimb 201") << 200 << pregatit << "preluare=c" << 201 << bun << "Cheia de conectare nu a putut fi preluată."
                                    << true;
        QTest::newRow("schimb obiect gol") << 200 << pregatit << "preluare=c" << 200 << QByteArray("{}")
                                           << "Cheia de conectare nu a putut fi preluată." << true;
        QTest::newRow("schimb cu text") << 200 << pregatit << "preluare=c" << 400 << QByteArray("{\"eroare\":\"Cod folosit.\"}")
                                        << "Cod folosit." << true;
    }

    void esecuri()
    {
        QFETCH(int, statusPregatire);
        QFETCH(QByteArray, corpPregatire);
        QFETCH(QString, callback);
        QFETCH(int, statusSchimb);
        QFETCH(QByteArray, corpSchimb);
        QFETCH(QString, eroare);
        QFETCH(bool, fereastraDeschisa);
        Seif::scrieSesiunea("s1");
        Seif::scrie("{\"access_token\":\"vechi\"}", m_firma, Retea::threads);
        m_server->raspunde(QStringLiteral("/oauth/threads/pregatire"), statusPregatire, corpPregatire);
        m_server->raspunde(QStringLiteral("/oauth/preluare"), statusSchimb, corpSchimb);
        browserCareRaspunde(callback);
        ConexiuneOAuth conexiune;
        QCOMPARE(textulErorii(conexiune.conecteaza(Retea::threads, m_firma)), eroare);
        QCOMPARE(m_porniri.size(), fereastraDeschisa ? 1 : 0);
        // An earlier record stays until a new one is written.
        QCOMPARE(Seif::citeste(m_firma, Retea::threads), QByteArray("{\"access_token\":\"vechi\"}"));
    }

    void anulare()
    {
        FereastraWeb::seteazaDeschizator([](const QUrl &) { return true; });
        ConexiuneOAuth conexiune;
        bool anulat = false;
        // Fires only once asteapta() runs the event loop, by which time conecteaza() has opened
        // the window and waits for a callback that this opener never sends.
        QTimer::singleShot(0, &conexiune, [&conexiune] { conexiune.sesiune()->anuleaza(); });
        try {
            asteapta(conexiune.conecteaza(Retea::tiktok, m_firma));
        } catch (const Anulare &) {
            anulat = true;
        }
        QVERIFY(anulat);
        QCOMPARE(Seif::citeste(m_firma, Retea::tiktok), std::nullopt);
    }

    void oADouaConectareOIncheiePePrimaCaAnulare()
    {
        // The browser answers only the second start; the first flow must still end.
        m_server->raspunde(QStringLiteral("/oauth/preluare"), 200, "{\"token\":{\"access_token\":\"yt\"}}");
        FereastraWeb::seteazaDeschizator([this](const QUrl &start) {
            m_porniri << start;
            if (m_porniri.size() == 2) {
                const QString stare = QUrlQuery(start).queryItemValue(QStringLiteral("stare"));
                QTimer::singleShot(0, [stare] {
                    FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://oauth?preluare=c&stare=") + stare));
                });
            }
            return true;
        });
        ConexiuneOAuth conexiune;
        bool primaAnulata = false;
        // Named, so that its captures outlive the suspended coroutine.
        auto conecteazaPrima = [&]() -> QCoro::Task<> {
            try {
                co_await conexiune.conecteaza(Retea::tiktok, m_firma);
            } catch (const Anulare &) {
                primaAnulata = true;
            }
        };
        // The task starts at once and runs until the first flow waits for its callback. With no
        // session there is no preparation request before that, so its start is the first in
        // m_porniri and the one for youtube is the second, which gets the answer.
        auto prima = conecteazaPrima();
        asteapta(conexiune.conecteaza(Retea::youtube, m_firma));
        // Keeps the event loop going, since the cancellation of the first flow may reach the
        // lambda after the second has finished.
        QTRY_VERIFY(primaAnulata);
        QCOMPARE(Seif::citeste(m_firma, Retea::tiktok), std::nullopt);
        QCOMPARE(inregistrare(Retea::youtube).value("access_token").toString(), QStringLiteral("yt"));
    }

    void browserulNuPorneste()
    {
        FereastraWeb::seteazaDeschizator([](const QUrl &) { return false; });
        ConexiuneOAuth conexiune;
        // An opener that returns false ends the flow with an error instead of leaving it to wait
        // for a callback that cannot come.
        QCOMPARE(textulErorii(conexiune.conecteaza(Retea::linkedin, m_firma)),
                 QStringLiteral("Fereastra de conectare nu a putut fi deschisă."));
    }
};

CORVALINA_TEST_MAIN(TestConexiuneOAuth)
#include "tst_conexiuneoauth.moc"
