/*
 * Drives publicaThreads() against a loopback server and checks both its result and the requests it
 * sent. Before each data row init() starts a new server and stores a token and an account id in
 * the vault; a test then queues replies by path, runs the call to its end and reads back the
 * recorded requests. Replies queued for one path are served in the order they were added, so the
 * order of the raspunde() calls is part of each scenario.
 */
#include "asteptaredetest.h"
#include "dormitordetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "publishing/publicarethreads.h"
#include "server/seif.h"

#include <QUrlQuery>

namespace {

const QString containere = QStringLiteral("/v1.0/2601/threads");
const QString publicareThreads = QStringLiteral("/v1.0/2601/threads_publish");
const QByteArray gataThreads = R"({"status":"FINISHED"})";
const QString linkPostareThreads = QStringLiteral("https://www.threads.net/@cofetaria/post/C8aBcD");

QByteArray idThreads(const QString &valoare)
{
    return QJsonDocument(QJsonObject{{"id", valoare}}).toJson(QJsonDocument::Compact);
}

// Decodes a form body into a map, so comparisons ignore field order. QUrlQuery leaves a plus sign
// as it is, so a body that wrote spaces as + would not match the text. A field sent twice shows
// only its last value.
QMap<QString, QString> campuriThreads(const QByteArray &corp)
{
    QMap<QString, QString> rezultat;
    for (const auto &[nume, valoare] : QUrlQuery(QString::fromLatin1(corp)).queryItems(QUrl::FullyDecoded))
        rezultat.insert(nume, valoare);
    return rezultat;
}

// Numbers the addresses from 1, so a shorter list is a prefix of a longer one; the carousel test
// sends 21 and compares with fotografiiThreads(20).
QList<QUrl> fotografiiThreads(int numar)
{
    QList<QUrl> lista;
    for (int i = 1; i <= numar; ++i)
        lista << QUrl(QStringLiteral("https://fisiere.corvalina.ro/g/th%1.jpg").arg(i));
    return lista;
}

} // namespace

// A post on the business's Threads account: the text limit, image and carousel containers, their
// wait and the published post.
class TestPublicareThreads : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{2b3c4d5e-6f70-4a81-9b2c-3d4e5f607182}"));

    // One photo whose container becomes ready at once and is published as "t9".
    void oFotografieGata()
    {
        // The ids chain the replies: 3001 from this one forms the status path, and t9 from the
        // publish reply forms the permalink path. Change an id and the path after it must change
        // too.
        m_server->raspunde(containere, 200, idThreads("3001"));
        m_server->raspunde("/v1.0/3001", 200, gataThreads);
        m_server->raspunde(publicareThreads, 200, idThreads("t9"));
        m_server->raspundeJson("/v1.0/t9", 200, QJsonObject{{"permalink", linkPostareThreads}});
    }

public:
    TestPublicareThreads() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.threads"); }

