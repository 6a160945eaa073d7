/*
 * Runs the Conturi functions against records written straight into Seif and against a local
 * ServerDeTest that answers both the key refresh and the TikTok account request. Each test stores
 * a JSON record for one network, calls Conturi, then checks the returned value or error text and,
 * where it matters, the requests received and the record left behind. Calls that return a task are
 * driven through asteapta or textulErorii. The tests share one firm id, so init must empty that
 * firm and redirect the interfaces before any of them runs.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/conturitiktok.h"
#include "server/seif.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Bytes that don't parse, or whose top level isn't an object, come back as an empty object, so a
// comparison with {} can't tell those cases apart.
QJsonObject obiectConturi(const QByteArray &corp)
{
    return QJsonDocument::fromJson(corp).object();
}

} // namespace

// The key records: reading, merging, the access token and its refresh through the own server,
// the TikTok account, and the key, id, label and address derived from a record.
class TestConturi : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Fixed for the whole run, so records from one test would be visible to the next if init
    // didn't delete them.
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d}"));

    // Goes around Conturi and replaces the whole record of that network; merging is left to
    // completeazaCheia.
    void scrieInregistrare(Retea retea, const QJsonObject &inregistrare)
    {
        Seif::scrie(QJsonDocument(inregistrare).toJson(QJsonDocument::Compact), m_firma, retea);
    }
    // Reads the store directly, so checks on the saved record don't depend on the functions being
    // tested. A missing item reads as {}.
    QJsonObject inregistrare(Retea retea) { return obiectConturi(Seif::citeste(m_firma, retea).value_or(QByteArray())); }

public:
    // Set in the constructor because init already writes to Seif, and it runs before the first
    // test.
    TestConturi() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.conturi"); }

private slots:
    // Qt Test calls this before each data row too, not just before each test function, so rows
    // can't see one another's records or requests.
    void init()
    {
        m_server = new ServerDeTest(this);
        // The address belongs to the server just created, so the redirect has to be repeated here
        // after every new server.
        toateInterfeteleSpre(m_server->adresa());
        // The row without a record in cheiaStocata and the first step of
        // completareaPastreazaRestul both rely on starting with nothing stored.
        Seif::stergeFirma(m_firma);
        // cheiaDeAcces expects this same value back in the X-Sesiune header.
        Seif::scrieSesiunea("sesiune");
    }

    void cleanup()
    {
        // The parent is the test object, which lives until the end of the run, so without this
        // delete the servers would pile up.
        delete m_server;
    }

    // Two errors are kept apart: a record that parses but holds no text token means "not
    // connected", while bytes that aren't JSON mean the saved data can't be read. A null "eroare"
    // marks a row that must succeed.
    void cheiaStocata_data()
    {
        QTest::addColumn<QByteArray>("stocat"); // empty: no item
        QTest::addColumn<QString>("rezultat");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("fără înregistrare") << QByteArray() << QString() << "Facebook nu este conectat.";
        QTest::newRow("fără token") << QByteArray("{\"cont\":{}}") << QString() << "Facebook nu este conectat.";
        QTest::newRow("token număr") << QByteArray("{\"access_token\":5}") << QString() << "Facebook nu este conectat.";
        // Valid JSON with a list at the top still counts as not connected; the token inside the
        // list isn't searched for.
        QTest::newRow("listă la vârf") << QByteArray("[{\"access_token\":\"t\"}]") << QString() << "Facebook nu este conectat.";
        QTest::newRow("nu e JSON") << QByteArray("{stricat") << QString()
                                   << "Datele salvate ale conexiunii Facebook nu pot fi citite. Conectează din nou din Setări.";
        // cheieStocata ignores age: primitLa 0 is 1970, yet the token is returned. Expiry matters
        // in cheieDeAcces.
        QTest::newRow("token vechi") << QByteArray("{\"access_token\":\"t\",\"primitLa\":0}") << "t" << QString();
    }

    void cheiaStocata()
    {
        QFETCH(QByteArray, stocat);
        QFETCH(QString, rezultat);
        QFETCH(QString, eroare);
        // Writing nothing keeps the item absent, which is a different case from an item with empty
        // content.
        if (!stocat.isEmpty())
            Seif::scrie(stocat, m_firma, Retea::facebook);
        try {
            QCOMPARE(Conturi::cheieStocata(m_firma, Retea::facebook), rezultat);
            // Reached only if nothing was thrown, so a row that expects an error fails here
            // instead of passing silently.
            QVERIFY(eroare.isNull());
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), eroare);
        }
    }

    void completareaPastreazaRestul()
    {
        // An empty update on a missing record still creates the item, as {}.
        Conturi::completeazaCheia({}, m_firma, Retea::x);
        QCOMPARE(Seif::citeste(m_firma, Retea::x), QByteArray("{}"));
        scrieInregistrare(Retea::x, {{"access_token", "a"}, {"cont", QJsonObject{{"id", "1"}}}});
        // Of the stored fields, access_token isn't in the update and survives, "cont" takes the
        // new value, and "nou" is added.
        Conturi::completeazaCheia({{"cont", QJsonObject{{"id", "2"}}}, {"nou", true}}, m_firma, Retea::x);
        QCOMPARE(inregistrare(Retea::x),
                 (QJsonObject{{"access_token", "a"}, {"cont", QJsonObject{{"id", "2"}}}, {"nou", true}}));

        // An unreadable record makes the merge throw before it writes, so the old bytes stay as
        // they were instead of being replaced by the update alone.
        Seif::scrie("nu e json", m_firma, Retea::x);
        QVERIFY_THROWS_EXCEPTION(EroareConexiune, Conturi::completeazaCheia({{"a", 1}}, m_firma, Retea::x));
        QCOMPARE(Seif::citeste(m_firma, Retea::x), QByteArray("nu e json"));
    }

    // "asteptat" holds the key or, when "erareEroare" is true, the error text. "cereri" is the
    // number of refresh requests the server must have seen.
    void cheiaDeAcces_data()
    {
        QTest::addColumn<double>("primitInUrmaS"); // negative: no "primitLa"
        QTest::addColumn<QJsonValue>("expiresIn");
        QTest::addColumn<bool>("cuRefresh");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("asteptat");
        QTest::addColumn<bool>("erareEroare");
        QTest::addColumn<int>("cereri");

        const QByteArray bun = "{\"token\":{\"access_token\":\"nou\",\"expires_in\":7200,\"refresh_token\":\"r2\"}}";
        // Lifetime 3,600 s; received so long ago that 61 or 59 seconds remain.
        QTest::newRow("61 s rămase") << 3600.0 - 61 << QJsonValue(3600) << true << 200 << bun << "vechi" << false << 0;
        // Received 3,541 s ago out of 3,600, so 59 s remain and the key is refreshed; with 61 s
        // left the stored one is still used. The limit lies between the two, and the gap leaves
        // room for the time the test itself takes.
        QTest::newRow("59 s rămase") << 3600.0 - 59 << QJsonValue(3600) << true << 200 << bun << "nou" << false << 1;
        // Without a time of receipt the age is unknown, and the key is treated as expired.
        QTest::newRow("fără primitLa") << -1.0 << QJsonValue(3600) << true << 200 << bun << "nou" << false << 1;
        // Received 3,500 s ago, so the 3,600 s default leaves 100 s and no request is made. A text
        // lifetime counted as zero would have forced a refresh.
        QTest::newRow("expires_in text înseamnă 3600") << 3600.0 - 100 << QJsonValue("999999") << true << 200 << bun << "vechi"
                                                       << false << 0;
        // With no refresh token there is nothing to send, so the error comes before any request.
        QTest::newRow("expirat fără refresh") << 4000.0 << QJsonValue(3600) << false << 200 << bun
                                              << "Conexiunea YouTube a expirat. Conectează din nou din Setări." << true << 0;
        QTest::newRow("refuz cu text") << 4000.0 << QJsonValue(3600) << true << 401 << QByteArray("{\"eroare\":\"Reconectează.\"}")
                                       << "Reconectează." << true << 1;
        // The body is the good one, but status 201 is refused all the same, and the general
        // message is used because the body has no "eroare" text.
        QTest::newRow("201 e refuz") << 4000.0 << QJsonValue(3600) << true << 201 << bun
                                     << "Conexiunea YouTube nu s-a putut reîmprospăta." << true << 1;
        QTest::newRow("fără token în răspuns") << 4000.0 << QJsonValue(3600) << true << 200 << QByteArray("{\"token\":{}}")
                                               << "Conexiunea YouTube nu s-a putut reîmprospăta." << true << 1;
    }

    void cheiaDeAcces()
    {
        QFETCH(double, primitInUrmaS);
        QFETCH(QJsonValue, expiresIn);
        QFETCH(bool, cuRefresh);
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, asteptat);
        QFETCH(bool, erareEroare);
        QFETCH(int, cereri);

        // "cont" is here only to show that a refresh leaves unrelated fields alone, which is why a
        // plain string is enough.
        QJsonObject stocat{{"access_token", "vechi"}, {"expires_in", expiresIn}, {"aplicatie", "app-1"}, {"cont", "păstrat"}};
        // primitLa is in milliseconds since the epoch while the column is in seconds: 3,541 s ago
        // becomes now minus 3,541,000.
        if (primitInUrmaS >= 0)
            stocat.insert("primitLa", double(QDateTime::currentMSecsSinceEpoch()) - primitInUrmaS * 1000);
        if (cuRefresh)
            stocat.insert("refresh_token", "r1");
        scrieInregistrare(Retea::youtube, stocat);
        // Registered for rows that expect no request as well; the count below is what proves that
        // none was made.
        m_server->raspunde(QStringLiteral("/oauth/youtube/reimprospatare"), status, raspuns);

        try {
            QCOMPARE(asteapta(Conturi::cheieDeAcces(m_firma, Retea::youtube)), asteptat);
            QVERIFY(!erareEroare);
        } catch (const EroareConexiune &e) {
            QVERIFY(erareEroare);
            QCOMPARE(e.errorDescription(), asteptat);
        }
        const auto trimise = m_server->cereriPentru(QStringLiteral("/oauth/youtube/reimprospatare"));
        QCOMPARE(trimise.size(), cereri);
        // A size mismatch has already left the function through the QCOMPARE above, so index 0
        // exists whenever cereri isn't zero.
        if (cereri) {
            QCOMPARE(trimise[0].metoda, QByteArray("POST"));
            QCOMPARE(trimise[0].antet("X-Sesiune"), QByteArray("sesiune"));
            QCOMPARE(trimise[0].antet("Content-Type"), QByteArray("application/json"));
            // An exact comparison: the old access token and the other stored fields must not be
            // sent along.
            QCOMPARE(obiectConturi(trimise[0].corp), (QJsonObject{{"refresh_token", "r1"}, {"aplicatie", "app-1"}}));
        }
        const QJsonObject dupa = inregistrare(Retea::youtube);
        QCOMPARE(dupa.value("cont").toString(), QStringLiteral("păstrat"));
        if (asteptat == QLatin1String("nou")) {
            QCOMPARE(dupa.value("access_token").toString(), QStringLiteral("nou"));
            QCOMPARE(dupa.value("refresh_token").toString(), QStringLiteral("r2"));
            QCOMPARE(dupa.value("expires_in").toInt(), 7200);
            // The time of receipt has to move to the moment of the refresh, or the new key would
            // look expired at once. Ten seconds allow for a slow run.
            QVERIFY(dupa.value("primitLa").toDouble() > double(QDateTime::currentMSecsSinceEpoch()) - 10000);
        } else {
            // When no new key was obtained the record must be unchanged, refresh_token included,
            // so that a later attempt can still use it.
            QCOMPARE(dupa, stocat);
        }
    }

    // primitLa 0 forces the refresh. The answer holds only a new key, so the default lifetime is
    // written into the record and the old refresh token r1 is kept.
    void reimprospatareFaraExpiresInSiFaraRefreshNou()
    {
        scrieInregistrare(Retea::linkedin, {{"access_token", "vechi"}, {"refresh_token", "r1"}, {"primitLa", 0}});
        m_server->raspunde(QStringLiteral("/oauth/linkedin/reimprospatare"), 200, "{\"token\":{\"access_token\":\"nou\"}}");
        QCOMPARE(asteapta(Conturi::cheieDeAcces(m_firma, Retea::linkedin)), QStringLiteral("nou"));
        const QJsonObject dupa = inregistrare(Retea::linkedin);
        QCOMPARE(dupa.value("expires_in"), QJsonValue(3600));
        QCOMPARE(dupa.value("refresh_token").toString(), QStringLiteral("r1"));
        // Without "aplicatie" in the record, none is sent.
        QCOMPARE(obiectConturi(m_server->cereri().at(0).corp), (QJsonObject{{"refresh_token", "r1"}}));
    }

    // A refresh replaces r1 with r2, so two calls that each sent r1 would make the second one
    // fail. Both calls must share one request and get the same key.
    void douaCereriSimultaneFacOSinguraReimprospatare()
    {
        scrieInregistrare(Retea::tiktok, {{"access_token", "vechi"}, {"refresh_token", "r1"}, {"primitLa", 0}});
        ServerDeTest::Raspuns lent;
        lent.corp = "{\"token\":{\"access_token\":\"nou\",\"refresh_token\":\"r2\"}}";
        lent.antete = {{"Content-Type", "application/json"}};
        // Holds the first request open long enough for the second call to arrive while it is still
        // pending.
        lent.intarziereMs = 300;
        m_server->raspunde(QStringLiteral("/oauth/tiktok/reimprospatare"), lent);
        // Waits behind the slow reply: a second request would get this refusal and turn up as an
        // error.
        m_server->raspunde(QStringLiteral("/oauth/tiktok/reimprospatare"), 400, "{\"eroare\":\"r1 a fost deja folosit\"}");

        // The captured this lives in the lambda object, not in the coroutine, so the lambda is
        // kept in a named variable that outlasts the wait.
        auto amandoua = [this]() -> QCoro::Task<QStringList> {
            // A QCoro::Task starts running when it is created. Both calls are therefore under way
            // before the first co_await; awaiting a before creating b would test them one after
            // the other.
            auto a = Conturi::cheieDeAcces(m_firma, Retea::tiktok);
            auto b = Conturi::cheieDeAcces(m_firma, Retea::tiktok);
            const QString x = co_await std::move(a);
            const QString y = co_await std::move(b);
            co_return QStringList{x, y};
        };
        QCOMPARE(asteapta(amandoua()), (QStringList{"nou", "nou"}));
        QCOMPARE(m_server->cereri().size(), 1);
        QCOMPARE(inregistrare(Retea::tiktok).value("refresh_token").toString(), QStringLiteral("r2"));
    }

    // "cont" is the account expected in the record after success; rows with an error don't use it,
    // since there the stored account must stay.
    void contulTikTok_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<QJsonObject>("cont");
        const QString fix = QStringLiteral("TikTok nu a trimis datele contului.");
        QTest::newRow("complet") << 200 << QByteArray("{\"data\":{\"user\":{\"open_id\":\"o1\",\"display_name\":\"Boabe\"}}}")
                                 << QString() << QJsonObject{{"id", "o1"}, {"nume", "Boabe"}};
        // A missing open_id is tolerated and saved as an empty id, whereas the next row shows that
        // an answer without a display name is an error.
        QTest::newRow("fără open_id") << 200 << QByteArray("{\"data\":{\"user\":{\"display_name\":\"Boabe\"}}}") << QString()
                                      << QJsonObject{{"id", ""}, {"nume", "Boabe"}};
        // An empty message from TikTok is not shown to the user; the fixed text takes its place.
        QTest::newRow("mesaj gol, fără nume") << 200 << QByteArray("{\"data\":{\"user\":{}},\"error\":{\"message\":\"\"}}") << fix
                                              << QJsonObject();
        QTest::newRow("401 cu mesaj") << 401 << QByteArray("{\"error\":{\"message\":\"Token invalid\"}}") << "Token invalid"
                                      << QJsonObject();
        QTest::newRow("alt 2xx") << 201 << QByteArray("{\"data\":{\"user\":{\"display_name\":\"B\"}}}") << fix << QJsonObject();
    }

    void contulTikTok()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, eroare);
        QFETCH(QJsonObject, cont);
        // Received now and valid for 86,400 s, so no refresh comes first and request 0 below is
        // the account request. The old "cont" has an avatar to show that the account is replaced
        // whole: after the first row only id "o1" and nume "Boabe" remain.
        const QJsonObject stocat{{"access_token", "t"}, {"primitLa", double(QDateTime::currentMSecsSinceEpoch())},
                                 {"expires_in", 86400}, {"cont", QJsonObject{{"id", "vechi"}, {"avatar", "x"}}}};
        scrieInregistrare(Retea::tiktok, stocat);
        m_server->raspunde(QStringLiteral("/v2/user/info/"), status, raspuns);
        QCOMPARE(textulErorii(Conturi::citesteContTikTok(m_firma)), eroare);
        const auto c = m_server->cereri().at(0);
        QCOMPARE(c.interogare.query(), QStringLiteral("fields=open_id,display_name,avatar_url"));
        QCOMPARE(c.antet("Authorization"), QByteArray("Bearer t"));
        // Only "cont" may differ after success, and nothing at all after an error.
        QJsonObject asteptat = stocat;
        if (eroare.isNull())
            asteptat.insert("cont", cont);
        QCOMPARE(inregistrare(Retea::tiktok), asteptat);
    }

    // ---- key, id, label, address ----

    void facebookCuTreiPaginiBifate()
    {
        // The pages are ticked in the order 3, 2, 1, the reverse of the list. Key and id still
        // come from page 1, so the order of "pagini" decides, and the person's own token isn't
        // used for publishing.
        scrieInregistrare(Retea::facebook, {{"access_token", "persoana"},
                                            {"pagini", QJsonArray{QJsonObject{{"id", "1"}, {"nume", "Unu"}, {"access_token", "k1"}},
                                                                  QJsonObject{{"id", "2"}, {"nume", "Doi"}, {"access_token", "k2"}},
                                                                  QJsonObject{{"id", "3"}, {"nume", "Trei"}, {"access_token", "k3"}}}},
                                            {"paginiAlese", QJsonArray{"3", "2", "1"}}});
        QCOMPARE(Conturi::numeCont(m_firma, Retea::facebook), QStringLiteral("3 pagini"));
        QCOMPARE(Conturi::cheieDePublicare(m_firma, Retea::facebook), QStringLiteral("k1"));
        QCOMPARE(Conturi::idCont(m_firma, Retea::facebook), QStringLiteral("1"));
        // No single choice "pagina": no public address.
        QCOMPARE(Conturi::adresaProfil(m_firma, Retea::facebook), std::nullopt);
        // Only the ticks are cleared; the pages and their keys stay in the record, so the error
        // below comes from the missing choice.
        Conturi::completeazaCheia({{"paginiAlese", QJsonArray()}}, m_firma, Retea::facebook);
        // cheieDePublicare is a plain call that throws. Inside a coroutine its exception is held
        // by the task, where textulErorii can read it.
        QCOMPARE(textulErorii([this]() -> QCoro::Task<> {
                     Conturi::cheieDePublicare(m_firma, Retea::facebook);
                     co_return;
                 }()),
                 QStringLiteral("Bifează o pagină de Facebook în Setări → Rețele."));
        QCOMPARE(Conturi::numeCont(m_firma, Retea::facebook), std::nullopt);
    }

    // A null text means no value, while "" means a value that is empty; the empty Pinterest record
    // depends on this difference. The network travels as an int and is cast back in
    // etichetaSiAdresa.
    void etichetaSiAdresa_data()
    {
        QTest::addColumn<int>("retea");
        QTest::addColumn<QJsonObject>("inregistrare");
        QTest::addColumn<QString>("eticheta"); // null: none
        QTest::addColumn<QString>("adresa");   // null: none

        const auto r = [](Retea x) { return int(x); };
        QTest::newRow("instagram") << r(Retea::instagram)
                                   << QJsonObject{{"access_token", "t"}, {"cont", QJsonObject{{"utilizator", "boabe"}}}}
                                   << "@boabe" << "https://www.instagram.com/boabe";
        // The label needs only the account data, but the address also needs an access_token in the
        // record.
        QTest::newRow("instagram fără token") << r(Retea::instagram) << QJsonObject{{"cont", QJsonObject{{"utilizator", "boabe"}}}}
                                              << "@boabe" << QString();
        // A number is enough as access_token for the address, although cheieStocata refuses one as
        // a key.
        QTest::newRow("threads") << r(Retea::threads)
                                 << QJsonObject{{"access_token", 1}, {"cont", QJsonObject{{"utilizator", "ana"}}}}
                                 << "@ana" << "https://www.threads.net/@ana";
        QTest::newRow("youtube") << r(Retea::youtube)
                                 << QJsonObject{{"access_token", "t"}, {"canal", QJsonObject{{"id", "UC1"}, {"nume", "Atelier"}}}}
                                 << "Atelier" << "https://www.youtube.com/channel/UC1";
        QTest::newRow("linkedin") << r(Retea::linkedin)
                                  << QJsonObject{{"access_token", "t"}, {"pagina", QJsonObject{{"nume", "Ana"}, {"adresa", "55501"}}}}
                                  << "Ana" << "https://www.linkedin.com/company/55501";
        // With no location ticked there is no label, yet the address stays, because it is the same
        // general page whatever is chosen.
        QTest::newRow("google fără bifă") << r(Retea::googleBusiness)
                                          << QJsonObject{{"access_token", "t"},
                                                         {"locatii", QJsonArray{QJsonObject{{"cont", "a/1"}, {"id", "locations/1"}, {"nume", "C"}}}}}
                                          << QString() << "https://business.google.com/locations";
        QTest::newRow("google două bifate") << r(Retea::googleBusiness)
                                            << QJsonObject{{"access_token", "t"},
                                                           {"locatii", QJsonArray{QJsonObject{{"cont", "a"}, {"id", "l/1"}, {"nume", "A"}},
                                                                                  QJsonObject{{"cont", "a"}, {"id", "l/2"}, {"nume", "B"}}}},
                                                           {"alese", QJsonArray{"l/1", "l/2"}}}
                                            << "2 profiluri" << "https://business.google.com/locations";
        QTest::newRow("tiktok") << r(Retea::tiktok) << QJsonObject{{"access_token", "t"}, {"cont", QJsonObject{{"nume", "Boabe"}}}}
                                << "Boabe" << QString();
        QTest::newRow("pinterest doar utilizator") << r(Retea::pinterest)
                                                   << QJsonObject{{"access_token", "t"}, {"cont", QJsonObject{{"utilizator", "lemn"}}}}
                                                   << "@lemn" << QString();
        // "panou" holds only an id; its name is looked up in "panouri", so "9" gives "Mobilier"
        // after the user name.
        QTest::newRow("pinterest cu panou") << r(Retea::pinterest)
                                            << QJsonObject{{"cont", QJsonObject{{"utilizator", "lemn"}}},
                                                           {"panouri", QJsonArray{QJsonObject{{"id", "9"}, {"nume", "Mobilier"}}}},
                                                           {"panou", "9"}}
                                            << "@lemn · Mobilier" << QString();
        QTest::newRow("pinterest gol") << r(Retea::pinterest) << QJsonObject{} << "" << QString();
        QTest::newRow("x") << r(Retea::x) << QJsonObject{{"access_token", "t"}} << QString() << QString();
        // A single "pagina" object without a name: the label falls back to a fixed word, and the
        // address is built from its id.
        QTest::newRow("facebook pagina veche") << r(Retea::facebook)
                                               << QJsonObject{{"access_token", "t"},
                                                              {"pagina", QJsonObject{{"id", "100"}, {"access_token", "k"}}}}
                                               << "Pagina" << "https://www.facebook.com/100";
        // The slashes and the question mark are percent-encoded in the address so the name stays a
        // single path segment; the label shows it unchanged.
        QTest::newRow("utilizator cu caractere de adresă") << r(Retea::instagram)
                                                           << QJsonObject{{"access_token", "t"},
                                                                          {"cont", QJsonObject{{"utilizator", "a/../b?x"}}}}
                                                           << "@a/../b?x" << "https://www.instagram.com/a%2F..%2Fb%3Fx";
    }

    void etichetaSiAdresa()
    {
        QFETCH(int, retea);
        QFETCH(QJsonObject, inregistrare);
        QFETCH(QString, eticheta);
        QFETCH(QString, adresa);
        const Retea r = Retea(retea);
        scrieInregistrare(r, inregistrare);
        // isNull and not isEmpty, so that "" still expects a value to be present.
        QCOMPARE(Conturi::numeCont(m_firma, r), eticheta.isNull() ? std::nullopt : std::optional<QString>(eticheta));
        const auto gasita = Conturi::adresaProfil(m_firma, r);
        // The encoded form is compared so that %2F and %3F can be checked exactly as they stand in
        // the address.
        QCOMPARE(gasita ? gasita->toString(QUrl::FullyEncoded) : QString(), adresa);
    }

    void idulContului()
    {
        scrieInregistrare(Retea::instagram, {{"access_token", "t"}, {"cont", QJsonObject{{"id", "178"}}}});
        QCOMPARE(Conturi::idCont(m_firma, Retea::instagram), QStringLiteral("178"));
        // Replaces the record, so the earlier account id is gone: a token alone isn't enough for
        // idCont.
        scrieInregistrare(Retea::instagram, {{"access_token", "t"}});
        // This is the check that something is thrown; the try block after it only compares the
        // text and would pass if nothing were.
        QVERIFY_THROWS_EXCEPTION(EroareConexiune, Conturi::idCont(m_firma, Retea::instagram));
        try {
            Conturi::idCont(m_firma, Retea::instagram);
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Instagram: contul nu e pregătit. Deschide Setări."));
        }
        // Label and address never fail, even on a record that is not JSON.
        Seif::scrie("{stricat", m_firma, Retea::instagram);
        QCOMPARE(Conturi::numeCont(m_firma, Retea::instagram), std::nullopt);
        QCOMPARE(Conturi::adresaProfil(m_firma, Retea::instagram), std::nullopt);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here, after its
// definition.
CORVALINA_TEST_MAIN(TestConturi)
#include "tst_conturi.moc"
