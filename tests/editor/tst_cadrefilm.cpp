/*
 * Tests the path from a film file to pictures on screen: the moments chosen for the frame strip,
 * the extracted frames, the looping PlayerFilm and the FilmInRama views that paint it. Real films
 * are made once in initTestCase and shared by the tests, with colours that tell which moment or
 * which way up a picture is. The player decodes only when it has been started and has at least one
 * watcher, so tests without a view call adaugaPrivitor themselves. Views do the counting on their
 * own, according to whether they can be seen.
 */
#include "editor/cadrefilm.h"
#include "editor/views/filminrama.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "platform/film/playerfilm.h"

#include <QFuture>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

using MediaDeTest::asteapta;

namespace {

// A window with a section that scrolls; at its top a film view on `player`.
struct ScenaRama {
    // Has to come first: the constructor passes its address as a parent to the members below, and
    // destroying it destroys the whole tree of widgets.
    QWidget fereastra;
    QWidget *sectiune;
    QScrollArea *derulare;
    QWidget *continut;
    FilmInRama *rama;

    explicit ScenaRama(PlayerFilm *player)
        : sectiune(new QWidget(&fereastra))
        , derulare(new QScrollArea(sectiune))
        , continut(new QWidget)
    {
        fereastra.resize(300, 200);
        sectiune->setGeometry(0, 0, 300, 200);
        derulare->setGeometry(0, 0, 300, 200);
        // The content is 1000 high in an area of 200, so scrolling to the bottom carries the view,
        // which takes up the top 100, fully out of sight.
        continut->resize(280, 1000);
        rama = new FilmInRama(player, true, continut);
        rama->setGeometry(0, 0, 100, 100);
        // The scroll area takes ownership of the content, which was created without a parent.
        derulare->setWidget(continut);
        fereastra.show();
        // Views count as watchers only when they can be seen, so the scene is of use only once the
        // window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
    }
};

// Takes the scene's view out of sight (true) or brings it back (false).
using AscundeRama = std::function<void(ScenaRama &, bool)>;

} // namespace

class TestCadreFilm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_rosuVerde; // 1 s: red for 0.5 s, then green
    QString m_rotit;     // 320x180 quarters, 0.3 s, turned by the container
    QString m_film;      // 160x90, 0.5 s, 10 frames a second, silent

