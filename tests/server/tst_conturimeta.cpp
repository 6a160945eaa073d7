/*
 * Checks how the Meta accounts are read and how their tokens are extended, with a local server
 * giving the answers. Each test writes the exact vault record it needs, queues replies by path,
 * runs one `Conturi` call and then compares the request, the result and the record. Fetching
 * Facebook pages, permissions and the person hands the result to the caller, while the Instagram
 * and Threads calls write theirs into the record. Fields a call does not own must come through
 * unchanged, which is why some records carry odd marker values.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "portrefuzatdetest.h"
#include "serverdetest.h"
#include "server/conturi.h"
#include "server/conturimeta.h"
#include "server/seif.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

// Facebook pages, permissions and person; Instagram and Threads accounts; the weekly extension of
// their long-lived tokens.
class TestConturiMeta : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{c1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5f}"));

    QJsonObject inregistrare(Retea retea)
    {
        return inregistrareDinSeif(m_firma, retea);
    }
    // Stores `r` as it is, with no fields added, so a test that leaves out a key really has a
    // record without it.
    void scrie(Retea retea, const QJsonObject &r)
    {
        scrieInSeif(m_firma, retea, r);
    }

public:
    TestConturiMeta() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.meta"); }

private slots:
    // The address exists once the server does, hence the order. It also points the interfaces at
    // the server again after a test that redirected one of them.
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        Seif::stergeFirma(m_firma);
    }

    void cleanup() { delete m_server; }

    // The pages are returned for the user to choose from. The second page has no token of its own,
    // so nothing could be done in its name and it is left out; pages 1 and 3 keep the order of the
    // reply.
    void paginiFacebook()
    {
        scrie(Retea::facebook, {{"access_token", "persoana"}});
        m_server->raspundeJson(QStringLiteral("/v26.0/me/accounts"), 200,
                               QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1"}, {"name", "Unu"}, {"access_token", "k1"}},
                                                               QJsonObject{{"id", "2"}, {"name", "Fără cheie"}},
                                                               QJsonObject{{"id", "3"}, {"name", "Trei"}, {"access_token", "k3"}}}}});
        const auto pagini = asteapta(Conturi::aducePaginiFacebook(m_firma));
        QCOMPARE(pagini, (QList<PaginaFacebook>{{"1", "Unu", "k1"}, {"3", "Trei", "k3"}}));
        const auto c = m_server->cereri().at(0);
        QCOMPARE(c.interogare.query(), QStringLiteral("fields=id,name,access_token"));
        QCOMPARE(c.antet("Authorization"), QByteArray("Bearer persoana"));
        // Nothing is stored by the fetch itself.
        QVERIFY(!inregistrare(Retea::facebook).contains("pagini"));
    }

    // The last row is a well-formed body under status 201 and still counts as a failure, so
    // success is judged by the status and not by the body alone.
    void erorileGraph_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("mesajul rețelei") << 400 << QByteArray("{\"error\":{\"message\":\"Token expirat\"}}") << "Token expirat";
        QTest::newRow("fără mesaj") << 500 << QByteArray("{}") << "Rețeaua nu a răspuns. Încearcă din nou.";
        QTest::newRow("201 nu e succes") << 201 << QByteArray("{\"data\":[]}") << "Rețeaua nu a răspuns. Încearcă din nou.";
    }

    void erorileGraph()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        scrie(Retea::facebook, {{"access_token", "persoana"}});
        m_server->raspunde(QStringLiteral("/v26.0/me/accounts"), status, corp);
        QCOMPARE(textulErorii(Conturi::aducePaginiFacebook(m_firma)), eroare);
    }

    // Goes through three states in one test: no connection, a good answer, then a failing one. The
    // order matters, because the first checks need the empty vault that `init` left.
    void permisiuniSiPersoana()
    {
        // No value means the permissions are unknown, which is not the same as an empty list,
        // where the user granted nothing.
        QCOMPARE(asteapta(Conturi::permisiuniFacebook(m_firma)), std::nullopt);
        QVERIFY(!asteapta(Conturi::utilizatorFacebook(m_firma)));
        QVERIFY(m_server->cereri().isEmpty());

        scrie(Retea::facebook, {{"access_token", "persoana"}});
        // Of the four entries one is declined and one has no status. Both are left out, so the
        // expected list has the two granted ones in the order of the reply.
        m_server->raspundeJson(QStringLiteral("/v26.0/me/permissions"), 200,
                               QJsonObject{{"data", QJsonArray{QJsonObject{{"permission", "pages_show_list"}, {"status", "granted"}},
                                                               QJsonObject{{"permission", "pages_manage_posts"}, {"status", "declined"}},
                                                               QJsonObject{{"permission", "read_insights"}},
                                                               QJsonObject{{"permission", "pages_read_engagement"}, {"status", "granted"}}}}});
        // Queued behind the good answer on the same path, so it is served to the second
        // permissions call at the end of the test.
        m_server->raspunde(QStringLiteral("/v26.0/me/permissions"), 500, "{}");
        // A reply with no name still gives a person, with `nume` left without a value.
        m_server->raspundeJson(QStringLiteral("/v26.0/me"), 200, QJsonObject{{"id", "42"}});
        QCOMPARE(asteapta(Conturi::permisiuniFacebook(m_firma)), (QStringList{"pages_show_list", "pages_read_engagement"}));
        const auto persoana = asteapta(Conturi::utilizatorFacebook(m_firma));
        QVERIFY(persoana);
        QCOMPARE(persoana->id, QStringLiteral("42"));
        QCOMPARE(persoana->nume, std::nullopt);
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/v26.0/me")).at(0).interogare.query(), QStringLiteral("fields=id,name"));
        // The second answer fails: no list at all.
        QCOMPARE(asteapta(Conturi::permisiuniFacebook(m_firma)), std::nullopt);
    }

    // `retea` travels as an `int` and is cast back to the enum in the test. The two networks
    // differ in path, in the name of the id field and in the error text, but store the same shape:
    // `id` and `utilizator`.
    void conturiInstagramSiThreads_data()
    {
        QTest::addColumn<int>("retea");
        QTest::addColumn<QString>("cale");
        QTest::addColumn<QString>("interogare");
        QTest::addColumn<QJsonObject>("raspuns");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<QJsonObject>("cont");
        QTest::newRow("instagram") << int(Retea::instagram) << "/v26.0/me" << "fields=user_id,username"
                                   << QJsonObject{{"user_id", "178"}, {"username", "boabe"}} << QString()
                                   << QJsonObject{{"id", "178"}, {"utilizator", "boabe"}};
        // The id must arrive as text. The number 178 is refused instead of being converted, and
        // nothing is stored.
        QTest::newRow("instagram id număr") << int(Retea::instagram) << "/v26.0/me" << "fields=user_id,username"
                                            << QJsonObject{{"user_id", 178}, {"username", "boabe"}}
                                            << "Instagram nu a trimis datele contului." << QJsonObject();
        QTest::newRow("threads") << int(Retea::threads) << "/v1.0/me" << "fields=id,username"
                                 << QJsonObject{{"id", "t1"}, {"username", "ana"}} << QString()
                                 << QJsonObject{{"id", "t1"}, {"utilizator", "ana"}};
        // An account without a user name is refused as a whole, so half an account is not saved.
        QTest::newRow("threads fără nume") << int(Retea::threads) << "/v1.0/me" << "fields=id,username" << QJsonObject{{"id", "t1"}}
                                           << "Threads nu a trimis datele contului." << QJsonObject();
    }

    void conturiInstagramSiThreads()
    {
        QFETCH(int, retea);
        QFETCH(QString, cale);
        QFETCH(QString, interogare);
        QFETCH(QJsonObject, raspuns);
        QFETCH(QString, eroare);
        QFETCH(QJsonObject, cont);
        const Retea r = Retea(retea);
        // The value 5 is a marker: finding it again at the end shows that the account was added to
        // the record and the extension time left alone.
        scrie(r, {{"access_token", "lung"}, {"prelungitLa", 5}});
        m_server->raspundeJson(cale, 200, raspuns);
        QCOMPARE(textulErorii(r == Retea::instagram ? Conturi::aduceContInstagram(m_firma) : Conturi::aduceContThreads(m_firma)),
                 eroare);
        QCOMPARE(m_server->cereri().at(0).interogare.query(), interogare);
        QCOMPARE(m_server->cereri().at(0).antet("Authorization"), QByteArray("Bearer lung"));
        // In the error rows the record has no `cont`, and reading it as an object gives the empty
        // one those rows expect.
        QCOMPARE(inregistrare(r).value("cont").toObject(), cont);
        QCOMPARE(inregistrare(r).value("prelungitLa").toInt(), 5);
    }

    // The rows give the age of the last extension and the server's reply, then whether a request
    // is due and what the record must hold afterwards.
    void prelungire_data()
    {
        QTest::addColumn<int>("retea");
        QTest::addColumn<double>("vechimeMs");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<bool>("trimite");
        QTest::addColumn<QString>("tokenDupa");
        QTest::addColumn<QJsonValue>("expiresDupa");
        // Seven days in milliseconds: 7 × 24 × 3600 × 1000.
        const double zile7 = 604800000.0;
        // Five seconds short of a week. The margin leaves time for the test itself to run without
        // the token coming due meanwhile.
        QTest::newRow("instagram încă nu") << int(Retea::instagram) << zile7 - 5000 << 200 << QByteArray() << false << "vechi"
                                           << QJsonValue(100);
        // One millisecond past the week is enough for a request.
        QTest::newRow("instagram scadent") << int(Retea::instagram) << zile7 + 1 << 200
                                           << QByteArray("{\"access_token\":\"nou\",\"expires_in\":999}") << true << "nou"
                                           << QJsonValue(999);
        // When the reply gives no lifetime, 5184000 seconds are stored, which is 60 days.
        QTest::newRow("threads fără expires_in") << int(Retea::threads) << zile7 + 1000 << 200
                                                 << QByteArray("{\"access_token\":\"nou\"}") << true << "nou"
                                                 << QJsonValue(5184000);
        // The refusal carries a token too, so this row shows that the body is ignored when the
        // status is not a success.
        QTest::newRow("refuzat") << int(Retea::threads) << zile7 * 2 << 400 << QByteArray("{\"access_token\":\"nou\"}") << true
                                 << "vechi" << QJsonValue(100);
    }

    void prelungire()
    {
        QFETCH(int, retea);
        QFETCH(double, vechimeMs);
        QFETCH(int, status);
        QFETCH(QByteArray, raspuns);
        QFETCH(bool, trimite);
        QFETCH(QString, tokenDupa);
        QFETCH(QJsonValue, expiresDupa);
        const Retea r = Retea(retea);
        // Worked out here and not in the data function, which runs once before all the rows; the
        // ages would otherwise grow while earlier rows run.
        const double prelungitLa = double(QDateTime::currentMSecsSinceEpoch()) - vechimeMs;
        // The token holds `+`, `/` and `=`, which have meanings of their own in a query, so a
        // request that fails to encode them would deliver another token. The 7 in `primitLa` is a
        // marker.
        scrie(r, {{"access_token", "vechi+/="}, {"prelungitLa", prelungitLa}, {"primitLa", 7}, {"expires_in", 100}});
        // The rows write the short `vechi` for "unchanged"; here it becomes the full token that
        // was stored.
        if (tokenDupa == QLatin1String("vechi"))
            tokenDupa = QStringLiteral("vechi+/=");
        m_server->raspunde(QStringLiteral("/refresh_access_token"), status, raspuns);
        asteapta(r == Retea::instagram ? Conturi::prelungesteInstagram(m_firma) : Conturi::prelungesteThreads(m_firma));
        QCOMPARE(m_server->cereri().size(), trimite ? 1 : 0);
        if (trimite) {
            const auto c = m_server->cereri().at(0);
            QCOMPARE(c.interogare.queryItemValue("grant_type"),
                     r == Retea::instagram ? QStringLiteral("ig_refresh_token") : QStringLiteral("th_refresh_token"));
            QCOMPARE(c.interogare.queryItemValue("access_token", QUrl::FullyDecoded), QStringLiteral("vechi+/="));
            // The order of the parameters is fixed too, with the grant type ahead of the token.
            QCOMPARE(c.interogare.queryItems().at(0).first, QStringLiteral("grant_type"));
        }
        const QJsonObject dupa = inregistrare(r);
        QCOMPARE(dupa.value("access_token").toString(), tokenDupa);
        QCOMPARE(dupa.value("expires_in"), expiresDupa);
        // An extension has its own time in `prelungitLa`; the moment the token was first received
        // stays as it was.
        QCOMPARE(dupa.value("primitLa").toInt(), 7);
        // The old time lies more than a week back, so a new one taken from the clock exceeds it by
        // far more than a second.
        if (tokenDupa == QLatin1String("nou"))
            QVERIFY(dupa.value("prelungitLa").toDouble() > prelungitLa + 1000);
    }

    // Two cases that must end quietly: a record that does not say when it was last extended, for
    // which no request is sent, and a network that cannot be reached.
    void prelungireFaraPrelungitLaSauFaraRetea()
    {
        scrie(Retea::instagram, {{"access_token", "t"}});
        asteapta(Conturi::prelungesteInstagram(m_firma));
        QVERIFY(m_server->cereri().isEmpty());

        // No server at all: the failure (with the token in its address) is swallowed.
        const PortRefuzatDeTest inchis;
        // Port 0 would mean that no closed port was obtained, and the rest of the test would then
        // prove nothing.
        QVERIFY(inchis.port() != 0);
        qputenv("CORVALINA_THREADS", inchis.adresa());
        // An extension time of 0 is the start of 1970, long overdue, so a request is really
        // attempted against the closed port.
        scrie(Retea::threads, {{"access_token", "t"}, {"prelungitLa", 0}});
        asteapta(Conturi::prelungesteThreads(m_firma));
        // After a failed attempt the old token stays in the record, so the connection can go on
        // being used and extended later.
        QCOMPARE(inregistrare(Retea::threads).value("access_token").toString(), QStringLiteral("t"));
    }
};

CORVALINA_TEST_MAIN(TestConturiMeta)
#include "tst_conturimeta.moc"
