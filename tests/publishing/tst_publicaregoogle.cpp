/*
 * Checks how one post fans out to the chosen Google Business Profile locations of a business, and
 * how their separate answers become a link, a partial result or an error. A test writes the
 * locations into the vault, queues replies on a local HTTP server that stands in for Google, runs
 * publicaGoogle to its end, then compares both the outcome and the requests the server recorded.
 * Replies have to be queued before publishing starts, because the test blocks until the result is
 * there. The server is rebuilt for each data row, so request counts start from zero.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "publishing/publicaregoogle.h"
#include "publishing/rezultatpublicare.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>
#include <QTcpSocket>
#include <QtHttpServer/QHttpServerRequest>

// The data tables below carry these optionals as columns, and addColumn and QFETCH pass them
// through Qt's metatype system.
Q_DECLARE_METATYPE(std::optional<ButonGoogle>)
Q_DECLARE_METATYPE(std::optional<QUrl>)

namespace {

// Drops the connection without an answer for the paths it is told, as a network failure would.
class ServerCuRupere : public ServerDeTest
{
public:
    using ServerDeTest::ServerDeTest;
    QSet<QString> rupte;
    int rupturi = 0;

protected:
    // A broken path never reaches the base handler, so it leaves no entry in cereri(); ruperea()
    // relies on that when it expects 0 recorded requests. Returning true tells the HTTP server
    // that the request is dealt with.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        if (rupte.contains(request.url().path())) {
            ++rupturi;
            // abort() drops the connection at once, so the client meets a network error instead of
            // an HTTP status.
            socket->abort();
            return true;
        }
        return ServerDeTest::handleRequest(request, socket);
    }
};

const QUrl fotografie(QStringLiteral("https://fisiere.corvalina.ro/g/tort%20mare.jpg"));

// Has to agree with the account and id that locatie() stores: number 2 gives
// /v4/accounts/1001/locations/2/localPosts, built from accounts/1001 and locations/2.
QString caleLocatie(int numar)
{
    return QStringLiteral("/v4/accounts/1001/locations/%1/localPosts").arg(numar);
}

} // namespace

// Posts on the business's Business Profile locations: the text limit, the body, and how the
// locations' answers add up.
class TestPublicareGoogle : public QObject
{
    Q_OBJECT

    ServerCuRupere *m_server = nullptr;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{4d5e6f70-8192-4aa3-9c4d-5e6f708192a3}"));

    // Stores a connected account with every listed location chosen, since alese repeats the id of
    // each entry in lista. The token is stamped as received now with a lifetime of 3600 seconds,
    // so it is current whenever the tests run.
    void locatii(const QJsonArray &lista)
    {
        QJsonArray alese;
        for (const QJsonValue &l : lista)
            alese.append(l.toObject().value("id"));
        scrieInSeif(m_firma, Retea::googleBusiness,
                    QJsonObject{{"access_token", "cheie-g"},
                                {"primitLa", double(QDateTime::currentMSecsSinceEpoch())},
                                {"expires_in", 3600},
                                {"locatii", lista},
                                {"alese", alese}});
    }

    static QJsonObject locatie(int numar, const QString &nume)
    {
        return {{"cont", "accounts/1001"}, {"id", QStringLiteral("locations/%1").arg(numar)}, {"nume", nume}};
    }

    void douaLocatii() { locatii({locatie(1, QStringLiteral("Cofetăria Brașov")), locatie(2, QStringLiteral("Cofetăria Iași 🇷🇴"))}); }

    // Runs the publishing to its end and hands back the link. Refusals leave as exceptions,
    // PublicarePartiala or Eroare, so a test that expects one must catch it.
    std::optional<QUrl> publica(const QString &text, std::optional<ButonGoogle> buton = std::nullopt)
    {
        return asteapta(publicaGoogle(m_firma, fotografie, text, buton, std::nullopt));
    }

public:
    TestPublicareGoogle() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.google"); }

private slots:
    // Qt Test calls init() before each data row, not just once per function, so replies and
    // requests from one row can't reach the next. The server comes first because its address goes
    // into the settings below.
    void init()
    {
        m_server = new ServerCuRupere(this);
        toateInterfeteleSpre(m_server->adresa());
        qputenv("CORVALINA_GOOGLE_BUSINESS", m_server->adresa().toString().toUtf8());
    }

    void cleanup() { delete m_server; }

    void limitaTextului_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("eroare");

        // The limit counts characters as a reader sees them. The family emoji is 8 UTF-16 units
        // but one character, so 1499 + 1 gives exactly 1500 and passes, although QString::size()
        // would say 1507.
        QTest::newRow("1500 cu emoji") << QString(1499, QLatin1Char('a')) + QStringLiteral("👩‍👩‍👧") << QString();
        QTest::newRow("1501 cu diacritice") << QStringLiteral("ț").repeated(1500) + QStringLiteral("👍🏽")
                                            << QStringLiteral("Google primește cel mult 1500 de caractere; textul are 1501.");
    }

    // A null eroare stands for success. A text over the limit must be stopped before the network,
    // hence 0 requests in that case against 1 for the text that fits.
    void limitaTextului()
    {
        QFETCH(QString, text);
        QFETCH(QString, eroare);
        locatii({locatie(1, QStringLiteral("Cofetăria Brașov"))});
        m_server->raspunde(caleLocatie(1), 200, "{}");

        QCOMPARE(textulErorii(publicaGoogle(m_firma, fotografie, text, std::nullopt, std::nullopt)), eroare);
        QCOMPARE(m_server->cereri().size(), eroare.isNull() ? 1 : 0);
    }

    // The text has 1600 characters and would fail the limit too, so getting the profile message
    // proves which check runs first. No reply is queued, as neither check needs the server.
    void profilulSeAlegeInainteaLimitei()
    {
        locatii({locatie(1, QStringLiteral("Cofetăria Brașov"))});
        QCOMPARE(textulErorii(publicaGoogle(m_firma, fotografie, QString(1600, 'a'), std::nullopt, QStringList{"Sibiu"})),
                 QStringLiteral("Google: profilul „Sibiu” cerut de campanie nu e bifat în Setări → Rețele."));
    }

    void corpul_data()
    {
        QTest::addColumn<std::optional<ButonGoogle>>("buton");
        QTest::addColumn<QJsonValue>("actiune");

        // Undefined means that the body must lack callToAction altogether; corpul() inserts the
        // key only for the other rows.
        QTest::newRow("fără buton") << std::optional<ButonGoogle>() << QJsonValue(QJsonValue::Undefined);
        // The address must travel percent-encoded: ă is C4 83 in UTF-8, so comandă becomes
        // comand%C4%83.
        QTest::newRow("buton cu link")
            << std::optional<ButonGoogle>(ButonGoogle{"ORDER", QUrl(QStringLiteral("https://cofetaria.ro/comandă"))})
            << QJsonValue(QJsonObject{{"actionType", "ORDER"}, {"url", "https://cofetaria.ro/comand%C4%83"}});
        QTest::newRow("apel fără link") << std::optional<ButonGoogle>(ButonGoogle{"CALL", std::nullopt})
                                        << QJsonValue(QJsonObject{{"actionType", "CALL"}});
    }

    void corpul()
    {
        QFETCH(std::optional<ButonGoogle>, buton);
        QFETCH(QJsonValue, actiune);
        locatii({locatie(1, QStringLiteral("Cofetăria Brașov"))});
        m_server->raspunde(caleLocatie(1), 200, "{\"searchUrl\":\"https://www.google.com/search?q=cofetaria\"}");
        const QString text = QStringLiteral("Prăjituri proaspete 🍰 👍🏽 azi");

        // This comparison also guards first() below: QCOMPARE leaves the function when it fails,
        // so the request list is not read after a publishing that gave no link.
        QCOMPARE(publica(text, buton), std::optional<QUrl>(QUrl("https://www.google.com/search?q=cofetaria")));

        const auto cerere = m_server->cereriPentru(caleLocatie(1)).first();
        QCOMPARE(cerere.metoda, QByteArray("POST"));
        QCOMPARE(cerere.antet("Authorization"), QByteArray("Bearer cheie-g"));
        QCOMPARE(cerere.antet("Content-Type"), QByteArray("application/json"));
        QJsonObject asteptat{{"languageCode", "ro"},
                             {"topicType", "STANDARD"},
                             {"summary", text},
                             {"media", QJsonArray{QJsonObject{{"mediaFormat", "PHOTO"}, {"sourceUrl", "https://fisiere.corvalina.ro/g/tort%20mare.jpg"}}}}};
        if (!actiune.isUndefined())
            asteptat.insert("callToAction", actiune);
        // Comparing whole objects makes an extra field fail as surely as a missing one.
        QCOMPARE(QJsonDocument::fromJson(cerere.corp).object(), asteptat);
    }

    void raspunsurileLocatiilor_data()
    {
        QTest::addColumn<int>("status1");
        QTest::addColumn<QByteArray>("corp1");
        QTest::addColumn<int>("status2");
        QTest::addColumn<QByteArray>("corp2");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<std::optional<QUrl>>("link");

        const QByteArray cautare1 = "{\"searchUrl\":\"https://www.google.com/search?q=1\"}";
        const QByteArray cautare2 = "{\"searchUrl\":\"https://www.google.com/search?q=2\"}";
        const QByteArray refuz = R"({"error":{"code":400,"message":"Fotografia e prea mică"}})";
        // A missing searchUrl is no failure. The first location answers with an empty object, so
        // the link is taken from the second.
        QTest::newRow("amândouă; link de la a doua") << 200 << QByteArray("{}") << 200 << cautare2 << QString() << false
                                                     << std::optional<QUrl>(QUrl("https://www.google.com/search?q=2"));
        QTest::newRow("a doua refuză") << 200 << cautare1 << 400 << refuz
                                       << QStringLiteral("A plecat pe 1 din 2 profiluri. Refuzat: Cofetăria Iași 🇷🇴: Fotografia e prea mică")
                                       << true << std::optional<QUrl>(QUrl("https://www.google.com/search?q=1"));
        // Only 200 counts as accepted. The 201 body holds a searchUrl, yet the location is listed
        // as refused and its link is passed over for the second one's.
        QTest::newRow("201 e refuz fără motiv") << 201 << cautare1 << 200 << cautare2
                                                << QStringLiteral("A plecat pe 1 din 2 profiluri. Refuzat: Cofetăria Brașov: nu a răspuns")
                                                << true << std::optional<QUrl>(QUrl("https://www.google.com/search?q=2"));
        // With no acceptance there is no partial result: a plain Eroare lists both refusals,
        // joined by a semicolon. A body without a readable message, such as the HTML one, turns
        // into "nu a răspuns".
        QTest::newRow("amândouă refuză") << 403 << refuz << 500 << QByteArray("<html>")
                                         << QStringLiteral("Refuzat: Cofetăria Brașov: Fotografia e prea mică; Cofetăria Iași 🇷🇴: nu a răspuns")
                                         << false << std::optional<QUrl>();
    }

    void raspunsurileLocatiilor()
    {
        QFETCH(int, status1);
        QFETCH(QByteArray, corp1);
        QFETCH(int, status2);
        QFETCH(QByteArray, corp2);
        QFETCH(QString, eroare);
        QFETCH(bool, partial);
        QFETCH(std::optional<QUrl>, link);
        douaLocatii();
        m_server->raspunde(caleLocatie(1), status1, corp1);
        m_server->raspunde(caleLocatie(2), status2, corp2);

        // These three start as a full refusal without a link; a normal return fills only primit,
        // and the handlers fill the rest. The comparisons after them then serve all outcomes
        // alike.
        std::optional<QUrl> primit;
        QString mesaj;
        bool aFostPartial = false;
        try {
            primit = publica(QStringLiteral("Ofertă 🎉"));
        } catch (const PublicarePartiala &p) {
            aFostPartial = true;
            primit = p.link();
            mesaj = p.mesaj();
            QVERIFY(p.postari().isEmpty());
        } catch (const Eroare &e) {
            mesaj = e.errorDescription();
        }
        QCOMPARE(mesaj, eroare);
        QCOMPARE(aFostPartial, partial);
        QCOMPARE(primit, link);
        // Both locations are asked in every row, so a refusal from the first must not stop the
        // second.
        QCOMPARE(m_server->cereri().size(), 2);
    }

    void ruperea_data()
    {
        QTest::addColumn<int>("rupta");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<int>("cereri");

        // Before any location holds the post, the failure ends it all, as not sent.
        QTest::newRow("înainte de orice primire") << 1 << QStringLiteral("Serverul nu a răspuns. Încearcă din nou.") << false << 0;
        // After one took it, the post stands: the failure is the second location's refusal and
        // the third is still tried.
        QTest::newRow("după o primire") << 2
                                        << QStringLiteral("A plecat pe 2 din 3 profiluri. Refuzat: Cofetăria Iași 🇷🇴: "
                                                          "Serverul nu a răspuns. Încearcă din nou.")
                                        << true << 2;
    }

    void ruperea()
    {
        QFETCH(int, rupta);
        QFETCH(QString, eroare);
        QFETCH(bool, partial);
        QFETCH(int, cereri);
        locatii({locatie(1, QStringLiteral("Cofetăria Brașov")), locatie(2, QStringLiteral("Cofetăria Iași 🇷🇴")),
                 locatie(3, QStringLiteral("Cofetăria Cluj"))});
        // All three locations would accept, which leaves the broken connection as the only cause
        // of failure.
        for (int i = 1; i <= 3; ++i)
            m_server->raspunde(caleLocatie(i), 200, "{}");
        m_server->rupte.insert(caleLocatie(rupta));

        QString mesaj;
        bool aFostPartial = false;
        try {
            publica(QStringLiteral("Ofertă"));
        } catch (const PublicarePartiala &p) {
            aFostPartial = true;
            mesaj = p.mesaj();
        } catch (const Eroare &e) {
            mesaj = e.errorDescription();
        }
        QCOMPARE(aFostPartial, partial);
        // Proves that the break really took place. The exact number is left open, so a client that
        // repeats a dropped request doesn't fail the test.
        QVERIFY(m_server->rupturi >= 1);
        // Broken requests are not in this count. With location 2 broken it is 2, for locations 1
        // and 3; with location 1 broken it is 0, so 2 and 3 were not tried.
        QCOMPARE(m_server->cereri().size(), cereri);
        QCOMPARE(mesaj, eroare);
    }

    // The stored account name becomes part of the request path, and its ../ parts would lead to
    // another address. Such a location must count as refused without a request, while the
    // well-formed one still gets the post.
    void numeCuAltaFormaNuSeTrimite()
    {
        locatii({QJsonObject{{"cont", "accounts/1001/../../v1/alt"}, {"id", "locations/1"}, {"nume", QStringLiteral("Cofetăria Brașov")}},
                 locatie(2, QStringLiteral("Cofetăria Iași 🇷🇴"))});
        m_server->raspunde(caleLocatie(2), 200, "{}");

        try {
            publica(QStringLiteral("Ofertă"));
            // Reached only if publishing reports full success, which would mean that the malformed
            // location was passed over in silence.
            QFAIL("fără refuz");
        } catch (const PublicarePartiala &p) {
            QCOMPARE(p.mesaj(), QStringLiteral("A plecat pe 1 din 2 profiluri. Refuzat: Cofetăria Brașov: nu a răspuns"));
        }
        QCOMPARE(m_server->cereri().size(), 1);
        QCOMPARE(m_server->cereri().first().cale, caleLocatie(2));
    }
};

CORVALINA_TEST_MAIN(TestPublicareGoogle)
#include "tst_publicaregoogle.moc"
