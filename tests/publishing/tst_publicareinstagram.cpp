/*
 * Checks the steps of an Instagram post: create a container, read its status until it is ready,
 * publish it, then ask for the permalink. A carousel repeats the first two steps for its photos
 * before it creates and awaits a container of its own. Tests queue replies by path on a local
 * server, and successive requests to one path take successive replies, with the last one
 * repeating. A DormitorDeTest, created before publishing starts, records the pauses, so the tests
 * can compare the number of status reads, the waits and the order of requests.
 */
#include "asteptaredetest.h"
#include "dormitordetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "publishing/publicareinstagram.h"
#include "server/seif.h"

#include <QUrlQuery>

namespace {

// The account number in these two paths must be the one init() stores in the vault, otherwise the
// queued replies are never asked for.
const QString media = QStringLiteral("/v26.0/17841400123/media");
const QString publicare = QStringLiteral("/v26.0/17841400123/media_publish");
const QByteArray gata = R"({"status_code":"FINISHED","id":"c"})";
const QByteArray inLucru = R"({"status_code":"IN_PROGRESS"})";
const QString linkPostare = QStringLiteral("https://www.instagram.com/p/C7xYz_1aB2c/");

QByteArray id(const QString &valoare)
{
    return QJsonDocument(QJsonObject{{"id", valoare}}).toJson(QJsonDocument::Compact);
}

// Decodes a form body into its fields. QUrlQuery doesn't read a plus sign as a space, so spaces in
// the caption have to arrive as %20 to compare equal. The map ignores field order, and a repeated
// name would keep its last value.
QMap<QString, QString> campuriInstagram(const QByteArray &corp)
{
    QMap<QString, QString> rezultat;
    for (const auto &[nume, valoare] : QUrlQuery(QString::fromLatin1(corp)).queryItems(QUrl::FullyDecoded))
        rezultat.insert(nume, valoare);
    return rezultat;
}

QUrl fotografieInstagram(int i)
{
    return QUrl(QStringLiteral("https://fisiere.corvalina.ro/g/ig%1.jpg").arg(i));
}

} // namespace

// An image post and a carousel on the business's Instagram account: containers, their waits,
// publishing and the permalink.
class TestPublicareInstagram : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{5a6b7c8d-9e0f-4a1b-8c2d-3e4f5a6b7c8d}"));
    // Mixes what form encoding can damage: a literal plus, a percent sign, a hash, diacritics and
    // an emoji made of joined parts.
    const QString m_text = QStringLiteral("Colecția de toamnă 🍂 e aici! #brașov +10% reducere 👩‍👩‍👧");

    // Lists method and path without the query, so a status read shows as GET /v26.0/1801 although
    // it also carries fields=status_code.
    QStringList ordine() const
    {
        QStringList rezultat;
        for (const auto &c : m_server->cereri())
            rezultat << QString::fromLatin1(c.metoda) + QLatin1Char(' ') + c.cale;
        return rezultat;
    }

public:
    TestPublicareInstagram() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.instagram"); }

