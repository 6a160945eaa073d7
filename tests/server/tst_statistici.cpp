/*
 * Runs Statistici against a local HTTP server with canned replies and compares what comes back,
 * what the server received and what lands on disk. init() gives every test row a new ServerDeTest,
 * points the network interfaces at it and resets the recorder, which is one object shared by the
 * whole process. Tests that need a recording turn it on themselves with reseteaza(true), then
 * fetch or note something, write the file with scrieBrut and parse it back. The number, series and
 * totals tests feed JSON text straight to the helpers and send no request.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/json.h"
#include "server/conturi.h"
#include "server/statistici.h"
#include "teavadetest.h"

#include <QFile>
#include <QJsonArray>
#include <QSet>

namespace {

// The word "secret" in the middle is what the recording test searches for, as no other part of
// that reply contains it. The emoji makes the token longer in bytes than in characters, so
// blanking that mixes up the two would leave a piece behind.
const QString tokenSecret = QStringLiteral("EAAB-secret-🔑-token");

// Turns a table cell into a JSON value. The word "absent" is a marker for a member that is not
// there at all, which differs from a JSON null.
QJsonValue jsonDinText(const char *text)
{
    const QByteArray b(text);
    if (b == "absent")
        return QJsonValue(QJsonValue::Undefined);
    // QJsonDocument holds an array or an object at its top level, so a bare 7 is parsed as [7] and
    // taken out again. Text that does not parse gives an empty array, whose at(0) is undefined,
    // and would then pass for "absent".
    return QJsonDocument::fromJson("[" + b + "]").array().at(0);
}

} // namespace

// The authorised GET, the JSON number helpers and the raw-response recorder.
class TestStatistici : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;

    // Joins the two texts as they are, so the path must bring its own leading slash.
    QString adresa(const QString &cale) const { return m_server->adresa().toString() + cale; }

private slots:
    // QtTest calls this before each test function and before each row of a table, so rows do not
    // see one another's requests.
    void init()
    {
        m_server = new ServerDeTest(this);
        // Plain http is taken only for a loopback server named by a test override.
        toateInterfeteleSpre(m_server->adresa());
        Conturi::adresa(Conturi::Interfata::facebook);
        // A recording left over from an earlier test would otherwise show up in the next one. The
        // recorder starts switched off, which the first check of inregistratorulCheiLibereSiOprit
        // counts on.
        Statistici::Brut::comun().reseteaza(false);
    }
    // Deleting a child takes it off its parent's list, so the test object does not delete the
    // server a second time at the end.
    void cleanup() { delete m_server; }

    void cerereaAreUnSinguruAntetAlNostru()
    {
        // The reply is registered under the path alone while the request below carries a query, so
        // the server has to match on the path.
        m_server->raspunde("/v26.0/me", 200, "{\"id\":\"1\",\"name\":\"Cafenea Ștefan ☕\"}");
        // The letter ă has no place in Latin-1. A token header built with that encoding would lose
        // it, and the UTF-8 comparison further down would fail.
        const QJsonObject o = asteapta(Statistici::aduceJSON(adresa("/v26.0/me?fields=id,name"), "tok-ăî", "facebook.eu"));
        QCOMPARE(o.value("name").toString(), QStringLiteral("Cafenea Ștefan ☕"));
        QCOMPARE(m_server->cereri().size(), 1);
        const ServerDeTest::Cerere &c = m_server->cereri().first();
        QCOMPARE(c.metoda, QByteArray("GET"));
        QCOMPARE(c.tinta, QByteArray("/v26.0/me?fields=id,name"));
        QCOMPARE(c.antet("authorization"), QString("Bearer tok-ăî").toUtf8());
        QVERIFY(c.corp.isEmpty());
        // Only what the HTTP stack itself sends may stand beside the one header we set.
        const QSet<QByteArray> transport{"host", "connection", "accept-encoding", "accept-language", "user-agent"};
        for (auto it = c.antete.begin(); it != c.antete.end(); ++it) {
            // A Content-Length of 0 announces that there is no body, so it is let through; with
            // another value the header counts as a stranger.
            const bool faraCorp = it.key() == "content-length" && it.value() == "0";
            // The header's name is passed as the failure message, so a failing run shows which
            // header was not expected.
            QVERIFY2(it.key() == "authorization" || transport.contains(it.key()) || faraCorp, it.key().constData());
        }
    }

    void raspunsuri_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare"); // null: success
        QTest::addColumn<QJsonObject>("obiect");

        const QString serviciu = QStringLiteral(
            "Statisticile Google cer pornirea serviciului „Business Profile Performance API” în Google Cloud.");
        // "data" may hold a list or, as in the next row, an object. Text under "data" is refused
        // further down, and so is an object under "items".
        QTest::newRow("200 obiect") << 200 << QByteArray("{\"data\":[{\"v\":1}]}") << QString()
                                    << QJsonObject{{"data", QJsonArray{QJsonObject{{"v", 1}}}}};
        QTest::newRow("200 data obiect") << 200 << QByteArray("{\"data\":{\"v\":1}}") << QString()
                                         << QJsonObject{{"data", QJsonObject{{"v", 1}}}};
        // A 200 that is no answer of the network's fails as a refusal without words does.
        QTest::newRow("200 listă") << 200 << QByteArray("[1,2]") << "Rețeaua nu a răspuns." << QJsonObject{};
        QTest::newRow("200 fără corp") << 200 << QByteArray() << "Rețeaua nu a răspuns." << QJsonObject{};
        QTest::newRow("200 data text") << 200 << QByteArray("{\"data\":\"x\"}") << "Rețeaua nu a răspuns." << QJsonObject{};
        QTest::newRow("200 items obiect") << 200 << QByteArray("{\"items\":{}}") << "Rețeaua nu a răspuns." << QJsonObject{};
        // The body is a well-formed object and the call still fails, so success is not the whole
        // 2xx range.
        QTest::newRow("201 nu e succes") << 201 << QByteArray("{}") << "Rețeaua nu a răspuns." << QJsonObject{};
        QTest::newRow("204 fără corp") << 204 << QByteArray() << "Rețeaua nu a răspuns." << QJsonObject{};
        QTest::newRow("400 mesajul rețelei")
            << 400 << QByteArray("{\"error\":{\"message\":\"(#100) Câmp necunoscut 🙈\",\"code\":100}}")
            << "(#100) Câmp necunoscut 🙈" << QJsonObject{};
        // The reason that matters stands second in "details", so looking at the first entry alone
        // would miss it. Once found, it replaces the network's own message with the fixed
        // sentence.
        QTest::newRow("403 SERVICE_DISABLED al doilea")
            << 403
            << QByteArray("{\"error\":{\"message\":\"API dezactivat\",\"details\":[{\"reason\":\"ALTCEVA\"},{\"reason\":\"SERVICE_DISABLED\"}]}}")
            << serviciu << QJsonObject{};
        // The reason is compared with its case: in small letters it does not count, and the
        // network's message is passed on instead.
        QTest::newRow("403 alt motiv: mesajul")
            << 403 << QByteArray("{\"error\":{\"message\":\"Interzis\",\"details\":[{\"reason\":\"service_disabled\"}]}}")
            << "Interzis" << QJsonObject{};
        // Here "error" is text and not an object, so there is no "message" to read and the general
        // sentence is used.
        QTest::newRow("401 eroare text") << 401 << QByteArray("{\"error\":\"invalid_token\"}") << "Rețeaua nu a răspuns."
                                         << QJsonObject{};
        QTest::newRow("500 fără mesaj") << 500 << QByteArray("{\"error\":{\"code\":1}}") << "Rețeaua nu a răspuns."
                                        << QJsonObject{};
    }

    void raspunsuri()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        QFETCH(QJsonObject, obiect);
        m_server->raspunde("/x", status, corp);
        // Stays empty on the failing rows, because the exception leaves the coroutine before the
        // assignment.
        std::optional<QJsonObject> primit;
        // The coroutine reaches its captures through the lambda object, a temporary that lives
        // until the end of this statement. textulErorii has to finish the task within that time;
        // keeping the task for later would leave dangling references.
        const QString text = textulErorii([&]() -> QCoro::Task<> {
            primit = co_await Statistici::aduceJSON(adresa("/x"), "t", "k");
        }());
        QCOMPARE(text, eroare);
        // Only a success row fills the optional, so dereferencing it on the other rows would be
        // undefined.
        if (eroare.isNull())
            QCOMPARE(*primit, obiect);
    }

    void adresaGresitaNuTrimiteNimic_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::newRow("goală") << QString();
        QTest::newRow("fără gazdă") << QStringLiteral("nu e o adresă");
        // QUrl's tolerant parsing would turn the space into %20 and accept the address; this row
        // requires a refusal.
        QTest::newRow("spațiu în cale") << QStringLiteral("http://127.0.0.1:1/a b");
    }

    // The empty request list speaks only for the test server. For the row that names port 1 the
    // error sentence is the proof, since a failed connection would not be reported as a wrong
    // address.
    void adresaGresitaNuTrimiteNimic()
    {
        QFETCH(QString, adresa);
        QCOMPARE(textulErorii(Statistici::aduceJSON(adresa, "t", "k")), QStringLiteral("Adresă greșită."));
        QVERIFY(m_server->cereri().isEmpty());
    }

    // Replies recorded under one key must not overwrite each other. The first keeps the bare key
    // and the later ones get a space and a number from 2 up, so four replies end with
    // "facebook.insights 4".
    void inregistratorulCheiLibereSiOprit()
    {
        m_server->raspunde("/i", 200, "{\"n\":1}");
        asteapta(Statistici::aduceJSON(adresa("/i"), "t", "facebook.insights"));
        QVERIFY(Statistici::Brut::comun().date().isEmpty());

        Statistici::Brut::comun().reseteaza(true);
        for (int i = 0; i < 3; ++i)
            asteapta(Statistici::aduceJSON(adresa("/i"), "t", "facebook.insights"));
        // A refused reply is recorded too.
        m_server->raspunde("/r", 400, "{\"error\":{\"message\":\"nu\"}}");
        // The call is expected to fail; textulErorii takes the error so that the test goes on to
        // look at the keys.
        textulErorii(Statistici::aduceJSON(adresa("/r"), "t", "facebook.insights"));
        QCOMPARE(Statistici::Brut::comun().date().keys(),
                 (QStringList{"facebook.insights", "facebook.insights 2", "facebook.insights 3", "facebook.insights 4"}));
    }

    void inregistrareaFaraCheiDeAcces()
    {
        // Puts the token in four places: a field of its own, a parameter inside a link, an
        // authorisation field and the middle of a sentence.
        const QByteArray corp = "{\"data\":[{\"id\":\"101\",\"name\":\"Brutăria Ioana 🥖\",\"access_token\":\"" + tokenSecret.toUtf8()
                                + "\"}],\"paging\":{\"next\":\"https://graph.example/v26.0/me/accounts?access_token="
                                + tokenSecret.toUtf8() + "&limit=25&after=QVFI\"},\"debug\":{\"Authorization\":\"OAuth " + tokenSecret.toUtf8() + "\","
                                + "\"nota\":\"Cererea avea Bearer " + tokenSecret.toUtf8() + " și atât\"}}";
        m_server->raspunde("/v26.0/me/accounts", 200, corp);
        Statistici::Brut::comun().reseteaza(true);
        const QJsonObject primit = asteapta(Statistici::aduceJSON(adresa("/v26.0/me/accounts"), "t", "facebook.pagini"));
        // The caller still gets the reply as it came; only the recorded copy is blanked.
        QVERIFY(QJsonDocument(primit).toJson().contains(tokenSecret.toUtf8()));

        // With a name given, that name becomes the file's name. Without one, as in
        // scrieBrutNumeSiInlocuire, the number goes into it: 30 gives statistici-brut-30.json.
        asteapta(Statistici::scrieBrut(0, QStringLiteral("comentarii-brut")));
        const QString cale = Statistici::folderBrut() + "/comentarii-brut.json";
        const QByteArray scris = FisiereDeTest::continut(cale);
        QVERIFY(!scris.isEmpty());
        QVERIFY(!scris.contains("secret"));
        QVERIFY(scris.contains("Brutăria Ioana 🥖"));
        const QJsonObject inapoi = QJsonDocument::fromJson(scris).object().value("facebook.pagini").toObject();
        // Only the parameter's value is cut out. Its name and the parameters after it stay, so the
        // link can still be read.
        QCOMPARE(inapoi.value("paging").toObject().value("next").toString(),
                 QStringLiteral("https://graph.example/v26.0/me/accounts?access_token=&limit=25&after=QVFI"));
        // The authorisation field is emptied whole, the word OAuth included. In running text only
        // the token after "Bearer " goes, which leaves two spaces in a row.
        QCOMPARE(inapoi.value("debug").toObject(), (QJsonObject{{"Authorization", ""}, {"nota", "Cererea avea Bearer  și atât"}}));
        // The group and other users must have neither read nor write permission on the recording.
        QCOMPARE(QFile(cale).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // Two recordings written under the same number: the second file must hold "b" alone, so
    // writing replaces the file and does not merge into it.
    void scrieBrutNumeSiInlocuire()
    {
        Statistici::Brut &brut = Statistici::Brut::comun();
        brut.reseteaza(true);
        {
            // The caller holds the recorder's lock around noteaza. The inner block releases it
            // before scrieBrut is awaited; without the block it would stay locked until the test
            // ends.
            QMutexLocker blocare(&brut.lacat);
            brut.noteaza("a", QJsonObject{{"prima", 1}});
        }
        asteapta(Statistici::scrieBrut(30));
        brut.reseteaza(true);
        {
            QMutexLocker blocare(&brut.lacat);
            brut.noteaza("b", QJsonObject{{"a doua", 2}});
        }
        asteapta(Statistici::scrieBrut(30));
        const QJsonObject scris =
            QJsonDocument::fromJson(FisiereDeTest::continut(Statistici::folderBrut() + "/statistici-brut-30.json")).object();
        QCOMPARE(scris, (QJsonObject{{"b", QJsonObject{{"a doua", 2}}}}));
    }

    // A pipe under the recording's name is neither waited on for a reader nor written into.
    void scrieBrutOcolesteOTeava()
    {
        Statistici::Brut &brut = Statistici::Brut::comun();
        brut.reseteaza(true);
        {
            QMutexLocker blocare(&brut.lacat);
            brut.noteaza("a", QJsonObject{{"Cofetăria 🇷🇴", 1}});
        }
        // The pipe is made before anything has been written, so the folder may not exist yet.
        QDir().mkpath(Statistici::folderBrut());
        const QString cale = Statistici::folderBrut() + "/statistici-brut-31.json";
        TeavaDeTest::puneTeava(cale);
        // Stays -1 until the draining lambda opens the pipe, and is then kept for later passes. If
        // the open fails, read() on -1 returns an error and the loop ends at once.
        int cititor = -1;
        QByteArray dinTeava;
        // Opening a pipe for writing normally blocks until somebody opens it for reading. The
        // result tells whether scrieBrut finished in time by itself.
        const bool laTimp = TeavaDeTest::seTermina([] { asteapta(Statistici::scrieBrut(31)); },
                                                   [&] {
                                                       // Takes what a waiting writer sends, so that it ends.
                                                       if (cititor < 0)
                                                           cititor = ::open(QFile::encodeName(cale).constData(),
                                                                            O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                                                       char bucata[4096];
                                                       // The descriptor does not block, so read() returns 0
                                                       // when there is no writer and -1 when a writer has
                                                       // nothing ready. Both end the loop.
                                                       for (ssize_t n; (n = ::read(cititor, bucata, sizeof bucata)) > 0;)
                                                           dinTeava.append(bucata, n);
                                                   });
        // Closing and removing come before the checks, because a failing QVERIFY returns from the
        // function and would leave the pipe in the folder.
        if (cititor >= 0)
            ::close(cititor);
        QFile::remove(cale);
        QVERIFY(laTimp);
        QVERIFY(dinTeava.isEmpty());
    }

    // A network that answers every request with a large body: one reading records its first
    // replies up to the limit, leaves the rest out and says so in the file, and keeps its summary;
    // the next reading starts afresh.
    void oCitireMareSeTaieSiOSpune()
    {
        QJsonArray postari;
        QByteArray corp;
        for (int i = 0; corp.size() < 3 * 1024 * 1024; ++i) {
            postari.append(QJsonObject{{"id", QStringLiteral("101_%1").arg(i)},
                                       {"message", QStringLiteral("Cozonac cu nucă și cacao 🇷🇴👩‍🍳 — comanda nr. %1 👍🏽").arg(i)}});
            // The body is rebuilt only once in 512 posts, as serialising the growing list on each
            // pass would be slow. The size can change only here, so the loop ends right after a
            // rebuild and corp holds exactly the posts in postari, which a later comparison needs.
            if (i % 512 == 0)
                corp = QJsonDocument(QJsonObject{{"data", postari}}).toJson(QJsonDocument::Compact);
        }
        m_server->raspunde("/v26.0/101/feed", 200, corp);
        Statistici::Brut &brut = Statistici::Brut::comun();
        brut.reseteaza(true);
        // The limit has to take two bodies of just over 3 MiB and not a third. Changing limitaBrut
        // means changing the body size or the expected counts as well.
        for (int i = 0; i < 3; ++i)
            asteapta(Statistici::aduceJSON(adresa("/v26.0/101/feed"), "t", "facebook.postari"));
        {
            // Noted after the limit has been met, and still expected in the file.
            QMutexLocker blocare(&brut.lacat);
            brut.noteazaRezumat("REZUMAT", QJsonObject{{"comentarii", 0}});
        }
        asteapta(Statistici::scrieBrut(0, QStringLiteral("comentarii-brut")));
        const QString cale = Statistici::folderBrut() + "/comentarii-brut.json";
        const QByteArray scris = FisiereDeTest::continut(cale);
        const QJsonObject citit = QJsonDocument::fromJson(scris).object();
        QCOMPARE(citit.keys(), (QStringList{"REZUMAT", "TAIAT", "facebook.postari", "facebook.postari 2"}));
        // The last reply that fits is recorded complete, so the limit drops whole replies and does
        // not cut one in the middle.
        QCOMPARE(citit.value("facebook.postari 2").toObject().value("data").toArray(), postari);
        const QJsonObject taiat = citit.value("TAIAT").toObject();
        // Three replies came and two were kept, which leaves 1.
        QCOMPARE(taiat.value("raspunsuri_lasate").toInt(), 1);
        QCOMPARE(taiat.value("limita_octeti").toInteger(), Statistici::limitaBrut);
        QVERIFY(taiat.value("nota").toString().contains("1 răspunsuri"));
        // Written in pieces, the file is what the one JSON writer gives for the whole.
        QCOMPARE(scris, Json::text(citit));

        // The reset must also clear the count of dropped replies and the summary, or TAIAT and
        // REZUMAT would turn up in the second file.
        brut.reseteaza(true);
        asteapta(Statistici::aduceJSON(adresa("/v26.0/101/feed"), "t", "facebook.postari"));
        asteapta(Statistici::scrieBrut(0, QStringLiteral("comentarii-brut")));
        QCOMPARE(QJsonDocument::fromJson(FisiereDeTest::continut(cale)).object().keys(), QStringList{"facebook.postari"});
    }

    void numarDinJSON_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("asteptat");
        QTest::addColumn<bool>("are");
        QTest::newRow("absent") << "absent" << qint64(0) << false;
        QTest::newRow("null") << "null" << qint64(0) << false;
        QTest::newRow("7") << "7" << qint64(7) << true;
        // Fractions are cut towards zero: 7.9 gives 7, and -12.9 below gives -12 where rounding
        // down would give -13.
        QTest::newRow("7.9") << "7.9" << qint64(7) << true;
        QTest::newRow("-12.9") << "-12.9" << qint64(-12) << true;
        // This is 2^53 + 1, which a double cannot hold. Read through a double it would come out as
        // 9007199254740992.
        QTest::newRow("mare exact") << "9007199254740993" << qint64(9007199254740993LL) << true;
        QTest::newRow("\"-3\"") << "\"-3\"" << qint64(-3) << true;
        QTest::newRow("\"+42\"") << "\"+42\"" << qint64(42) << true;
        QTest::newRow("\"9223372036854775807\"") << "\"9223372036854775807\"" << qint64(9223372036854775807LL) << true;
        // Beyond the range of qint64, so the answer is no number at all and not the nearest limit.
        QTest::newRow("20 cifre") << "\"12345678901234567890\"" << qint64(0) << false;
        QTest::newRow("spațiu în față") << "\" 5\"" << qint64(0) << false;
        QTest::newRow("\"4.2\"") << "\"4.2\"" << qint64(0) << false;
        QTest::newRow("\"1e3\"") << "\"1e3\"" << qint64(0) << false;
        QTest::newRow("text gol") << "\"\"" << qint64(0) << false;
        QTest::newRow("semn singur") << "\"-\"" << qint64(0) << false;
        // Unicode counts this character as a digit, so a check made with QChar::isDigit would let
        // it through.
        QTest::newRow("cifre arabe-indice") << "\"٣\"" << qint64(0) << false;
        QTest::newRow("1e300") << "1e300" << qint64(0) << false;
        QTest::newRow("listă") << "[1]" << qint64(0) << false;
        QTest::newRow("adevărat") << "true" << qint64(0) << false;
    }

    void numarDinJSON()
    {
        QFETCH(QString, json);
        QFETCH(qint64, asteptat);
        QFETCH(bool, are);
        const QJsonValue v = jsonDinText(json.toUtf8().constData());
        // An undefined value becomes an empty optional, while a JSON null is passed on as a value.
        // Both must give no number.
        const auto n = Statistici::numarDinJSON(v.isUndefined() ? std::nullopt : std::optional<QJsonValue>(v));
        QCOMPARE(n.has_value(), are);
        if (are)
            QCOMPARE(*n, asteptat);
    }

    void sumaSerie_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<qint64>("asteptat"); // -1: none
        // Only the first entry of "data" is summed: 3 + "4" = 7. The null is skipped and the 100
        // of the second entry is left out.
        QTest::newRow("primul element, null sărit")
            << QByteArray("{\"data\":[{\"values\":[{\"value\":3},{\"value\":\"4\"},{\"value\":null}]},{\"values\":[{\"value\":100}]}]}")
            << qint64(7);
        QTest::newRow("data goală") << QByteArray("{\"data\":[]}") << qint64(-1);
        QTest::newRow("fără data") << QByteArray("{}") << qint64(-1);
        // An empty list is a sum of 0, whereas a missing list or one of the wrong type is no sum.
        QTest::newRow("values goale") << QByteArray("{\"data\":[{\"values\":[]}]}") << qint64(0);
        QTest::newRow("values text") << QByteArray("{\"data\":[{\"values\":\"3\"}]}") << qint64(-1);
    }

    void sumaSerie()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(qint64, asteptat);
        const auto n = Statistici::sumaSerie(QJsonDocument::fromJson(raspuns).object());
        // No result is folded into -1, so a row cannot expect a real sum of -1.
        QCOMPARE(n.value_or(-1), asteptat);
    }

    void totaluri_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("asteptat"); // "nume=valoare" sorted, joined by ","
        // "views" has a ready total. "reach" has only a series, summed as 2 + 5 = 7. The entry
        // without a name has nothing to be filed under and is skipped.
        QTest::newRow("total și serie, fără nume sărit")
            << QByteArray("{\"data\":[{\"name\":\"views\",\"total_value\":{\"value\":10}},{\"name\":\"reach\",\"values\":[{\"value\":2},{\"value\":5}]},{\"values\":[{\"value\":1}]}]}")
            << "reach=7,views=10";
        // The total "x" is not a number, so the series beside it decides: "3" gives 3.
        QTest::newRow("total fără număr: seria")
            << QByteArray("{\"data\":[{\"name\":\"likes\",\"total_value\":{\"value\":\"x\"},\"values\":[{\"value\":\"3\"}]}]}") << "likes=3";
        // A series without a single number still gives 0 and keeps the name, unlike the later row
        // that has neither total nor series.
        QTest::newRow("values fără numere: 0") << QByteArray("{\"data\":[{\"name\":\"reach\",\"values\":[{\"value\":null}]}]}")
                                               << "reach=0";
        QTest::newRow("numele repetat: ultimul")
            << QByteArray("{\"data\":[{\"name\":\"views\",\"total_value\":{\"value\":1}},{\"name\":\"views\",\"total_value\":{\"value\":2}}]}")
            << "views=2";
        QTest::newRow("nici total, nici serie") << QByteArray("{\"data\":[{\"name\":\"views\"}]}") << "";
        QTest::newRow("data obiect") << QByteArray("{\"data\":{\"name\":\"views\"}}") << "";
    }

    void totaluri()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, asteptat);
        const QMap<QString, qint64> t = Statistici::totaluri(QJsonDocument::fromJson(raspuns).object());
        QStringList parti;
        // QMap iterates in key order, so the joined text does not depend on the order in the
        // reply.
        for (auto it = t.begin(); it != t.end(); ++it)
            parti << it.key() + "=" + QString::number(it.value());
        QCOMPARE(parti.join(","), asteptat);
    }
};

CORVALINA_TEST_MAIN(TestStatistici)
#include "tst_statistici.moc"
