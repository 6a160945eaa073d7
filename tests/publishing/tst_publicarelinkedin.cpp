/*
 * Checks a LinkedIn page post from photo files to published text. For each photo the code
 * registers an upload, then sends the file's bytes to the address it got back; with several photos
 * it also reads their status until they are available, and only then creates the post. Tests queue
 * the replies in that order on a local server and afterwards compare its recorded requests with
 * the expected sequence, headers and JSON. The last table tests textLinkedIn by itself, without
 * any request.
 */
#include "asteptaredetest.h"
#include "dormitordetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "publishing/publicarelinkedin.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>

namespace {

const QString inregistrare = QStringLiteral("/rest/images");
const QString postari = QStringLiteral("/rest/posts");
const QString organizatie = QStringLiteral("urn:li:organization:2414183");

// A body that isn't a JSON object gives an empty object, so the caller's comparison fails; the
// warning puts the real body in the log to show why.
QJsonObject jsonDin(const QByteArray &corp)
{
    QJsonParseError eroare;
    const QJsonDocument document = QJsonDocument::fromJson(corp, &eroare);
    if (eroare.error != QJsonParseError::NoError || !document.isObject())
        qWarning("nu e un obiect JSON: %s", corp.constData());
    return document.object();
}

} // namespace

// A post on the business's LinkedIn page: photos registered, sent from their files and waited
// on, the post body, LinkedIn's refusals and the commentary text.
class TestPublicareLinkedIn : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Lives as long as the test object, so photos written by one row stay on disk until the whole
    // class is done.
    QTemporaryDir m_dosar;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{3c4d5e6f-7081-4a92-8b3c-4d5e6f708192}"));

    // Writes a small file whose content includes its number, so a mixed-up upload would show in
    // the bytes. Opening for writing truncates, so a second call with the same number gives the
    // same file. The file is closed on return, before publishing reads it.
    QUrl fotografie(int numar)
    {
        const QString cale = m_dosar.filePath(QStringLiteral("foto-%1.jpg").arg(numar));
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("nu pot scrie %s", qPrintable(cale));
        f.write("\xFF\xD8\xFF\xE0 fotografia " + QByteArray::number(numar) + " \xFF\xD9");
        return QUrl::fromLocalFile(cale);
    }

    QString urn(int numar) const { return QStringLiteral("urn:li:image:C4E10AQ-%1").arg(numar); }

    // Photo `numar` can be registered and sent; its status reads `stare`.
    void fotografiePregatita(int numar, const QString &stare = QStringLiteral("AVAILABLE"))
    {
        // Registration uses one path for all photos, so calls to this helper must follow the order
        // in which the photos are published. The upload path has the number in it and can't be
        // confused.
        const QString urcare = QStringLiteral("/incarcare/%1").arg(numar);
        // The upload address leads back to the test server. Its query holds an escaped plus, which
        // must come back as x%2By and not be decoded on the way.
        m_server->raspundeJson(inregistrare, 200,
                               QJsonObject{{"value", QJsonObject{{"uploadUrl", m_server->adresa().toString() + urcare + "?semn=x%2By"},
                                                                 {"image", urn(numar)}}}});
        m_server->raspunde(urcare, 201);
        m_server->raspundeJson("/rest/images/" + urn(numar), 200, QJsonObject{{"status", stare}});
    }

    // The body stays empty because the id of a new post is read from a header. An empty list of
    // headers gives a post that was accepted but has no link.
    void postareAcceptata(const QList<QPair<QByteArray, QByteArray>> &antete)
    {
        m_server->raspunde(postari, ServerDeTest::Raspuns{201, {}, antete, 0});
    }

public:
    TestPublicareLinkedIn() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.linkedin"); }

