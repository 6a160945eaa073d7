/*
 * Checks that the demo build answers comments and messages from built-in snapshots and sends
 * nothing out. The network interfaces are pointed at a local test server, so a request that
 * slipped through would appear in its list, and the business folder is checked for files that
 * should not be written. The other tests compare the snapshots with tables of ages in seconds. As
 * the demo moments are set relative to the present, ages are measured against the clock with two
 * seconds of tolerance.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "engagement/comentarii.h"
#include "engagement/mesaje.h"
#include "engagement/trimitere.h"
#include "notifications/mesajenoi.h"
#include "server/contcorvalina.h"
#include "server/demo.h"
#include "server/serverdemo.h"
#include "server/statistici.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// Seconds between a moment of a snapshot and now.
qint64 varstaDemo(const QDateTime &moment)
{
    // Positive for a moment in the past, so the result reads as an age that the tables can list
    // directly.
    return moment.secsTo(QDateTime::currentDateTimeUtc());
}

// The shipped file that answers a demo picture's address; empty when none does.
QString fisierDemo(const QString &adresa)
{
    const QUrl url(adresa);
    // The answering service resolves names inside its folder, which it expects to exist.
    QDir().mkpath(Demo::folder() + QStringLiteral("/server"));
    // Only the app's own server is answered from demo files; an address on another host counts as
    // not served.
    if (url.host() != ContCorvalina::adresaServer().host())
        return {};
    const auto cale = ServerDemo::fisierPentru(Demo::folder(), ContCorvalina::adresaServer(), QNetworkRequest(url), "GET");
    // Swaps the demo folder at the front of the path for the resource root, so /d/server/x.jpg
    // with the folder /d becomes :/demo/server/x.jpg. The check is made on the resources and not
    // on the disk, because what matters is that the picture ships with the program.
    if (!cale || !QFile::exists(":/demo" + cale->mid(Demo::folder().size())))
        return {};
    return QFileInfo(*cale).fileName();
}

} // namespace

// In the demo build the built-in snapshots stand in for the networks: neither the daily pass nor
// a diagnostic request reads a comment or a conversation, so nothing leaves the process.
class TestComentariiDemo : public QObject
{
    Q_OBJECT

    const QUuid m_firma = QUuid::fromString(QStringLiteral("{7c8d9e0f-1a2b-4c3d-8e4f-5a6b7c8d9e0f}"));

public:
    // Both steps come before the first test slot: the identifier makes the process count as the
    // demo, and Q_INIT_RESOURCE registers the demo files by hand, which Qt needs when resources
    // are linked in from a static library.
    TestComentariiDemo()
    {
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.demo");
        Q_INIT_RESOURCE(demo);
    }

private slots:
    void niciOCitireDinRetele()
    {
        QVERIFY(Demo::esteDemo());
        ServerDeTest server;
        toateInterfeteleSpre(server.adresa());
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Ceainăria Ursa 🐻";
        QDir().mkpath(folder);

        // Gathering and both forms of diagnostic, with no id and with one, must finish without a
        // request, without a cache and without the raw diagnostic file.
        asteapta(Comentarii::aduceSiSalveaza(m_firma, folder));
        asteapta(Comentarii::diagnostic(m_firma, folder, std::nullopt));
        asteapta(Comentarii::diagnostic(m_firma, folder, QStringLiteral("7")));

        QVERIFY(server.cereri().isEmpty());
        QVERIFY(!QFileInfo::exists(folder + "/.comentarii.json"));
        QVERIFY(!QFileInfo::exists(Statistici::folderBrut() + "/comentarii-brut.json"));

        // With a token in the vault, the refusal below cannot be put down to a missing login; it
        // has to come from the demo itself.
        scrieInSeif(m_firma, Retea::instagram, {{"access_token", "tok-demo"}});
        asteapta(Mesaje::actualizeaza(m_firma, folder));
        const ConversatiePrivata c = Mesaje::instantaneuDemo().conversatii.value("instagram|m1");
        QCOMPARE(textulErorii(Mesaje::trimiteRaspuns(c, "Mulțumim! 🎂", m_firma)),
                 QStringLiteral("În versiunea demo nu se trimite nimic pe internet."));
        QVERIFY(server.cereri().isEmpty());
        QVERIFY(!QFileInfo::exists(folder + "/.mesaje.json"));
    }

    // Ages are in seconds: 2160 is 36 minutes, 108000 is 30 hours. d1 and d6 share a photo and a
    // campaign post, so they belong to the same publication.
    void comentariiDemo_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<qint64>("varsta");
        QTest::addColumn<QString>("foto"); // empty: the review, without a photo
        QTest::addColumn<QString>("postareCampanie");
        QTest::newRow("d1") << "instagram|d1" << qint64(2160) << "03-macarons.jpg" << "z03";
        QTest::newRow("d2") << "facebook|d2" << qint64(9000) << "04-sarbatori.jpg" << "z04";
        QTest::newRow("d3") << "youtube|d3" << qint64(72000) << "02-mainile.jpg" << "z02";
        QTest::newRow("d4") << "facebook|d4" << qint64(108000) << "06-cutia.jpg" << "z06";
        QTest::newRow("d5") << "threads|d5" << qint64(165600) << "01-vitrina.jpg" << "z01";
        QTest::newRow("d6") << "instagram|d6" << qint64(11520) << "03-macarons.jpg" << "z03";
        QTest::newRow("d7") << "googleBusiness|d7" << qint64(18000) << QString() << QString();
    }

    void comentariiDemo()
    {
        QFETCH(QString, cheie);
        QFETCH(qint64, varsta);
        QFETCH(QString, foto);
        QFETCH(QString, postareCampanie);
        const InstantaneuComentarii s = Comentarii::instantaneuDemo();
        QCOMPARE(s.comentarii.size(), 7);
        QVERIFY(s.erori.isEmpty());
        QVERIFY(qAbs(varstaDemo(*s.adus) - 360) <= 2);

        // value() gives a default comment for a key that is missing, so presence is checked first
        // to make the failure plain.
        QVERIFY(s.comentarii.contains(cheie));
        const Comentariu c = s.comentarii.value(cheie);
        QVERIFY(qAbs(varstaDemo(c.data) - varsta) <= 2);
        QVERIFY(!c.alNostru && !c.link && !c.linkPostare);
        QCOMPARE(c.numarRaspunsuri, c.raspunsuri.size());
        QCOMPARE(c.raspunsuri.size(), cheie == "facebook|d4" ? 1 : 0);
        QCOMPARE(c.postareCampanie.value_or(QString()), postareCampanie);
        // The review has neither photo nor campaign, and the branch must return before the last
        // line, which dereferences imaginePostare.
        if (foto.isEmpty()) {
            QCOMPARE(c.stele, 5);
            QVERIFY(!c.imaginePostare && !c.campanie);
            QVERIFY(c.textPostare->startsWith("Review-uri pe "));
            return;
        }
        QVERIFY(!c.stele);
        // The photo is an address of the own server that the demo's answering service serves
        // from a file the demo data ships.
        QCOMPARE(fisierDemo(*c.imaginePostare), QStringLiteral("imagini_") + foto);
    }

    void raspunsulSiAscunsele()
    {
        const InstantaneuComentarii s = Comentarii::instantaneuDemo();
        // value(0) gives an empty reply if the list has none, so the test fails on the id instead
        // of reading past the end.
        const RaspunsComentariu r = s.comentarii.value("facebook|d4").raspunsuri.value(0);
        QCOMPARE(r.id, QStringLiteral("r1"));
        QVERIFY(r.alNostru);
        QCOMPARE(r.autor, *s.comentarii.value("facebook|d2").numeCont);
        // 100800 seconds are 28 hours, so the answer came two hours after the 30-hour-old comment
        // it belongs to.
        QVERIFY(qAbs(varstaDemo(r.data) - 100800) <= 2);

        QCOMPARE(s.ascunse->size(), 1);
        const ComentariiAscunse a = s.ascunse->constFirst();
        QCOMPARE(a.retea, QStringLiteral("instagram"));
        QCOMPARE(a.idPostare, QStringLiteral("p5"));
        QCOMPARE(a.numar, 2);
        QVERIFY(qAbs(varstaDemo(a.data) - 93600) <= 2);
        QCOMPARE(fisierDemo(*a.imaginePostare), QStringLiteral("imagini_07-tortul.jpg"));
    }

    // The two lists run in parallel, oldest message first. ultimulPrimit is the age of the newest
    // message that is not ours: in m4 our reply at 176400 comes last, so the value is the earlier
    // 180000.
    void conversatiiDemo_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QList<qint64>>("varste");
        QTest::addColumn<QList<bool>>("aleNoastre");
        QTest::addColumn<qint64>("ultimulPrimit");
        QTest::newRow("m1") << "instagram|m1" << QList<qint64>{5040, 4320, 1440} << QList<bool>{false, true, false} << qint64(1440);
        QTest::newRow("m2") << "facebook|m2" << QList<qint64>{11160} << QList<bool>{false} << qint64(11160);
        QTest::newRow("m3") << "facebook|m3" << QList<qint64>{108000, 104400, 102600} << QList<bool>{false, true, false}
                            << qint64(102600);
        QTest::newRow("m4") << "instagram|m4" << QList<qint64>{180000, 176400} << QList<bool>{false, true} << qint64(180000);
    }

    void conversatiiDemo()
    {
        QFETCH(QString, cheie);
        QFETCH(QList<qint64>, varste);
        QFETCH(QList<bool>, aleNoastre);
        QFETCH(qint64, ultimulPrimit);
        const InstantaneuMesaje s = Mesaje::instantaneuDemo();
        QCOMPARE(s.conversatii.size(), 4);
        QVERIFY(s.erori.isEmpty());
        QVERIFY(!s.permisiuniFacebook);
        QVERIFY(qAbs(varstaDemo(*s.adus) - 360) <= 2);

        const ConversatiePrivata c = s.conversatii.value(cheie);
        QCOMPARE(c.cheie(), cheie);
        QCOMPARE(c.cont, c.retea);
        QCOMPARE(c.idInterlocutor, "om-" + c.idRetea);
        QVERIFY(!c.link);
        // The sizes must agree before the loop, which indexes the messages by the length of the
        // expected list.
        QCOMPARE(c.mesaje.size(), varste.size());
        for (qsizetype i = 0; i < varste.size(); ++i) {
            QVERIFY(qAbs(varstaDemo(c.mesaje.at(i).data) - varste.at(i)) <= 2);
            QCOMPARE(c.mesaje.at(i).alNostru, aleNoastre.at(i));
            // fromString gives a null QUuid for malformed text, so this requires each message id
            // to be a real UUID.
            QVERIFY(!QUuid::fromString(c.mesaje.at(i).id).isNull());
        }
        QVERIFY(qAbs(varstaDemo(*c.ultimulPrimit) - ultimulPrimit) <= 2);
        // A conversation waits for an answer exactly when its last message is not ours, so m4
        // alone does not wait.
        QCOMPARE(c.asteaptaRaspuns(), !aleNoastre.last());
        // Each call makes its messages anew.
        QVERIFY(Mesaje::instantaneuDemo().conversatii.value(cheie).mesaje.constFirst().id != c.mesaje.constFirst().id);
    }

    // A reply or a private answer asked for in the demo is refused with the demo's sentence and
    // never reaches the network, whatever the demo vault holds.
    void niciUnRaspunsNuPleaca()
    {
        ServerDeTest server;
        toateInterfeteleSpre(server.adresa());
        // Built by hand rather than taken from the snapshot, so the refusal is shown not to depend
        // on the demo's own comments.
        Comentariu c;
        c.retea = QStringLiteral("youtube");
        c.idRetea = QStringLiteral("UgzDemo1");
        c.cont = QStringLiteral("UCdemo");
        c.idPostare = QStringLiteral("demo1");
        c.autor = QStringLiteral("Ana Mureșan");
        c.data = QDateTime::currentDateTimeUtc();
        const QString demo = QStringLiteral("În versiunea demo nu se trimite nimic pe internet.");
        QCOMPARE(textulErorii(Comentarii::raspunde(c, QStringLiteral("Mulțumim! 🇷🇴"), m_firma)), demo);
        // The form sender is called directly too, with a full address on the test server, so the
        // refusal must also hold below raspunde.
        QCOMPARE(textulErorii(Comentarii::trimiteFormular(server.adresa().toString() + "/v26.0/1/comments",
                                                          {{QStringLiteral("message"), QStringLiteral("Mulțumim!")}},
                                                          QStringLiteral("t"))),
                 demo);
        QVERIFY(server.cereri().isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestComentariiDemo)
#include "tst_comentariidemo.moc"
