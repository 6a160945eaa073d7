/*
 * Tests the Pinterest part of Conturi against a local server that plays both the production API
 * and the sandbox, under two path prefixes. Reading the account uses the token in the firm's
 * record and stores the boards and the chosen board back in it. Publishing uses a separate sandbox
 * token from the system keyring and finds or creates a board before sending the pin. The keyring
 * item is shared with whoever runs the test, so it is saved before the first test and put back
 * after the last.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/depozitsecrete.h"
#include "server/pinterest.h"
#include "server/seif.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#undef signals
#include <libsecret/secret.h>

namespace {

// QJsonObject::value() returns Undefined for a missing key, so comparing with this checks that a
// field was left out. A JSON null would not be equal to it.
const QJsonValue nimic(QJsonValue::Undefined);
// This and the account below identify the sandbox item in the keyring. stergeTokenulSandbox()
// repeats both as plain C strings, so a change here must be made there too.
const QString serviciuSandbox = QStringLiteral("Corvalina Dezido Pinterest Sandbox");
const QString contSandbox = QStringLiteral("corvalina-social");

// Removes every sandbox token item, whichever program stored it.
void stergeTokenulSandbox()
{
    // With SECRET_SCHEMA_DONT_MATCH_NAME, libsecret searches by the attributes alone and ignores
    // the schema name an item was stored under. The entry with a null name ends the attribute
    // list.
    static const SecretSchema schema = {"teste.Oricare", SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // Finding nothing to remove is an ordinary case here, so the result is not looked at. The last
    // nullptr ends the attribute pairs.
    secret_password_clear_sync(&schema, nullptr, nullptr, "service", "Corvalina Dezido Pinterest Sandbox", "account",
                               "corvalina-social", nullptr);
}

// Builds boards in the shape Pinterest sends them, with text ids: panouri(600, 450) gives ids
// "600" to "1049".
QJsonArray panouri(int de, int numar)
{
    QJsonArray lista;
    for (int i = de; i < de + numar; ++i)
        lista.append(QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("Panou %1").arg(i)}});
    return lista;
}

// A null bookmark, the default, marks the last page.
QJsonObject paginaPinterest(const QJsonArray &elemente, const QJsonValue &semn = QJsonValue::Null)
{
    return QJsonObject{{"items", elemente}, {"bookmark", semn}};
}

} // namespace

// The account's boards read into the key record, the stored choice, and pins on the sandbox.
class TestPinterest : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{d1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c60}"));
    // Stays empty when the keyring held no sandbox token before the run.
    std::optional<QByteArray> m_tokenUtilizator;

    // A missing or unreadable record gives an empty object, so comparisons fail normally instead
    // of stopping the run.
    QJsonObject inregistrare() { return QJsonDocument::fromJson(Seif::citeste(m_firma, Retea::pinterest).value_or("")).object(); }
    void scrie(const QJsonObject &r) { Seif::scrie(QJsonDocument(r).toJson(QJsonDocument::Compact), m_firma, Retea::pinterest); }
    // The token was received just now and lasts an hour, so no refresh is due. The given fields go
    // in last and therefore replace defaults of the same name.
    static QJsonObject conectat(const QJsonObject &campuri = {})
    {
        QJsonObject r{{"access_token", "productie"}, {"primitLa", double(QDateTime::currentMSecsSinceEpoch())}, {"expires_in", 3600}};
        for (auto it = campuri.begin(); it != campuri.end(); ++it)
            r.insert(it.key(), it.value());
        return r;
    }
    // value(0) gives a default request when no pin was sent, so the body is then an empty object
    // and not an index out of range.
    QJsonObject corpPin() { return QJsonDocument::fromJson(m_server->cereriPentru("/sandbox/v5/pins").value(0).corp).object(); }

public:
    TestPinterest() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.pinterest"); }

private slots:
    void initTestCase()
    {
        // Whoever runs this outside the test script keeps their own sandbox token.
        m_tokenUtilizator = DepozitSecrete::citesteDinAfara(serviciuSandbox, contSandbox);
    }

    void cleanupTestCase()
    {
        // The test's token is removed first, so it does not stay behind when there was none to
        // restore.
        stergeTokenulSandbox();
        if (m_tokenUtilizator)
            DepozitSecrete::scrie(serviciuSandbox, contSandbox, *m_tokenUtilizator);
    }

    void init()
    {
        m_server = new ServerDeTest(this);
        const QString baza = m_server->adresa().toString();
        qputenv("CORVALINA_SERVER", baza.toUtf8());
        // Production and sandbox get different prefixes on the same server, so the recorded path
        // shows which of them was called.
        qputenv("CORVALINA_PINTEREST", (baza + "/prod/v5").toUtf8());
        qputenv("CORVALINA_PINTEREST_SANDBOX", (baza + "/sandbox/v5").toUtf8());
        Seif::stergeFirma(m_firma);
        stergeTokenulSandbox();
        // The spaces around the token are deliberate: pinul() expects a header with the bare
        // sandbox-token.
        DepozitSecrete::scrie(serviciuSandbox, contSandbox, " sandbox-token\n");
    }

    void cleanup() { delete m_server; }

    void panourilePaginate()
    {
        scrie(conectat());
        // This bookmark is full of characters that have a meaning in a query. Sent as it is, it
        // would be cut at the ampersand and leave a stray parameter d.
        const QString semn = QStringLiteral("ab+c&d=e/f%");
        m_server->raspundeJson("/prod/v5/user_account", 200, QJsonObject{{"username", "atelier"}});
        // Of these four boards, the second has no name and the third has a number for a name. Both
        // should be skipped without losing the rest of the page. The reply prepared next answers
        // the second request on the same path.
        m_server->raspundeJson("/prod/v5/boards", 200,
                               paginaPinterest(QJsonArray{QJsonObject{{"id", "1"}, {"name", "Unu"}}, QJsonObject{{"id", "2"}},
                                                 QJsonObject{{"id", "3"}, {"name", 5}}, QJsonObject{{"id", "4"}, {"name", "Patru"}}},
                                      semn));
        m_server->raspundeJson("/prod/v5/boards", 200, paginaPinterest(QJsonArray{QJsonObject{{"id", "5"}, {"name", "Cinci"}}}));

        asteapta(Conturi::citesteContPinterest(m_firma));

        const auto cereri = m_server->cereriPentru("/prod/v5/boards");
        QCOMPARE(cereri.size(), 2);
        // The first request has no bookmark, since there is nothing to continue from.
        QCOMPARE(cereri.at(0).interogare.query(), QStringLiteral("page_size=100"));
        QCOMPARE(cereri.at(1).interogare.queryItemValue("page_size"), QStringLiteral("100"));
        QCOMPARE(cereri.at(1).interogare.queryItemValue("bookmark", QUrl::FullyDecoded), semn);
        QVERIFY(!cereri.at(1).interogare.hasQueryItem("d"));
        QVERIFY(cereri.at(1).interogare.query(QUrl::FullyEncoded).contains("bookmark=ab%2Bc%26d%3De%2Ff%25"));
        // Covers the account request as well as both board requests; reading never uses the
        // sandbox token.
        for (const auto &c : m_server->cereri())
            QCOMPARE(c.antet("Authorization"), QByteArray("Bearer productie"));

        const QJsonObject r = inregistrare();
        QCOMPARE(r.value("cont").toObject().value("utilizator").toString(), QStringLiteral("atelier"));
        QCOMPARE(r.value("panouri").toArray(), (QJsonArray{QJsonObject{{"id", "1"}, {"nume", "Unu"}}, QJsonObject{{"id", "4"}, {"nume", "Patru"}},
                                                           QJsonObject{{"id", "5"}, {"nume", "Cinci"}}}));
        // No board was chosen before, so the first one found is stored as the choice.
        QCOMPARE(r.value("panou").toString(), QStringLiteral("1"));
        QCOMPARE(r.value("access_token").toString(), QStringLiteral("productie"));
        QCOMPARE(Conturi::panouPinterestAles(m_firma), (PanouPinterest{"1", "Unu"}));
    }

    void sfarsitulPaginarii_data()
    {
        QTest::addColumn<QList<QJsonObject>>("pagini");
        QTest::addColumn<int>("cereri");
        QTest::addColumn<int>("panouriStocate");
        QTest::newRow("fără semn") << QList<QJsonObject>{paginaPinterest(panouri(0, 3))} << 1 << 3;
        // A bookmark that is not a text ends the reading, just as a null one does.
        QTest::newRow("semn numeric") << QList<QJsonObject>{paginaPinterest(panouri(0, 3), 7)} << 1 << 3;
        // After two pages there are 600 + 450 = 1050 boards. Having passed a thousand, the reading
        // stops although another bookmark was given, and the extra 50 are kept.
        QTest::newRow("o mie adunate") << QList<QJsonObject>{paginaPinterest(panouri(0, 600), "a"), paginaPinterest(panouri(600, 450), "b")} << 2 << 1050;
        // An empty page ends the reading even if it brings a bookmark, otherwise the same one
        // could be followed again and again.
        QTest::newRow("pagină goală cu semn") << QList<QJsonObject>{paginaPinterest(panouri(0, 2), "a"), paginaPinterest({}, "a")} << 2 << 2;
        // The page is not empty, but its only board has a numeric id and is not stored, so neither
        // the board count nor an empty page can stop the reading. The limit of 100 requests does.
        // The single prepared reply answers all of them.
        QTest::newRow("semne fără sfârșit") << QList<QJsonObject>{paginaPinterest(QJsonArray{QJsonObject{{"id", 1}}}, "a")} << 100 << 0;
    }

    void sfarsitulPaginarii()
    {
        QFETCH(QList<QJsonObject>, pagini);
        QFETCH(int, cereri);
        QFETCH(int, panouriStocate);
        scrie(conectat());
        m_server->raspundeJson("/prod/v5/user_account", 200, QJsonObject{{"username", "atelier"}});
        for (const QJsonObject &p : pagini)
            m_server->raspundeJson("/prod/v5/boards", 200, p);
        asteapta(Conturi::citesteContPinterest(m_firma));
        QCOMPARE(m_server->cereriPentru("/prod/v5/boards").size(), cereri);
        QCOMPARE(inregistrare().value("panouri").toArray().size(), panouriStocate);
    }

    void panoulAles_data()
    {
        QTest::addColumn<QJsonValue>("stocat");
        QTest::addColumn<QJsonArray>("gasite");
        QTest::addColumn<QString>("ales");
        // panouri(1, 3) gives boards 1, 2 and 3. A choice still among them is kept; one that is
        // gone, missing or not a text is replaced by the first board.
        QTest::newRow("rămâne") << QJsonValue("2") << panouri(1, 3) << "2";
        QTest::newRow("panou dispărut") << QJsonValue("9") << panouri(1, 3) << "1";
        QTest::newRow("fără alegere") << nimic << panouri(1, 3) << "1";
        // Board "2" exists, but the number 2 is not accepted as its id.
        QTest::newRow("alegere care nu e text") << QJsonValue(2) << panouri(1, 3) << "1";
        QTest::newRow("cont fără panouri") << QJsonValue("2") << QJsonArray() << "";
    }

    void panoulAles()
    {
        QFETCH(QJsonValue, stocat);
        QFETCH(QJsonArray, gasite);
        QFETCH(QString, ales);
        // An undefined value means the field is not written at all, which is how the row without a
        // choice is set up.
        scrie(conectat(stocat.isUndefined() ? QJsonObject() : QJsonObject{{"panou", stocat}}));
        m_server->raspundeJson("/prod/v5/user_account", 200, QJsonObject{{"username", "atelier"}});
        m_server->raspundeJson("/prod/v5/boards", 200, paginaPinterest(gasite));
        asteapta(Conturi::citesteContPinterest(m_firma));
        // Comparing JSON values tells an empty text, expected when the account has no boards, from
        // a missing field.
        QCOMPARE(inregistrare().value("panou"), QJsonValue(ales));
    }

    void eroriiLasaInregistrarea_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cont");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("fără nume") << 200 << QByteArray(R"({"username":7})") << "Pinterest nu a trimis datele contului.";
        // Pinterest's own message is shown when the body has one. A body that is not JSON, as in
        // the next row, gives the general sentence.
        QTest::newRow("mesajul Pinterest") << 401 << QByteArray(R"({"code":2,"message":"Authentication failed."})")
                                           << "Authentication failed.";
        QTest::newRow("pagină HTML") << 502 << QByteArray("<html><body>Bad gateway</body></html>")
                                     << "Pinterest nu a răspuns. Încearcă din nou.";
    }

    void eroriiLasaInregistrarea()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cont);
        QFETCH(QString, eroare);
        // Holds an earlier choice and an older board list, so a partial update would show in the
        // comparison below.
        const QJsonObject inainte = conectat({{"panou", "1"}, {"panouri", QJsonArray{QJsonObject{{"id", "1"}, {"nume", "Vechi"}}}}});
        scrie(inainte);
        m_server->raspunde("/prod/v5/user_account", status, cont);
        QCOMPARE(textulErorii(Conturi::citesteContPinterest(m_firma)), eroare);
        QCOMPARE(inregistrare(), inainte);
        // The account is read first, and its failure must stop the work before any boards are
        // requested.
        QVERIFY(m_server->cereriPentru("/prod/v5/boards").isEmpty());
    }

    void pinul_data()
    {
        QTest::addColumn<int>("imagini");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonObject>("sursa");
        QTest::addColumn<QJsonValue>("titluTrimis");
        QTest::addColumn<QString>("descriere");

        auto url = [](int i) { return QStringLiteral("https://fisiere.example/f%1.jpg").arg(i); };
        auto multe = [&](int n) {
            QJsonArray a;
            for (int i = 0; i < n; ++i)
                a.append(QJsonObject{{"url", url(i)}});
            return QJsonObject{{"source_type", "multiple_image_urls"}, {"items", a}};
        };
        // A single image is sent as a plain address. Two or more, and also none, use the list form
        // built by multe().
        const QJsonObject una{{"source_type", "image_url"}, {"url", url(0)}};
        QTest::newRow("o imagine") << 1 << "Titlu" << " text " << una << QJsonValue("Titlu") << " text ";
        // The title loses the spaces and line breaks around it, while the text in the row above
        // keeps its own.
        QTest::newRow("două imagini") << 2 << " Titlu\n" << "t" << multe(2) << QJsonValue("Titlu") << "t";
        // Seven images are cut to the first five, in order. The empty title is left out of the
        // body.
        QTest::newRow("șapte: primele cinci") << 7 << "" << "t" << multe(5) << nimic << "t";
        QTest::newRow("fără imagini") << 0 << "" << "t" << multe(0) << nimic << "t";
        QTest::newRow("titlu din spații") << 1 << "   " << "t" << una << nimic << "t";
        // Titles stop at 100 characters and, in the next row, descriptions at 800.
        QTest::newRow("titlu de 150") << 1 << QString(150, 'T') << "t" << una << QJsonValue(QString(100, 'T')) << "t";
        QTest::newRow("text de 1000") << 1 << "" << QString(1000, 'x') << una << nimic << QString(800, 'x');
        // A thumbs-up with a skin tone is one character made of four code units.
        const QString deget = QStringLiteral("\U0001F44D\U0001F3FD");
        // The limits count whole visible characters. One hundred of these thumbs take 400 code
        // units, so cutting by code units would keep only 25 of them.
        QTest::newRow("caractere compuse") << 1 << deget.repeated(101) << deget.repeated(900) << una
                                           << QJsonValue(deget.repeated(100)) << deget.repeated(800);
    }

    void pinul()
    {
        QFETCH(int, imagini);
        QFETCH(QString, titlu);
        QFETCH(QString, text);
        QFETCH(QJsonObject, sursa);
        QFETCH(QJsonValue, titluTrimis);
        QFETCH(QString, descriere);
        // The sandbox already has a board, so its id 77 must be used and no board created.
        m_server->raspundeJson("/sandbox/v5/boards", 200, QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "77"}, {"name", "Altul"}}}}});
        m_server->raspundeJson("/sandbox/v5/pins", 201, QJsonObject{{"id", "p1"}, {"link", "https://pin.example/p1"}});
        QList<QUrl> adrese;
        for (int i = 0; i < imagini; ++i)
            adrese << QUrl(QStringLiteral("https://fisiere.example/f%1.jpg").arg(i));

        // The reply to the pin contains a link, yet the expected result holds no value.
        QCOMPARE(asteapta(Conturi::publicaPinterest(adrese, titlu, text, m_firma)), std::nullopt);

        const QJsonObject corp = corpPin();
        QCOMPARE(corp.value("board_id").toString(), QStringLiteral("77"));
        QCOMPARE(corp.value("media_source").toObject(), sursa);
        // When titluTrimis is nimic, this passes only if the body has no title field; an empty
        // text would fail.
        QCOMPARE(corp.value("title"), titluTrimis);
        QCOMPARE(corp.value("description").toString(), descriere);
        const auto cerere = m_server->cereriPentru("/sandbox/v5/pins").at(0);
        QCOMPARE(cerere.metoda, QByteArray("POST"));
        QCOMPARE(cerere.antet("Content-Type"), QByteArray("application/json"));
        // Pins go out with the keyring token, trimmed, and not with a token from the firm's
        // record.
        QCOMPARE(cerere.antet("Authorization"), QByteArray("Bearer sandbox-token"));
        QCOMPARE(m_server->cereriPentru("/sandbox/v5/boards").at(0).interogare.query(), QStringLiteral("page_size=25"));
    }

    void panouSandbox_data()
    {
        QTest::addColumn<QByteArray>("lista");
        QTest::addColumn<QByteArray>("creat"); // empty: no board is made
        QTest::addColumn<QString>("rezultat");
        // The first board is taken although the second has the very name that would be given to a
        // new one.
        QTest::newRow("primul panou, oricum s-ar numi")
            << QByteArray(R"({"items":[{"id":"5","name":"Altceva"},{"id":"6","name":"Corvalina Dezido"}]})") << QByteArray() << "5";
        QTest::newRow("niciun panou") << QByteArray(R"({"items":[]})") << QByteArray(R"({"id":"nou"})") << "nou";
        // A first board whose id is not a text is treated as if there were none, so a new board is
        // created.
        QTest::newRow("primul fără id text") << QByteArray(R"({"items":[{"id":5}]})") << QByteArray(R"({"id":"nou"})") << "nou";
        QTest::newRow("creat fără id") << QByteArray(R"({"items":[]})") << QByteArray(R"({"name":"x"})")
                                       << "Pinterest Sandbox nu a creat panoul.";
    }

    void panouSandbox()
    {
        QFETCH(QByteArray, lista);
        QFETCH(QByteArray, creat);
        QFETCH(QString, rezultat);
        // Listing and creating use the same path, so the list must be prepared first and the
        // creation reply second.
        m_server->raspunde("/sandbox/v5/boards", 200, lista);
        if (!creat.isEmpty())
            m_server->raspunde("/sandbox/v5/boards", 201, creat);
        // Holds either the board id or the error sentence, so one column can describe both
        // outcomes.
        QString primit;
        try {
            primit = asteapta(Conturi::panouSandbox(m_firma));
        } catch (const Eroare &e) {
            primit = e.errorDescription();
        }
        QCOMPARE(primit, rezultat);
        const auto cereri = m_server->cereriPentru("/sandbox/v5/boards");
        // One request when a board is found, two when one has to be created. The second is then
        // checked for the name and privacy it sends.
        QCOMPARE(cereri.size(), creat.isEmpty() ? 1 : 2);
        if (!creat.isEmpty())
            QCOMPARE(QJsonDocument::fromJson(cereri.at(1).corp).object(), (QJsonObject{{"name", "Corvalina Dezido"}, {"privacy", "PUBLIC"}}));
    }

    void faraTokenSandbox_data()
    {
        QTest::addColumn<QByteArray>("token"); // empty: no item
        QTest::newRow("lipsă") << QByteArray();
        // Once trimmed, a token of spaces is empty and is reported as missing.
        QTest::newRow("doar spații") << QByteArray(" \n");
    }

    void faraTokenSandbox()
    {
        QFETCH(QByteArray, token);
        // init() has already stored a usable token, so it must be removed before the row's own
        // state is set up.
        stergeTokenulSandbox();
        if (!token.isEmpty())
            DepozitSecrete::scrie(serviciuSandbox, contSandbox, token);
        QCOMPARE(textulErorii(Conturi::publicaPinterest({QUrl("https://fisiere.example/a.jpg")}, {}, "t", m_firma)),
                 QStringLiteral("Lipsește tokenul Pinterest Sandbox din inelul de chei."));
        // The token is looked for before any request, so not even the boards are listed.
        QVERIFY(m_server->cereri().isEmpty());
    }

    void panourileStocate_data()
    {
        QTest::addColumn<QByteArray>("stocat");
        QTest::addColumn<QList<PanouPinterest>>("panouri");
        QTest::addColumn<std::optional<PanouPinterest>>("ales");
        QTest::newRow("obișnuit") << QByteArray(R"({"panou":"b","panouri":[{"id":"a","nume":"A"},{"id":"b","nume":"B"}]})")
                                  << QList<PanouPinterest>{{"a", "A"}, {"b", "B"}} << std::optional<PanouPinterest>(PanouPinterest{"b", "B"});
        // An entry with a missing field is skipped alone. The chosen id "a" belonged to it, so
        // there is no chosen board either.
        QTest::newRow("intrare incompletă sărită") << QByteArray(R"({"panou":"a","panouri":[{"id":"a"},{"id":"b","nume":"B"}]})")
                                                   << QList<PanouPinterest>{{"b", "B"}} << std::optional<PanouPinterest>();
        // A value of the wrong type empties the whole list, including the valid board "a".
        QTest::newRow("valoare care nu e text") << QByteArray(R"({"panou":"b","panouri":[{"id":"a","nume":"A"},{"id":2,"nume":"B"}]})")
                                                << QList<PanouPinterest>{} << std::optional<PanouPinterest>();
        // The board list stays readable, but the number 1 does not select board "1".
        QTest::newRow("alegere numerică") << QByteArray(R"({"panou":1,"panouri":[{"id":"1","nume":"A"}]})")
                                          << QList<PanouPinterest>{{"1", "A"}} << std::optional<PanouPinterest>();
        QTest::newRow("nu e JSON") << QByteArray("{panou") << QList<PanouPinterest>{} << std::optional<PanouPinterest>();
    }

    void panourileStocate()
    {
        QFETCH(QByteArray, stocat);
        QFETCH(QList<PanouPinterest>, panouri);
        QFETCH(std::optional<PanouPinterest>, ales);
        // Written as raw bytes, because the last row is not JSON and could not be built from an
        // object.
        Seif::scrie(stocat, m_firma, Retea::pinterest);
        QCOMPARE(Conturi::panouriPinterest(m_firma), panouri);
        QCOMPARE(Conturi::panouPinterestAles(m_firma), ales);
    }
};

CORVALINA_TEST_MAIN(TestPinterest)
#include "tst_pinterest.moc"
