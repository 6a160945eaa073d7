#include "connections/stareretele.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "notifications/stareconexiuni.h"
#include "serverdetest.h"

// The connections screen with a secret store that cannot be reached: no network counts as
// connected and no alert is raised for that, and a disconnect that fails on both sides shows
// the server's sentence, since it is the copy that keeps publishing.
class TestConexiuniFaraSeif : public QObject
{
    Q_OBJECT

public:
    TestConexiuniFaraSeif()
    {
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.retelefaraseif");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvalina-fara-magistrala");
    }

private slots:
    void seifulNecititNuConecteazaNimicSiTaceSi()
    {
        ServerDeTest server;
        qputenv("CORVALINA_SERVER", server.adresa().toString().toUtf8());
        Firma firma(QStringLiteral("Brutăria Dulce 🥐"), {});
        StareConexiuni conexiuni(nullptr, true);
        StareRetele::Optiuni o;
        o.stareConexiuni = &conexiuni;
        StareRetele stare(&firma, o);

        stare.reincarca();
        QVERIFY(stare.conectate().isEmpty());
        QVERIFY(!stare.eroare());

        stare.deconecteaza(Retea::linkedin);
        // First the vault's own sentence, then the server part replaces it.
        QVERIFY(stare.eroare());
        QTRY_VERIFY(stare.eroare()->startsWith(QStringLiteral("Cheia s-a șters de pe calculator, dar nu și de pe server: ")));
        QVERIFY(stare.eroare()->endsWith(QStringLiteral(" Apasă din nou „Deconectează” mai târziu.")));
        // Without a key nothing leaves for the server.
        QVERIFY(server.cereri().isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestConexiuniFaraSeif)
#include "tst_conexiunifaraseif.moc"
