/*
 * Runs the Programare coroutines against a ServerDeTest and compares what arrived there, often
 * byte for byte, with the expected requests. A test typically stores a session or account record
 * in Seif, registers canned replies, waits for the coroutine through asteapta or textulErorii, and
 * then reads the requests the server recorded. Replies have to be registered before the call that
 * uses them. The server is new for each row, but Seif and the temporary directory outlive it; only
 * the session is cleared between rows, so tests take random business identifiers to stay clear of
 * keys and records left by earlier ones.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/eroare.h"
#include "scheduling/programare.h"
#include "server/seif.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// The error texts are compared whole, so a change of wording in the scheduling code must be
// repeated here. This one is the fallback for a failed reply without a usable "eroare" text.
const QString nuARaspuns = QStringLiteral("Serverul nu a răspuns. Încearcă din nou.");
const QString faraLocDeUrcare = QStringLiteral("Serverul nu a dat locul de urcare.");
// Characters outside ASCII make the X-Sesiune comparison prove that the session travels as its
// plain UTF-8 bytes.
const QString sesiune = QStringLiteral("sesiune-🇷🇴-de-test");

// QJsonObject keeps its keys sorted, so expected texts must list keys alphabetically, whatever
// order the server or the record used. A value that is not an array goes through toObject(), so a
// missing one comes out as "{}".
QByteArray compact(const QJsonValue &v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// Upper case without braces is the form expected both in the X-Firma header and in the "firma"
// field of the body.
QString textFirma(const QUuid &firma)
{
    return firma.toString(QUuid::WithoutBraces).toUpper();
}

// Reads the vault directly instead of asking Programare::cheieFirma, so looking at the key cannot
// create one. A business without a key gives an empty array.
QByteArray cheiaStocata(const QUuid &firma)
{
    return Seif::citesteFirma(firma, QStringLiteral("programare")).value_or(QByteArray());
}

} // namespace

// The scheduling protocol against a loopback server: what each request sends (target, headers,
// body bytes), the reply rule, the business's key, uploads, cancelling and the account push.
class TestProtocolProgramare : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Lives as long as the test object, not one row: a file written again under the same name
    // replaces the earlier content.
    QTemporaryDir m_dosar;

    // Filters by method over all paths, which lets a test count every PUT or DELETE the server
    // received, including one sent to an unexpected path. The list holds copies in order of
    // arrival.
    QList<ServerDeTest::Cerere> cereriCu(const QByteArray &metoda) const
    {
        QList<ServerDeTest::Cerere> rezultat;
        for (const auto &c : m_server->cereri()) {
            if (c.metoda == metoda)
                rezultat << c;
        }
        return rezultat;
    }

    // QVERIFY cannot be used in a function that returns a value, so a failed or short write stops
    // the whole program through qFatal.
    QString fisier(const QString &nume, const QByteArray &continut)
    {
        const QString cale = m_dosar.filePath(nume);
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly) || f.write(continut) != continut.size())
            qFatal("nu pot scrie %s", qPrintable(cale));
        // The file object is destroyed on return, which flushes and closes it before the caller
        // hands the path to an upload.
        return cale;
    }

    // Runs one operation of the protocol by name, for the table of requests.
    QCoro::Task<> ruleaza(QString operatie, QUuid firma)
    {
        // Both parameters are taken by value so that the coroutine frame owns them across every
        // co_await. Results are dropped, since the caller looks only at the recorded request; an
        // exception passes through the task to whoever waits for it.
        if (operatie == QLatin1String("citesteProgramari")) {
            co_await Programare::citesteProgramari(firma);
        } else if (operatie == QLatin1String("confirmaPreluate")) {
            // The second identifier is not ASCII, so the expected body shows that JSON carries it
            // as raw UTF-8 and not as escapes.
            const QStringList id{QStringLiteral("a1"), QStringLiteral("film-ă🇷🇴")};
            co_await Programare::confirmaPreluate(id, firma);
        } else if (operatie == QLatin1String("stergeContul")) {
            co_await Programare::stergeContul(Retea::tiktok, firma);
        } else if (operatie == QLatin1String("trimiteConturile")) {
            co_await Programare::trimiteConturile(firma);
        } else if (operatie == QLatin1String("urcaFisier")) {
            // The content is four bytes long, which is where "marime":4 in the expected body comes
            // from.
            const QString cale = fisier(QStringLiteral("foto.jpg"), "JPEG");
            const QString tip = QStringLiteral("image/jpeg");
            co_await Programare::urcaFisier(cale, firma, tip);
        } else {
            // A raw request whose identifier holds every character that could leave its segment.
            const QStringList cale{QStringLiteral("programari"), QStringLiteral("a/b?c#d %2F ă")};
            const QByteArray metoda("DELETE");
            // An empty optional means a request without a body, for which the test also expects no
            // Content-Type.
            const std::optional<QJsonObject> faraCorp;
            co_await Programare::cerere(cale, metoda, faraCorp, firma);
        }
    }

public:
    // Set in the constructor, so the value is in place before init() makes the first call to the
    // vault.
    TestProtocolProgramare() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.programare"); }

private slots:
    // Qt Test calls this before every data row, not just once per test function, so each row
    // starts with no recorded requests and no registered replies.
    void init()
    {
        m_server = new ServerDeTest(this);
        // Has to come after the server is created, because the interfaces are pointed at this
        // server's own address.
        toateInterfeteleSpre(m_server->adresa());
        // A session written by an earlier row would otherwise still be stored, and the row without
        // a session would find an X-Sesiune header.
        Seif::stergeSesiunea();
    }

    // Runs after a failed row as well. Deleting the server here, rather than leaving it to its
    // parent, keeps old servers from piling up until the test object is destroyed.
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    void cererileProtocolului_data()
    {
        QTest::addColumn<QString>("operatie");
        QTest::addColumn<bool>("cuSesiune");
        QTest::addColumn<QByteArray>("metoda");
        QTest::addColumn<QByteArray>("tinta");
        QTest::addColumn<QByteArray>("corp"); // "<cheie>" and "<firma>" stand for the business's
        QTest::addColumn<QByteArray>("raspuns");

        QTest::newRow("lista") << "citesteProgramari" << true << QByteArray("GET") << QByteArray("/programari")
                               << QByteArray() << QByteArray(R"({"programari":[]})");
        QTest::newRow("lista fără sesiune") << "citesteProgramari" << false << QByteArray("GET")
                                            << QByteArray("/programari") << QByteArray()
                                            << QByteArray(R"({"programari":[]})");
        QTest::newRow("preluate") << "confirmaPreluate" << true << QByteArray("POST") << QByteArray("/programari/preluate")
                                  << QStringLiteral(R"({"ids":["a1","film-ă🇷🇴"]})").toUtf8() << QByteArray();
        QTest::newRow("cont șters") << "stergeContul" << true << QByteArray("DELETE")
                                    << QByteArray("/programari/conturi/tiktok") << QByteArray() << QByteArray();
        // A new business has no accounts stored, yet the request still goes out with an empty
        // "conturi" object next to the key and the identifier.
        QTest::newRow("conturi") << "trimiteConturile" << true << QByteArray("POST") << QByteArray("/programari/firma")
                                 << QByteArray(R"({"cheie":"<cheie>","conturi":{},"firma":"<firma>"})")
                                 << QByteArray(R"({"probleme":{}})");
        // The reply names an upload address on the test server itself, so the PUT that follows
        // also stays there.
        QTest::newRow("loc de urcare") << "urcaFisier" << true << QByteArray("POST") << QByteArray("/programari/fisier")
                                       << QByteArray(R"({"marime":4,"tip":"image/jpeg"})")
                                       << QByteArray(R"({"cheie":"k1","urcare":"<baza>/stocare/k1"})");
        // Each special character is escaped exactly once: "/" becomes %2F, "?" %3F, "#" %23, and
        // "ă" its two UTF-8 bytes %C4%83. The text "%2F" already in the identifier becomes %252F,
        // so decoding once gives the same text back and not a slash that would split the segment.
        QTest::newRow("identificator ciudat")
            << "cerere" << true << QByteArray("DELETE") << QByteArray("/programari/a%2Fb%3Fc%23d%20%252F%20%C4%83")
            << QByteArray() << QByteArray();
    }

    void cererileProtocolului()
    {
        QFETCH(QString, operatie);
        QFETCH(bool, cuSesiune);
        QFETCH(QByteArray, metoda);
        QFETCH(QByteArray, tinta);
        QFETCH(QByteArray, corp);
        QFETCH(QByteArray, raspuns);
        const QUuid firma = QUuid::createUuid();
        if (cuSesiune)
            Seif::scrieSesiunea(sesiune.toUtf8());
        // The path as the test server files it, decoded the way it decodes what arrives.
        const QString cale = QUrl::fromEncoded(tinta).path();
        m_server->raspunde(cale, 200, raspuns.replace("<baza>", m_server->adresa().toString().toUtf8()));
        // Registered for every row but needed only by urcaFisier, which follows its announcement
        // with a PUT. That PUT does not disturb the count below, which looks only at the row's own
        // path.
        m_server->raspunde(QStringLiteral("/stocare/k1"), 200);

        asteapta(ruleaza(operatie, firma));

        // The business is new, so its key comes into being during the request and can be read only
        // after the wait.
        const QByteArray cheie = cheiaStocata(firma);
        QCOMPARE(cheie.size(), 43);
        const auto trimise = m_server->cereriPentru(cale);
        // QCOMPARE leaves the function when it fails, so first() below is reached only with
        // exactly one request in the list.
        QCOMPARE(trimise.size(), 1);
        const ServerDeTest::Cerere &c = trimise.first();
        QCOMPARE(c.metoda, metoda);
        // Compares the target as it was sent, still percent-encoded; the decoded path above served
        // only to find the request, and would hide an escaping mistake.
        QCOMPARE(c.tinta, tinta);
        QCOMPARE(c.antet("X-Firma"), textFirma(firma).toLatin1());
        QCOMPARE(c.antet("Authorization"), "Bearer " + cheie);
        QCOMPARE(c.antet("X-Sesiune"), cuSesiune ? sesiune.toUtf8() : QByteArray());
        QCOMPARE(c.antet("Content-Type"), corp.isEmpty() ? QByteArray() : QByteArray("application/json"));
        // The placeholders can be filled only now that the key exists. replace() changes its
        // object in place, hence the copy of corp.
        QCOMPARE(c.corp, QByteArray(corp).replace("<cheie>", cheie).replace("<firma>", textFirma(firma).toLatin1()));
    }

    // Success returns the body untouched, even when it is empty. A failed status gives the
    // "eroare" text if it is a string inside a JSON object, and otherwise the general sentence: an
    // empty body, a list, a missing field and a number all fall back.
    void regulaRaspunsului_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare"); // null: success with the body

        QTest::newRow("204 gol") << 204 << QByteArray() << QString();
        QTest::newRow("200 cu corp") << 200 << QByteArray(R"({"programari":[]})") << QString();
        // The account's requests end the sign-in on 401; here it is the server's sentence.
        QTest::newRow("401 cu text") << 401 << QByteArray(R"({"eroare":"Cheia firmei nu e recunoscută."})")
                                     << QStringLiteral("Cheia firmei nu e recunoscută.");
        QTest::newRow("500 gol") << 500 << QByteArray() << nuARaspuns;
        QTest::newRow("500 listă") << 500 << QByteArray(R"([{"eroare":"nu"}])") << nuARaspuns;
        QTest::newRow("500 fără eroare") << 500 << QByteArray(R"({"mesaj":"nu"})") << nuARaspuns;
        QTest::newRow("422 eroare număr") << 422 << QByteArray(R"({"eroare":5})") << nuARaspuns;
        // An empty string is still a string, so it is passed on instead of the fallback.
        // QString("") is empty but not null, which keeps this row apart from the success rows.
        QTest::newRow("503 eroare goală") << 503 << QByteArray(R"({"eroare":""})") << QString("");
    }

    void regulaRaspunsului()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        // Stored so that the last check has something to lose: a 401 on a scheduling request must
        // leave the sign-in as it was.
        Seif::scrieSesiunea(sesiune.toUtf8());
        m_server->raspunde(QStringLiteral("/programari"), status, corp);
        const QStringList cale{QStringLiteral("programari")};
        try {
            const QByteArray primit = asteapta(Programare::cerere(cale, "GET", std::nullopt, QUuid::createUuid()));
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            QVERIFY2(eroare.isNull(), "trebuia să eșueze");
            QCOMPARE(primit, corp);
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), eroare);
        }
        QCOMPARE(Seif::sesiuneaCaText(), sesiune);
    }

    // Once dot segments are resolved, "programari/.." names the root and "programari/." the whole
    // collection, so a DELETE meant for one item would address something else. The empty segment
    // names no item either.
    void segmenteCareUrcaNuPleaca_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::newRow("gol") << QString();
        QTest::newRow("punct") << QStringLiteral(".");
        QTest::newRow("două puncte") << QStringLiteral("..");
    }

    void segmenteCareUrcaNuPleaca()
    {
        QFETCH(QString, segment);
        const QStringList cale{QStringLiteral("programari"), segment};
        QVERIFY(!textulErorii(Programare::cerere(cale, "DELETE", std::nullopt, QUuid::createUuid())).isEmpty());
        // An error alone is not enough: the refusal must come before anything is sent.
        QVERIFY(m_server->cereri().isEmpty());
    }

    // A stored key is kept even if it is shorter than a generated one. Bytes that are not valid
    // UTF-8 are replaced by a new key; 0xff, for example, cannot occur in UTF-8.
    void cheiaFirmei_data()
    {
        QTest::addColumn<QByteArray>("stocata"); // null: none
        QTest::addColumn<bool>("pastrata");

        QTest::newRow("fără cheie") << QByteArray() << false;
        QTest::newRow("cheie scurtă păstrată") << QByteArray("cheie-veche-17-car") << true;
        QTest::newRow("octeți care nu sunt UTF-8") << QByteArray("\xff\xfe\x80", 3) << false;
    }

    void cheiaFirmei()
    {
        QFETCH(QByteArray, stocata);
        QFETCH(bool, pastrata);
        const QUuid firma = QUuid::createUuid();
        if (!stocata.isNull())
            Seif::scrieFirma(stocata, firma, QStringLiteral("programare"));
        // areCheieFirma reports only that something is stored, so it is true even for the
        // unreadable bytes that the first request will replace.
        QCOMPARE(Programare::areCheieFirma(firma), !stocata.isNull());
        m_server->raspunde(QStringLiteral("/programari"), 204);

        // Two first uses started together still send one key.
        const QStringList cale{QStringLiteral("programari")};
        // Both calls are made before either is awaited, so the second may look for the key while
        // the first is still under way. If each made its own, one Authorization header would
        // differ from the stored key.
        auto prima = Programare::cerere(cale, "GET", std::nullopt, firma);
        auto aDoua = Programare::cerere(cale, "GET", std::nullopt, firma);
        asteapta(std::move(prima));
        asteapta(std::move(aDoua));
        // Starts after the other two have finished, and so checks that the key is reused later as
        // well.
        asteapta(Programare::cerere(cale, "GET", std::nullopt, firma));

        const QByteArray cheie = cheiaStocata(firma);
        if (pastrata) {
            QCOMPARE(cheie, stocata);
        } else {
            // A generated key is 43 characters from the URL-safe base64 alphabet with no padding,
            // so it fits in a header and in JSON without escaping.
            QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}$")).match(QString::fromLatin1(cheie)).hasMatch());
        }
        QCOMPARE(m_server->cereri().size(), 3);
        for (const auto &c : m_server->cereri())
            QCOMPARE(c.antet("Authorization"), "Bearer " + cheie);
        QVERIFY(Programare::areCheieFirma(firma));
    }

    // Neither identifier has a key beforehand, so the first calls create them. The second
    // comparison checks that asking again returns the same key and does not make another.
    void cheileFirmelorDiferite()
    {
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        QVERIFY(Programare::cheieFirma(a) != Programare::cheieFirma(b));
        QCOMPARE(Programare::cheieFirma(a), Programare::cheieFirma(a));
    }

    // One call sends at most 500 identifiers in a single request, and none at all for an empty
    // list. With 501, the last is left out and not sent in a second request.
    void confirmareaPreluarilor_data()
    {
        QTest::addColumn<int>("numar");
        QTest::addColumn<int>("trimise"); // ids in the one request; -1: no request
        QTest::newRow("niciuna") << 0 << -1;
        QTest::newRow("500") << 500 << 500;
        QTest::newRow("501") << 501 << 500;
    }

    void confirmareaPreluarilor()
    {
        QFETCH(int, numar);
        QFETCH(int, trimise);
        QStringList id;
        for (int i = 0; i < numar; ++i)
            id << QStringLiteral("prog-%1-👍🏽").arg(i);
        // A failing server is no error for the caller.
        m_server->raspunde(QStringLiteral("/programari/preluate"), 500, R"({"eroare":"jos"})");
        // The registered reply is a 500, and an exception escaping from here would fail the test:
        // confirmaPreluate must swallow it, unlike stergeContul, which passes the server's error
        // on.
        asteapta(Programare::confirmaPreluate(id, QUuid::createUuid()));
        if (trimise < 0) {
            QVERIFY(m_server->cereri().isEmpty());
            return;
        }
        QCOMPARE(m_server->cereri().size(), 1);
        const QJsonArray ids = QJsonDocument::fromJson(m_server->cereri().first().corp).object().value("ids").toArray();
        QCOMPARE(ids.size(), trimise);
        QCOMPARE(ids.first().toString(), id.first());
        // For 501 identifiers this is id.at(499), "prog-499-👍🏽": together with the check of the
        // first one, it shows that the beginning of the list is sent and the end dropped.
        QCOMPARE(ids.last().toString(), id.at(trimise - 1));
    }

    // An upload has two steps: a POST that announces size and type, then a PUT to the address in
    // the reply. puneFisierul tells whether the second step may happen; a reply without both a key
    // and an acceptable address must stop before it.
    void urcarea_data()
    {
        QTest::addColumn<QByteArray>("continut");
        QTest::addColumn<QByteArray>("loc"); // reply to "programari/fisier"; "<baza>": the test server
        QTest::addColumn<int>("statusPut");
        QTest::addColumn<QString>("eroare"); // null: success
        QTest::addColumn<bool>("puneFisierul");

        // The query holds an escaped plus sign, which must reach the storage unchanged; decoding
        // and encoding the address again could alter a signed query.
        const QByteArray bun(R"({"cheie":"k-1","urcare":"<baza>/stocare/k1?semn=a%2Bb"})");
        QTest::newRow("200") << QByteArray("JPEG 🇷🇴") << bun << 200 << QString() << true;
        QTest::newRow("fișier gol") << QByteArray("") << bun << 200 << QString() << true;
        // Storage must answer exactly 200. The PUT has already gone out by then, so the row
        // expects both an error and a sent file.
        QTest::newRow("201 nu e 200") << QByteArray("JPEG") << bun << 201
                                      << QStringLiteral("O fotografie nu a putut fi urcată. Încearcă din nou.") << true;
        QTest::newRow("fără urcare") << QByteArray("JPEG") << QByteArray(R"({"cheie":"k-1"})") << 200 << faraLocDeUrcare
                                     << false;
        QTest::newRow("fără cheie") << QByteArray("JPEG") << QByteArray(R"({"urcare":"<baza>/stocare/k1"})") << 200
                                    << faraLocDeUrcare << false;
        QTest::newRow("urcare care nu e adresă") << QByteArray("JPEG") << QByteArray(R"({"cheie":"k","urcare":"nu e o adresă"})")
                                                 << 200 << faraLocDeUrcare << false;
        // "\/" is a valid JSON escape for a slash, so the client sees an ordinary http address; it
        // is refused because its host is not the loopback one.
        QTest::newRow("http în afara buclei") << QByteArray("JPEG")
                                              << QByteArray(R"({"cheie":"k","urcare":"http:\/\/stocare.example/k1"})") << 200
                                              << faraLocDeUrcare << false;
        QTest::newRow("fișier local") << QByteArray("JPEG") << QByteArray(R"({"cheie":"k","urcare":"file:\/\/\/tmp\/suprascris"})")
                                      << 200 << faraLocDeUrcare << false;
        QTest::newRow("buclă nenumită de test") << QByteArray("JPEG")
                                                << QByteArray(R"({"cheie":"k","urcare":"http:\/\/127.0.0.1:9/k1"})") << 200
                                                << faraLocDeUrcare << false;
        QTest::newRow("răspuns care nu e JSON") << QByteArray("JPEG") << QByteArray("<html/>") << 200 << faraLocDeUrcare
                                                << false;
    }

    void urcarea()
    {
        QFETCH(QByteArray, continut);
        QFETCH(QByteArray, loc);
        QFETCH(int, statusPut);
        QFETCH(QString, eroare);
        QFETCH(bool, puneFisierul);
        Seif::scrieSesiunea(sesiune.toUtf8());
        const QString cale = fisier(QStringLiteral("copertă 🎄.jpg"), continut);
        m_server->raspunde(QStringLiteral("/programari/fisier"), 200, loc.replace("<baza>", m_server->adresa().toString().toUtf8()));
        m_server->raspunde(QStringLiteral("/stocare/k1"), statusPut);

        const QUuid firma = QUuid::createUuid();
        try {
            const QString cheie = asteapta(Programare::urcaFisier(cale, firma, QStringLiteral("image/jpeg")));
            QVERIFY2(eroare.isNull(), "trebuia să eșueze");
            // The result is the reply's "cheie", "k-1", spelled unlike the "k1" in the address so
            // that mixing up the two would show.
            QCOMPARE(cheie, QStringLiteral("k-1"));
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), eroare);
        }

        const auto anunt = m_server->cereriPentru(QStringLiteral("/programari/fisier"));
        // The announcement is expected in every row, including those whose reply then stops the
        // upload.
        QCOMPARE(anunt.size(), 1);
        // The size is counted in bytes, not characters: "JPEG 🇷🇴" is 5 bytes of ASCII plus two
        // code points of 4 bytes each, 13 in all.
        QCOMPARE(QJsonDocument::fromJson(anunt.first().corp).object().value("marime").toInteger(), continut.size());
        const auto puse = cereriCu("PUT");
        QCOMPARE(puse.size(), puneFisierul ? 1 : 0);
        if (!puneFisierul)
            return;
        const ServerDeTest::Cerere &put = puse.first();
        QCOMPARE(put.tinta, QByteArray("/stocare/k1?semn=a%2Bb"));
        QCOMPARE(put.corp, continut);
        QCOMPARE(put.antet("Content-Type"), QByteArray("image/jpeg"));
        // Nothing of the business or the account goes to the storage address.
        for (const char *antet : {"X-Firma", "Authorization", "X-Sesiune"})
            QVERIFY2(!put.antete.contains(QByteArray(antet).toLower()), antet);
    }

    // A file that cannot be opened is noticed before the announcement, so the server is never
    // asked for a place that would stay unused.
    void urcareaFaraFisier()
    {
        const QString eroare = textulErorii(
            Programare::urcaFisier(m_dosar.filePath(QStringLiteral("lipsă.jpg")), QUuid::createUuid(), QStringLiteral("image/jpeg")));
        QVERIFY(!eroare.isEmpty());
        QVERIFY(m_server->cereri().isEmpty());
    }

    // Cancelling reads the server's list first, and the job's state decides the rest. Only
    // "asteapta" leads to a DELETE; a missing, failed or unknown job counts as cancelled with
    // nothing sent, while "in_curs" and "gata" are errors because the post is going out or already
    // published.
    void anularea_data()
    {
        QTest::addColumn<QByteArray>("lista"); // "<id>": the post's job identifier
        QTest::addColumn<int>("statusStergere");
        QTest::addColumn<QString>("eroare"); // null: success
        QTest::addColumn<bool>("sterge");

        const QString publica = QStringLiteral("Serverul publică postarea chiar acum. Așteaptă un minut și uită-te în Calendar.");
        const QString publicata = QStringLiteral("Postarea a fost deja publicată automat. Vezi Calendarul.");
        const QByteArray job(R"({"id":"%1","cand":1797584400000.5,"stare":"%2","rezultate":{},"incercari":0})");
        // Builds a list reply from pairs of identifier and state. "<id>" is left in the text,
        // since the real identifier depends on the folder and is filled in by anularea. Each job
        // starts from a copy of the template because replace() edits in place.
        const auto lista = [&job](std::initializer_list<std::pair<const char *, const char *>> joburi) {
            QByteArrayList elemente;
            for (const auto &[id, stare] : joburi)
                elemente << QByteArray(job).replace("%1", id).replace("%2", stare);
            return "{\"programari\":[" + elemente.join(',') + "]}";
        };
        QTest::newRow("nu e pe server") << lista({{"altul", "asteapta"}}) << 204 << QString() << false;
        QTest::newRow("așteaptă") << lista({{"<id>", "asteapta"}}) << 204 << QString() << true;
        QTest::newRow("eșuată") << lista({{"<id>", "esuat"}}) << 204 << QString() << false;
        QTest::newRow("stare necunoscută") << lista({{"<id>", "amanata"}}) << 204 << QString() << false;
        QTest::newRow("în curs") << lista({{"<id>", "in_curs"}}) << 204 << publica << false;
        QTest::newRow("gata") << lista({{"<id>", "gata"}}) << 204 << publicata << false;
        // With a repeated identifier the first entry counts: "gata" gives the error although a
        // waiting entry follows.
        QTest::newRow("prima decide") << lista({{"<id>", "gata"}, {"<id>", "asteapta"}}) << 204 << publicata << false;
        QTest::newRow("ștergere refuzată") << lista({{"<id>", "asteapta"}}) << 404
                                           << QStringLiteral("Programarea nu mai există.") << true;
        // A single entry with a text in "cand" makes the whole list unreadable, even though its
        // identifier is not the post's. Cancelling then fails instead of taking the post as
        // absent.
        QTest::newRow("listă care nu se citește")
            << QByteArray(R"({"programari":[{"id":"x","cand":"mâine","stare":"asteapta","rezultate":{},"incercari":0}]})")
            << 204 << QStringLiteral("Serverul a trimis programările într-o formă pe care aplicația nu o înțelege.") << false;
    }

    void anularea()
    {
        QFETCH(QByteArray, lista);
        QFETCH(int, statusStergere);
        QFETCH(QString, eroare);
        QFETCH(bool, sterge);
        const QString folder = m_dosar.filePath(QStringLiteral("Campanii/Crăciun 🎄"));
        // Calculated from the same folder and post name that are passed to anuleaza, so the listed
        // job matches only if both sides derive the same identifier. The folder itself need not
        // exist on disk.
        const QString id = Programare::idProgramare(folder, QStringLiteral("z01"));
        m_server->raspunde(QStringLiteral("/programari"), 200, lista.replace("<id>", id.toLatin1()));
        // The same error body is registered for every status, but it matters only in the 404 row,
        // where its sentence must reach the caller.
        m_server->raspunde(QStringLiteral("/programari/") + id, statusStergere, R"({"eroare":"Programarea nu mai există."})");

        QCOMPARE(textulErorii(Programare::anuleaza(folder, QStringLiteral("z01"), QUuid::createUuid())), eroare);
        QCOMPARE(m_server->cereri().first().metoda, QByteArray("GET"));
        const auto stergeri = cereriCu("DELETE");
        QCOMPARE(stergeri.size(), sterge ? 1 : 0);
        // The identifier is expected in the target as it is, so idProgramare must yield only
        // characters that need no escaping in a path.
        if (sterge)
            QCOMPARE(stergeri.first().tinta, "/programari/" + id.toLatin1());
    }

    void stergereaContuluiTrimiteEroareaServerului()
    {
        m_server->raspunde(QStringLiteral("/programari/conturi/linkedin"), 500, R"({"eroare":"Contul nu a putut fi uitat."})");
        const QUuid firma = QUuid::createUuid();
        QCOMPARE(textulErorii(Programare::stergeContul(Retea::linkedin, firma)), QStringLiteral("Contul nu a putut fi uitat."));
        // The request created the key, and the failed deletion must not remove it: a later attempt
        // needs the same key to identify the business.
        QVERIFY(Programare::areCheieFirma(firma));
    }

    // Each row pairs a stored account record with the part of the body derived from it. Fields are
    // renamed on the way: access_token becomes "cheie", refresh_token "reimprospatare" and
    // prelungitLa "primitLa". A network whose record lacks something essential is left out, while
    // some optional texts are sent empty.
    void conturileTrimise_data()
    {
        QTest::addColumn<int>("retea");
        QTest::addColumn<QByteArray>("inregistrare"); // empty: none stored
        QTest::addColumn<QByteArray>("conturi");      // "conturi" as the server receives it

        const auto rand = [](const char *nume, Retea r, const QString &inregistrare, const QString &conturi) {
            QTest::newRow(nume) << int(r) << inregistrare.toUtf8() << conturi.toUtf8();
        };
        rand("nicio rețea", Retea::facebook, {}, "{}");
        rand("facebook fără pagină bifată", Retea::facebook,
             R"({"pagini":[{"id":"1","nume":"Brutăria 🇷🇴","access_token":"p1"}],"paginiAlese":[]})", "{}");
        // Only page 2 is ticked in paginiAlese, so page 1 and its token stay out of the request.
        rand("facebook bifată", Retea::facebook,
             R"({"aplicatie":"ap-1","pagini":[{"id":"1","nume":"Brutăria 🇷🇴","access_token":"p1"},)"
             R"({"id":"2","nume":"Cafenea 👩‍👩‍👧","access_token":"p2"}],"paginiAlese":["2"]})",
             R"({"facebook":{"aplicatie":"ap-1","pagini":[{"cheie":"p2","id":"2","nume":"Cafenea 👩‍👩‍👧"}]}})");
        rand("instagram fără prelungire", Retea::instagram, R"({"access_token":"t","cont":{"id":"17","utilizator":"brutaria"}})",
             R"({"instagram":{"cheie":"t","id":"17","utilizator":"brutaria"}})");
        rand("threads cu prelungire", Retea::threads, R"({"access_token":"t","cont":{"id":"9"},"prelungitLa":1700000000})",
             R"({"threads":{"cheie":"t","id":"9","primitLa":1700000000}})");
        // The identifier must be a JSON string; the number 17 is not converted, and the whole
        // network is left out.
        rand("instagram cu id numeric", Retea::instagram, R"({"access_token":"t","cont":{"id":17}})", "{}");
        rand("pinterest cu panou gol", Retea::pinterest, R"({"refresh_token":"r","panou":""})", "{}");
        rand("pinterest", Retea::pinterest, R"({"refresh_token":"r","panou":"900","cont":{"utilizator":"lemn"},"aplicatie":"a"})",
             R"({"pinterest":{"aplicatie":"a","panou":"900","reimprospatare":"r","utilizator":"lemn"}})");
        rand("telegram", Retea::telegram, R"({"access_token":"123:abc","canal":{"id":"-100","utilizator":"brutaria"}})",
             R"({"telegram":{"canal":"-100","cheie":"123:abc","utilizator":"brutaria"}})");
        rand("linkedin fără nume", Retea::linkedin, R"({"access_token":"t","pagina":{"id":"urn:li:organization:5"}})",
             R"({"linkedin":{"cheie":"t","nume":"","urn":"urn:li:organization:5"}})");
        rand("tiktok", Retea::tiktok, R"({"refresh_token":"r","aplicatie":"tt"})",
             R"({"tiktok":{"aplicatie":"tt","reimprospatare":"r"}})");
        rand("youtube fără canal", Retea::youtube, R"({"refresh_token":"r"})",
             R"({"youtube":{"canal":"","reimprospatare":"r"}})");
        // With nothing ticked, this network is still sent with an empty "profiluri" list, unlike
        // Facebook, which is then omitted.
        rand("google fără profil bifat", Retea::googleBusiness,
             R"({"refresh_token":"r","locatii":[{"cont":"accounts/1","id":"locations/2","nume":"Centru"}]})",
             R"({"googleBusiness":{"profiluri":[],"reimprospatare":"r"}})");
        rand("google bifat", Retea::googleBusiness,
             R"({"refresh_token":"r","alese":["locations/3"],"locatii":[{"cont":"accounts/1","id":"locations/2","nume":"Centru"},)"
             R"({"cont":"accounts/1","id":"locations/3","nume":"Gară 🚉"}]})",
             R"({"googleBusiness":{"profiluri":[{"cont":"accounts/1","id":"locations/3","nume":"Gară 🚉"}],"reimprospatare":"r"}})");
        rand("înregistrare care nu e JSON", Retea::tiktok, "nu e json", "{}");
        // This network is never sent for scheduling, even when its record holds both tokens.
        rand("x nu merge pe server", Retea::x, R"({"access_token":"t","refresh_token":"r"})", "{}");
    }

    void conturileTrimise()
    {
        QFETCH(int, retea);
        QFETCH(QByteArray, inregistrare);
        QFETCH(QByteArray, conturi);
        const QUuid firma = QUuid::createUuid();
        if (!inregistrare.isEmpty())
            Seif::scrie(inregistrare, firma, Retea(retea));
        m_server->raspunde(QStringLiteral("/programari/firma"), 200, R"({"probleme":{}})");

        QCOMPARE(asteapta(Programare::trimiteConturile(firma)), QStringList());
        const auto trimise = m_server->cereriPentru(QStringLiteral("/programari/firma"));
        // One request is expected even when there is no account to send, so the server also learns
        // that the list is empty.
        QCOMPARE(trimise.size(), 1);
        QCOMPARE(compact(QJsonDocument::fromJson(trimise.first().corp).object().value("conturi")), conturi);
    }

    // Page names and tokens are read again from the network before the accounts are sent, so the
    // server does not receive the stale ones from the vault. The record holds a user token at its
    // top level, and the test server answers the page listing too.
    void paginileFacebookSeReimprospateazaInainte()
    {
        const QUuid firma = QUuid::createUuid();
        scrieInSeif(firma, Retea::facebook,
                    QJsonDocument::fromJson(R"({"access_token":"u","pagini":[{"id":"1","nume":"Veche","access_token":"p1"}],)"
                                            R"("paginiAlese":["1"]})").object());
        m_server->raspunde(QStringLiteral("/v26.0/me/accounts"), 200,
                           QStringLiteral(R"({"data":[{"id":"1","name":"Brutăria nouă 🥐","access_token":"p1-nou"},)"
                                          R"({"id":"2","name":"A doua","access_token":"p2"}]})").toUtf8());
        m_server->raspunde(QStringLiteral("/programari/firma"), 200, R"({})");

        asteapta(Programare::trimiteConturile(firma));
        const QByteArray corp = m_server->cereriPentru(QStringLiteral("/programari/firma")).first().corp;
        // The fresh name and token go out; the user's tick stays on page 1 alone.
        QCOMPARE(compact(QJsonDocument::fromJson(corp).object().value("conturi")),
                 QStringLiteral(R"({"facebook":{"pagini":[{"cheie":"p1-nou","id":"1","nume":"Brutăria nouă 🥐"}]}})").toUtf8());
    }

    // Only the texts of "probleme" are returned, sorted by text and not by network: tiktok "b" and
    // youtube "a" give "a", "b". A successful reply of another shape counts as no problems, and
    // one value that is not text discards the others too.
    void problemeleServerului_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QStringList>("probleme");
        QTest::newRow("ordonate") << QByteArray(R"({"probleme":{"tiktok":"b","youtube":"a"}})") << QStringList{"a", "b"};
        QTest::newRow("listă") << QByteArray(R"({"probleme":["a"]})") << QStringList();
        QTest::newRow("obiect gol") << QByteArray("{}") << QStringList();
        QTest::newRow("nu e JSON") << QByteArray("ok") << QStringList();
        QTest::newRow("valoare care nu e text") << QByteArray(R"({"probleme":{"tiktok":"b","youtube":1}})") << QStringList();
    }

    void problemeleServerului()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QStringList, probleme);
        m_server->raspunde(QStringLiteral("/programari/firma"), 200, raspuns);
        QCOMPARE(asteapta(Programare::trimiteConturile(QUuid::createUuid())), probleme);
    }

    // A refusal by status is an error with the server's sentence, in contrast to a 200 whose body
    // cannot be read, which passes as an empty list.
    void conturileRefuzateDeServer()
    {
        m_server->raspunde(QStringLiteral("/programari/firma"), 403, R"({"eroare":"Firma nu este a contului tău."})");
        QCOMPARE(textulErorii(Programare::trimiteConturile(QUuid::createUuid())), QStringLiteral("Firma nu este a contului tău."));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated .moc has to be included here,
// after the full declaration.
CORVALINA_TEST_MAIN(TestProtocolProgramare)
#include "tst_protocolprogramare.moc"