private slots:
    // Qt Test runs this once, before the other tests.
    void initTestCase()
    {
        // The films are made side by side: each is a process of its own.
        QFuture<QString> rosuVerde =
            QtConcurrent::run([this] { return MediaDeTest::filmRosuVerde(m_dir.filePath("rosuverde.mp4")); });
        QFuture<QString> film = QtConcurrent::run(
            [this] { return MediaDeTest::film(m_dir.filePath("film.mp4"), {160, 90}, 0.5, 10, false); });
        // The turned film is made from the one with quarters, so these two steps run one after the
        // other here while the other two films are made in the background.
        m_rotit = MediaDeTest::cuRotatie(MediaDeTest::filmCuSferturi(m_dir.filePath("sferturi.mp4"), {320, 180}, 0.3, 10),
                                         m_dir.filePath("rotit.mov"), 90);
        // result() blocks until the film is finished. The background functions use this object's
        // directory, so both must be done before the method returns.
        m_rosuVerde = rosuVerde.result();
        m_film = film.result();
        QVERIFY(!m_rosuVerde.isEmpty() && !m_rotit.isEmpty() && !m_film.isEmpty());
    }

    void momenteleCadrelor_data()
    {
        QTest::addColumn<double>("durata");
        QTest::addColumn<int>("numar");
        QTest::addColumn<QList<double>>("momente");
        // Each moment is the middle of an equal slice: 6 s in 12 gives slices of 0.5 s, the first
        // centred at 0.25. Asking for only 2 from 60 s gives slices of 30 s, so 15 and 45.
        QTest::newRow("6 s in 12") << 6.0 << 12
                                   << QList<double>{0.25, 0.75, 1.25, 1.75, 2.25, 2.75, 3.25, 3.75, 4.25, 4.75, 5.25, 5.75};
        QTest::newRow("60 s in 12, primele") << 60.0 << 2 << QList<double>{15.0, 45.0};
        // Moments are rounded to whole 600ths of a second. The first of seven slices has its
        // middle at 600 / 14 = 42.86 units, which becomes 43; the third, at 214.29, goes down to
        // 214.
        QTest::newRow("pe unitati de 1/600") << 1.0 << 7 << QList<double>{43 / 600.0, 129 / 600.0, 214 / 600.0, 300 / 600.0,
                                                                         386 / 600.0, 471 / 600.0, 557 / 600.0};
        // A duration that cannot be used keeps the number of moments but puts them all at 0. A
        // count of zero or less gives an empty list.
        QTest::newRow("durata zero") << 0.0 << 3 << QList<double>{0, 0, 0};
        QTest::newRow("durata NaN") << std::nan("") << 3 << QList<double>{0, 0, 0};
        QTest::newRow("durata infinita") << qInf() << 2 << QList<double>{0, 0};
        QTest::newRow("niciunul") << 6.0 << 0 << QList<double>{};
        QTest::newRow("numar negativ") << 6.0 << -3 << QList<double>{};
    }
    void momenteleCadrelor()
    {
        QFETCH(double, durata);
        QFETCH(int, numar);
        QFETCH(QList<double>, momente);
        QCOMPARE(momenteCadre(durata, numar), momente);
    }

    void secundaPosterului_data()
    {
        QTest::addColumn<double>("durata");
        QTest::addColumn<double>("secunda");
        // A film of 2 s takes its poster from the middle, at 1.0, but one of 10 s takes it at 1.5
        // and not at 5. A duration that is zero, negative, NaN or infinite gives 0.
        QTest::newRow("2 s") << 2.0 << 1.0;
        QTest::newRow("10 s") << 10.0 << 1.5;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("negativa") << -4.0 << 0.0;
        QTest::newRow("NaN") << std::nan("") << 0.0;
        QTest::newRow("infinita") << qInf() << 0.0;
    }
    void secundaPosterului()
    {
        QFETCH(double, durata);
        QFETCH(double, secunda);
        QCOMPARE(secundaPoster(durata), secunda);
    }

    void bandaUrmeazaTimpulFilmului()
    {
        // Two frames from one second fall at 0.25 and 0.75, on either side of the change from red
        // to green at 0.5.
        const QList<QImage> cadre = asteapta(extrageCadre(VideoPregatit{m_rosuVerde, 64, 36, 1.0, 0}, 2));
        QCOMPARE(cadre.size(), 2);
        QCOMPARE(MediaDeTest::culoriSferturi(cadre.at(0)).first(), QStringLiteral("rosu"));
        QCOMPARE(MediaDeTest::culoriSferturi(cadre.at(1)).first(), QStringLiteral("verde"));
    }

    void bandaEsteMicaSiDreapta()
    {
        const QList<QImage> cadre = asteapta(extrageCadre(VideoPregatit{m_rotit, 180, 320, 0.3, 0}, 12));
        QCOMPARE(cadre.size(), 12);
        for (const QImage &cadru : cadre) {
            // The 320x180 film turned by its container is 180x320; scaled by 0.75 it gives
            // 135x240. The order of the quarter colours then shows that the picture was turned and
            // not just resized.
            QCOMPARE(cadru.size(), QSize(135, 240));
            QCOMPARE(MediaDeTest::culoriSferturi(cadru), (QStringList{"verde", "alb", "rosu", "albastru"}));
        }
    }

    void durataNecunoscutaDaPrimulCadru()
    {
        // A NaN duration puts all the moments at 0, so the three frames asked for still come and
        // all show the red start.
        const QList<QImage> cadre = asteapta(extrageCadre(VideoPregatit{m_rosuVerde, 64, 36, std::nan(""), 0}, 3));
        QCOMPARE(cadre.size(), 3);
        for (const QImage &cadru : cadre)
            QCOMPARE(MediaDeTest::culoriSferturi(cadru).first(), QStringLiteral("rosu"));
    }

    void filmNecititDaBandaGoala_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QByteArray>("continut");
        // Empty content means that the file is never written, so the second row tests a path with
        // nothing behind it.
        QTest::newRow("text") << QStringLiteral("text.mp4") << QByteArray("nu sunt un film");
        QTest::newRow("lipsa") << QStringLiteral("lipsa.mp4") << QByteArray();
    }
    void filmNecititDaBandaGoala()
    {
        QFETCH(QString, nume);
        QFETCH(QByteArray, continut);
        const QString cale = m_dir.filePath(nume);
        if (!continut.isEmpty())
            MediaDeTest::scrie(cale, continut);
        // Failure gives an empty list, not twelve null images, so a caller can tell it by the size
        // alone.
        QCOMPARE(asteapta(extrageCadre(VideoPregatit{cale, 64, 36, 6.0, 0}, 12)).size(), 0);
    }

    void playerulRepetaFilmul()
    {
        PlayerFilm player(m_film, QSize(160, 160));
        QSignalSpy cadre(&player, &PlayerFilm::cadruSchimbat);
        player.adaugaPrivitor();
        player.porneste();
        // The film lasts 0.5 s, so one full turn comes well inside the limit.
        QTRY_VERIFY_WITH_TIMEOUT(player.ture() >= 1, 5000);
        QCOMPARE(player.cadru().size(), QSize(160, 90));
        // Ten pictures a second: half a second and more of playing is at least five pictures.
        QVERIFY(cadre.size() >= 5);
        // More pictures after this point show that the player went on from the start again and did
        // not stop at the end of its first turn.
        const int dupaPrimaTura = cadre.size();
        QTRY_VERIFY_WITH_TIMEOUT(cadre.size() > dupaPrimaTura + 3, 3000);
    }

    void playerulTineTimpulReal()
    {
        PlayerFilm player(m_film, QSize(160, 160));
        QSignalSpy cadre(&player, &PlayerFilm::cadruSchimbat);
        player.adaugaPrivitor();
        QElapsedTimer ceas;
        ceas.start();
        player.porneste();
        QTRY_VERIFY_WITH_TIMEOUT(cadre.size() >= 1, 3000);
        // Time is measured from the first picture, so that opening the file does not count towards
        // the pace.
        const qint64 primul = ceas.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(cadre.size() >= 8, 3000);
        // Seven more pictures at ten a second take about 0.7 s, never a burst.
        QVERIFY2(ceas.elapsed() - primul >= 500, qPrintable(QString::number(ceas.elapsed() - primul)));
    }

    // Paused by its owner, or left by its last watcher, the player decodes nothing until both
    // hold again; the picture it stopped at stays.
    void oprireaOpresteCadrele_data()
    {
        QTest::addColumn<bool>("prinPauza");
        QTest::newRow("pauză") << true;
        QTest::newRow("nimeni nu privește") << false;
    }
    void oprireaOpresteCadrele()
    {
        QFETCH(bool, prinPauza);
        PlayerFilm player(m_film, QSize(160, 160));
        QSignalSpy cadre(&player, &PlayerFilm::cadruSchimbat);
        player.adaugaPrivitor();
        player.porneste();
        QTRY_VERIFY_WITH_TIMEOUT(cadre.size() >= 2, 3000);
        if (prinPauza)
            player.pauza();
        else
            player.scoatePrivitor();
        // ruleaza reflects what the owner asked for: pauza turns it off, but losing the last
        // watcher leaves it on even though nothing is decoded.
        QVERIFY(player.ruleaza() != prinPauza);
        // A picture already on its way may still arrive after the stop, so the count is taken only
        // after this wait. The next 400 ms would bring about four more if decoding went on.
        QTest::qWait(200);
        const int oprit = cadre.size();
        QTest::qWait(400);
        QCOMPARE(cadre.size(), oprit);
        QVERIFY(!player.cadru().isNull());
        if (prinPauza)
            player.porneste();
        else
            player.adaugaPrivitor();
        // Undoing just the one condition that was removed must be enough to go on.
        QTRY_VERIFY_WITH_TIMEOUT(cadre.size() > oprit, 3000);
    }

    // A player started while nobody has it on screen opens nothing and decodes nothing.
    void playerulNevazutNuDecodeaza()
    {
        PlayerFilm player(m_film, QSize(160, 160));
        QSignalSpy cadre(&player, &PlayerFilm::cadruSchimbat);
        player.porneste();
        QTest::qWait(400);
        QCOMPARE(cadre.size(), 0);
        QVERIFY(player.cadru().isNull());
        QCOMPARE(player.privitori(), 0);
        // Two views, one of them goes: one is still watching.
        player.adaugaPrivitor();
        player.adaugaPrivitor();
        player.scoatePrivitor();
        QCOMPARE(player.privitori(), 1);
        // porneste was called before anyone watched and is not called again: the player remembers
        // it and begins with its first watcher.
        QTRY_VERIFY_WITH_TIMEOUT(!player.cadru().isNull(), 3000);
    }

    void playerulRotesteFilmul()
    {
        PlayerFilm player(m_rotit, QSize(320, 320));
        player.adaugaPrivitor();
        player.porneste();
        QTRY_VERIFY_WITH_TIMEOUT(!player.cadru().isNull(), 3000);
        // The box allows 320x320, and the turned film fits it at its own size, 180x320. The
        // colours are in the same order as in the extracted frames, so the player and the strip
        // agree on which way is up.
        QCOMPARE(player.cadru().size(), QSize(180, 320));
        QCOMPARE(MediaDeTest::culoriSferturi(player.cadru()), (QStringList{"verde", "alb", "rosu", "albastru"}));
    }

    void filmNecititNuArataNimic()
    {
        const QString text = MediaDeTest::scrie(m_dir.filePath("stricat.mov"), "nu sunt un film");
        PlayerFilm player(text);
        QSignalSpy cadre(&player, &PlayerFilm::cadruSchimbat);
        player.adaugaPrivitor();
        player.porneste();
        // Nothing signals the failure here, so the test gives the player time in which a picture
        // could have come.
        QTest::qWait(300);
        QCOMPARE(cadre.size(), 0);
        QVERIFY(player.cadru().isNull());
    }

    void loculImaginiiInCutie_data()
    {
        QTest::addColumn<QSizeF>("imagine");
        QTest::addColumn<QSizeF>("cutie");
        QTest::addColumn<bool>("intreg");
        QTest::addColumn<QRectF>("loc");
        // Whole fit takes the smaller scale: 100 / 160 = 0.625 makes 160x90 into 100x56.25,
        // centred at y = 21.875. Filling takes the larger, 100 / 90, which gives a width of 177.78
        // and overflows by 38.89 on each side. An empty box gives an empty rectangle.
        QTest::newRow("lat intreg in patrat") << QSizeF(160, 90) << QSizeF(100, 100) << true << QRectF(0, 21.875, 100, 56.25);
        QTest::newRow("lat umple patratul") << QSizeF(160, 90) << QSizeF(100, 100) << false
                                            << QRectF(-38.888888888888886, 0, 177.77777777777777, 100);
        QTest::newRow("inalt intreg in cadru lat") << QSizeF(90, 160) << QSizeF(160, 90) << true
                                                   << QRectF(54.6875, 0, 50.625, 90);
        QTest::newRow("cutie goala") << QSizeF(90, 160) << QSizeF(0, 90) << true << QRectF();
    }
    void loculImaginiiInCutie()
    {
        QFETCH(QSizeF, imagine);
        QFETCH(QSizeF, cutie);
        QFETCH(bool, intreg);
        QFETCH(QRectF, loc);
        QCOMPARE(FilmInRama::locImagine(imagine, cutie, intreg), loc);
    }

    void ramaArataPlayerulImpartit()
    {
        PlayerFilm player(m_rotit, QSize(320, 320));
        QWidget fundal;
        fundal.resize(200, 100);
        QPalette paleta;
        // Magenta is none of the film's colours, so a magenta pixel means that no picture was
        // painted there.
        paleta.setColor(QPalette::Window, Qt::magenta);
        fundal.setPalette(paleta);
        fundal.setAutoFillBackground(true);
        // Both views are declared after their parent, so they are destroyed first and leave its
        // child list; otherwise the parent would try to delete objects that live on the stack.
        FilmInRama intreg(&player, true, &fundal);
        intreg.setGeometry(0, 0, 100, 100);
        FilmInRama plin(&player, false, &fundal);
        plin.setGeometry(100, 0, 100, 100);
        fundal.show();
        player.porneste();
        QTRY_VERIFY_WITH_TIMEOUT(!player.cadru().isNull(), 3000);
        QTest::qWait(50);
        const QImage imagine = fundal.grab().toImage();
        // Whole: the upright picture is narrower than the box, so the background shows beside it.
        QCOMPARE(imagine.pixelColor(5, 50), QColor(Qt::magenta));
        // The 180x320 picture fitted into 100x100 is 56.25 wide, from about x = 22 to x = 78. So x
        // = 5 above lies beside it and x = 50 here lies inside it.
        QCOMPARE(imagine.pixelColor(50, 10).green() > 200, true);
        // Filling: the picture covers the box to its edges.
        QVERIFY(imagine.pixelColor(102, 50) != QColor(Qt::magenta));
        QVERIFY(imagine.pixelColor(198, 50) != QColor(Qt::magenta));
        // In a frame with rounded corners the picture keeps to them; the frame here is the
        // background, whose top-right corner is the filling view's.
        plin.setRazaRama(16);
        const QImage rotunjit = fundal.grab().toImage();
        QCOMPARE(rotunjit.pixelColor(199, 0), QColor(Qt::magenta));
        QVERIFY(rotunjit.pixelColor(150, 50) != QColor(Qt::magenta));
        plin.setRazaRama(0);

        // Another player: same view, same fit, the new picture.
        PlayerFilm altul(m_rosuVerde, QSize(320, 320));
        plin.setPlayer(&altul);
        altul.porneste();
        QTRY_VERIFY_WITH_TIMEOUT(!altul.cadru().isNull(), 3000);
        QTest::qWait(50);
        QVERIFY(!plin.intreg());
        // The film may have reached either half by now, so red and green are both accepted; either
        // one proves that the new player is being painted.
        const QColor nou = fundal.grab().toImage().pixelColor(150, 50);
        QVERIFY(nou.red() > 200 || nou.green() > 200);
    }

    // A view counts as its player's watcher only while a person could see it; whatever took it
    // out of sight, bringing it back makes it count again.
    void ramaPriveste_data()
    {
        QTest::addColumn<AscundeRama>("ascunde");
        QTest::newRow("altă secțiune") << AscundeRama(
            [](ScenaRama &s, bool ascuns) { s.sectiune->setVisible(!ascuns); });
        QTest::newRow("fereastră minimizată") << AscundeRama([](ScenaRama &s, bool ascuns) {
            if (ascuns)
                s.fereastra.showMinimized();
            else
                s.fereastra.showNormal();
        });
        // A disabled section is still visible to Qt, so the view has to look at more than its
        // visibility to stop counting.
        QTest::newRow("sub un panou") << AscundeRama(
            [](ScenaRama &s, bool ascuns) { s.sectiune->setEnabled(!ascuns); });
        // Scrolling hides nothing in Qt's terms either: the view just ends up outside the visible
        // part of the scroll area.
        QTest::newRow("derulată afară") << AscundeRama([](ScenaRama &s, bool ascuns) {
            s.derulare->verticalScrollBar()->setValue(ascuns ? s.derulare->verticalScrollBar()->maximum() : 0);
        });
    }
    void ramaPriveste()
    {
        QFETCH(AscundeRama, ascunde);
        PlayerFilm player(m_film, QSize(160, 160));
        ScenaRama scena(&player);
        // The player is never started in this test: watchers are counted whether or not it runs.
        // The count follows window events, so each step waits for it.
        QTRY_COMPARE(player.privitori(), 1);
        ascunde(scena, true);
        QTRY_COMPARE(player.privitori(), 0);
        QVERIFY(!scena.rama->vazut());
        ascunde(scena, false);
        QTRY_COMPARE(player.privitori(), 1);
        QVERIFY(scena.rama->vazut());
    }

    // The count follows the view: to another player, and away with the view itself.
    void ramaMutaPrivirea()
    {
        PlayerFilm player(m_film, QSize(160, 160));
        PlayerFilm altul(m_rosuVerde, QSize(160, 160));
        ScenaRama scena(&player);
        auto *aDoua = new FilmInRama(&player, false, scena.continut);
        // Placed just below the first view and still within the 200 visible pixels, so both are in
        // sight at once.
        aDoua->setGeometry(0, 100, 100, 50);
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        aDoua->show();
        QTRY_COMPARE(player.privitori(), 2);
        aDoua->setPlayer(&altul);
        // Compared at once, without waiting: setPlayer takes the watcher from the old player and
        // gives it to the new one before it returns.
        QCOMPARE(player.privitori(), 1);
        QCOMPARE(altul.privitori(), 1);
        delete aDoua;
        // The destructor gives the watcher back, so a player does not go on decoding for a view
        // that no longer exists.
        QCOMPARE(altul.privitori(), 0);
        QCOMPARE(player.privitori(), 1);
    }
};

CORVALINA_TEST_MAIN(TestCadreFilm)
#include "tst_cadrefilm.moc"