private slots:
    // Gives each data row a new server and a usable vault record. Tests about an unprepared
    // account overwrite that record afterwards.
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        scrieInSeif(m_firma, Retea::instagram, QJsonObject{{"access_token", "cheie-ig"}, {"cont", QJsonObject{{"id", "17841400123"}}}});
    }

    void cleanup() { delete m_server; }

    void oImagineAsteaptaApoiPublica_data()
    {
        QTest::addColumn<QList<QByteArray>>("stari"); // the last one keeps answering
        QTest::addColumn<int>("citiri");
        QTest::addColumn<int>("pauze");
        QTest::addColumn<int>("publicareStatus"); // 0: the publishing is not reached
        QTest::addColumn<QString>("eroare");      // null: published

        QTest::newRow("gata la prima citire") << QList<QByteArray>{gata} << 1 << 0 << 200 << QString();
        // An answer without status_code counts as not ready yet. Pauses fall after unfinished
        // reads, so three reads with the last one ready take two pauses.
        QTest::newRow("gata la a treia") << QList<QByteArray>{inLucru, "{}", gata} << 3 << 2 << 200 << QString();
        // A single image is published even if it never reports ready. The wait gives up after 30
        // reads with a pause after each one, the last included, and leaves the verdict to the
        // publishing request.
        QTest::newRow("niciodată gata, publicată oricum") << QList<QByteArray>{inLucru} << 30 << 30 << 200 << QString();
        QTest::newRow("fără stare, publicată oricum") << QList<QByteArray>{"[]"} << 30 << 30 << 200 << QString();
        // When the gamble on an unready container fails, the user gets Instagram's own message
        // from the 400 body.
        QTest::newRow("niciodată gata, publicarea refuzată")
            << QList<QByteArray>{inLucru} << 30 << 30 << 400 << QStringLiteral("Media ID is not available");
        // EXPIRED and ERROR are final: the wait ends on that read, with no further pause and no
        // publishing request.
        QTest::newRow("expirată") << QList<QByteArray>{inLucru, R"({"status_code":"EXPIRED"})"} << 2 << 1 << 0
                                  << QStringLiteral("Instagram nu a putut prelucra imaginea.");
        QTest::newRow("eroare") << QList<QByteArray>{R"({"status_code":"ERROR"})"} << 1 << 0 << 0
                                << QStringLiteral("Instagram nu a putut prelucra imaginea.");
    }

    void oImagineAsteaptaApoiPublica()
    {
        QFETCH(QList<QByteArray>, stari);
        QFETCH(int, citiri);
        QFETCH(int, pauze);
        QFETCH(int, publicareStatus);
        QFETCH(QString, eroare);
        // Has to exist before publishing starts, so that the pauses are recorded here.
        DormitorDeTest dormitor;
        m_server->raspunde(media, 200, id("c1"));
        for (const QByteArray &s : stari)
            m_server->raspunde("/v26.0/c1", 200, s);
        // For rows with status 0 this reply is queued but must stay unused, which the request
        // count further down confirms.
        m_server->raspunde(publicare, publicareStatus,
                           publicareStatus == 200 ? id("m1") : QByteArray(R"({"error":{"message":"Media ID is not available"}})"));
        m_server->raspundeJson("/v26.0/m1", 200, QJsonObject{{"permalink", linkPostare}});

        const QString primit = textulErorii(publicaInstagram(fotografieInstagram(1), m_text, m_firma));

        QCOMPARE(primit, eroare);
        QCOMPARE(m_server->cereriPentru("/v26.0/c1").size(), citiri);
        QCOMPARE(m_server->cereriPentru("/v26.0/c1").first().interogare.query(), QStringLiteral("fields=status_code"));
        // Builds a list of pauze equal entries, so both the number of pauses and the length of
        // each, two seconds, are compared.
        QCOMPARE(dormitor.pauze(), QList<std::chrono::milliseconds>(pauze, std::chrono::seconds(2)));
        QCOMPARE(m_server->cereriPentru(publicare).size(), publicareStatus ? 1 : 0);
        const auto creare = m_server->cereriPentru(media);
        QCOMPARE(creare.size(), 1);
        QCOMPARE(campuriInstagram(creare.first().corp), (QMap<QString, QString>{{"image_url", fotografieInstagram(1).toString()}, {"caption", m_text}}));
        QCOMPARE(creare.first().antet("Authorization"), QByteArray("Bearer cheie-ig"));
        // Rows that stop before publishing have no such request, and first() on an empty list is
        // not allowed.
        if (publicareStatus)
            QCOMPARE(campuriInstagram(m_server->cereriPentru(publicare).first().corp), (QMap<QString, QString>{{"creation_id", "c1"}}));
    }

    // Once publishing has answered 200 the post is out, so nothing that goes wrong later may turn
    // into an error. A missing id or link only leaves its field empty in the result.
    void ceSeIntoarceDupaPublicare_data()
    {
        QTest::addColumn<QByteArray>("publicat");
        QTest::addColumn<int>("permalinkStatus");
        QTest::addColumn<QByteArray>("permalink");
        QTest::addColumn<PostarePlecata>("rezultat");

        const QString t = QStringLiteral("instagram");
        QTest::newRow("cu permalink") << id("m1") << 200 << QJsonDocument(QJsonObject{{"permalink", linkPostare}}).toJson()
                                      << PostarePlecata{t, QStringLiteral("m1"), QUrl(linkPostare)};
        QTest::newRow("permalink eșuat") << id("m1") << 500 << QByteArray(R"({"error":{"message":"Nu"}})")
                                         << PostarePlecata{t, QStringLiteral("m1"), std::nullopt};
        // Only an https permalink is kept. This one is dropped while the id stays, as if the link
        // had not been given.
        QTest::newRow("permalink fără https") << id("m1") << 200 << QByteArray(R"j({"permalink":"javascript:alert(1)"})j")
                                              << PostarePlecata{t, QStringLiteral("m1"), std::nullopt};
        // Without an id there is no address to ask for the permalink, so the test below expects 0
        // requests to it.
        QTest::newRow("publicare fără id") << QByteArray("{}") << 200 << QByteArray() << PostarePlecata{t, std::nullopt, std::nullopt};
    }

    void ceSeIntoarceDupaPublicare()
    {
        QFETCH(QByteArray, publicat);
        QFETCH(int, permalinkStatus);
        QFETCH(QByteArray, permalink);
        QFETCH(PostarePlecata, rezultat);
        DormitorDeTest dormitor;
        m_server->raspunde(media, 200, id("c1"));
        m_server->raspunde("/v26.0/c1", 200, gata);
        m_server->raspunde(publicare, 200, publicat);
        m_server->raspunde("/v26.0/m1", permalinkStatus, permalink);

        QCOMPARE(asteapta(publicaInstagram(fotografieInstagram(1), m_text, m_firma)), rezultat);
        QCOMPARE(m_server->cereriPentru("/v26.0/m1").size(), rezultat.id ? 1 : 0);
    }

    void caruselDeTreiFotografii()
    {
        DormitorDeTest dormitor;
        // The photos and the carousel itself are created through the same path, so the order of
        // replies decides who gets which id: the first three go to the photos and 1900 to the
        // carousel.
        for (const char *i : {"1801", "1802", "1803", "1900"})
            m_server->raspunde(media, 200, id(QString::fromLatin1(i)));
        for (const char *i : {"/v26.0/1801", "/v26.0/1802", "/v26.0/1803", "/v26.0/1900"})
            m_server->raspunde(QString::fromLatin1(i), 200, gata);
        m_server->raspunde(publicare, 200, id("m1"));
        m_server->raspundeJson("/v26.0/m1", 200, QJsonObject{{"permalink", linkPostare}});

        const PostarePlecata p = asteapta(publicaCaruselInstagram({fotografieInstagram(1), fotografieInstagram(2), fotografieInstagram(3)}, m_text, m_firma));

        QCOMPARE(p, (PostarePlecata{"instagram", QStringLiteral("m1"), QUrl(linkPostare)}));
        // All photos are created before the first status read, and the carousel container is asked
        // for only after each photo is ready, because it refers to them by id.
        QCOMPARE(ordine(), (QStringList{"POST " + media, "POST " + media, "POST " + media, "GET /v26.0/1801", "GET /v26.0/1802",
                                        "GET /v26.0/1803", "POST " + media, "GET /v26.0/1900", "POST " + publicare,
                                        "GET /v26.0/m1"}));
        const auto creare = m_server->cereriPentru(media);
        // A photo inside a carousel carries the is_carousel_item mark and no caption; the text
        // belongs to the carousel container alone.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(campuriInstagram(creare.at(i).corp),
                     (QMap<QString, QString>{{"image_url", fotografieInstagram(i + 1).toString()}, {"is_carousel_item", "true"}}));
        QCOMPARE(campuriInstagram(creare.at(3).corp),
                 (QMap<QString, QString>{{"media_type", "CAROUSEL"}, {"children", "1801,1802,1803"}, {"caption", m_text}}));
        // Looks at the raw body because the decoded fields would hide the escaping: commas must
        // travel as %2C. The closing ampersand shows that the value ends after the third id.
        QVERIFY(creare.at(3).corp.contains("children=1801%2C1802%2C1803&"));
        QVERIFY(dormitor.pauze().isEmpty());
    }

    void caruselulSeOpreste_data()
    {
        QTest::addColumn<QList<QByteArray>>("create"); // replies to the container creations, in order
        QTest::addColumn<QByteArray>("stareElement");
        QTest::addColumn<QByteArray>("stareCarusel");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<int>("creari");
        QTest::addColumn<int>("pauze");

        const QList<QByteArray> toate{id("1801"), id("1802"), id("1803"), id("1900")};
        // The second creation returns no id, so the third photo is not attempted: 2 creations. The
        // number in the message counts from 1.
        QTest::newRow("a doua fotografie neprimită") << QList<QByteArray>{id("1801"), "{}"} << gata << gata
                                                     << QStringLiteral("Instagram nu a primit fotografia 2.") << 2 << 0;
        // All three photos were created, but one that expires stops the work before the carousel
        // container, hence 3 creations and not 4.
        QTest::newRow("element expirat") << toate << QByteArray(R"({"status_code":"EXPIRED"})") << gata
                                         << QStringLiteral("Instagram nu a putut prelucra o fotografie.") << 3 << 0;
        QTest::newRow("carusel fără id") << QList<QByteArray>{id("1801"), id("1802"), id("1803"), "{}"} << gata << gata
                                         << QStringLiteral("Instagram nu a pregătit caruselul.") << 4 << 0;
        // Unlike a single image, a carousel that never gets ready is not published. It gives up
        // after 45 reads and 45 pauses with an error that asks the user to try again.
        QTest::newRow("carusel care nu se pregătește") << toate << gata << inLucru
                                                       << QStringLiteral("Instagram prelucrează prea încet. Încearcă din nou peste câteva minute.")
                                                       << 4 << 45;
    }

    void caruselulSeOpreste()
    {
        QFETCH(QList<QByteArray>, create);
        QFETCH(QByteArray, stareElement);
        QFETCH(QByteArray, stareCarusel);
        QFETCH(QString, eroare);
        QFETCH(int, creari);
        QFETCH(int, pauze);
        DormitorDeTest dormitor;
        for (const QByteArray &r : create)
            m_server->raspunde(media, 200, r);
        for (const char *i : {"/v26.0/1801", "/v26.0/1802", "/v26.0/1803"})
            m_server->raspunde(QString::fromLatin1(i), 200, stareElement);
        m_server->raspunde("/v26.0/1900", 200, stareCarusel);
        m_server->raspunde(publicare, 200, id("m1"));

        QCOMPARE(textulErorii(publicaCaruselInstagram({fotografieInstagram(1), fotografieInstagram(2), fotografieInstagram(3)}, m_text, m_firma)), eroare);
        QCOMPARE(m_server->cereriPentru(media).size(), creari);
        QCOMPARE(dormitor.pauze().size(), pauze);
        // Only the row with the slow carousel has pauses; in the others container 1900 may never
        // have been created, so its reads are not counted.
        if (pauze)
            QCOMPARE(m_server->cereriPentru("/v26.0/1900").size(), 45);
        QVERIFY(m_server->cereriPentru(publicare).isEmpty());
    }

    void contulNepregatitNuTrimiteNimic_data()
    {
        QTest::addColumn<QJsonObject>("inregistrare");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("fără cont, cu cheie") << QJsonObject{{"access_token", "cheie-ig"}}
                                             << QStringLiteral("Instagram: contul nu e pregătit. Deschide Setări.");
        // The account id becomes part of the path, where .. would climb a level, so it is treated
        // like a missing account.
        QTest::newRow("cont care urcă în cale") << QJsonObject{{"access_token", "cheie-ig"}, {"cont", QJsonObject{{"id", ".."}}}}
                                                << QStringLiteral("Instagram: contul nu e pregătit. Deschide Setări.");
        // With the key missing the message changes: the account isn't connected at all, rather
        // than connected and unprepared.
        QTest::newRow("cont fără cheie") << QJsonObject{{"cont", QJsonObject{{"id", "17841400123"}}}}
                                         << QStringLiteral("Instagram nu este conectat.");
    }

    // Replaces the usable record from init() and tries both ways of publishing, since each must
    // refuse before its first request.
    void contulNepregatitNuTrimiteNimic()
    {
        QFETCH(QJsonObject, inregistrare);
        QFETCH(QString, eroare);
        scrieInSeif(m_firma, Retea::instagram, inregistrare);
        QCOMPARE(textulErorii(publicaInstagram(fotografieInstagram(1), m_text, m_firma)), eroare);
        QCOMPARE(textulErorii(publicaCaruselInstagram({fotografieInstagram(1), fotografieInstagram(2)}, m_text, m_firma)), eroare);
        QVERIFY(m_server->cereri().isEmpty());
    }

    void anulareaOpresteAsteptarea()
    {
        // The argument makes the wait end in Anulare at the third pause. A pause follows each
        // unfinished read, so three reads have been made by then.
        DormitorDeTest dormitor(3);
        m_server->raspunde(media, 200, id("c1"));
        m_server->raspunde("/v26.0/c1", 200, inLucru);

        bool anulat = false;
        // Only Anulare is caught, so a cancellation reported as an ordinary error would escape and
        // fail the test.
        try {
            asteapta(publicaInstagram(fotografieInstagram(1), m_text, m_firma));
        } catch (const Anulare &) {
            anulat = true;
        }
        QVERIFY(anulat);
        QCOMPARE(m_server->cereriPentru("/v26.0/c1").size(), 3);
        QVERIFY(m_server->cereriPentru(publicare).isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestPublicareInstagram)
#include "tst_publicareinstagram.moc"
