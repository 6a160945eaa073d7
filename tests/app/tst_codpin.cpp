/*
 * Checks how CodPin stores and compares a PIN, first over a test vault and at the end over the
 * session's own secret service. A new SeifPinDeTest is installed through CodPin::folosesteSeif
 * before every case, so no PIN passes from one case to the next. Cases act through CodPin's static
 * functions and then look into the same vault object through m_seif, where they read the raw item,
 * plant damaged bytes or order a read or write to fail. The last case swaps in the system vault
 * and depends on an environment variable that it sets and clears itself.
 */
#include "app/codpin.h"
#include "mediudetest.h"
#include "platform/eroare.h"
#include "seifpindetest.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

// Keeps its own share of the vault, so that a case can still inspect it and steer it after CodPin
// has been given the pointer.
class TestCodPin : public QObject
{
    Q_OBJECT

    std::shared_ptr<SeifPinDeTest> m_seif;

private slots:
    void init()
    {
        m_seif = std::make_shared<SeifPinDeTest>();
        CodPin::folosesteSeif(m_seif);
    }

    void faraItemNuExistaSiNuPotriveste()
    {
        QVERIFY(!CodPin::exista());
        QVERIFY(!CodPin::citeste().has_value());
        // The empty text is tried as well: a missing item must not count as an empty PIN.
        for (const char *pin : {"0000", "1234", ""})
            QVERIFY(!CodPin::verifica(QString::fromLatin1(pin)));
    }

    void pinSalvatSeVerificaDoarCuAcelasiText_data()
    {
        QTest::addColumn<QString>("incercare");
        QTest::addColumn<bool>("potriveste");
        QTest::newRow("acelasi") << "4821" << true;
        // The wrong attempts differ from 4821 by one digit, by a missing last digit and by an
        // extra one, so comparing only a common prefix would not pass.
        QTest::newRow("o cifra alta") << "4822" << false;
        QTest::newRow("mai scurt") << "482" << false;
        QTest::newRow("mai lung") << "48210" << false;
        QTest::newRow("gol") << "" << false;
    }
    void pinSalvatSeVerificaDoarCuAcelasiText()
    {
        QFETCH(QString, incercare);
        QFETCH(bool, potriveste);
        CodPin::salveaza(QStringLiteral("4821"));
        QVERIFY(CodPin::exista());
        QCOMPARE(CodPin::verifica(incercare), potriveste);
    }

    void itemulTineDoarSareaSiAmprenta()
    {
        CodPin::salveaza(QStringLiteral("4821"));
        const QByteArray valoare = m_seif->iteme.value(QStringLiteral("pin"));
        // 16 bytes of salt and the 32 bytes of a SHA-256 digest make 48.
        QCOMPARE(valoare.size(), 48);
        QVERIFY(!valoare.contains("4821"));
        const QByteArray sare = valoare.left(16);
        // Computed here without CodPin's help, which fixes the format: salt first, then the PIN's
        // bytes. Another order or another digest would leave PINs already stored unable to match.
        QCOMPARE(valoare.mid(16), QCryptographicHash::hash(sare + "4821", QCryptographicHash::Sha256));
        QCOMPARE(CodPin::amprenta(sare, QStringLiteral("4821")), valoare.mid(16));
    }

    void douaSalvariAuSaruriDiferite()
    {
        CodPin::salveaza(QStringLiteral("1111"));
        const QByteArray prima = *CodPin::citeste();
        QVERIFY(CodPin::verifica(QStringLiteral("1111")));
        CodPin::salveaza(QStringLiteral("1111"));
        const QByteArray adoua = *CodPin::citeste();
        QVERIFY(prima != adoua);
        // The salts themselves must differ; different whole values alone would not show which part
        // had changed.
        QVERIFY(prima.left(16) != adoua.left(16));
        QVERIFY(CodPin::verifica(QStringLiteral("1111")));
    }

