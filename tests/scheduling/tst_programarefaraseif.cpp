/*
 * Points the session bus at a socket that does not exist, which leaves the secret store out of
 * reach, and runs the scheduling operations against a loopback server. ruleaza() turns a row's
 * name into one call, so a single test covers them all: each must throw EroareSeif with a
 * description and leave the server without requests. Confirming received jobs is the exception and
 * must end quietly. The environment is set in the constructor, before any slot can touch the
 * store.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "scheduling/programare.h"
#include "server/seif.h"

#include <QFile>

// A secret store that cannot be reached (locked, not running): nothing of the scheduling protocol
// may go out, and every operation that needs the key says why.
class TestProgramareFaraSeif : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    QTemporaryDir m_dosar;

    // The parameters are taken by value: a coroutine copies them into its frame, so they stay
    // alive across each co_await.
    QCoro::Task<> ruleaza(QString operatie, QUuid firma)
    {
        if (operatie == QLatin1String("stergeContul")) {
            co_await Programare::stergeContul(Retea::linkedin, firma);
        } else if (operatie == QLatin1String("trimiteConturile")) {
            co_await Programare::trimiteConturile(firma);
        } else if (operatie == QLatin1String("citesteProgramari")) {
            co_await Programare::citesteProgramari(firma);
        } else if (operatie == QLatin1String("anuleaza")) {
            const QString folder = m_dosar.filePath(QStringLiteral("Vară ☀️"));
            // A named local lives in the coroutine's frame until the awaited call is done.
            const QString postare = QStringLiteral("z01");
            co_await Programare::anuleaza(folder, postare, firma);
        } else {
            // Any other name ends up here. The file really exists, so the upload has no missing
            // file to fail on and the key is what stops it.
            const QString cale = m_dosar.filePath(QStringLiteral("foto.jpg"));
            QFile f(cale);
            f.open(QIODevice::WriteOnly);
            f.write("JPEG");
            f.close();
            const QString tip = QStringLiteral("image/jpeg");
            co_await Programare::urcaFisier(cale, firma, tip);
        }
    }

public:
    TestProgramareFaraSeif()
    {
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.faraseif");
        // An address that nothing listens on makes the connection fail, on a machine with a
        // running keyring too.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvalina-fara-magistrala");
    }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        // Requests that did go out would reach this server, which is what makes the empty request
        // list below a real check.
        qputenv("CORVALINA_SERVER", m_server->adresa().toString().toUtf8());
    }

    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    void nimicNuPleacaFaraCheie_data()
    {
        QTest::addColumn<QString>("operatie");
        // Forgetting an account must not report success while the server still holds its token.
        QTest::newRow("cont șters") << "stergeContul";
        QTest::newRow("conturi") << "trimiteConturile";
        QTest::newRow("listă") << "citesteProgramari";
        QTest::newRow("anulare") << "anuleaza";
        QTest::newRow("urcare") << "urcaFisier";
    }

    void nimicNuPleacaFaraCheie()
    {
        QFETCH(QString, operatie);
        // A company id not used before, so no key from an earlier row can serve it.
        const QUuid firma = QUuid::createUuid();
        try {
            asteapta(ruleaza(operatie, firma));
            // Reached only if the operation ended without throwing. An exception of another type
            // is not caught here and fails the test too.
            QFAIL("trebuia să eșueze");
        } catch (const EroareSeif &e) {
            QVERIFY(!e.errorDescription().isEmpty());
        }
        QVERIFY(m_server->cereri().isEmpty());
        // The failed attempt must not leave the company looking as if it had a key.
        QVERIFY(!Programare::areCheieFirma(firma));
    }

    void confirmareaTaceFaraCheie()
    {
        // No try block: an exception here would fail the test, so the missing key has to be
        // swallowed and the confirmation simply not sent.
        asteapta(Programare::confirmaPreluate({QStringLiteral("a1")}, QUuid::createUuid()));
        QVERIFY(m_server->cereri().isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestProgramareFaraSeif)
#include "tst_programarefaraseif.moc"
