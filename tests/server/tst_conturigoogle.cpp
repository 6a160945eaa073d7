/*
 * Runs the discovery calls of `Conturi` against a local server and checks two sides: the requests
 * that went out and the record left in the vault. A test first stores a connection for one fixed
 * business, then prepares answers by path, then waits for the call or reads its error text. `init`
 * gives each test a new server and an erased business, so request counts and missing keys can be
 * asserted exactly. The failure tests also check that a refused discovery leaves the stored record
 * without the new data.
 */
#include "asteptaredetest.h"
#include "citiredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "server/conturi.h"
#include "server/conturigoogle.h"
#include "server/seif.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

// Discovery of the YouTube channel, the Business Profile locations and the LinkedIn page, each
// against a loopback stand-in for the network's interface.
class TestConturiGoogle : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Fixed rather than random, so that `init` erases the same records a previous run may have
    // left behind.
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{b1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5e}"));

    // Asks the vault at each call, so a test can look at the record again after a discovery has
    // changed it.
    QJsonObject inregistrare(Retea retea)
    {
        return inregistrareDinSeif(m_firma, retea);
    }
    // A token received now with 3600 seconds to live, so it is an hour from expiry while a test
    // runs. `primitLa` counts milliseconds and `expires_in` seconds; mixing them up would make the
    // token look long expired or good for weeks.
    QJsonObject valabila() const
    {
        return {{"access_token", "tok"}, {"primitLa", double(QDateTime::currentMSecsSinceEpoch())}, {"expires_in", 3600}};
    }
    // Stores a usable connection for the network. Fields in `extra` are laid over the valid ones,
    // so a key present in both takes the value from `extra`; this is how a test plants earlier
    // data next to the token.
    void conecteaza(Retea retea, QJsonObject extra = {})
    {
        QJsonObject r = valabila();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            r.insert(it.key(), it.value());
        scrieInSeif(m_firma, retea, r);
    }

public:
    // Runs before any test slot, so the identifier is already in the environment when the vault is
    // first used.
    TestConturiGoogle() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.google"); }

