/*
 * Runs the HTTP layer, the web sign-in and the account object against loopback servers and checks
 * both what comes back and what was sent. A typical case scripts a reply by path, puts a session
 * or a business's key in `Seif`, runs one coroutine to its end with `asteapta`, then reads the
 * recorded requests, the stored secrets and the object's state. Environment variables, the secret
 * store, the browser opener and the dialog switch outlive a case, so `init` resets those that
 * others depend on and each sign-in case sets its own opener. `ServerFaraSfarsit` replaces the
 * scripted server where a reply must not end.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "portrefuzatdetest.h"
#include "serverdetest.h"
#include "platform/eroare.h"
#include "server/autentificareweb.h"
#include "server/comandademo.h"
#include "server/contcorvalina.h"
#include "server/http.h"
#include "server/seif.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <atomic>
#include <memory>

namespace {

// Text that is not JSON, or is not an object, gives an empty object, so a wrong body shows up as a
// failed comparison of its fields instead of stopping the helper.
QJsonObject obiect(const QByteArray &corp)
{
    return QJsonDocument::fromJson(corp).object();
}

// A dialog that the test can cancel as the user would.
class DialogDeTest : public DialogAsteptare
{
public:
    // Static, because the factory set in `initTestCase` creates the dialog inside the sign-in,
    // where a case has no instance to configure. `init` puts it back to false before each case.
    static inline bool anuleazaImediat = false;
    void arata(const QString &, std::function<void()> laAnulare) override
    {
        // The cancel comes from the event loop, after `arata` has returned, as a click would, and
        // not from inside the call that shows the dialog. The callback is captured by value
        // because the parameter is gone by then.
        if (anuleazaImediat)
            QTimer::singleShot(0, [laAnulare] { laAnulare(); });
    }
    void inchide() override {}
};

// A broken or hostile server on a thread of its own, as a remote one runs beside the window thread:
// every request gets a 200 whose body does not end. With an announced length it sends a first piece
// and then waits. Without one it sends as fast as the client's end of the connection takes it, until
// the client hangs up or `plafon` bytes went out, and meanwhile keeps the window thread busy, as a
// page being drawn would, until `prag` bytes went out or a second has passed: a client whose bound
// the network thread does not hold then takes in far more than it may. It answers only once the
// window thread has turned to it, so whatever the client asked of its network thread before the
// answer is asked by then, however the threads are scheduled.
class ServerFaraSfarsit
{
public:
    // Ends the stream even if the client takes everything. A disconnection counts as the client's
    // refusal only if it comes before this many body bytes were written.
    static constexpr qint64 plafon = 256 * 1024 * 1024;

    // A `lungimeAnuntata` above zero announces that length and stalls; zero streams in chunks.
    // `prag` is the number of body bytes at which the window thread is let go, and matters only
    // when streaming.
    ServerFaraSfarsit(qint64 lungimeAnuntata, qint64 prag)
        : m_lungimeAnuntata(lungimeAnuntata)
        , m_prag(prag)
    {
        // The thread must run before the blocking call, since its event loop is what executes
        // `porneste`. The call returns only after the listener is open, so `adresa` has a valid
        // port as soon as the constructor is done. Both blocking calls of this class need a caller
        // on another thread than `m_fir`; from `m_fir` itself they would wait for themselves.
        m_fir.start();
        m_context.moveToThread(&m_fir);
        QMetaObject::invokeMethod(&m_context, [this] { porneste(); }, Qt::BlockingQueuedConnection);
    }

    // The sockets and the listener go on their own thread, before it ends.
    ~ServerFaraSfarsit()
    {
        // Accepted sockets are children of the listener, so this one delete takes them too, on the
        // thread that owns them. Only then may the loop be told to quit, and `wait` must finish
        // before the members go, because destroying a running QThread aborts the program.
        QMetaObject::invokeMethod(&m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_fir.quit();
        m_fir.wait();
    }

    QUrl adresa() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    // Body bytes handed to the socket, without the chunk framing and including what is still in
    // its write buffer. In the announced-length mode it stays 0. Both getters are read from the
    // window thread while `m_fir` writes, hence the atomics.
    qint64 trimise() const { return m_trimise; }
    bool inchisDeClient() const { return m_inchisDeClient; }

private:
    // Runs on `m_fir`, so the listener and the sockets it accepts belong to that thread and their
    // handlers run there. Port 0 lets the system choose a free port, which is read back for
    // `adresa`.
    void porneste()
    {
        m_server = new QTcpServer;
        m_server->listen(QHostAddress::LocalHost, 0);
        m_port = m_server->serverPort();
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
            // One `newConnection` signal may stand for several waiting connections, so the queue
            // is emptied each time.
            while (QTcpSocket *s = m_server->nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { raspunde(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    m_inchisDeClient = m_trimise < plafon;
                    s->deleteLater();
                });
            }
        });
    }

    // Answers a connection once, whatever the request says: the bytes are read only to be
    // discarded.
    void raspunde(QTcpSocket *s)
    {
        s->readAll();
        // `readyRead` may fire more than once for one request. The mark on the socket keeps a
        // second piece from starting a second reply in the middle of the first.
        if (s->property("raspuns").toBool())
            return;
        s->setProperty("raspuns", true);
        const QByteArray antet = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        // The client gets the headers and the start of a JSON object, then silence. A client that
        // judges by the announced length can refuse at once; one that waits for the bytes runs
        // into its transfer timeout, whose message is a different one.
        if (m_lungimeAnuntata > 0) {
            s->write(antet + "Content-Length: " + QByteArray::number(m_lungimeAnuntata) + "\r\n\r\n");
            s->write("{\"firma\": \"Cafeneaua Boabe Bune ☕\", \"date\": [");
            return;
        }
        // Posted to the application's thread, so it runs when that thread next handles events. It
        // first lets this thread answer, then blocks the window thread for at most a second. The
        // semaphores are captured as shared pointers because the call may still be queued when
        // this server is already destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [poate = m_poateRaspunde, destulTrimis = m_destulTrimis] {
                poate->release();
                destulTrimis->tryAcquire(1, 1000);
            },
            Qt::QueuedConnection);
        // Waits at most 20 seconds for the window thread, and answers after that in either case,
        // so a window thread that does not return to its loop cannot hold `m_fir` for good.
        m_poateRaspunde->tryAcquire(1, 20000);
        s->write(antet + "Transfer-Encoding: chunked\r\n\r\n");
        // Tops up the socket until about a megabyte is unsent, so the pace is set by how fast the
        // client reads. One piece is 21 bytes repeated 8192 times, that is 172032 bytes, announced
        // as the chunk size "2a000" in hexadecimal. The terminating zero-length chunk is not sent,
        // so the body has no end for the client.
        const auto trimite = [this, s] {
            const QByteArray bucata = QByteArray("[\"🇷🇴👍🏽\"],").repeated(8192);
            while (s->bytesToWrite() < 1024 * 1024 && m_trimise < plafon) {
                s->write(QByteArray::number(bucata.size(), 16) + "\r\n" + bucata + "\r\n");
                // True only for the piece that carries the total across `m_prag`: below it before,
                // at or above it after. The window thread is therefore released once, and not
                // again for later pieces.
                if (m_trimise < m_prag && m_trimise + bucata.size() >= m_prag)
                    m_destulTrimis->release();
                m_trimise += bucata.size();
            }
        };
        // Each time the system takes bytes from the buffer, the space is filled again. The direct
        // call afterwards puts the first pieces in without waiting for that signal.
        QObject::connect(s, &QTcpSocket::bytesWritten, s, trimite);
        trimite();
    }

    const qint64 m_lungimeAnuntata;
    const qint64 m_prag;
    QThread m_fir;
    // An object with no work of its own: it lives on `m_fir`, so calls invoked on it run there. It
    // has no parent, which `moveToThread` requires.
    QObject m_context;
    QTcpServer *m_server = nullptr; // on m_fir
    // Plain, not atomic: it is written before the constructor's blocking call returns and only
    // read afterwards.
    quint16 m_port = 0;
    std::atomic<qint64> m_trimise = 0;
    std::atomic<bool> m_inchisDeClient = false;
    const std::shared_ptr<QSemaphore> m_poateRaspunde = std::make_shared<QSemaphore>();
    const std::shared_ptr<QSemaphore> m_destulTrimis = std::make_shared<QSemaphore>();
};

} // namespace

// The own server's request form and reply rule, and the account operations, against a loopback
// server; the browser of the web sign-in is simulated.
class TestContCorvalina : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Most cases store a programming key for this id alone and leave the other without one, to
    // show that a business without a key is passed over. The cases that need two linked
    // businesses, or an unreadable key, store one for the other id as well.
    const QUuid m_cuCheie = QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9}"));
    const QUuid m_faraCheie = QUuid::fromString(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
    QUrl m_ultimaPornire;

    // Opens nothing: remembers the start address and answers with `valori` plus the right state.
    void browserCareRaspunde(const QString &valori)
    {
        // `valori` is pasted into the callback address as it stands, so it must already be
        // percent-encoded: "preluare=cod%2B1" reaches the sign-in as "cod+1". The state is copied
        // from the start address, since only a callback with the state of the waiting sign-in is
        // accepted.
        FereastraWeb::seteazaDeschizator([this, valori](const QUrl &start) {
            m_ultimaPornire = start;
            const QString stare = QUrlQuery(start).queryItemValue(QStringLiteral("stare"));
            // The callback is delivered from the event loop, after the opener has reported
            // success, as a real browser would answer later. A failed check in here leaves only
            // this lambda, but the case is still marked as failed.
            QTimer::singleShot(0, [stare, valori] {
                // A stray callback with another state is ignored; the real one follows.
                QVERIFY(!FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://logare?stare=alta&preluare=rau"))));
                QVERIFY(FereastraWeb::livreaza(
                    QUrl(QStringLiteral("corvalinasocial://logare?stare=") + stare + QLatin1Char('&') + valori)));
            });
            return true;
        });
    }

public:
    // The secret store is shared by the test programs that run side by side: each keeps its items
    // under a service of its own.
    TestContCorvalina() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.cont"); }

private slots:
    void initTestCase()
    {
        FereastraWeb::seteazaFabricaDialog([] { return std::make_unique<DialogDeTest>(); });
    }

    void init()
    {
        // A fresh server per case, so no scripted reply of an earlier case is left over.
        m_server = new ServerDeTest(this);
        // The address changes with each case, so `adresaServer` has to follow the variable at
        // every call. The comparison guards that: if an earlier address were kept, later cases
        // would talk to a server that is gone.
        qputenv("CORVALINA_SERVER", m_server->adresa().toString().toUtf8());
        QCOMPARE(ContCorvalina::adresaServer(), m_server->adresa());
        // Stored secrets survive a case, and also the end of the program, so leftovers are removed
        // before each case and not only after it. A case that stopped halfway cannot then sign in
        // the next one.
        Seif::stergeSesiunea();
        Seif::stergeCheiaFirmei(m_cuCheie, QStringLiteral("programare"));
        Seif::stergeCheiaFirmei(m_faraCheie, QStringLiteral("programare"));
        DialogDeTest::anuleazaImediat = false;
        m_ultimaPornire.clear();
    }

    void cleanup()
    {
        // Runs after failed cases too. The parent would delete the server only at the end of the
        // whole run, with the listeners of all cases open until then.
        delete m_server;
        m_server = nullptr;
    }

    // ---- requests and replies ----

    void regulaRaspunsului_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<bool>("cu401");
        QTest::addColumn<QString>("eroare"); // null: success
        QTest::addColumn<bool>("sesiune");

        const QString nuARaspuns = QStringLiteral("Serverul nu a răspuns. Încearcă din nou.");
        QTest::newRow("200 gol") << 200 << QByteArray() << true << QString() << false;
        QTest::newRow("299 cu corp") << 299 << QByteArray("{\"a\":1}") << true << QString() << false;
        // A 401 on an account request means the session has ended and its text is not used; the
        // "-" only marks the row as a failure. With `cu401` false, as in the next row, the same
        // status is an ordinary refusal and keeps the server's text.
        QTest::newRow("401 la cont") << 401 << QByteArray("{\"eroare\":\"ignorat\"}") << true << QString("-") << true;
        QTest::newRow("401 în afara contului") << 401 << QByteArray("{\"eroare\":\"Cheie greșită.\"}") << false
                                               << QStringLiteral("Cheie greșită.") << false;
        QTest::newRow("500 eroare goală") << 500 << QByteArray("{\"eroare\":\"\"}") << true << QString("") << false;
        QTest::newRow("404 HTML") << 404 << QByteArray("<html>nu</html>") << true << nuARaspuns << false;
        QTest::newRow("422 eroare număr") << 422 << QByteArray("{\"eroare\":5}") << true << nuARaspuns << false;
        QTest::newRow("503 cu text") << 503 << QByteArray("{\"eroare\":\"Mentenanță.\"}") << true
                                     << QStringLiteral("Mentenanță.") << false;
        // The reply names no place to go, so there is nothing to follow, and a status outside 200
        // to 299 counts as a failure even with an empty body.
        QTest::newRow("302 neurmat") << 302 << QByteArray() << true << nuARaspuns << false;
    }

    void regulaRaspunsului()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(bool, cu401);
        QFETCH(QString, eroare);
        QFETCH(bool, sesiune);
        // Each row gets a path of its own, made only of hexadecimal digits, although row names
        // hold spaces and Romanian letters: "200 gol" becomes "regula/32303020676f6c".
        const QString cale = QStringLiteral("regula/") + QString::fromLatin1(QTest::currentDataTag()).toUtf8().toHex();
        m_server->raspunde(QLatin1Char('/') + cale, status, corp);
        // A row ends in one of three ways: a returned body, an ended session or a connection error
        // with a text. Each branch also checks that it was the expected one, so an exception on a
        // success row, or a return on a failure row, fails the case.
        try {
            const QByteArray primit = asteapta(ContCorvalina::trimite(ContCorvalina::cerere(cale, "GET"), cu401));
            QVERIFY2(eroare.isNull(), "trebuia să eșueze");
            QCOMPARE(primit, corp);
        } catch (const EroareSesiune &) {
            QVERIFY(sesiune);
        } catch (const EroareConexiune &e) {
            QVERIFY(!sesiune);
            QCOMPARE(e.errorDescription(), eroare);
        }
    }

    // A job's outcome or a refusal that quotes the session or the business's key comes back
    // without it; a reply that quotes nothing is passed on byte for byte (see above).
    void raspunsulServeruluiFaraSecreteleCererii()
    {
        Seif::scrieSesiunea("sesiunea-mea-7Qx");
        Seif::scrieFirma("cheie-programare-9Zk", m_cuCheie, QStringLiteral("programare"));
        m_server->raspunde(QStringLiteral("/programari"), 200,
                           R"({"programari":[{"id":"j1","erori":["Facebook: Invalid OAuth access token: cheie-programare-9Zk",)"
                           R"("Sesiunea sesiunea-mea-7Qx a expirat 😕"]}]})");
        m_server->raspunde(QStringLiteral("/refuz"), 500, R"({"eroare":"Sesiunea sesiunea-mea-7Qx a expirat."})");

        // The optional is dereferenced unchecked because the key was stored a few lines above;
        // without a readable key it would be empty. This request carries both secrets, and the
        // reply quotes one in each error, so both must come back as "…" with the text around them
        // unchanged.
        const QByteArray primit =
            asteapta(ContCorvalina::trimite(*ContCorvalina::cerereFirma(QStringLiteral("programari"), "GET", m_cuCheie)));
        const QJsonArray erori{"Facebook: Invalid OAuth access token: …", "Sesiunea … a expirat 😕"};
        QCOMPARE(obiect(primit),
                 (QJsonObject{{"programari", QJsonArray{QJsonObject{{"id", "j1"}, {"erori", erori}}}}}));
        // The same cleaning on the failure path, where the server's text becomes the exception's
        // message. This request carries the session but no business key.
        QCOMPARE(textulErorii(ContCorvalina::trimite(ContCorvalina::cerere(QStringLiteral("refuz"), "GET"))),
                 QStringLiteral("Sesiunea … a expirat."));
    }

    void antetelePentruFirmaSiSesiune()
    {
        Seif::scrieSesiunea("sesiunea-mea");
        Seif::scrieFirma("cheie-programare", m_cuCheie, QStringLiteral("programare"));
        m_server->raspunde(QStringLiteral("/cont/firma"), 200);

        // Building the request reads the secrets from the store, so both have to be written first.
        // The id is sent in capitals and without braces, though the constant is written in lower
        // case with them.
        const auto cerere = ContCorvalina::cerereFirma(QStringLiteral("cont/firma"), "POST", m_cuCheie);
        QVERIFY(cerere);
        QCOMPARE(cerere->cerere.transferTimeout(), 60000);
        asteapta(ContCorvalina::trimite(*cerere));
        const auto cereri = m_server->cereriPentru(QStringLiteral("/cont/firma"));
        QCOMPARE(cereri.size(), 1);
        QCOMPARE(cereri[0].metoda, QByteArray("POST"));
        QCOMPARE(cereri[0].antet("X-Sesiune"), QByteArray("sesiunea-mea"));
        QCOMPARE(cereri[0].antet("X-Firma"), QByteArray("0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9"));
        QCOMPARE(cereri[0].antet("Authorization"), QByteArray("Bearer cheie-programare"));

        // No key, or a key that is not UTF-8: the business is skipped.
        QVERIFY(!ContCorvalina::cerereFirma(QStringLiteral("cont/firma"), "POST", m_faraCheie));
        // These two bytes cannot occur in UTF-8. The store accepts them, and it is the building of
        // the request that gives up.
        Seif::scrieFirma("\xff\xfe", m_faraCheie, QStringLiteral("programare"));
        QVERIFY(!ContCorvalina::cerereFirma(QStringLiteral("cont/firma"), "POST", m_faraCheie));
    }

    // Two ways to send no session: the caller asks for none although one is stored, or asks for
    // one that is not valid UTF-8. In the second case the request still goes out, only without the
    // header, unlike a business request with an unreadable key, which is not built at all.
    void jsonFaraSesiuneSiSesiuneNeUtf8()
    {
        m_server->raspunde(QStringLiteral("/json"), 200, "{}");
        Seif::scrieSesiunea("veche");
        asteapta(ContCorvalina::trimiteJson(QStringLiteral("json"), QJsonObject{{"a", "b"}}, false));
        Seif::scrieSesiunea("\xff\xfe");
        asteapta(ContCorvalina::trimiteJson(QStringLiteral("json"), QJsonObject{{"a", "b"}}, true));
        const auto cereri = m_server->cereriPentru(QStringLiteral("/json"));
        QCOMPARE(cereri.size(), 2);
        for (const auto &c : cereri) {
            QVERIFY(!c.antete.contains("x-sesiune"));
            QCOMPARE(c.antet("Content-Type"), QByteArray("application/json"));
            QCOMPARE(c.corp, QByteArray("{\"a\":\"b\"}"));
        }
    }

    // The same refused connection is worded by who was called: the own server is said to be
    // unreachable, while for another network the user is told to check the internet connection.
    void esecDeTransportFaraAdresa_data()
    {
        QTest::addColumn<bool>("serverPropriu");
        QTest::addColumn<bool>("inchideLaConectare"); // accepts, then drops the connection
        QTest::addColumn<QString>("text");
        const QString serverOprit = QStringLiteral("Serverul nu poate fi contactat acum. Încearcă din nou.");
        QTest::newRow("serverul propriu refuză") << true << false << serverOprit;
        QTest::newRow("serverul propriu închide") << true << true << serverOprit;
        QTest::newRow("o rețea refuză")
            << false << false << QStringLiteral("Nu există conexiune la internet. Verifică rețeaua și încearcă din nou.");
    }
    void esecDeTransportFaraAdresa()
    {
        QFETCH(bool, serverPropriu);
        QFETCH(bool, inchideLaConectare);
        QFETCH(QString, text);
        // A port nobody listens on, or one that hangs up at once, named by a test override so
        // plain http is allowed. The refusing port stays bound, never listening, for the whole
        // case: a port closed and given back could be taken by another test program meanwhile.
        QTcpServer liber;
        PortRefuzatDeTest refuza;
        quint16 port = 0;
        if (inchideLaConectare) {
            QVERIFY(liber.listen(QHostAddress::LocalHost, 0));
            port = liber.serverPort();
            connect(&liber, &QTcpServer::newConnection, &liber, [&liber] {
                while (QTcpSocket *s = liber.nextPendingConnection()) {
                    s->close();
                    s->deleteLater();
                }
            });
        } else {
            port = refuza.port();
            QVERIFY(port != 0);
        }
        const QByteArray adresaInchisa = QByteArray("http://127.0.0.1:") + QByteArray::number(port);
        // Only the variable the row needs is changed. For the own server this replaces the address
        // set by `init`, and the next `init` sets it again.
        qputenv(serverPropriu ? "CORVALINA_SERVER" : "CORVALINA_TEST_INCHIS", adresaInchisa);
        const QUrl baza = serverPropriu ? ContCorvalina::adresaServer()
                                        : Http::adresaDeBaza(QStringLiteral("nefolosita"), "CORVALINA_TEST_INCHIS", QStringLiteral("https://x.invalid"));
        QUrl adresa = Http::adresaCu(baza, QStringLiteral("cale/secreta"));
        // The address carries a token on purpose. Comparing the whole message, not a part of it,
        // proves that neither the path nor the query found its way into the text shown to the
        // user.
        adresa.setQuery(QStringLiteral("access_token=TOKEN-SECRET"));
        QCOMPARE(textulErorii(Http::trimite(serverPropriu ? Http::cerereServer(adresa) : Http::cerere(adresa), "GET")), text);
    }

    // A network that quotes the credential back: in its error sentence, in an ordinary field, in
    // a member name, in a paging address and in a header, as it went or in another spelling.
    // Whichever way the request carried it, nothing read from the reply holds it.
    void secreteleCereriiNuIesDinRaspuns_data()
    {
        QTest::addColumn<QString>("purtare");
        QTest::addColumn<QString>("ecou");
        QTest::newRow("Authorization") << "antet" << "ca atare";
        QTest::newRow("sesiunea") << "sesiune" << "ca atare";
        QTest::newRow("în adresă") << "interogare" << "ca atare";
        QTest::newRow("în corpul JSON") << "json" << "ca atare";
        QTest::newRow("în formular") << "formular" << "ca atare";
        QTest::newRow("numit de apelant") << "numit" << "ca atare";
        QTest::newRow("ecou %XX") << "antet" << "procent mare";
        QTest::newRow("ecou %xx") << "interogare" << "procent mic";
        QTest::newRow("ecou Base64") << "antet" << "base64";
        QTest::newRow("ecou Base64 fără =") << "json" << "base64 fara egal";
        QTest::newRow("ecou Base64 URL") << "sesiune" << "base64url";
        QTest::newRow("ecou Base64 URL fără =") << "antet" << "base64url fara egal";
        QTest::newRow("ecou Base64 în %xx") << "formular" << "base64 procent mic";
        // The parser drops the mark at the head of a member name and keeps the name out of order.
        QTest::newRow("ecou după U+FEFF") << "antet" << "bom";
        // Inside a longer Base64 value, at each of the three places a group of three bytes allows.
        QTest::newRow("ecou Basic client:") << "antet" << "basic 7";
        QTest::newRow("ecou Basic client1:") << "json" << "basic 8";
        QTest::newRow("ecou Basic clientul: URL") << "interogare" << "basic url 9";
    }
    void secreteleCereriiNuIesDinRaspuns()
    {
        QFETCH(QString, purtare);
        QFETCH(QString, ecou);
        // Its Base64 holds "/" and ends in "==", so each Base64 spelling differs from the others.
        const QString secret = QStringLiteral("EAAGm0PX4ZCpsBA+kq/ZB7x?~");
        // Percent-encoding changes three characters of the secret, "+" to "%2B", "/" to "%2F" and
        // "?" to "%3F", while "~" stays as it is.
        const QByteArray codat = QUrl::toPercentEncoding(secret);
        // Lowers only the two digits after each percent sign, so "%2B" becomes "%2b". Lowering the
        // whole text would alter the letters of the secret itself and give a different value, not
        // another spelling of the same one. The length test stops at an escape cut off at the end.
        const auto procentMic = [](QString text) {
            for (qsizetype i = text.indexOf(QLatin1Char('%')); i >= 0 && i + 2 < text.size(); i = text.indexOf(QLatin1Char('%'), i + 1))
                text.replace(i + 1, 2, text.mid(i + 1, 2).toLower());
            return text;
        };
        const QByteArray base64 = secret.toUtf8().toBase64();
        const QByteArray base64Url = secret.toUtf8().toBase64(QByteArray::Base64UrlEncoding);
        // The number in the "basic" names is the length of what precedes the secret. Base64 works
        // on groups of three bytes, so 7, 8 and 9 bytes shift the secret by one, two and no places
        // within a group, and the same secret gives three different runs of characters.
        const QHash<QString, QString> forme{
            {"ca atare", secret},
            {"procent mare", QString::fromLatin1(codat)},
            {"procent mic", procentMic(QString::fromLatin1(codat))},
            {"base64", QString::fromLatin1(base64)},
            {"base64 fara egal", QString::fromLatin1(base64).remove(QLatin1Char('='))},
            {"base64url", QString::fromLatin1(base64Url)},
            {"base64url fara egal", QString::fromLatin1(base64Url).remove(QLatin1Char('='))},
            {"base64 procent mic", procentMic(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(base64))))},
            {"bom", QChar(0xFEFF) + secret},
            {"basic 7", QString::fromLatin1(("client:" + secret.toUtf8() + ":ro").toBase64())},
            {"basic 8", QString::fromLatin1(("client1:" + secret.toUtf8()).toBase64())},
            {"basic url 9", QString::fromLatin1(("clientul:" + secret.toUtf8()).toBase64(QByteArray::Base64UrlEncoding))},
        };
        // A mistyped form name in a row would otherwise give an empty `forma`, and the reply would
        // echo nothing.
        QVERIFY(forme.contains(ecou));
        const QString forma = forme.value(ecou);
        // What stands where the form stood: the mark before a secret is no part of it.
        const QString ramas = ecou == "bom" ? QChar(0xFEFF) + QStringLiteral("…") : QStringLiteral("…");
        ServerDeTest retea;
        qputenv("CORVALINA_TEST_RETEA", retea.adresa().toString().toUtf8());
        const QUrl baza = Http::adresaDeBaza(QStringLiteral("nefolosita"), "CORVALINA_TEST_RETEA", QStringLiteral("https://x.invalid"));
        ServerDeTest::Raspuns raspunsRetea;
        raspunsRetea.status = 400;
        // The chosen form stands in the message, in a plain field and as both a member's name and
        // its value. The paging address uses the percent-encoded form in every row, so each row
        // also checks that spelling.
        raspunsRetea.corp = QJsonDocument(QJsonObject{
                                      {"error", QJsonObject{{"message", "Invalid OAuth access token: " + forma}, {"code", 190}}},
                                      {"name", "Cofetăria " + forma + " 🎂"},
                                      {forma, QJsonArray{forma}},
                                      {"paging", QJsonObject{{"next", "https://graph.exemplu.ro/v26.0/101?access_token=" + QString::fromLatin1(codat)}}},
                                  })
                        .toJson();
        raspunsRetea.antete = {{"WWW-Authenticate", "Bearer realm=\"graph\", token=\"" + forma.toUtf8() + "\""}};
        retea.raspunde(QStringLiteral("/v26.0/101/feed"), raspunsRetea);

        QUrl adresa = Http::adresaCu(baza, QStringLiteral("v26.0/101/feed"));
        QByteArray corp;
        QNetworkRequest cerere = Http::cerere(adresa);
        if (purtare == "antet") {
            cerere.setRawHeader("Authorization", "Bearer " + secret.toUtf8());
        } else if (purtare == "sesiune") {
            cerere.setRawHeader("X-Sesiune", secret.toUtf8());
        } else if (purtare == "interogare") {
            // The request was built before the query was added and holds its own copy of the
            // address, so the address has to be set again.
            adresa.setQuery("fields=name&access_token=" + codat);
            cerere.setUrl(adresa);
        } else if (purtare == "json") {
            cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
            corp = QJsonDocument(QJsonObject{{"client_secret", secret}, {"mesaj", "Bună 👋"}}).toJson(QJsonDocument::Compact);
        } else if (purtare == "formular") {
            cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
            corp = "message=Bun%C4%83&appsecret=" + codat;
        } else {
            // Here neither the address, a header nor the body holds the secret. The request only
            // has it named as something to keep out of the reply.
            Http::adaugaSecret(cerere, secret);
        }
        // The rows without a body go as GET; the JSON and form rows, which fill `corp`, go as
        // POST.
        const Http::Raspuns raspuns = asteapta(Http::trimite(cerere, corp.isEmpty() ? "GET" : "POST", corp));
        QCOMPARE(retea.cereriPentru(QStringLiteral("/v26.0/101/feed")).size(), 1);

        const std::optional<QJsonObject> obiect = raspuns.obiect();
        QVERIFY(obiect);
        // Writing the parsed object out again puts names, values and nested addresses into one
        // text, so a single search covers them all. The exact comparisons that follow prove that
        // only the secret was cut and the words around it, emoji included, stayed.
        const QByteArray citit = QJsonDocument(*obiect).toJson();
        QVERIFY2(!citit.contains(secret.toUtf8()) && !citit.contains(codat) && !citit.contains(forma.toUtf8()), citit.constData());
        QCOMPARE(obiect->value("error").toObject().value("message").toString(), "Invalid OAuth access token: " + ramas);
        QCOMPARE(obiect->value("name").toString(), "Cofetăria " + ramas + " 🎂");
        for (const auto &[nume, valoare] : raspuns.antete)
            QVERIFY2(!valoare.contains(forma.toUtf8()), valoare.constData());
        QCOMPARE(raspuns.antet("www-authenticate"),
                 std::optional<QByteArray>("Bearer realm=\"graph\", token=\"" + ramas.toUtf8() + "\""));
        // The reply can clean other text by the same rule, for a caller that composes a message of
        // its own from pieces of it.
        QCOMPARE(raspuns.curat("Cheia Basic " + forma + " a expirat."), "Cheia Basic " + ramas + " a expirat.");
    }

    void adreseNesigureRefuzate_data()
    {
        QTest::addColumn<QString>("adresa");
        // Plain http is refused for a distant host and also for loopback when no test override has
        // named it. The third row shows that other schemes do not pass either.
        QTest::newRow("http în afară") << QStringLiteral("http://exemplu.ro/cont");
        QTest::newRow("loopback nenumit de test") << QStringLiteral("http://127.0.0.1:9/cont");
        QTest::newRow("altă schemă") << QStringLiteral("ftp://exemplu.ro/cont");
    }

    void adreseNesigureRefuzate()
    {
        QFETCH(QString, adresa);
        QCOMPARE(textulErorii(Http::trimite(Http::cerere(QUrl(adresa)), "GET")),
                 QStringLiteral("Adresa serverului nu este sigură. Cererea nu a fost trimisă."));
    }

    void adresaDeBazaDinMediu()
    {
        // An override may point to another https server, but plain http to a host that is not
        // loopback is ignored and the default is used, without an error.
        qputenv("CORVALINA_TEST_BAZA", "http://exemplu.ro");
        QCOMPARE(Http::adresaDeBaza(QStringLiteral("nefolosita"), "CORVALINA_TEST_BAZA", QStringLiteral("https://implicit.ro")),
                 QUrl(QStringLiteral("https://implicit.ro")));
        qputenv("CORVALINA_TEST_BAZA", "https://alt.exemplu.ro");
        QCOMPARE(Http::adresaDeBaza(QStringLiteral("nefolosita"), "CORVALINA_TEST_BAZA", QStringLiteral("https://implicit.ro")),
                 QUrl(QStringLiteral("https://alt.exemplu.ro")));
    }

    void timpDepasit()
    {
        ServerDeTest::Raspuns lent;
        lent.corp = "{}";
        // The reply comes after 1500 ms and the request gives up after 200 ms, which leaves a wide
        // margin on a slow machine. The request goes through `Http::trimite` directly so that its
        // timeout can be shortened first.
        lent.intarziereMs = 1500;
        m_server->raspunde(QStringLiteral("/lent"), lent);
        QNetworkRequest cerere = ContCorvalina::cerere(QStringLiteral("lent"), "GET").cerere;
        cerere.setTransferTimeout(200);
        QCOMPARE(textulErorii(Http::trimite(cerere, "GET")), QStringLiteral("Serverul nu a răspuns la timp. Încearcă din nou."));
    }

    void redirectionareDoarInAceeasiOrigine()
    {
        ServerDeTest alt;
        alt.raspunde(QStringLiteral("/furat"), 200, "{}");
        qputenv("CORVALINA_TEST_ALT", alt.adresa().toString().toUtf8());
        // The returned address is not needed. The call names the second server through a test
        // override, as the other cases do before plain http to loopback, so that the redirect is
        // judged by its origin and not by its scheme.
        Http::adresaDeBaza(QStringLiteral("nefolosita"), "CORVALINA_TEST_ALT", QStringLiteral("https://x.invalid"));
        ServerDeTest::Raspuns redirect;
        redirect.status = 302;
        redirect.antete = {{"Location", alt.adresa().toString().toUtf8() + "/furat"}};
        m_server->raspunde(QStringLiteral("/redirect"), redirect);
        Seif::scrieSesiunea("sesiunea-mea");
        QVERIFY(!textulErorii(ContCorvalina::trimite(ContCorvalina::cerere(QStringLiteral("redirect"), "GET"))).isNull());
        // The check that matters: the request carried a session, and the other server must not
        // have been contacted at all, not merely have had its answer dropped.
        QVERIFY(alt.cereri().isEmpty());
    }

    void raspunsulPreaMareEsteOprit_data()
    {
        QTest::addColumn<qint64>("lungimeAnuntata"); // 0: streamed without a length
        QTest::addColumn<bool>("serverPropriu");
        QTest::addColumn<QString>("text");
        const QString server = QStringLiteral("Serverul nu a răspuns. Încearcă din nou.");
        const QString retea = QStringLiteral("Rețeaua nu a răspuns. Încearcă din nou.");
        QTest::newRow("fără sfârșit") << qint64(0) << true << server;
        QTest::newRow("500 MB anunțați") << qint64(500) * 1024 * 1024 << true << server;
        QTest::newRow("fără sfârșit de la o rețea") << qint64(0) << false << retea;
        QTest::newRow("500 MB anunțați de o rețea") << qint64(500) * 1024 * 1024 << false << retea;
    }
    void raspunsulPreaMareEsteOprit()
    {
        QFETCH(qint64, lungimeAnuntata);
        QFETCH(bool, serverPropriu);
        QFETCH(QString, text);
        // What may have left the server before the client hangs up: what the client took and what its
        // network thread may read ahead (the limit each), what the kernel's buffers of one loopback
        // connection hold at most, and the server's own unsent megabyte.
        const auto maximDinSistem = [](const char *fisier) {
            QFile f(QString::fromLatin1(fisier));
            const QList<QByteArray> valori = f.open(QIODevice::ReadOnly) ? f.readAll().simplified().split(' ') : QList<QByteArray>();
            return valori.size() == 3 ? valori[2].toLongLong() : qint64(32) * 1024 * 1024;
        };
        const qint64 marja = maximDinSistem("/proc/sys/net/ipv4/tcp_rmem") + maximDinSistem("/proc/sys/net/ipv4/tcp_wmem")
            + 2 * Http::limitaRaspuns;
        // The window thread is held until the server has written more than a bounded client lets
        // through, or a second has passed. A client that applies its limit only on the window
        // thread would read on during that time and overshoot the total checked below.
        ServerFaraSfarsit ostil(lungimeAnuntata, Http::limitaRaspuns + marja);
        qputenv(serverPropriu ? "CORVALINA_SERVER" : "CORVALINA_TEST_OSTIL", ostil.adresa().toString().toUtf8());
        const QUrl baza = serverPropriu ? ContCorvalina::adresaServer()
                                        : Http::adresaDeBaza(QStringLiteral("nefolosita"), "CORVALINA_TEST_OSTIL", QStringLiteral("https://x.invalid"));
        const QUrl adresa = Http::adresaCu(baza, QStringLiteral("cont"));
        QNetworkRequest cerere = serverPropriu ? Http::cerereServer(adresa) : Http::cerere(adresa);
        // Only so that a client which waits for the announced bytes fails here instead of hanging.
        cerere.setTransferTimeout(20000);
        QCOMPARE(textulErorii(Http::trimite(cerere, "GET")), text);
        // With an announced length the server sends only its first piece and counts nothing, so
        // the error text is the whole proof there.
        if (lungimeAnuntata == 0) {
            // The client hung up, having taken no more than it may hold.
            QTRY_VERIFY2_WITH_TIMEOUT(ostil.inchisDeClient(), QByteArray::number(ostil.trimise()).constData(), 20000);
            QVERIFY2(ostil.trimise() <= Http::limitaRaspuns + marja, QByteArray::number(ostil.trimise()).constData());
        }
    }

    // Outside the demo the start is refused, and the second check confirms that the refusal left
    // no listener behind.
    void comandaDemoNuSeAscultaInAfaraDemo()
    {
        QVERIFY(!ComandaDemo::instanta().porneste());
        QVERIFY(!ComandaDemo::instanta().asculta());
    }

    // ---- proof key and callback ----

    void cheiaDeDovadaRfc7636()
    {
        // The fixed pair is the example of RFC 7636: the challenge is the SHA-256 of the verifier
        // in Base64url without padding. A new verifier has 43 characters, the shortest the
        // standard allows and the length 32 bytes take in that encoding.
        QCOMPARE(AutentificareWeb::provocare(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
        const QString a = AutentificareWeb::verificatorNou();
        const QString b = AutentificareWeb::verificatorNou();
        QVERIFY(a != b);
        for (const QString &v : {a, b}) {
            QCOMPARE(v.size(), 43);
            QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}$")).match(v).hasMatch());
        }
    }

    // A name without "=" is present with an empty value, whereas null in the table means the name
    // is absent, and the two must stay distinct. A "+" is kept as a plus and not read as a space,
    // since a one-time code may contain one.
    void valorileCallbackului_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("valoare"); // null: absent
        QTest::newRow("primul câștigă") << "corvalinasocial://x?preluare=unu&preluare=doi" << "preluare" << "unu";
        QTest::newRow("fără egal") << "corvalinasocial://x?preluare" << "preluare" << "";
        QTest::newRow("plus rămâne") << "corvalinasocial://x?preluare=a+b" << "preluare" << "a+b";
        QTest::newRow("decodat") << "corvalinasocial://x?eroare=Acces%20refuzat%C4%83" << "eroare" << "Acces refuzată";
        QTest::newRow("fără interogare") << "corvalinasocial://x" << "preluare" << QString();
    }

    void valorileCallbackului()
    {
        QFETCH(QString, adresa);
        QFETCH(QString, nume);
        QFETCH(QString, valoare);
        const auto valori = AutentificareWeb::valoriCallback(QUrl(adresa));
        QCOMPARE(valori.contains(nume), !valoare.isNull());
        if (!valoare.isNull())
            QCOMPARE(valori.value(nume), valoare);
    }

    void callbackFaraFluxInAsteptareEsteIgnorat()
    {
        QVERIFY(!FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://logare?stare=x&preluare=y"))));
    }

    // ---- the account ----

    void logareCompleta()
    {
        // The old session is there to be ignored and replaced: it must not go with the exchange of
        // the code, and the new one must be in the store before the business is linked.
        Seif::scrieSesiunea("veche");
        Seif::scrieFirma("cheie-programare", m_cuCheie, QStringLiteral("programare"));
        m_server->raspunde(QStringLiteral("/cont/preluare"), 200, "{\"sesiune\":\"s-noua\"}");
        m_server->raspunde(QStringLiteral("/cont/firma"), 200);
        m_server->raspunde(QStringLiteral("/cont"), 200, "{}");
        browserCareRaspunde(QStringLiteral("preluare=cod%2B1"));

        ContCorvalina cont;
        QSignalSpy seLogheaza(&cont, &ContCorvalina::seLogheazaChanged);
        // Both businesses are offered, but only the first has a key, so a single linking request
        // is expected below.
        asteapta(cont.intraCuApple({m_cuCheie, m_faraCheie}));

        QCOMPARE(m_ultimaPornire.path(), QStringLiteral("/cont/apple/start"));
        const auto elemente = QUrlQuery(m_ultimaPornire).queryItems();
        QCOMPARE(elemente.size(), 2);
        QCOMPARE(elemente[0].first, QStringLiteral("stare"));
        QCOMPARE(elemente[1].first, QStringLiteral("provocare"));

        const auto schimb = m_server->cereriPentru(QStringLiteral("/cont/preluare"));
        QCOMPARE(schimb.size(), 1);
        QVERIFY(!schimb[0].antete.contains("x-sesiune"));
        const QJsonObject corp = obiect(schimb[0].corp);
        QCOMPARE(corp.value("preluare").toString(), QStringLiteral("cod+1"));
        // The browser carries only the challenge, and the verifier appears first in the exchange.
        // Hashing the verifier again must give the challenge from the start address, or the server
        // could not tie the two together. The next check makes sure that the verifier is not
        // simply the state, which travels openly through the browser.
        QCOMPARE(AutentificareWeb::provocare(corp.value("verificator").toString()), elemente[1].second);
        QVERIFY(corp.value("verificator").toString() != elemente[0].second);

        QCOMPARE(Seif::citesteSesiunea(), QByteArray("s-noua"));
        const auto legari = m_server->cereriPentru(QStringLiteral("/cont/firma"));
        QCOMPARE(legari.size(), 1);
        QCOMPARE(legari[0].antet("X-Sesiune"), QByteArray("s-noua"));
        QCOMPARE(legari[0].antet("Authorization"), QByteArray("Bearer cheie-programare"));
        const auto verificari = m_server->cereriPentru(QStringLiteral("/cont"));
        QCOMPARE(verificari.size(), 1);
        QCOMPARE(verificari[0].metoda, QByteArray("GET"));
        QVERIFY(cont.conectat());
        QVERIFY(!cont.seLogheaza());
        QVERIFY(cont.problema().isNull());
        // One change when the sign-in starts and one when it ends; a repeated notice for the same
        // value would show up here.
        QCOMPARE(seLogheaza.size(), 2);
        // The callback was taken once.
        QVERIFY(!FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://logare?stare=") + elemente[0].second
                                             + QStringLiteral("&preluare=x"))));
    }

    void logareEsuata_data()
    {
        QTest::addColumn<QString>("callback"); // null: the browser does not open
        QTest::addColumn<int>("statusSchimb");
        QTest::addColumn<QByteArray>("corpSchimb");
        QTest::addColumn<QString>("problema");
        // This row brings both an error and a code, and the error wins. The value is
        // percent-decoded before it is shown.
        QTest::newRow("eroare în callback") << "eroare=Apple%20a%20refuzat&preluare=x" << 200 << QByteArray()
                                           << "Apple a refuzat";
        QTest::newRow("nici eroare, nici cod") << "altceva=1" << 200 << QByteArray()
                                              << "Serverul nu a trimis logarea. Încearcă din nou.";
        QTest::newRow("browserul nu pornește") << QString() << 200 << QByteArray()
                                              << "Browserul nu a putut fi deschis.";
        QTest::newRow("schimb refuzat") << "preluare=c" << 400 << QByteArray("{\"eroare\":\"Cod expirat.\"}")
                                       << "Cod expirat.";
    }

    void logareEsuata()
    {
        QFETCH(QString, callback);
        QFETCH(int, statusSchimb);
        QFETCH(QByteArray, corpSchimb);
        QFETCH(QString, problema);
        if (callback.isNull())
            FereastraWeb::seteazaDeschizator([](const QUrl &) { return false; });
        else
            browserCareRaspunde(callback);
        m_server->raspunde(QStringLiteral("/cont/preluare"), statusSchimb, corpSchimb);
        ContCorvalina cont;
        // `intraCuApple` does not throw for these failures: it finishes normally and leaves the
        // text in `problema`, with no session stored and the progress flag lowered.
        asteapta(cont.intraCuApple({}));
        QCOMPARE(cont.problema(), problema);
        QVERIFY(!cont.seLogheaza());
        QVERIFY(!cont.conectat());
        QCOMPARE(Seif::citesteSesiunea(), std::nullopt);
    }

    void anulareaEsteTacuta()
    {
        DialogDeTest::anuleazaImediat = true;
        // The browser opens but no callback follows, so the dialog's cancel is the only way out.
        // The earlier problem is cleared, no new one is set, and a business with an id at hand
        // still causes no request.
        FereastraWeb::seteazaDeschizator([](const QUrl &) { return true; });
        ContCorvalina cont;
        cont.setProblema(QStringLiteral("veche"));
        asteapta(cont.intraCuApple({m_cuCheie}));
        QVERIFY(cont.problema().isNull());
        QVERIFY(!cont.seLogheaza());
        QVERIFY(!cont.conectat());
        QVERIFY(m_server->cereri().isEmpty());
    }

    // Only one sign-in can wait for a callback. Starting another must wake the first and let it
    // finish, or its coroutine would stay suspended for good, and the first must not put a message
    // of its own over the second's.
    void oADouaLogareOIncheiePePrima()
    {
        FereastraWeb::seteazaDeschizator([](const QUrl &) { return true; });
        ContCorvalina cont;
        bool primaGata = false;
        // Named, so that its captures outlive the suspended coroutine.
        auto logare = [&]() -> QCoro::Task<> {
            co_await cont.intraCuApple({});
            primaGata = true;
        };
        // A QCoro task runs at once up to its first suspension, so the first sign-in is under way
        // before the opener is replaced for the second. The task is kept in a variable until it
        // has finished.
        auto prima = logare();
        browserCareRaspunde(QStringLiteral("eroare=Refuzat"));
        asteapta(cont.intraCuApple({}));
        // The first coroutine may be resumed only in a later round of the event loop, after the
        // second has already ended, so its end is polled.
        QTRY_VERIFY(primaGata);
        QCOMPARE(cont.problema(), QStringLiteral("Refuzat"));
        QVERIFY(!cont.seLogheaza());
        QVERIFY(m_server->cereri().isEmpty());
    }

    void verificareaSesiunii_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<bool>("ramaneConectat");
        // "-" : no record; "" : a record without e-mail.
        QTest::addColumn<QString>("email");
        // The same address as the record put in place by hand below. The rows that expect it show
        // that an unreadable reply or a server failure neither signs the user out nor erases what
        // was known; only the 401 does.
        const QString vechi = QStringLiteral("vechi@exemplu.ro");
        QTest::newRow("200 cu e-mail") << 200 << QByteArray(R"({"email":"ana.ionescu+🇷🇴@brutăria.ro","nume":"Ana"})") << true
                                       << QStringLiteral("ana.ionescu+🇷🇴@brutăria.ro");
        QTest::newRow("200 fără e-mail") << 200 << QByteArray(R"({"email":null,"nume":"Ana"})") << true << QString("");
        QTest::newRow("200 ilizibil păstrează") << 200 << QByteArray("<html>ok</html>") << true << vechi;
        QTest::newRow("500 păstrează") << 500 << QByteArray("{}") << true << vechi;
        QTest::newRow("401 golește") << 401 << QByteArray("{}") << false << QStringLiteral("-");
    }

    void verificareaSesiunii()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(bool, ramaneConectat);
        QFETCH(QString, email);
        Seif::scrieSesiunea("s");
        m_server->raspunde(QStringLiteral("/cont"), status, corp);
        ContCorvalina cont;
        // A new object takes its signed-in state from the store, which is why the session is
        // written before it is constructed.
        QVERIFY(cont.conectat());
        cont.setStare(ContCorvalina::Stare{QStringLiteral("vechi@exemplu.ro")});
        asteapta(cont.reimprospateaza());
        QCOMPARE(cont.conectat(), ramaneConectat);
        QCOMPARE(Seif::citesteSesiunea().has_value(), ramaneConectat);
        const auto stare = cont.stare();
        QCOMPARE(stare.has_value(), email != QLatin1String("-"));
        if (stare)
            QCOMPARE(stare->email.value_or(QString("")), email);
        // Signed out: nothing is sent.
        m_server->golesteCererile();
        cont.setConectat(false);
        asteapta(cont.reimprospateaza());
        QVERIFY(m_server->cereri().isEmpty());
    }

    void legareaFirmelor_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<QString>("problema");
        // A business the server does not know is no concern of the user's and is passed over in
        // silence. The same status with another text is shown.
        QTest::newRow("firmă necunoscută") << QByteArray("{\"eroare\":\"Firma nu este recunoscută.\"}") << QString();
        QTest::newRow("alt text") << QByteArray("{\"eroare\":\"Abonamentul a expirat.\"}") << "Abonamentul a expirat.";
    }

    void legareaFirmelor()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(QString, problema);
        Seif::scrieSesiunea("s");
        Seif::scrieFirma("k1", m_cuCheie, QStringLiteral("programare"));
        Seif::scrieFirma("k2", m_faraCheie, QStringLiteral("programare"));
        m_server->raspunde(QStringLiteral("/cont/firma"), 403, raspuns);
        m_server->raspunde(QStringLiteral("/cont"), 200, "{}");
        ContCorvalina cont;
        asteapta(cont.legaFirmele({m_cuCheie, m_faraCheie}));
        // The refusal of the first business does not stop the second: two ids give two linking
        // requests, followed by a single check of the account.
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/cont/firma")).size(), 2);
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/cont")).size(), 1);
        QCOMPARE(cont.problema(), problema);
    }

    void legareaFaraConexiuneNuAfiseazaNimic()
    {
        // A port nobody listens on: every linking request fails before any reply.
        const PortRefuzatDeTest refuza;
        QVERIFY(refuza.port() != 0);
        // Replaces the address set by `init`, whose server stays open but gets no requests.
        // Linking runs in the background of other work, so a missing connection neither sets a
        // problem nor ends the session.
        qputenv("CORVALINA_SERVER", refuza.adresa());
        Seif::scrieSesiunea("s");
        Seif::scrieFirma("k1", m_cuCheie, QStringLiteral("programare"));
        ContCorvalina cont;
        asteapta(cont.legaFirmele({m_cuCheie}));
        QVERIFY(cont.problema().isNull());
        QVERIFY(cont.conectat());
    }

    void iesireaSeFaceSiFaraServer()
    {
        Seif::scrieSesiunea("s");
        // The server fails on purpose. The session and the record must be gone locally all the
        // same, so that a user can sign out while the server is down. The request still carries
        // the session "s", so it has to be built before the store is emptied.
        m_server->raspunde(QStringLiteral("/cont/iesire"), 500, "{}");
        ContCorvalina cont;
        cont.setStare(ContCorvalina::Stare{QStringLiteral("ana@brutaria.ro")});
        asteapta(cont.iesiDinCont());
        QVERIFY(!cont.conectat());
        QVERIFY(!cont.stare().has_value());
        QCOMPARE(Seif::citesteSesiunea(), std::nullopt);
        const auto cereri = m_server->cereriPentru(QStringLiteral("/cont/iesire"));
        QCOMPARE(cereri.size(), 1);
        QCOMPARE(cereri[0].corp, QByteArray("{}"));
        QCOMPARE(cereri[0].antet("Content-Type"), QByteArray("application/json"));
        QCOMPARE(cereri[0].antet("X-Sesiune"), QByteArray("s"));
    }

    void stergereaContului_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<bool>("sters");
        QTest::addColumn<bool>("conectatDupa");
        QTest::addColumn<bool>("cheiaRamane");
        QTest::addColumn<QString>("problema");
        // Only a confirmed deletion removes the business's key. A 401 ends the session but keeps
        // the key, because the account still exists and the user is asked to sign in and repeat. A
        // refusal changes nothing and shows the server's reason.
        QTest::newRow("șters") << 200 << QByteArray() << true << false << false << QString();
        QTest::newRow("sesiune expirată") << 401 << QByteArray() << false << false << true
                                          << "Sesiunea expirase, așa că contul nu a fost șters. Intră din nou în cont și încearcă iar.";
        QTest::newRow("refuzat") << 409 << QByteArray("{\"eroare\":\"Ai programări active.\"}") << false << true << true
                                 << "Ai programări active.";
    }

    void stergereaContului()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(bool, sters);
        QFETCH(bool, conectatDupa);
        QFETCH(bool, cheiaRamane);
        QFETCH(QString, problema);
        Seif::scrieSesiunea("s");
        Seif::scrieFirma("k1", m_cuCheie, QStringLiteral("programare"));
        m_server->raspunde(QStringLiteral("/cont"), status, corp);
        ContCorvalina cont;
        cont.setStare(ContCorvalina::Stare{QStringLiteral("ana@brutaria.ro")});
        QCOMPARE(asteapta(cont.stergeContul({m_cuCheie})), sters);
        // The record goes with the session.
        QCOMPARE(cont.stare().has_value(), conectatDupa);
        // `value(0)` gives an empty record if no request arrived, so the comparison fails instead
        // of reading past the end of the list.
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/cont")).value(0).metoda, QByteArray("DELETE"));
        QCOMPARE(cont.conectat(), conectatDupa);
        QCOMPARE(Seif::citesteSesiunea().has_value(), conectatDupa);
        QCOMPARE(Seif::citesteFirma(m_cuCheie, QStringLiteral("programare")).has_value(), cheiaRamane);
        QCOMPARE(cont.problema(), problema);
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// code has to be included here, after the class is complete.
CORVALINA_TEST_MAIN(TestContCorvalina)
#include "tst_contcorvalina.moc"
