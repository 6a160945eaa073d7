/*
 * Opens the shared TikTok sample window with command strings and checks what comes up. A command
 * is a comma-separated list: a film's name, then words that pick the phase or turn on choices.
 * initTestCase must prepare the sample film first, because later cases compare against its size,
 * and cleanup closes the window between cases, since they share one instance. Commands that name
 * nothing usable inside the demo folder must leave both window and state empty; the others are
 * judged by the state and, for the words, by the view's layout too.
 */
#include "capturi.h"
#include "mediudetest.h"
#include "publishing/views/ecrantiktok.h"
#include "publishing/views/vederetiktok.h"
#include "server/demo.h"
#include "server/seif.h"

#include <QDir>
#include <QFile>

// The demo build's sample TikTok window, opened by the screenshot command.
class TestMostraTikTok : public QObject
{
    Q_OBJECT

public:
    TestMostraTikTok() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.demo"); }

private slots:
    void initTestCase()
    {
        QVERIFY(Demo::esteDemo());
        EcranTikTok::pregatesteFilmulMostra();
        // QFileInfo also reports 0 for a missing file, so without this check the rows expecting
        // the film's size could compare 0 with 0 and pass.
        QVERIFY(QFileInfo(Demo::folder() + QStringLiteral("/mostra-tiktok.mp4")).size() > 0);
    }

    // Runs after each data row as well; a window left open by one row would fail the next row's
    // check that none exists.
    void cleanup() { EcranTikTok::comun().inchide(); }

    void comenziCareNuDeschidNimic_data()
    {
        QTest::addColumn<QString>("comanda");
        QTest::newRow("goală") << QString();
        QTest::newRow("doar virgule") << QStringLiteral(",, ,");
        QTest::newRow("urcă din folder") << QStringLiteral("../mostra-tiktok.mp4,gata");
        QTest::newRow("cale absolută") << QStringLiteral("/etc/hostname");
        QTest::newRow("subfolder") << QStringLiteral("Folder principal/film.mp4");
        // This one has no slash to give it away, yet it names the folder itself and not a film.
        QTest::newRow("punct") << QStringLiteral(".,gata");
    }

    void comenziCareNuDeschidNimic()
    {
        QFETCH(QString, comanda);
        EcranTikTok::comun().deschideMostra(comanda, std::nullopt);
        QVERIFY(!EcranTikTok::comun().fereastra());
        QVERIFY(!EcranTikTok::comun().stare());
    }

    void legaturaSpreAfaraNuSeDeschide()
    {
        const QString legatura = Demo::folder() + QStringLiteral("/afara.mp4");
        // QFile::link fails when the name is already taken, so a link left by an earlier run has
        // to go first.
        QFile::remove(legatura);
        QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), legatura));
        // The name alone looks like a plain file of the demo folder; only following the link shows
        // that it leads outside.
        EcranTikTok::comun().deschideMostra(QStringLiteral("afara.mp4"), std::nullopt);
        QVERIFY(!EcranTikTok::comun().fereastra());
    }

    void mostraCuFilm()
    {
        const QUuid firma = QUuid::fromString(QStringLiteral("{3f2a8c1e-6b4d-4e7a-9c21-5d8e0f1a2b3c}"));
        // The account must be in the vault before the window opens, as the name and user name
        // checked below come from this entry.
        Seif::scrie(R"({"access_token": "demo", "cont": {"id": "tt-boabe", "nume": "Boabe Bune", "utilizator": "boabebune"}})",
                    firma, Retea::tiktok);
        EcranTikTok::comun().deschideMostra(QStringLiteral("mostra-tiktok.mp4"), firma);
        const auto stare = EcranTikTok::comun().stare();
        QVERIFY(stare);
        QCOMPARE(stare->plecare().firma, firma);
        QCOMPARE(stare->plecare().video.durata, 18.0);
        QCOMPARE(stare->plecare().video.marime, QFileInfo(Demo::folder() + QStringLiteral("/mostra-tiktok.mp4")).size());
        // The phase is waited for in the event loop, and the account details are read only once it
        // has been reached.
        QTRY_COMPARE(stare->faza(), StareEcranTikTok::Faza::alege());
        // The account of the business the window was opened for, not another one.
        QCOMPARE(stare->info(), std::optional(PublicareTikTok::InfoCont::mostra(firma)));
        QCOMPARE(stare->info()->nume, QStringLiteral("Boabe Bune"));
        QCOMPARE(stare->info()->utilizator, QStringLiteral("boabebune"));
        QCOMPARE(stare->vizibilitate(), std::nullopt);
    }

    void cuvinteleComenzii_data()
    {
        QTest::addColumn<QString>("comanda");
        QTest::addColumn<StareEcranTikTok::Faza>("faza");
        QTest::addColumn<bool>("vizibilitate");
        QTest::addColumn<bool>("comercial");
        QTest::addColumn<qint64>("marime");
        const qint64 mostra = QFileInfo(Demo::folder() + QStringLiteral("/mostra-tiktok.mp4")).size();
        QTest::newRow("gata") << QStringLiteral("mostra-tiktok.mp4,gata") << StareEcranTikTok::Faza::gata(std::nullopt, false)
                              << false << false << mostra;
        // Empty pieces between commas are skipped, so this counts as two words, the film and the
        // phase.
        QTest::newRow("neconfirmat, virgule în plus")
            << QStringLiteral(",mostra-tiktok.mp4,,neconfirmat,") << StareEcranTikTok::Faza::neconfirmat() << false << false
            << mostra;
        // A missing film still opens the window, with size 0, unlike the paths refused above. The
        // unknown last word is ignored, and with no phase word the phase is the choosing one.
        QTest::newRow("fișier lipsă, public și comercial")
            << QStringLiteral("lipsă 🎬.mp4,vizibilitate,comercial,altceva") << StareEcranTikTok::Faza::alege() << true << true
            << qint64(0);
    }

    void cuvinteleComenzii()
    {
        QFETCH(QString, comanda);
        QFETCH(StareEcranTikTok::Faza, faza);
        QFETCH(bool, vizibilitate);
        QFETCH(bool, comercial);
        QFETCH(qint64, marime);
        EcranTikTok::comun().deschideMostra(comanda, std::nullopt);
        const auto stare = EcranTikTok::comun().stare();
        QVERIFY(stare);
        // The command was given no business, yet the state must still carry a real identifier.
        QVERIFY(!stare->plecare().firma.isNull());
        QCOMPARE(stare->plecare().video.marime, marime);
        QTRY_COMPARE(stare->faza(), faza);
        QCOMPARE(stare->vizibilitate().has_value(), vizibilitate);
        QCOMPARE(stare->comercial(), comercial);
        // The single word "comercial" turns on the commercial switch and both of its options.
        QCOMPARE(stare->sponsorizat(), comercial);
        QCOMPARE(stare->brandulTau(), comercial);
        // The layouts settle in the event loop, as they do before the window paints.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *vedere = EcranTikTok::comun().fereastra()->findChild<VedereTikTok *>();
        // The view must be as tall as its width demands, but not below its minimum: a need of 600
        // with a minimum of 640 gives 640.
        QCOMPARE(vedere->height(), std::max(vedere->heightForWidth(vedere->width()), vedere->minimumSizeHint().height()));
        Capturi::fa(EcranTikTok::comun().fereastra(), QStringLiteral("tiktok-fereastra-") + QTest::currentDataTag());
    }
};

CORVALINA_TEST_MAIN(TestMostraTikTok)
#include "tst_mostratiktok.moc"