private slots:
    void init()
    {
        // A new server for each row has no queued replies and no recorded requests, which the
        // checks on request counts rely on.
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // The tests see both values again: 2601 in the container and publish paths, cheie-th in
        // the Authorization header.
        scrieInSeif(m_firma, Retea::threads, QJsonObject{{"access_token", "cheie-th"}, {"cont", QJsonObject{{"id", "2601"}}}});
    }

    void cleanup() { delete m_server; }

    void limitaTextului_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("trimis");

        // The limit counts visible characters, not UTF-16 units. The family is three emoji held by
        // two joiners, 8 units in all, so this text has 507 units but 500 characters, and passes.
        QTest::newRow("500 cu o familie la sfârșit") << QString(499, QLatin1Char('a')) + QStringLiteral("👩‍👩‍👧") << true;
        QTest::newRow("500 de degete cu ton") << QStringLiteral("👍🏽").repeated(500) << true;
        // 499 letters, a flag counted as one although it is two code points, and ă make 501.
        QTest::newRow("501 cu steag") << QString(499, QLatin1Char('a')) + QStringLiteral("🇷🇴ă") << false;
        QTest::newRow("501 de litere cu diacritice") << QStringLiteral("ș").repeated(501) << false;
    }

    void limitaTextului()
    {
        QFETCH(QString, text);
        QFETCH(bool, trimis);
        DormitorDeTest dormitor;
        oFotografieGata();

        const QString eroare = textulErorii(publicaThreads(m_firma, fotografiiThreads(1), text));

        if (trimis) {
            QVERIFY2(eroare.isNull(), qPrintable(eroare));
            QCOMPARE(campuriThreads(m_server->cereriPentru(containere).first().corp).value("text"), text);
        } else {
            QCOMPARE(eroare, QStringLiteral("Textul pentru Threads are peste 500 de caractere. Scurtează-l în editarea pe rețea."));
            // The refusal has to come before any request, so no container is created for a text
            // that cannot be posted.
            QVERIFY(m_server->cereri().isEmpty());
        }
    }

    void oFotografieEsteOPostareCuImagine()
    {
        DormitorDeTest dormitor;
        oFotografieGata();
        const QString text = QStringLiteral("Bună dimineața, Cluj! ☕ 1+1 la cafea & croissant");

        QCOMPARE(asteapta(publicaThreads(m_firma, fotografiiThreads(1), text)),
                 (PostarePlecata{"threads", QStringLiteral("t9"), QUrl(linkPostareThreads)}));

        QStringList ordine;
        for (const auto &c : m_server->cereri()) {
            // The query is part of the line, so the check also pins the fields each GET asks for
            // and that the POSTs put nothing in the URL.
            ordine << QString::fromLatin1(c.metoda) + QLatin1Char(' ') + c.cale + QLatin1Char('?') + c.interogare.query();
            QCOMPARE(c.antet("Authorization"), QByteArray("Bearer cheie-th"));
        }
        QCOMPARE(ordine, (QStringList{"POST " + containere + "?", "GET /v1.0/3001?fields=status,error_message", "POST " + publicareThreads + "?",
                                      "GET /v1.0/t9?fields=permalink"}));
        // Raw bytes, because the decoded map would hide the encoding: the plus of 1+1 must be sent
        // as %2B, or a form decoder would read it as a space.
        QCOMPARE(m_server->cereri().first().corp,
                 QByteArray("image_url=https%3A%2F%2Ffisiere.corvalina.ro%2Fg%2Fth1.jpg&media_type=IMAGE&text=Bun%C4%83%20diminea%C8%9Ba%2C"
                            "%20Cluj%21%20%E2%98%95%201%2B1%20la%20cafea%20%26%20croissant"));
        QCOMPARE(campuriThreads(m_server->cereriPentru(publicareThreads).first().corp), (QMap<QString, QString>{{"creation_id", "3001"}}));
    }

    void douazeciSiUnuDeFotografiiDauUnCaruselDeDouazeci()
    {
        DormitorDeTest dormitor;
        QStringList elemente;
        for (int i = 1; i <= 20; ++i) {
            elemente << QString::number(3000 + i);
            m_server->raspunde(containere, 200, idThreads(elemente.last()));
            m_server->raspunde("/v1.0/" + elemente.last(), 200, gataThreads);
        }
        // The carousel is created on the same path as its items, so its reply must be queued after
        // all twenty of theirs.
        m_server->raspunde(containere, 200, idThreads("3100"));
        m_server->raspunde("/v1.0/3100", 200, R"({"status":"PUBLISHED"})");
        m_server->raspunde(publicareThreads, 200, idThreads("t9"));
        m_server->raspundeJson("/v1.0/t9", 200, QJsonObject{{"permalink", linkPostareThreads}});
        const QString text = QStringLiteral("Toată colecția 👗👠 în 20 de poze");

        QCOMPARE(asteapta(publicaThreads(m_firma, fotografiiThreads(21), text)).id, QStringLiteral("t9"));

        const auto creare = m_server->cereriPentru(containere);
        // Twenty items plus the carousel itself; a request for the 21st photo would make it 22.
        // That photo is dropped without an error.
        QCOMPARE(creare.size(), 21);
        // Whole maps are compared, so an item that carried the text would fail: the text belongs
        // to the carousel container alone.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(campuriThreads(creare.at(i).corp), (QMap<QString, QString>{{"media_type", "IMAGE"},
                                                                         {"image_url", fotografiiThreads(20).at(i).toString()},
                                                                         {"is_carousel_item", "true"}}));
        QCOMPARE(campuriThreads(creare.last().corp),
                 (QMap<QString, QString>{{"media_type", "CAROUSEL"}, {"children", elemente.join(',')}, {"text", text}}));
        // Every item is waited on before the carousel container exists.
        for (const QString &e : elemente)
            QCOMPARE(m_server->cereriPentru("/v1.0/" + e).size(), 1);
    }

    void asteptareaContainerului_data()
    {
        QTest::addColumn<QList<QByteArray>>("stari"); // the last one keeps answering
        QTest::addColumn<int>("citiri");
        QTest::addColumn<int>("pauze");
        QTest::addColumn<QString>("eroare"); // null: published

        const QByteArray inLucru = R"({"status":"IN_PROGRESS"})";
        QTest::newRow("FINISHED la prima citire") << QList<QByteArray>{gataThreads} << 1 << 0 << QString();
        QTest::newRow("PUBLISHED la prima citire") << QList<QByteArray>{R"({"status":"PUBLISHED"})"} << 1 << 0 << QString();
        // A reply without a status is treated like IN_PROGRESS. Pauses fall between reads, so
        // three reads take two pauses.
        QTest::newRow("altă stare, apoi gata") << QList<QByteArray>{inLucru, "{}", gataThreads} << 3 << 2 << QString();
        QTest::newRow("ERROR cu motiv")
            << QList<QByteArray>{inLucru, R"({"status":"ERROR","error_message":"Imaginea e prea mică 📷"})"} << 2 << 1
            << QStringLiteral("Threads nu a putut prelucra imaginea (Imaginea e prea mică 📷).");
        QTest::newRow("ERROR fără motiv") << QList<QByteArray>{R"({"status":"ERROR"})"} << 1 << 0
                                          << QStringLiteral("Threads nu a putut prelucra imaginea.");
        // An error_message that is not a string is left out, which gives the same sentence as no
        // reason at all.
        QTest::newRow("EXPIRED cu motiv care nu e text") << QList<QByteArray>{R"({"status":"EXPIRED","error_message":7})"} << 1 << 0
                                                         << QStringLiteral("Threads nu a putut prelucra imaginea.");
        // Gives up after 30 reads. A pause follows the last read too, hence 30 and not 29: 30 × 2
        // s is a minute of waiting.
        QTest::newRow("niciodată gata") << QList<QByteArray>{inLucru} << 30 << 30
                                        << QStringLiteral("Threads prelucrează prea încet. Încearcă din nou.");
    }

    void asteptareaContainerului()
    {
        QFETCH(QList<QByteArray>, stari);
        QFETCH(int, citiri);
        QFETCH(int, pauze);
        QFETCH(QString, eroare);
        DormitorDeTest dormitor;
        m_server->raspunde(containere, 200, idThreads("3001"));
        for (const QByteArray &s : stari)
            m_server->raspunde("/v1.0/3001", 200, s);
        m_server->raspunde(publicareThreads, 200, idThreads("t9"));

        QCOMPARE(textulErorii(publicaThreads(m_firma, fotografiiThreads(1), QStringLiteral("Salut 👋"))), eroare);
        QCOMPARE(m_server->cereriPentru("/v1.0/3001").size(), citiri);
        QCOMPARE(dormitor.pauze(), QList<std::chrono::milliseconds>(pauze, std::chrono::seconds(2)));
        // A container that failed or took too long must not reach the publish call.
        QCOMPARE(m_server->cereriPentru(publicareThreads).size(), eroare.isNull() ? 1 : 0);
    }

    void ceSeIntoarceDupaPublicare_data()
    {
        QTest::addColumn<QByteArray>("publicat");
        QTest::addColumn<int>("permalinkStatus");
        QTest::addColumn<PostarePlecata>("rezultat");

        const QString t = QStringLiteral("threads");
        // Once the publish call has succeeded, a failed permalink read costs only the link: the id
        // is kept and no error is raised.
        QTest::newRow("permalink eșuat") << idThreads("t9") << 400 << PostarePlecata{t, QStringLiteral("t9"), std::nullopt};
        // An id that is a number, not a string, counts as missing, yet the post is still reported
        // as sent.
        QTest::newRow("publicare fără id") << QByteArray(R"({"id":9})") << 200 << PostarePlecata{t, std::nullopt, std::nullopt};
    }

    void ceSeIntoarceDupaPublicare()
    {
        QFETCH(QByteArray, publicat);
        QFETCH(int, permalinkStatus);
        QFETCH(PostarePlecata, rezultat);
        DormitorDeTest dormitor;
        m_server->raspunde(containere, 200, idThreads("3001"));
        m_server->raspunde("/v1.0/3001", 200, gataThreads);
        m_server->raspunde(publicareThreads, 200, publicat);
        m_server->raspunde("/v1.0/t9", permalinkStatus, R"({"error":{"message":"Nu"}})");

        QCOMPARE(asteapta(publicaThreads(m_firma, fotografiiThreads(1), QStringLiteral("Salut 👋"))), rezultat);
    }

    void containerNeprimit_data()
    {
        QTest::addColumn<int>("numarFotografii");
        QTest::addColumn<QList<QByteArray>>("create");
        QTest::newRow("imagine fără id") << 1 << QList<QByteArray>{"{}"};
        // Three photos but two replies: the null id of the second must stop the run before a third
        // create.
        QTest::newRow("al doilea element fără id") << 3 << QList<QByteArray>{idThreads("3001"), R"({"id":null})"};
    }

    void containerNeprimit()
    {
        QFETCH(int, numarFotografii);
        QFETCH(QList<QByteArray>, create);
        for (const QByteArray &r : create)
            m_server->raspunde(containere, 200, r);

        QCOMPARE(textulErorii(publicaThreads(m_firma, fotografiiThreads(numarFotografii), QStringLiteral("Salut 👋"))),
                 QStringLiteral("Threads nu a primit postarea."));
        // Counts requests on all paths. Two for the three-photo row means that 3001 was not polled
        // before the second item was created, and that nothing followed the failure.
        QCOMPARE(m_server->cereri().size(), create.size());
    }
};

CORVALINA_TEST_MAIN(TestPublicareThreads)
#include "tst_publicarethreads.moc"