    void valoareStricataExistaDarNuPotriveste_data()
    {
        QTest::addColumn<QByteArray>("valoare");
        QTest::newRow("gol") << QByteArray();
        QTest::newRow("16 octeti") << QByteArray(16, 'a');
        QTest::newRow("17 octeti") << QByteArray(17, 'a');
        QTest::newRow("47 octeti") << QByteArray(47, 'a');
        QByteArray lung(16, 's');
        // The digest is taken while lung still holds only the 16 salt bytes; the result is 16 + 32
        // + 1 = 49 bytes. The digest is right for 1234, the first PIN tried below, so only the
        // length can give the value away.
        lung += CodPin::amprenta(lung, QStringLiteral("1234")) + "x";
        QTest::newRow("amprenta corecta plus un octet") << lung;
    }
    void valoareStricataExistaDarNuPotriveste()
    {
        QFETCH(QByteArray, valoare);
        m_seif->iteme.insert(QStringLiteral("pin"), valoare);
        // A damaged item still counts as a PIN that is set, although no text matches it.
        QVERIFY(CodPin::exista());
        for (const char *pin : {"1234", "0000", ""})
            QVERIFY(!CodPin::verifica(QString::fromLatin1(pin)));
    }

    void eroareaDeCitireSeDeosebesteDeLipsa()
    {
        // The item has the full 48 bytes, so the failure comes from the ordered read error and not
        // from the length.
        m_seif->iteme.insert(QStringLiteral("pin"), QByteArray(48, 'a'));
        m_seif->esecCitire = -25293;
        try {
            CodPin::citeste();
            QFAIL("citirea trebuia să eșueze");
        } catch (const EroareSeif &e) {
            QCOMPARE(e.cod(), -25293);
            QVERIFY(e.errorDescription().contains(QStringLiteral("colecția este blocată")));
        }
        // Unlike citeste(), which throws, these two turn the read error into false.
        QVERIFY(!CodPin::exista());
        QVERIFY(!CodPin::verifica(QStringLiteral("1234")));
    }

    void salvareRefuzataNuLasaPinulVechi()
    {
        CodPin::salveaza(QStringLiteral("1234"));
        m_seif->esecScriere = 7;
        // After a refused write neither PIN may stay: the item saved as 1234 has to be gone too.
        QVERIFY_THROWS_EXCEPTION(EroareSeif, CodPin::salveaza(QStringLiteral("5678")));
        QVERIFY(!CodPin::exista());
        QVERIFY(!CodPin::verifica(QStringLiteral("1234")));
    }

    void stergereaFaraItemNuRaporteazaNimic()
    {
        CodPin::sterge();
        // The deletion reaches the vault even with nothing stored, and its outcome raises no
        // exception.
        QCOMPARE(m_seif->stergeri, 1);
        CodPin::salveaza(QStringLiteral("1234"));
        CodPin::sterge();
        QVERIFY(!CodPin::exista());
    }

    // The real secret service of the test session (started by scripts/test).
    void seifulSistemuluiPastreazaPinul()
    {
        const QDBusConnection magistrala = QDBusConnection::sessionBus();
        // The connection is tested first, since the bus interface can be asked for a service only
        // once connected.
        if (!magistrala.isConnected() || !magistrala.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            QSKIP("fără serviciu de secrete în această sesiune");
        // The process id in the identifier keeps runs that share a session from touching each
        // other's item.
        qputenv("CORVALINA_IDENTIFICATOR",
                QByteArray("ro.corvalina.social.test-codpin-") + QByteArray::number(QCoreApplication::applicationPid()));
        CodPin::folosesteSeif(CodPin::seifSistem());
        CodPin::sterge();
        QVERIFY(!CodPin::exista());
        QVERIFY(!CodPin::citeste().has_value());

        CodPin::salveaza(QStringLiteral("2580"));
        QVERIFY(CodPin::exista());
        QCOMPARE(CodPin::citeste()->size(), 48);
        QVERIFY(CodPin::verifica(QStringLiteral("2580")));
        QVERIFY(!CodPin::verifica(QStringLiteral("2581")));

        // Another build's service does not see this PIN.
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.test-codpin-altul");
        // This holds only if the identifier is looked up at each use and not kept from the first
        // one.
        QVERIFY(!CodPin::exista());
        // Without the first identifier back, the deletion below would miss the item saved above
        // and leave it in the service.
        qputenv("CORVALINA_IDENTIFICATOR",
                QByteArray("ro.corvalina.social.test-codpin-") + QByteArray::number(QCoreApplication::applicationPid()));

        CodPin::sterge();
        QVERIFY(!CodPin::exista());
        CodPin::sterge();
        qunsetenv("CORVALINA_IDENTIFICATOR");
    }
};

CORVALINA_TEST_MAIN(TestCodPin)
#include "tst_codpin.moc"