private slots:
    // The stored token counts as received now and lasts a day, and the page is already chosen, so
    // the tests start from a connected account.
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        scrieInSeif(m_firma, Retea::linkedin,
                    QJsonObject{{"access_token", "cheie-li"},
                                {"primitLa", double(QDateTime::currentMSecsSinceEpoch())},
                                {"expires_in", 86400},
                                {"pagina", QJsonObject{{"id", organizatie}, {"nume", "Cofetăria Dulce"}}}});
    }

    void cleanup() { delete m_server; }

    void oFotografieFaraCitireaStarii()
    {
        DormitorDeTest dormitor;
        fotografiePregatita(1);
        postareAcceptata({{"x-restli-id", "urn:li:share:7001"}});
        const QUrl foto = fotografie(1);
        const QString text = QStringLiteral("Tort de ziua ta 🎂 #Brașov (comenzi la 0722) 👍🏽");

        // With a single photo the status is not read: the post follows the upload directly, as the
        // three requests below show.
        const std::optional<QUrl> link = asteapta(publicaLinkedIn(m_firma, {foto}, text));

        // The link is put together from the x-restli-id header, since the reply has no body.
        QCOMPARE(link, std::optional<QUrl>(QUrl("https://www.linkedin.com/feed/update/urn:li:share:7001/")));
        QStringList ordine;
        for (const auto &c : m_server->cereri())
            ordine << QString::fromLatin1(c.metoda + ' ' + c.tinta);
        QCOMPARE(ordine, (QStringList{"POST /rest/images?action=initializeUpload", "PUT /incarcare/1?semn=x%2By", "POST /rest/posts"}));

        const auto registrare = m_server->cereriPentru(inregistrare).first();
        QCOMPARE(jsonDin(registrare.corp), (QJsonObject{{"initializeUploadRequest", QJsonObject{{"owner", organizatie}}}}));
        // Both JSON requests need the same four headers. The upload is checked apart because its
        // content type differs.
        for (const auto &c : {registrare, m_server->cereriPentru(postari).first()}) {
            QCOMPARE(c.antet("Authorization"), QByteArray("Bearer cheie-li"));
            QCOMPARE(c.antet("LinkedIn-Version"), QByteArray("202606"));
            QCOMPARE(c.antet("X-Restli-Protocol-Version"), QByteArray("2.0.0"));
            QCOMPARE(c.antet("Content-Type"), QByteArray("application/json"));
        }

        const auto urcare = m_server->cereriPentru("/incarcare/1").first();
        QCOMPARE(urcare.antet("Authorization"), QByteArray("Bearer cheie-li"));
        QCOMPARE(urcare.antet("Content-Type"), QByteArray("application/octet-stream"));
        QFile f(foto.toLocalFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must be sent byte for byte, with no form wrapping around it.
        QCOMPARE(urcare.corp, f.readAll());

        // The commentary is not the plain text: the hashtag becomes a {hashtag|...} template and
        // the parentheses get backslashes, while emoji and diacritics pass unchanged.
        const QJsonObject asteptat{
            {"author", organizatie},
            {"commentary", QStringLiteral("Tort de ziua ta 🎂 {hashtag|\\#|Brașov} \\(comenzi la 0722\\) 👍🏽")},
            {"visibility", "PUBLIC"},
            {"distribution", QJsonObject{{"feedDistribution", "MAIN_FEED"}, {"targetEntities", QJsonArray()}, {"thirdPartyDistributionChannels", QJsonArray()}}},
            {"content", QJsonObject{{"media", QJsonObject{{"id", urn(1)}}}}},
            {"lifecycleState", "PUBLISHED"},
            {"isReshareDisabledByAuthor", false}};
        QCOMPARE(jsonDin(m_server->cereriPentru(postari).first().corp), asteptat);
    }

    void douaFotografiiAsteptateInainteaPostarii()
    {
        DormitorDeTest dormitor;
        fotografiePregatita(1, QStringLiteral("PROCESSING"));
        // Queues a second status for photo 1 behind PROCESSING, so it takes two reads with one
        // pause between them.
        m_server->raspundeJson("/rest/images/" + urn(1), 200, QJsonObject{{"status", "AVAILABLE"}});
        fotografiePregatita(2);
        postareAcceptata({});

        // A post accepted without the id header is still a success; it returns no link and throws
        // nothing.
        QVERIFY(!asteapta(publicaLinkedIn(m_firma, {fotografie(1), fotografie(2)}, QStringLiteral("Două 🇷🇴"))));

        QStringList ordine;
        for (const auto &c : m_server->cereri())
            ordine << QString::fromLatin1(c.metoda + ' ' + c.tinta);
        // The URN's colons stay escaped on the wire; the dash, being unreserved, travels as itself
        // (an equivalent form).
        QCOMPARE(ordine, (QStringList{"POST /rest/images?action=initializeUpload", "PUT /incarcare/1?semn=x%2By",
                                      "POST /rest/images?action=initializeUpload", "PUT /incarcare/2?semn=x%2By",
                                      "GET /rest/images/urn%3Ali%3Aimage%3AC4E10AQ-1", "GET /rest/images/urn%3Ali%3Aimage%3AC4E10AQ-1",
                                      "GET /rest/images/urn%3Ali%3Aimage%3AC4E10AQ-2", "POST /rest/posts"}));
        QCOMPARE(dormitor.pauze().size(), 1);
        const auto stare = m_server->cereriPentru("/rest/images/" + urn(2)).first();
        QCOMPARE(stare.antet("LinkedIn-Version"), QByteArray("202606"));
        QCOMPARE(stare.antet("Authorization"), QByteArray("Bearer cheie-li"));
        // Several photos go under multiImage instead of media, in the order in which they were
        // given.
        QCOMPARE(jsonDin(m_server->cereriPentru(postari).first().corp).value("content").toObject(),
                 (QJsonObject{{"multiImage", QJsonObject{{"images", QJsonArray{QJsonObject{{"id", urn(1)}}, QJsonObject{{"id", urn(2)}}}}}}}));
    }

    // These rows use two photos, because the status is read only when there is more than one.
    // citiriStare counts the reads of the first photo.
    void esecuri_data()
    {
        QTest::addColumn<int>("statusPostare");
        QTest::addColumn<QByteArray>("corpPostare");
        QTest::addColumn<QString>("stareFotografie");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<int>("citiriStare");

        // A 401 gets a fixed message about connecting again, and the server's own text is left
        // out; for the 422 below that text is what the user sees.
        QTest::newRow("401 la postare") << 401 << QByteArray(R"({"message":"token"})") << "AVAILABLE"
                                         << "Conexiunea LinkedIn a expirat. Conectează din nou din Setări." << 1;
        QTest::newRow("422 cu mesaj") << 422 << QByteArray(R"({"message":"Textul conține un link nepermis ✋"})") << "AVAILABLE"
                                       << QStringLiteral("Textul conține un link nepermis ✋") << 1;
        QTest::newRow("500 fără mesaj") << 500 << QByteArray("<html>") << "AVAILABLE"
                                         << "LinkedIn nu a răspuns. Încearcă din nou." << 1;
        QTest::newRow("prelucrare eșuată") << 201 << QByteArray() << "PROCESSING_FAILED"
                                           << "LinkedIn nu a putut prelucra o fotografie." << 1;
        // A photo that never becomes available ends in an error after 30 reads, and no post is
        // made without it. The queued 201 stays unused.
        QTest::newRow("prelucrare fără sfârșit") << 201 << QByteArray() << "WAITING_UPLOAD"
                                                 << "LinkedIn prelucrează fotografiile prea încet. Încearcă din nou peste câteva minute." << 30;
    }

    void esecuri()
    {
        QFETCH(int, statusPostare);
        QFETCH(QByteArray, corpPostare);
        QFETCH(QString, stareFotografie);
        QFETCH(QString, eroare);
        QFETCH(int, citiriStare);
        DormitorDeTest dormitor;
        fotografiePregatita(1, stareFotografie);
        fotografiePregatita(2);
        m_server->raspunde(postari, statusPostare, corpPostare);

        QCOMPARE(textulErorii(publicaLinkedIn(m_firma, {fotografie(1), fotografie(2)}, QStringLiteral("Ofertă"))), eroare);
        QCOMPARE(m_server->cereriPentru("/rest/images/" + urn(1)).size(), citiriStare);
        // A pause follows each unfinished read, so 30 reads mean 30 pauses; a final status on the
        // first read means none.
        QCOMPARE(dormitor.pauze().size(), citiriStare == 30 ? 30 : 0);
    }

    void urcareaRefuzata_data()
    {
        QTest::addColumn<QJsonObject>("valoare");
        QTest::addColumn<int>("statusUrcare");
        QTest::addColumn<QString>("eroare");

        const QString nepregatita = QStringLiteral("LinkedIn nu a pregătit urcarea fotografiei 2.");
        // The table is filled before init() creates the row's server, so its address isn't known
        // yet. The {server} mark holds its place until the test replaces it.
        QTest::newRow("fără imagine") << QJsonObject{{"uploadUrl", "{server}/incarcare/2"}} << 201 << nepregatita;
        QTest::newRow("fără adresă") << QJsonObject{{"image", "urn:li:image:2"}} << 201 << nepregatita;
        // A plain http address on a foreign host is turned down like a missing one, before any
        // bytes of the photo are sent.
        QTest::newRow("adresă nesigură") << QJsonObject{{"uploadUrl", "http://linkedin.example/incarcare/2"}, {"image", "urn:li:image:2"}}
                                         << 201 << nepregatita;
        QTest::newRow("urcare refuzată") << QJsonObject{{"uploadUrl", "{server}/incarcare/2"}, {"image", "urn:li:image:2"}} << 403
                                         << QStringLiteral("Fotografia 2 nu a putut fi urcată la LinkedIn. Încearcă din nou.");
    }

    void urcareaRefuzata()
    {
        QFETCH(QJsonObject, valoare);
        QFETCH(int, statusUrcare);
        QFETCH(QString, eroare);
        DormitorDeTest dormitor;
        fotografiePregatita(1);
        const QString adresaServer = m_server->adresa().toString();
        // Puts the real server address into the strings that hold the mark; the others, such as
        // the image URN, stay as they were.
        for (auto it = valoare.begin(); it != valoare.end(); ++it)
            it.value() = it.value().toString().replace("{server}", adresaServer);
        // Queued after photo 1's good registration, so this faulty answer goes to photo 2.
        m_server->raspundeJson(inregistrare, 200, QJsonObject{{"value", valoare}});
        m_server->raspunde("/incarcare/2", statusUrcare);

        QCOMPARE(textulErorii(publicaLinkedIn(m_firma, {fotografie(1), fotografie(2), fotografie(3)}, QStringLiteral("Ofertă"))), eroare);
        // No third photo and no post after the first failure; nothing sent to an unsafe address.
        QCOMPARE(m_server->cereriPentru(inregistrare).size(), 2);
        QVERIFY(m_server->cereriPentru(postari).isEmpty());
        // One upload is expected only if the registration gave both an address on this server and
        // an image id. So "fără imagine" expects 0 although its address is usable, and just the
        // 403 row expects 1.
        QCOMPARE(m_server->cereriPentru("/incarcare/2").size(), valoare.value("uploadUrl").toString().startsWith(adresaServer) && valoare.contains("image") ? 1 : 0);
    }

    void faraPaginaNuSeTrimiteNimic()
    {
        // Keeps the key and the page's name but leaves out the page id, which the post needs as
        // its author.
        scrieInSeif(m_firma, Retea::linkedin, QJsonObject{{"access_token", "cheie-li"}, {"pagina", QJsonObject{{"nume", "Cofetăria"}}}});
        QCOMPARE(textulErorii(publicaLinkedIn(m_firma, {fotografie(1)}, QStringLiteral("Ofertă"))),
                 QStringLiteral("LinkedIn: pagina de firmă nu e aleasă. Deschide Setări și conectează din nou LinkedIn."));
        QVERIFY(m_server->cereri().isEmpty());
        // Never connected at all: the answer says so instead of asking for a page.
        const QUuid niciodata = QUuid::createUuid();
        QCOMPARE(textulErorii(publicaLinkedIn(niciodata, {fotografie(1)}, QStringLiteral("Ofertă 🇷🇴"))),
                 QStringLiteral("LinkedIn nu este conectat."));
        QVERIFY(m_server->cereri().isEmpty());
    }

    void textul_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asteptat");

        // An underscore ends the tag: only reducere goes into the template, and the underscore
        // follows it as an escaped character.
        QTest::newRow("etichetă oprită de _") << QStringLiteral("Ziua #reducere_mare!") << QStringLiteral("Ziua {hashtag|\\#|reducere}\\_mare!");
        // A # directly after a letter starts no tag and is merely escaped.
        QTest::newRow("# lipit de cuvânt") << "a#b" << "a\\#b";
        QTest::newRow("# urmat de spațiu") << QStringLiteral("# spațiu") << QStringLiteral("\\# spațiu");
        QTest::newRow("# singur") << "#" << "\\#";
        QTest::newRow("etichetă cu diacritice la început") << QStringLiteral("#ăla") << QStringLiteral("{hashtag|\\#|ăla}");
        QTest::newRow("paranteze") << "x (y)" << "x \\(y\\)";
        // A line break may come before a tag just as a space may, and digits belong to its name.
        QTest::newRow("după rând nou") << QStringLiteral("Vă așteptăm!\n#Cluj2026 🇷🇴") << QStringLiteral("Vă așteptăm!\n{hashtag|\\#|Cluj2026} 🇷🇴");
        // An emoji can't begin a tag name, so the # is escaped and the emoji itself is left whole.
        QTest::newRow("# urmat de emoji") << QStringLiteral("#👩‍👩‍👧 familie") << QStringLiteral("\\#👩‍👩‍👧 familie");
        // Each reserved character gets one backslash, the backslash itself included. Escaping must
        // not run twice over the text, or the added backslashes would be doubled as well.
        QTest::newRow("toate rezervatele") << "\\|{}@[]()<>#*_~" << "\\\\\\|\\{\\}\\@\\[\\]\\(\\)\\<\\>\\#\\*\\_\\~";
        QTest::newRow("gol") << "" << "";
    }

    void textul()
    {
        QFETCH(QString, text);
        QFETCH(QString, asteptat);
        QCOMPARE(textLinkedIn(text), asteptat);
    }
};

CORVALINA_TEST_MAIN(TestPublicareLinkedIn)
#include "tst_publicarelinkedin.moc"
