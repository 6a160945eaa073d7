#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "engagement/comentarii.h"
#include "engagement/trimitere.h"
#include "server/demo.h"
#include "statistics/statistici.h"

#include <QFileInfo>

// In the demo build the built-in snapshots stand in for the networks: neither the daily pass nor
// a diagnostic request reads a comment, so nothing leaves the process.
class TestComentariiDemo : public QObject
{
    Q_OBJECT

    const QUuid m_firma = QUuid::fromString(QStringLiteral("{7c8d9e0f-1a2b-4c3d-8e4f-5a6b7c8d9e0f}"));

public:
    TestComentariiDemo() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.demo"); }

private slots:
    void niciOCitireDinRetele()
    {
        QVERIFY(Demo::esteDemo());
        ServerDeTest server;
        toateInterfeteleSpre(server.adresa());
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Ceainăria Ursa 🐻";
        QDir().mkpath(folder);

        asteapta(Comentarii::aduceSiSalveaza(m_firma, folder));
        asteapta(Comentarii::diagnostic(m_firma, folder, std::nullopt));
        asteapta(Comentarii::diagnostic(m_firma, folder, QStringLiteral("7")));

        QVERIFY(server.cereri().isEmpty());
        QVERIFY(!QFileInfo::exists(folder + "/.comentarii.json"));
        QVERIFY(!QFileInfo::exists(Statistici::folderBrut() + "/comentarii-brut.json"));
    }

    // A reply or a private answer asked for in the demo is refused with the demo's sentence and
    // never reaches the network, whatever the demo vault holds.
    void niciUnRaspunsNuPleaca()
    {
        ServerDeTest server;
        toateInterfeteleSpre(server.adresa());
        Comentariu c;
        c.retea = QStringLiteral("youtube");
        c.idRetea = QStringLiteral("UgzDemo1");
        c.cont = QStringLiteral("UCdemo");
        c.idPostare = QStringLiteral("demo1");
        c.autor = QStringLiteral("Ana Mureșan");
        c.data = QDateTime::currentDateTimeUtc();
        const QString demo = QStringLiteral("În versiunea demo nu se trimite nimic pe internet.");
        QCOMPARE(textulErorii(Comentarii::raspunde(c, QStringLiteral("Mulțumim! 🇷🇴"), m_firma)), demo);
        QCOMPARE(textulErorii(Comentarii::trimiteFormular(server.adresa().toString() + "/v26.0/1/comments",
                                                          {{QStringLiteral("message"), QStringLiteral("Mulțumim!")}},
                                                          QStringLiteral("t"))),
                 demo);
        QVERIFY(server.cereri().isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestComentariiDemo)
#include "tst_comentariidemo.moc"
