/*
 * Uploads and deletes hosted files through FisierGazduit against a local HTTP server, then
 * inspects the requests that server recorded. An upload is expected to take two steps: a POST to
 * /fisiere asks for a slot, and a PUT sends the bytes to the upload address named in the reply. A
 * deletion is a single DELETE on the file's key. Before each test, init() starts a new server,
 * points the environment at it and resets the stored session and network key. Replies must be
 * prepared before the call under test, and requests are examined after it has finished.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "server/fisiergazduit.h"
#include "server/seif.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtHttpServer/QHttpServerRequest>

namespace {

// Also keeps each request's path as it came on the wire, so encoded separators stay visible.
class ServerCuCaiBrute : public ServerDeTest
{
public:
    using ServerDeTest::ServerDeTest;
    QStringList caiBrute;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // The path is taken fully encoded, so a key's %2F is not mistaken for a slash between
        // segments. It is recorded before the base class answers, so the entry is already there
        // when the client sees the reply.
        caiBrute << request.url().path(QUrl::FullyEncoded);
        return ServerDeTest::handleRequest(request, socket);
    }
};

// Serves both the server's replies and the key records, which are stored as JSON bytes.
QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// Hosting a prepared file on the own server for a network to fetch, and deleting it again.
class TestFisiereGazduite : public QObject
{
    Q_OBJECT

    ServerCuCaiBrute *m_server = nullptr;
    // One folder serves all the tests of a run and goes away with the test object. Writing the
    // same name again, as with a.jpg, replaces the earlier file.
    QTemporaryDir m_dosar;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{f1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c62}"));

    // The default content is four letters, not an image. Tests that upload it under a .jpg name
    // still expect success, so the name alone has to settle the type.
    QString fisier(const QString &nume, const QByteArray &continut = "JPEG")
    {
        const QString cale = m_dosar.filePath(nume);
        QFile f(cale);
        // QVERIFY cannot be used in a function that returns a value, so a failed or short write
        // ends the whole run here.
        if (!f.open(QIODevice::WriteOnly) || f.write(continut) != continut.size())
            qFatal("nu pot scrie %s", qPrintable(cale));
        return cale;
    }
    void scrieCheia(Retea retea, const QJsonObject &r) { Seif::scrie(json(r), m_firma, retea); }
    QString adresa(const QString &cale) const { return m_server->adresa().toString() + cale; }
    // Prepares a good slot reply. The upload address leads back to this same server, so the PUT
    // can be observed too. Its signature holds an encoded plus, which urcare() expects to find
    // unchanged. Tests that go as far as the PUT prepare the answer for /incarcare/k1 separately.
    void slotBun() { m_server->raspunde("/fisiere", 200, json({{"cheie", "k1"}, {"urcare", adresa("/incarcare/k1?semn=a%2Bb")}, {"adresa", "https://cdn.example/k1.jpg"}})); }

public:
    // Set in the constructor, so it is in place before Qt Test calls init(), which is the first to
    // write to Seif.
    TestFisiereGazduite() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.fisiere"); }

private slots:
    // Qt Test runs this before each data row too, so recorded requests and prepared replies do not
    // carry over. The server has to exist before its address can be put in the environment. The
    // firm's old records are wiped before the Instagram key is stored, which leaves that as the
    // one connected network.
    void init()
    {
        m_server = new ServerCuCaiBrute(this);
        qputenv("CORVALINA_SERVER", m_server->adresa().toString().toUtf8());
        Seif::stergeFirma(m_firma);
        Seif::scrieSesiunea("sesiune");
        scrieCheia(Retea::instagram, {{"access_token", "cheie-ig"}});
    }

    // The parent would free the server only at the end of the run. Deleting it here also takes it
    // off the parent's list, so it is not freed twice.
    void cleanup() { delete m_server; }

    // An empty expected type means the file is not recognised. Letter case does not matter, and
    // the last extension decides: a.b.png is image/png.
    void tipul_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("tip");
        QTest::newRow("jpg") << "a.jpg" << "image/jpeg";
        QTest::newRow("JPEG cu majuscule") << "a.JPEG" << "image/jpeg";
        QTest::newRow("film") << "a.mp4" << "video/mp4";
        QTest::newRow("două puncte") << "a.b.png" << "image/png";
        QTest::newRow("fără extensie") << "fotografie" << "";
        QTest::newRow("extensie necunoscută") << "a.zzqq" << "";
    }

    void tipul()
    {
        QFETCH(QString, nume);
        QFETCH(QString, tip);
        // These files are never created, so the answer has to come from the name and not from the
        // content.
        QCOMPARE(FisierGazduit::tipPentru(m_dosar.filePath(nume)), tip);
    }

    void urcare()
    {
        // The size is 3145745 bytes. The 17 extra bytes keep it from being a whole number of
        // kilobytes, so sending in even blocks leaves a shorter last one.
        QByteArray continut(3 * 1024 * 1024 + 17, '\0');
        for (qsizetype i = 0; i < continut.size(); ++i)
            continut[i] = char(i * 7 % 251);
        // The name has a space and a letter outside ASCII, so the path must survive the trip
        // through a file URL.
        const QString cale = fisier("poză mare.jpg", continut);
        slotBun();
        m_server->raspunde("/incarcare/k1", 200);

        const FisierGazduit gazduit = asteapta(FisierGazduit::urca(QUrl::fromLocalFile(cale), m_firma, Retea::instagram));
        QCOMPARE(gazduit.cheie, QStringLiteral("k1"));
        QCOMPARE(gazduit.adresa, QUrl("https://cdn.example/k1.jpg"));

        const auto cerere = m_server->cereriPentru("/fisiere").at(0);
        QCOMPARE(cerere.metoda, QByteArray("POST"));
        QCOMPARE(cerere.antet("X-Sesiune"), QByteArray("sesiune"));
        QCOMPARE(cerere.antet("Authorization"), QByteArray("Bearer cheie-ig"));
        QCOMPARE(cerere.antet("Content-Type"), QByteArray("application/json"));
        // Comparing whole objects also rules out extra fields. The size must be a JSON number, not
        // a text.
        QCOMPARE(QJsonDocument::fromJson(cerere.corp).object(),
                 (QJsonObject{{"retea", "instagram"}, {"tip", "image/jpeg"}, {"marime", continut.size()}}));

        const auto urcare = m_server->cereriPentru("/incarcare/k1").at(0);
        QCOMPARE(urcare.metoda, QByteArray("PUT"));
        QCOMPARE(urcare.antet("Content-Type"), QByteArray("image/jpeg"));
        // The signed query has to arrive exactly as the slot reply gave it. Decoding it to a+b or
        // encoding it again to a%252Bb would change the signature.
        QCOMPARE(urcare.interogare.query(QUrl::FullyEncoded), QStringLiteral("semn=a%2Bb"));
        // The session belongs to the slot request and must not follow the file to the upload
        // address.
        QVERIFY(urcare.antet("X-Sesiune").isEmpty());
        // Lengths are compared first, so a cut body is reported with both numbers. The check after
        // it can only say whether the bytes match.
        QCOMPARE(urcare.corp.size(), continut.size());
        QVERIFY(urcare.corp == continut);
    }

    // A row with an empty autorizare expects the upload to stop with the given sentence before
    // /fisiere is asked. An empty eroare means the upload succeeds.
    void cheiaRetelei_data()
    {
        QTest::addColumn<int>("retea");
        QTest::addColumn<QByteArray>("autorizare");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("cheia stocată") << int(Retea::instagram) << QByteArray("Bearer cheie-ig") << QString();
        QTest::newRow("Google reîmprospătat") << int(Retea::googleBusiness) << QByteArray("Bearer google-nou") << QString();
        QTest::newRow("Facebook fără pagină") << int(Retea::facebook) << QByteArray()
                                              << "Bifează o pagină de Facebook în Setări → Rețele.";
        QTest::newRow("rețea neconectată") << int(Retea::tiktok) << QByteArray() << "TikTok nu este conectat.";
    }

    void cheiaRetelei()
    {
        QFETCH(int, retea);
        QFETCH(QByteArray, autorizare);
        QFETCH(QString, eroare);
        // Received at time 0 and valid for 3600 seconds, this token expired long ago. It has to be
        // exchanged at the refresh path prepared below, and the upload must then carry google-nou
        // instead of google-vechi.
        scrieCheia(Retea::googleBusiness, {{"access_token", "google-vechi"}, {"refresh_token", "r"}, {"primitLa", 0}, {"expires_in", 3600}});
        // There is a personal token but no page, so the expected result is the sentence about
        // ticking a page, not a request made with that token.
        scrieCheia(Retea::facebook, {{"access_token", "persoana"}});
        m_server->raspunde("/oauth/googleBusiness/reimprospatare", 200, json({{"token", QJsonObject{{"access_token", "google-nou"}}}}));
        slotBun();
        m_server->raspunde("/incarcare/k1", 200);

        QCOMPARE(textulErorii(FisierGazduit::urca(QUrl::fromLocalFile(fisier("a.jpg")), m_firma, Retea(retea))), eroare);
        const auto cereri = m_server->cereriPentru("/fisiere");
        QCOMPARE(cereri.size(), autorizare.isEmpty() ? 0 : 1);
        // With no request recorded, at(0) would be out of range, so the header is read only where
        // one is expected.
        if (!autorizare.isEmpty())
            QCOMPARE(cereri.at(0).antet("Authorization"), autorizare);
    }

    void faraSesiune()
    {
        // Undoes what init() stored, leaving the network key in place.
        Seif::stergeSesiunea();
        slotBun();
        m_server->raspunde("/incarcare/k1", 200);
        asteapta(FisierGazduit::urca(QUrl::fromLocalFile(fisier("a.jpg")), m_firma, Retea::instagram));
        // Looks the name up in the header map, in lower case, because the header must be absent
        // altogether. Reading its value could not tell a missing header from an empty one.
        QVERIFY(!m_server->cereriPentru("/fisiere").at(0).antete.contains("x-sesiune"));
    }

    void cerereRefuzata_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare");
        const QString nuAPrimit = "Serverul nu a primit fișierul.";
        // A complete, valid reply. Most rows below spoil one thing in it. URCARE and PORT are
        // filled in by cerereRefuzata(), because the ports are not known until the servers run.
        const QByteArray bun = R"({"cheie":"k","urcare":"URCARE","adresa":"https://cdn.example/k.jpg"})";
        QTest::newRow("201") << 201 << bun << nuAPrimit;
        QTest::newRow("200 gol") << 200 << QByteArray() << nuAPrimit;
        QTest::newRow("200 obiect gol") << 200 << QByteArray("{}") << nuAPrimit;
        QTest::newRow("200 listă") << 200 << QByteArray("[1]") << nuAPrimit;
        // A sentence sent by the server replaces the general one. The row two below shows the same
        // for status 200 when the key is missing.
        QTest::newRow("eroarea serverului") << 413 << QByteArray(R"({"eroare":"Fișierul e prea mare pentru server."})")
                                            << "Fișierul e prea mare pentru server.";
        QTest::newRow("200 cu eroare, fără cheie") << 200 << QByteArray(R"({"eroare":"Cota a fost depășită."})") << "Cota a fost depășită.";
        // Only the key has quotes directly around the letter k, so the replacement leaves the
        // addresses alone. A number must be refused, not turned into text.
        QTest::newRow("cheie numerică") << 200 << QByteArray(bun).replace("\"k\"", "5") << nuAPrimit;
        QTest::newRow("urcare care nu e adresă") << 200 << QByteArray(bun).replace("URCARE", "nu e adresă") << nuAPrimit;
        QTest::newRow("urcare fără https") << 200 << QByteArray(bun).replace("URCARE", "http://fisiere.example/k") << nuAPrimit;
        // A local host is not enough: the upload address is also refused when its port is not that
        // of the configured server.
        QTest::newRow("urcare pe alt port local") << 200 << QByteArray(bun).replace("URCARE", "http://127.0.0.1:PORT/k") << nuAPrimit;
        QTest::newRow("urcare cu altă schemă") << 200 << QByteArray(bun).replace("URCARE", "file:///etc/passwd") << nuAPrimit;
        QTest::newRow("adresa publică lipsă") << 200 << QByteArray(R"({"cheie":"k","urcare":"URCARE"})") << nuAPrimit;
        QTest::newRow("401 nu închide sesiunea") << 401 << QByteArray(R"({"mesaj":"x"})") << nuAPrimit;
    }

    void cerereRefuzata()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        // A second listener on a free port picked by the system. It never answers and is there
        // only to reveal a connection that should not be made.
        QTcpServer altul;
        QVERIFY(altul.listen(QHostAddress::LocalHost, 0));
        corp.replace("URCARE", adresa("/incarcare/k").toUtf8()).replace("PORT", QByteArray::number(altul.serverPort()));
        m_server->raspunde("/fisiere", status, corp);
        // A PUT sent by mistake would succeed, so it would show up in the request count below.
        m_server->raspunde("/incarcare/k", 200);

        QCOMPARE(textulErorii(FisierGazduit::urca(QUrl::fromLocalFile(fisier("a.jpg")), m_firma, Retea::instagram)), eroare);
        // Counts requests on all paths: the POST alone, with no upload after it and no second try.
        QCOMPARE(m_server->cereri().size(), 1);
        QVERIFY(!altul.hasPendingConnections());
        // The stored session must survive each refusal, including a 401.
        QCOMPARE(Seif::sesiuneaCaText(), QStringLiteral("sesiune"));
    }

    // Only 200 counts as a finished upload, so even 201 gives the failure sentence.
    void urcareEsuata_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("500") << 500;
        QTest::newRow("201") << 201;
    }

    void urcareEsuata()
    {
        QFETCH(int, status);
        // The slot is granted, so the error can come only from the PUT.
        slotBun();
        m_server->raspunde("/incarcare/k1", status);
        QCOMPARE(textulErorii(FisierGazduit::urca(QUrl::fromLocalFile(fisier("a.jpg")), m_firma, Retea::instagram)),
                 QStringLiteral("Fișierul nu a putut fi urcat. Încearcă din nou."));
    }

    void fisierNepotrivit_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<bool>("creat");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("fără extensie") << "fotografie" << true << "Tipul fișierului nu poate fi recunoscut.";
        QTest::newRow("extensie necunoscută") << "a.zzqq" << true << "Tipul fișierului nu poate fi recunoscut.";
        // The sentence names the file without its folder.
        QTest::newRow("lipsă") << "nu-exista.jpg" << false << "Fișierul „nu-exista.jpg” nu a putut fi citit.";
    }

    void fisierNepotrivit()
    {
        QFETCH(QString, nume);
        QFETCH(bool, creat);
        QFETCH(QString, eroare);
        const QString cale = creat ? fisier(nume) : m_dosar.filePath(nume);
        // A good slot is ready, so the error has to come from checking the local file. The empty
        // request list then proves that the check runs before anything is sent.
        slotBun();
        QCOMPARE(textulErorii(FisierGazduit::urca(QUrl::fromLocalFile(cale), m_firma, Retea::instagram)), eroare);
        QVERIFY(m_server->cereri().isEmpty());
    }

    void stergere_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("caleBruta"); // empty: nothing is sent
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("eroare");
        const QString esec = "Fișierul nu a putut fi șters de pe server; se șterge singur într-o zi.";
        QTest::newRow("simplă") << "k1" << "/fisiere/k1" << 204 << QString();
        // The key must stay a single path segment. The slash becomes %2F, the space %20, the
        // question mark %3F, the hash %23, the percent sign %25 and the ampersand %26.
        QTest::newRow("cheie cu separatori") << "a/b c?d#e%f&g" << "/fisiere/a%2Fb%20c%3Fd%23e%25f%26g" << 204 << QString();
        QTest::newRow("200 nu e 204") << "k1" << "/fisiere/k1" << 200 << esec;
        QTest::newRow("404") << "k1" << "/fisiere/k1" << 404 << esec;
        // As a path segment, two dots would climb out of /fisiere, and an empty key would name the
        // collection itself. Both are refused locally, so the 204 in these rows is never used.
        QTest::newRow("două puncte") << ".." << "" << 204 << esec;
        QTest::newRow("goală") << "" << "" << 204 << esec;
    }

    void stergere()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, caleBruta);
        QFETCH(int, status);
        QFETCH(QString, eroare);
        // Replies are registered under the decoded path, while caiBrute holds the encoded one.
        m_server->raspunde("/fisiere/" + cheie, status);
        const FisierGazduit gazduit{cheie, QUrl("https://cdn.example/x.jpg")};
        QCOMPARE(textulErorii(gazduit.sterge()), eroare);
        if (caleBruta.isEmpty()) {
            QVERIFY(m_server->cereri().isEmpty());
            return;
        }
        // Comparing the whole list also proves that exactly one request was made.
        QCOMPARE(m_server->caiBrute, QStringList{caleBruta});
        const auto cerere = m_server->cereri().at(0);
        QCOMPARE(cerere.metoda, QByteArray("DELETE"));
        QCOMPARE(cerere.cale, "/fisiere/" + cheie);
        // Deletion carries neither the session nor a network key, so the file's key in the path is
        // all that identifies it.
        QVERIFY(!cerere.antete.contains("x-sesiune") && !cerere.antete.contains("authorization"));
        QVERIFY(cerere.corp.isEmpty());
    }
};

// The class declares Q_OBJECT in a source file, so the moc output is included below, once the
// class is complete.
CORVALINA_TEST_MAIN(TestFisiereGazduite)
#include "tst_fisieregazduite.moc"