private slots:
    // The server must exist before the interfaces are pointed at it, because its address is needed
    // for that. Erasing the business last leaves it with no connection until the test stores one.
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        Seif::stergeFirma(m_firma);
    }

    // Qt Test calls this after a failed test too, so the recorded requests do not carry over to
    // the next one.
    void cleanup()
    {
        delete m_server;
    }

    // Follows one successful discovery from the stored token to the stored channel. The reply's
    // `title` ends up as `nume`, and the bearer header shows that the token came from the vault
    // record.
    void canalYouTube()
    {
        conecteaza(Retea::youtube);
        m_server->raspundeJson(QStringLiteral("/youtube/v3/channels"), 200,
                               QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "UC1"}, {"snippet", QJsonObject{{"title", "Atelier"}}}}}}});
        asteapta(Conturi::aduceCanalYouTube(m_firma));
        const auto c = m_server->cereri().at(0);
        QCOMPARE(c.metoda, QByteArray("GET"));
        QCOMPARE(c.interogare.query(), QStringLiteral("part=snippet&mine=true"));
        QCOMPARE(c.antet("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(inregistrare(Retea::youtube).value("canal").toObject(), (QJsonObject{{"id", "UC1"}, {"nume", "Atelier"}}));
        // The channel is added to the record. If it replaced the record, the token would be lost
        // and the account would have to be connected again.
        QCOMPARE(inregistrare(Retea::youtube).value("access_token").toString(), QStringLiteral("tok"));
    }

    // The rows pair an HTTP status and body with the text the user must read: no channel, access
    // awaiting approval, the network's own message, or the general text.
    void esecuriGoogle_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare");
        const QString aprobare = QStringLiteral("Google nu a aprobat încă accesul aplicației la YouTube. Conexiunea e făcută; numele apare după aprobare.");
        // The first item alone decides. Item `b` has a title, but it is not used in place of `a`,
        // which has none.
        QTest::newRow("primul fără snippet") << 200
                                             << QByteArray("{\"items\":[{\"id\":\"a\"},{\"id\":\"b\",\"snippet\":{\"title\":\"B\"}}]}")
                                             << "Contul conectat nu are un canal YouTube.";
        QTest::newRow("fără items") << 200 << QByteArray("{}") << "Contul conectat nu are un canal YouTube.";
        // A 429 is explained as missing approval even though the body has a message, so "Quota"
        // does not reach the user.
        QTest::newRow("429 cu mesaj") << 429 << QByteArray("{\"error\":{\"code\":429,\"message\":\"Quota\"}}") << aprobare;
        // Here the HTTP status is 403, and the word in `error.status` is what leads to the same
        // approval text. The next row, also 403 but without that word, passes on the network's
        // message.
        QTest::newRow("resurse epuizate") << 403 << QByteArray("{\"error\":{\"status\":\"RESOURCE_EXHAUSTED\"}}") << aprobare;
        QTest::newRow("mesaj") << 403 << QByteArray("{\"error\":{\"code\":403,\"message\":\"Interzis\"}}") << "Interzis";
        // An error object without a message and a body that is not JSON both end in the general
        // text, so parsing trouble is not shown to the user.
        QTest::newRow("eroare fără mesaj") << 500 << QByteArray("{\"error\":{}}") << "YouTube nu a răspuns. Încearcă din nou.";
        QTest::newRow("nu e JSON") << 502 << QByteArray("<html>") << "YouTube nu a răspuns. Încearcă din nou.";
    }

    void esecuriGoogle()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        conecteaza(Retea::youtube);
        m_server->raspunde(QStringLiteral("/youtube/v3/channels"), status, corp);
        QCOMPARE(textulErorii(Conturi::aduceCanalYouTube(m_firma)), eroare);
        // The key must be missing altogether, since the record was stored without it and a failure
        // may not add even an empty channel.
        QVERIFY(!inregistrare(Retea::youtube).contains("canal"));
    }

    // Walks two levels, accounts and then the locations of each, and joins them into one list. Of
    // the four accounts one has no name and one has a name with `..`, which leaves two to ask
    // about: one request for the accounts plus two for locations makes the three counted below.
    void profiluriGoogle()
    {
        conecteaza(Retea::googleBusiness);
        m_server->raspundeJson(QStringLiteral("/v1/accounts"), 200,
                               QJsonObject{{"accounts", QJsonArray{QJsonObject{{"name", "accounts/1"}},
                                                                   QJsonObject{{"fara", "nume"}},
                                                                   QJsonObject{{"name", "accounts/../../x"}},
                                                                   QJsonObject{{"name", "accounts/2"}}}}});
        // `locations/11` has no title and is left out of the stored list.
        m_server->raspundeJson(QStringLiteral("/v1/accounts/1/locations"), 200,
                               QJsonObject{{"locations", QJsonArray{QJsonObject{{"name", "locations/10"}, {"title", "Centru"}},
                                                                    QJsonObject{{"name", "locations/11"}}}}});
        // `locations/10` comes back under a second account with another title. The first one met
        // is kept, so the stored entry stays "Centru" under `accounts/1`.
        m_server->raspundeJson(QStringLiteral("/v1/accounts/2/locations"), 200,
                               QJsonObject{{"locations", QJsonArray{QJsonObject{{"name", "locations/10"}, {"title", "Dublură"}},
                                                                    QJsonObject{{"name", "locations/12"}, {"title", "Gară"}}}}});
        asteapta(Conturi::aduceProfiluriGoogle(m_firma));
        // The account with a name that would leave its path segment is never asked for.
        QCOMPARE(m_server->cereri().size(), 3);
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/v1/accounts/1/locations")).at(0).interogare.query(),
                 QStringLiteral("readMask=name,title&pageSize=100"));
        const QJsonObject r = inregistrare(Retea::googleBusiness);
        QCOMPARE(r.value("locatii").toArray(),
                 (QJsonArray{QJsonObject{{"cont", "accounts/1"}, {"id", "locations/10"}, {"nume", "Centru"}},
                             QJsonObject{{"cont", "accounts/2"}, {"id", "locations/12"}, {"nume", "Gară"}}}));
        // With no earlier choice in the record, a first discovery ticks all the locations it
        // found.
        QCOMPARE(r.value("alese").toArray(), (QJsonArray{"locations/10", "locations/12"}));

        // A later discovery keeps the user's (empty) ticks.
        Conturi::completeazaCheia({{"alese", QJsonArray()}}, m_firma, Retea::googleBusiness);
        // An empty `alese` array is a choice already made, unlike the missing key of the first
        // run, so the two locations found again must not be ticked.
        asteapta(Conturi::aduceProfiluriGoogle(m_firma));
        QCOMPARE(inregistrare(Retea::googleBusiness).value("alese").toArray(), QJsonArray());
    }

    // More accounts than any listing should walk, each with a large locations reply: the listing
    // stops at its bounds, stores the locations it read and says it was cut.
    void profiluriGooglePesteLimiteSeOpresc_data()
    {
        randuriCitireTaiata(3);
    }
    // The cut result is treated as a partial success: the note comes back as the error text, yet
    // the locations read so far are stored. The limits and the expected note come from the shared
    // data rows.
    void profiluriGooglePesteLimiteSeOpresc()
    {
        QFETCH(qint64, cereri);
        QFETCH(qint64, octeti);
        QFETCH(QString, nota);
        conecteaza(Retea::googleBusiness);
        QJsonArray conturi;
        // The text is full of letters and emoji that take several bytes in UTF-8, so a limit on
        // bytes is reached well before the same number of characters.
        const QString umplutura = QString("Brutăria Ștefan 🥖👩‍🍳 ").repeated(24000); // about 700 KB
        // Forty accounts would need 41 requests for a full walk, far above the three expected
        // below.
        for (int i = 1; i <= 40; ++i) {
            conturi.append(QJsonObject{{"name", "accounts/" + QString::number(i)}});
            m_server->raspundeJson("/v1/accounts/" + QString::number(i) + "/locations", 200,
                                   QJsonObject{{"locations", QJsonArray{QJsonObject{{"name", "locations/" + QString::number(i)},
                                                                                    {"title", "Brutăria " + QString::number(i) + " 🇷🇴"}}}},
                                               {"nota", umplutura}});
        }
        m_server->raspundeJson(QStringLiteral("/v1/accounts"), 200, QJsonObject{{"accounts", conturi}});
        // Kept in a named variable so that it lives until the test ends; a temporary would be gone
        // before the discovery starts.
        const LimiteCitireDeTest limite({cereri, octeti});

        QCOMPARE(textulErorii(Conturi::aduceProfiluriGoogle(m_firma)), nota);

        // The accounts list and the locations of accounts 1 and 2. The stored list therefore ends
        // at `locations/2`, with its name and flag emoji whole.
        QCOMPARE(m_server->cereri().size(), 3);
        QCOMPARE(inregistrare(Retea::googleBusiness).value("locatii").toArray(),
                 (QJsonArray{QJsonObject{{"cont", "accounts/1"}, {"id", "locations/1"}, {"nume", "Brutăria 1 🇷🇴"}},
                             QJsonObject{{"cont", "accounts/2"}, {"id", "locations/2"}, {"nume", "Brutăria 2 🇷🇴"}}}));
    }

    // The `locatii` field is planted as plain text, a form discovery does not write, so finding it
    // unchanged shows that the record was not rewritten. The one account has no name, so no
    // locations request follows the first.
    void profiluriGoogleFaraConturi()
    {
        conecteaza(Retea::googleBusiness, {{"locatii", "neatins"}});
        m_server->raspundeJson(QStringLiteral("/v1/accounts"), 200, QJsonObject{{"accounts", QJsonArray{QJsonObject{{"x", 1}}}}});
        QCOMPARE(textulErorii(Conturi::aduceProfiluriGoogle(m_firma)),
                 QStringLiteral("Contul conectat nu administrează niciun profil de firmă Google."));
        QCOMPARE(m_server->cereri().size(), 1);
        QCOMPARE(inregistrare(Retea::googleBusiness).value("locatii").toString(), QStringLiteral("neatins"));
    }

    // The first account answers well and the second fails. The location already read must be
    // dropped, because a list with one account silently missing would look complete; the network's
    // message is what the caller gets.
    void profiluriGoogleOCerereEsuataNuSalveazaNimic()
    {
        conecteaza(Retea::googleBusiness);
        m_server->raspundeJson(QStringLiteral("/v1/accounts"), 200,
                               QJsonObject{{"accounts", QJsonArray{QJsonObject{{"name", "accounts/1"}}, QJsonObject{{"name", "accounts/2"}}}}});
        m_server->raspundeJson(QStringLiteral("/v1/accounts/1/locations"), 200,
                               QJsonObject{{"locations", QJsonArray{QJsonObject{{"name", "locations/10"}, {"title", "C"}}}}});
        m_server->raspunde(QStringLiteral("/v1/accounts/2/locations"), 500, "{\"error\":{\"message\":\"Eroare internă\"}}");
        QCOMPARE(textulErorii(Conturi::aduceProfiluriGoogle(m_firma)), QStringLiteral("Eroare internă"));
        QVERIFY(!inregistrare(Retea::googleBusiness).contains("locatii"));
    }

    // The rows hold the reply listing the organizations, the reply for the chosen one, and the
    // expected error or stored page. A null `eroare` marks success.
    void paginaLinkedIn_data()
    {
        QTest::addColumn<QJsonObject>("acl");
        QTest::addColumn<QJsonObject>("organizatie");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<QJsonObject>("pagina");
        const QString niciuna = QStringLiteral("Contul LinkedIn conectat nu administrează nicio pagină de firmă.");
        // The first element has no organization and is passed over, so the choice falls on 555
        // although 777 would also do.
        const QJsonObject doua{{"elements", QJsonArray{QJsonObject{{"fara", 1}},
                                                        QJsonObject{{"organization", "urn:li:organization:555"}},
                                                        QJsonObject{{"organization", "urn:li:organization:777"}}}}};
        QTest::newRow("prima organizație") << doua << QJsonObject{{"localizedName", "Ana"}, {"vanityName", "ana-nutritie"}}
                                           << QString()
                                           << QJsonObject{{"id", "urn:li:organization:555"}, {"nume", "Ana"}, {"adresa", "ana-nutritie"}};
        // Without details the page still gets a name, and its address falls back to the number at
        // the end of the identifier: `urn:li:organization:555` gives `555`.
        QTest::newRow("fără vanityName") << doua << QJsonObject{} << QString()
                                         << QJsonObject{{"id", "urn:li:organization:555"}, {"nume", "Pagina de firmă"}, {"adresa", "555"}};
        QTest::newRow("nicio organizație") << QJsonObject{{"elements", QJsonArray()}} << QJsonObject{} << niciuna << QJsonObject{};
        // The part after the last colon goes into a request path, so anything that could climb out
        // of it counts as no organization at all.
        QTest::newRow("număr care iese din cale") << QJsonObject{{"elements", QJsonArray{QJsonObject{{"organization", "urn:li:organization:5/../x"}}}}}
                                                  << QJsonObject{} << niciuna << QJsonObject{};
    }

    // Checks the first request in each row, including those that end in an error, since the query
    // and headers do not depend on the reply.
    void paginaLinkedIn()
    {
        QFETCH(QJsonObject, acl);
        QFETCH(QJsonObject, organizatie);
        QFETCH(QString, eroare);
        QFETCH(QJsonObject, pagina);
        conecteaza(Retea::linkedin);
        m_server->raspundeJson(QStringLiteral("/rest/organizationAcls"), 200, acl);
        m_server->raspundeJson(QStringLiteral("/rest/organizations/555"), 200, organizatie);
        QCOMPARE(textulErorii(Conturi::aducePaginaLinkedIn(m_firma)), eroare);
        const auto c = m_server->cereri().at(0);
        QCOMPARE(c.interogare.query(), QStringLiteral("q=roleAssignee&role=ADMINISTRATOR&state=APPROVED"));
        QCOMPARE(c.antet("LinkedIn-Version"), QByteArray("202606"));
        QCOMPARE(c.antet("X-Restli-Protocol-Version"), QByteArray("2.0.0"));
        QCOMPARE(c.antet("Authorization"), QByteArray("Bearer tok"));
        // For the error rows the key is missing, and `toObject` then gives an empty object, which
        // equals the empty `pagina` of those rows.
        QCOMPARE(inregistrare(Retea::linkedin).value("pagina").toObject(), pagina);
        // Success takes exactly two requests: the list of organizations, then the details of the
        // chosen one.
        if (eroare.isNull())
            QCOMPARE(m_server->cereri().size(), 2);
    }

    // Two answers queued on one path are served in order, one for each call: first a JSON message
    // that is passed on, then a body that is not JSON and gives the general text.
    void linkedInEsuat()
    {
        conecteaza(Retea::linkedin);
        m_server->raspunde(QStringLiteral("/rest/organizationAcls"), 403, "{\"message\":\"Not enough permissions\"}");
        m_server->raspunde(QStringLiteral("/rest/organizationAcls"), 500, "nu");
        QCOMPARE(textulErorii(Conturi::aducePaginaLinkedIn(m_firma)), QStringLiteral("Not enough permissions"));
        QCOMPARE(textulErorii(Conturi::aducePaginaLinkedIn(m_firma)), QStringLiteral("LinkedIn nu a răspuns. Încearcă din nou."));
    }

    // `init` erased the business and nothing is stored here, so the missing connection must be
    // noticed before any request is made.
    void faraConexiuneNuSeTrimiteNimic()
    {
        QCOMPARE(textulErorii(Conturi::aducePaginaLinkedIn(m_firma)), QStringLiteral("LinkedIn nu este conectat."));
        QVERIFY(m_server->cereri().isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestConturiGoogle)
#include "tst_conturigoogle.moc"
