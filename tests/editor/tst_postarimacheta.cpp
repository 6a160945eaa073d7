/*
 * Drives the post editor widget, PostariMacheta, without a real publishing backend: a test builds
 * a business and a draft, puts the editor over them, changes the draft or presses a control, then
 * reads the result from the draft, the widgets or the texts. Publishing and saving go through
 * replaceable flows, which the tests reset or swap for small recording lambdas. One temporary
 * campaign folder is shared by the whole run, and its JSON file is rewritten before every test
 * function and data row. Checks that depend on campaign changes rely on that file's modification
 * date moving forward at each write. Some campaign reading happens in the background, so those
 * tests poll for the outcome or drain the pending work before they compare.
 */
#include "capturi.h"
#include "editor/fluxurieditor.h"
#include "editor/schitapostare.h"
#include "editor/views/baraactiuni.h"
#include "editor/views/postarimacheta.h"
#include "fondocupatdetest.h"
#include "imaginidetest.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "editor/views/butonpublica.h"
#include "editor/views/confirmarepublicare.h"
#include "editor/views/panoucoperta.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "platform/json.h"
#include "platform/setari.h"
#include "style/baraalegere.h"
#include "style/camptext.h"
#include "style/luminacontur.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <ctime>

// Runs during static initialisation, before main, so local times are already computed for
// Bucharest when the first QDateTime is made. tzset() makes the C library reread TZ; the stored
// bool exists just to have the lambda run.
static const bool fusOrarMacheta = [] {
    qputenv("TZ", "Europe/Bucharest");
    tzset();
    return true;
}();

using Pregatire = std::function<void(SchitaPostare &)>;

namespace {

// Each call makes a new id, so two photos built here are distinct even with the same path and
// image. The default image has uninitialised pixels: only its 4 x 3 size means anything, and tests
// that draw the photo pass a real image instead.
FotoSchita fotoMacheta(const QImage &imagine = QImage(4, 3, QImage::Format_RGB32))
{
    FotoSchita foto;
    foto.id = QUuid::createUuid();
    foto.sursa = QStringLiteral("/Poze/brad-🎄.jpg");
    foto.imagine = imagine;
    return foto;
}

// Fills in the description of a prepared film without creating anything on disk, so it suits tests
// that look at size and duration, not ones that open the file.
VideoPregatit filmMacheta(int latime, int inaltime, double durata)
{
    VideoPregatit v;
    v.fisier = QStringLiteral("/tmp/film-🎬.mp4");
    v.latime = latime;
    v.inaltime = inaltime;
    v.durata = durata;
    return v;
}

// Types `text` one character at a time as the keyboard delivers it (QTest's own typing knows only ASCII).
void tasteaza(QWidget *w, const QString &text)
{
    // Walks UTF-16 units but sends whole code points, since half a surrogate pair is not a
    // character. In "Iarnă 🇷🇴" the first six units go one by one; at i = 6 a high surrogate gives
    // lungime 2, the pair is sent, and i ends at 8 for the second half of the flag. That makes ten
    // units in eight key events.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype lungime = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, lungime), Qt::NoModifier);
        // Skips the low surrogate already sent; the loop's own ++i accounts for the first unit.
        i += lungime - 1;
    }
}

// Turns the draft into a film post in one step. The defaults describe an upright 1080 x 1920 film;
// callers that test limits pass their own size and duration.
void faFilm(SchitaPostare &s, int latime = 1080, int inaltime = 1920, double durata = 12)
{
    s.setTip(TipMedia::video);
    s.setVideo(filmMacheta(latime, inaltime, durata));
}

// Only the id and the text vary between posts. The hashtags are fixed, and urmarireaCampaniei()
// depends on their exact value: it types them back to return a draft to its unmodified state.
QJsonObject postareJson(const QString &id, const QString &text)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("data"), QStringLiteral("2027-01-12")},
                       {QStringLiteral("retele"), QJsonArray{QStringLiteral("facebook"), QStringLiteral("instagram")}},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("hashtaguri"), QStringLiteral("#ceai #iarnă 🇷🇴")}};
}

// Wraps the posts in a campaign that spans 1 to 31 January 2027, so the 12 January date given by
// postareJson() falls inside it.
QJsonObject campanieJson(const QJsonArray &postari)
{
    return QJsonObject{{QStringLiteral("format"), QStringLiteral("campanie-corvalina")},
                       {QStringLiteral("versiune"), 1},
                       {QStringLiteral("firma"), QStringLiteral("Ceainăria Tei 🍵")},
                       {QStringLiteral("nume"), QStringLiteral("Ianuarie cu ceai")},
                       {QStringLiteral("descriere"), QString()},
                       {QStringLiteral("inceput"), QStringLiteral("2027-01-01")},
                       {QStringLiteral("sfarsit"), QStringLiteral("2027-01-31")},
                       {QStringLiteral("postari"), postari}};
}

} // namespace

// The temporary folder, the campaign path and the write counter live for the whole run, while each
// test builds its own Firma with a random id and its own draft. In the tests the draft is declared
// before the editor that refers to it, so it is destroyed after it.
class TestPostariMacheta : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase(). It lies under m_dir, so it disappears together with the
    // temporary folder.
    QString m_folderCampanie;
    // Counts the writes over the whole run and is not reset between tests; resetting it could give
    // a later write an older date than the one before.
    int m_rescrieri = 0;

    // Rewrites the campaign file and moves its date forward, so each write is seen as a change.
    void scrieCampania(const QJsonArray &postari)
    {
        // A failed QVERIFY in this helper returns from the helper only: the test is marked as
        // failed, but its remaining lines still run.
        const QString cale = QDir(m_folderCampanie).filePath(QStringLiteral("campanie.json"));
        Json::scrie(cale, campanieJson(postari));
        // Reopened after the JSON is written because setFileTime() needs an open file. ReadWrite
        // does not truncate, so the content stays.
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The offset grows by ten seconds per write: the third write is dated 30 seconds ahead of
        // now, the fourth 40. Two writes in the same instant therefore still differ, even where
        // file times are coarse.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(10 * ++m_rescrieri), QFileDevice::FileModificationTime));
    }

    // A draft loaded from post "p1" of the campaign, with its screen.
    void deschide(SchitaPostare &schita, Firma &firma)
    {
        // Reads the file afresh, so the draft starts from its current content and date. The
        // campaign must hold at least one post, because first() is not valid on an empty list.
        const Campanie c = Campanii::citeste(m_folderCampanie);
        schita.incarcaDinCampanie(c.postari.first(), c, firma.idSeif());
    }

private slots:
    void initTestCase()
    {
        // Installed once, before any widget exists, so that size hints and palettes are measured
        // with the application's own style.
        StilGrafit::instaleaza();
        const QString principal = m_dir.filePath(QStringLiteral("Principal"));
        m_folderCampanie = principal + QStringLiteral("/Campanii/2027-01 Ianuarie cu ceai");
        QVERIFY(QDir().mkpath(m_folderCampanie));
        // The campaign folder sits under this main folder, in Campanii. The setting stays in place
        // for every test; one that removes it has to put it back.
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
    }

    void init()
    {
        // Runs before each test function and each data row. Some tests install flows whose lambdas
        // capture local variables by reference; without this reset a later test could call into
        // variables that no longer exist.
        PostariMacheta::folosesteFluxuri({});
        // Puts back the single post "p1" with its known text, so a test does not depend on what an
        // earlier one wrote.
        scrieCampania(QJsonArray{postareJson(QStringLiteral("p1"), QStringLiteral("Ceai de tei cu miere 🍯"))});
    }

    // The action column is as wide as its mode switch needs, however long or short the business's
    // name: a short name once cut the switch's labels, a long one took the preview column's room.
    void latimeaColoaneiDeActiuni()
    {
        // Collects the column width for a two-letter name and for a very long one; the final
        // comparison requires them to be equal, while each must also fit the mode switch's size
        // hint.
        QList<int> latimi;
        for (const QString &nume : {QStringLiteral("Ia"), QStringLiteral("Cofetăria Bunicii din Țara Făgărașului 👩‍👩‍👧")}) {
            Firma firma(nume, {}, QUuid::createUuid());
            SchitaPostare s;
            PostariMacheta m(firma, s);
            const int bara = m.coloanaActiuni()->findChild<BaraAlegereBaza *>()->sizeHint().width();
            QVERIFY(m.coloanaActiuni()->width() >= bara);
            latimi << m.coloanaActiuni()->width();
        }
        QCOMPARE(latimi.first(), latimi.last());
    }

    void coloanaDePrevizualizareLasaDeoParteReteleleNeoferite()
    {
        // A QSet has no order, so the expected list also checks that the function sorts its
        // result: Facebook comes before Telegram although it is written last here.
        const QSet<Retea> alese{Retea::x, Retea::bluesky, Retea::mastodon, Retea::pinterest, Retea::telegram,
                                Retea::facebook};
        // Outside the work build Pinterest is not offered either.
        QCOMPARE(PostariMacheta::reteleInPrevizualizare(alese), (QList<Retea>{Retea::facebook, Retea::telegram}));
    }

    // The Part's list of networks a scheduled post is written with, and the question, which
    // names only where the post goes and says, in the outcome's words, where it does not.
    void listaDeReteleAServerului_data()
    {
        // Each row gives a function that fills the draft, the networks expected in the server
        // list, the ones to treat as not connected, the names that leave and the closing sentence
        // about those that stay. The sentence starts with a space because it is appended directly
        // to the question.
        QTest::addColumn<Pregatire>("pregatire");
        QTest::addColumn<QString>("retele");
        QTest::addColumn<QList<Retea>>("neconectate");
        QTest::addColumn<QString>("pleaca");
        QTest::addColumn<QString>("nuPleaca");
        // With TikTok alone nothing is left to schedule: both name lists are empty and the network
        // appears only in the closing sentence.
        QTest::newRow("film doar pe TikTok") << Pregatire([](SchitaPostare &s) {
            faFilm(s);
            s.setAlese({Retea::tiktok});
        }) << QString() << QList<Retea>{} << QString() << QStringLiteral(" Nu se programează încă: TikTok.");
        // X is chosen but expected nowhere, neither among the networks that leave nor in the
        // sentence about those that do not.
        QTest::newRow("film pe YouTube și X") << Pregatire([](SchitaPostare &s) {
            faFilm(s);
            s.setAlese({Retea::youtube, Retea::x});
        }) << QStringLiteral("YouTube") << QList<Retea>{} << QStringLiteral("YouTube") << QString();
        // The two lists may differ. A feed film puts TikTok in the server list, yet the decision
        // still counts it as not scheduled, so only Google leaves. YouTube, chosen for a post of
        // photos, is in the closing sentence alone.
        QTest::newRow("fotografii, TikTok cu film de feed") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoMacheta()});
            s.setAlese({Retea::tiktok, Retea::googleBusiness, Retea::youtube});
            s.setTinteFilmFeed({{Retea::tiktok, QStringLiteral("/tmp/feed.mp4")}});
        }) << QStringLiteral("TikTok, Google") << QList<Retea>{} << QStringLiteral("Google")
           << QStringLiteral(" Nu se programează încă: TikTok, YouTube.");
        // The counterpart of the row above: without a feed film TikTok drops out of the server
        // list as well.
        QTest::newRow("fotografii, TikTok fără film de feed") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoMacheta()});
            s.setAlese({Retea::tiktok, Retea::facebook});
        }) << QStringLiteral("Facebook") << QList<Retea>{} << QStringLiteral("Facebook")
           << QStringLiteral(" Nu se programează încă: TikTok.");
        // Missing connections affect the decision, not the server list. Six networks are chosen;
        // TikTok is left out of the list of five, then LinkedIn and Threads are taken off, which
        // leaves Facebook, Instagram and Google. The two reasons get separate sentences,
        // connections first.
        QTest::newRow("LinkedIn și Threads neconectate, TikTok bifat") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoMacheta()});
            s.setAlese({Retea::facebook, Retea::instagram, Retea::tiktok, Retea::linkedin, Retea::googleBusiness,
                        Retea::threads});
        }) << QStringLiteral("Facebook, Instagram, LinkedIn, Google, Threads") << QList<Retea>{Retea::linkedin, Retea::threads}
           << QStringLiteral("Facebook, Instagram, Google")
           << QStringLiteral(" Neconectate, deci nu pleacă: LinkedIn, Threads. Nu se programează încă: TikTok.");
    }

    void listaDeReteleAServerului()
    {
        QFETCH(Pregatire, pregatire);
        QFETCH(QString, retele);
        QFETCH(QList<Retea>, neconectate);
        QFETCH(QString, pleaca);
        QFETCH(QString, nuPleaca);
        // Fixed dates keep the expected wording stable whenever the test runs: 23 December 2026 is
        // a Wednesday, hence "miercuri" in the question below.
        SchitaPostare s(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        pregatire(s);
        s.setCand(QDateTime(QDate(2026, 12, 23), QTime(18, 30)));
        QCOMPARE(PlecareRetele::numeScurte(FluxuriEditor::reteleFilm(s)).join(QStringLiteral(", ")), retele);
        // Starts with every available network connected and removes the row's exceptions, so a
        // network counts as not connected only when the row says so.
        QSet<Retea> conectate(reteleDisponibile().cbegin(), reteleDisponibile().cend());
        for (Retea r : neconectate)
            conectate.remove(r);
        // The question says what the shared rule decides, word for word.
        const QList<PlecareRetele::Decizie> decizii =
            PlecareRetele::decide(plecareaSchitei(s, PlecareRetele::Cale::programat, conectate));
        QCOMPARE(PlecareRetele::numeScurte(PlecareRetele::pleaca(decizii)).join(QStringLiteral(", ")), pleaca);
        QCOMPARE(PlecareRetele::frazaNuPleaca(decizii), nuPleaca);
        // Builds the whole question from the row's two pieces, so a change in wording, date format
        // or spacing fails here even if the decisions above are right.
        QCOMPARE(FluxuriEditor::mesajIntrebareProgramare(s, conectate),
                 QStringLiteral("Pleacă pe ") + pleaca
                     + QStringLiteral(" miercuri, 23 decembrie, la 18:30, singură, și cu calculatorul închis. "
                                      "O găsești în Calendar, la „Postări directe”.")
                     + nuPleaca);
    }

    // The remove button takes the film and what came with it: the editor is back to a photo post,
    // without the cover section.
    void faraFilmDispareCoperta()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        faFilm(s);
        QApplication::processEvents();
        // The editor is not shown in this test, so isVisible() would be false for everything.
        // isVisibleTo() asks whether the panel would appear if the editor did. With no panel at
        // all any_of gives false, so a deleted panel counts as gone too.
        auto arataCoperta = [&m] {
            const QList<PanouCoperta *> panouri = m.findChildren<PanouCoperta *>();
            return std::any_of(panouri.cbegin(), panouri.cend(), [&m](PanouCoperta *p) { return p->isVisibleTo(&m); });
        };
        QVERIFY(arataCoperta());
        s.stergeMaterialul();
        QApplication::processEvents();
        QVERIFY(!arataCoperta());
        QCOMPARE(s.tip(), TipMedia::foto);
    }

    // Takes one editor through the three modes with the same button: the campaign mode answers
    // with a message, scheduling opens a message box, publishing now opens a confirmation sheet.
    // Each question is rejected before the next mode, and the rejection must also clear the
    // editor's pending state.
    void butonulPrincipalUrmeazaModul()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);

        // Putting into a campaign asks nothing: with no campaign chosen it says so at once.
        s.setMod(ModPublicare::campanie);
        m.actiuneButonPublica();
        QCOMPARE(m.mesajProgramare(), std::optional<QString>(QStringLiteral("Alege campania.")));
        QVERIFY(!m.seProgrameaza());
        QVERIFY(!m.confirmare());
        QVERIFY(!m.programareDeConfirmat());
        QVERIFY(!m.baraActiuni()->intrebare());

        s.setMod(ModPublicare::programat);
        m.actiuneButonPublica();
        QVERIFY(m.programareDeConfirmat());
        QMessageBox *q = m.baraActiuni()->intrebare();
        QVERIFY(q);
        QCOMPARE(q->text(), QStringLiteral("Programezi postarea?"));
        // The question names what goes by the shared rule: this business has no account yet.
        QCOMPARE(q->informativeText(), FluxuriEditor::mesajIntrebareProgramare(s, PlecareRetele::conectate(firma.idSeif())));
        // Checks only the end of the text, because the date in the middle comes from a draft built
        // without a fixed time. The full text is printed on failure.
        QVERIFY2(q->informativeText().endsWith(
                     QStringLiteral("„Postări directe”. Neconectate, deci nu pleacă: Facebook, Instagram, LinkedIn, Google.")),
                 qPrintable(q->informativeText()));
        Capturi::fa(q, QStringLiteral("intrebare-programare"));
        q->reject();
        QVERIFY(!m.programareDeConfirmat());

        s.setMod(ModPublicare::acum);
        m.actiuneButonPublica();
        QVERIFY(m.confirmare());
        // Searched from the window rather than from the editor, so the test does not depend on
        // which of the two is the sheet's parent. Here the editor has no parent and is its own
        // window.
        auto *foaie = m.window()->findChild<ConfirmarePublicare *>();
        QVERIFY(foaie);
        QCOMPARE(foaie->etichetaTitlu()->text(), QStringLiteral("Publici postarea?"));
        foaie->reject();
        QVERIFY(!m.confirmare());
    }

    // Scheduling must stop before the flow starts when the business has no folder: the message
    // explains it, the running state stays off and the recording flow is not called.
    void programareaFaraFolderDeLucru()
    {
        bool pornita = false;
        PostariMacheta::Fluxuri f;
        f.programeaza = [&pornita](PostariMacheta &, const QList<Retea> &, const QDateTime &, const InstantaneuPostare &,
                                   const LocFirma &, const QUuid &) { pornita = true; };
        PostariMacheta::folosesteFluxuri(f);
        // The main folder of the test has no folder for this business yet.
        Setari::instanta().sterge(QStringLiteral("folderPrincipal"));
        Firma firma(QStringLiteral("Fără dosar"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        m.programeaza();
        // Restored before the checks, not after them: a failed QCOMPARE leaves the function at
        // once, and the following tests would then run without a main folder.
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_dir.filePath(QStringLiteral("Principal")));
        QCOMPARE(m.mesajProgramare(), std::optional<QString>(QStringLiteral("Firma nu are folder de lucru.")));
        QVERIFY(!m.seProgrameaza());
        QVERIFY(!pornita);
    }

    // Changing the type by hand loses networks for good. Facebook, YouTube, Google and TikTok
    // shrink to Facebook and YouTube for the long film, then to Facebook alone for photos, and a
    // film that follows does not bring YouTube or Google back. Removing the material with
    // stergeMaterialul() behaves differently, as the next test shows.
    void schimbareaTipuluiScoateSiNuMaiPuneInapoi()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        s.setAlese({Retea::facebook, Retea::youtube, Retea::googleBusiness, Retea::tiktok});
        // A long landscape film: Google Business Profile and TikTok refuse it.
        s.setVideo(filmMacheta(1920, 1080, 700));
        s.setTip(TipMedia::video);
        const QSet<Retea> dupaFilm = s.alese();
        QVERIFY(!dupaFilm.intersects(s.reteleFaraFilm()));
        QVERIFY(dupaFilm.contains(Retea::youtube));
        QVERIFY(dupaFilm.contains(Retea::facebook));
        QVERIFY(!dupaFilm.contains(Retea::googleBusiness));
        QVERIFY(!dupaFilm.contains(Retea::tiktok));

        s.setVideo(std::nullopt);
        s.setTip(TipMedia::foto);
        QCOMPARE(s.alese(), dupaFilm - QSet<Retea>{Retea::youtube});
        // This film is short and upright, unlike the first, so the networks stay unticked because
        // they were dropped earlier and not because of its length.
        s.setVideo(filmMacheta(1080, 1920, 20));
        s.setTip(TipMedia::video);
        QVERIFY(!s.alese().contains(Retea::youtube));
        QVERIFY(!s.alese().contains(Retea::googleBusiness));
    }

    // The page unticks what a film refuses as soon as the post becomes a film; the film must still
    // give those networks back when it goes, and a photo added afterwards keeps them ticked.
    void filmulScosRedaReteleleDebifateDePagina()
    {
        QTemporaryDir dosar;
        const QString film = MediaDeTest::film(dosar.filePath(QStringLiteral("Degustare 🇷🇴.mp4")), QSize(36, 64), 20, 5, false);
        const QString poza = dosar.filePath(QStringLiteral("Brad 🎄.png"));
        QVERIFY(!film.isEmpty() && MediaDeTest::sferturi(QSize(40, 30)).save(poza));
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        // Reads the tick from the row on screen, so the checks cover both the draft's selection
        // and its display.
        const auto bifata = [&m](Retea r) { return m.baraActiuni()->rand(r)->date().ales; };
        s.setAlese({Retea::facebook, Retea::instagram, Retea::googleBusiness});
        s.adaugaFisier(film, false, false, {}, std::nullopt);
        // The film is loaded asynchronously; the long limit leaves room for slow machines, and the
        // wait ends as soon as loading does.
        QTRY_VERIFY_WITH_TIMEOUT(!s.seIncarca(), 30000);
        QCOMPARE(s.tip(), TipMedia::video);
        QVERIFY(!bifata(Retea::googleBusiness));

        s.stergeMaterialul();
        QVERIFY(bifata(Retea::googleBusiness));
        QVERIFY(bifata(Retea::facebook) && bifata(Retea::instagram));
        s.adaugaFisier(poza, false, false, {}, std::nullopt);
        QTRY_COMPARE(s.listaFotografii().size(), 1);
        QVERIFY(bifata(Retea::googleBusiness));
        QCOMPARE(s.alese(), (QSet<Retea>{Retea::facebook, Retea::instagram, Retea::googleBusiness}));
        s.reseteaza();
        // Lets background work finish and its queued results arrive while the draft, the editor
        // and the temporary folder still exist. Handling an event may start more work, hence
        // several rounds of waiting and delivering.
        for (int i = 0; i < 5; ++i) {
            asteaptaFondurileDeTest();
            QCoreApplication::processEvents();
        }
    }

    void derulareaColoaneiDeActiuni()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        // Connected before the first change, since a spy records only the signals emitted after it
        // is made.
        QSignalSpy derulari(&m, &PostariMacheta::deruleazaLa);
        m.setMesajProgramare(QStringLiteral("Programată pe luni, 🇷🇴"));
        m.setMesajProgramare(QStringLiteral("Programată pe luni, 🇷🇴"));
        m.setMesajProgramare(std::nullopt);
        s.setMod(ModPublicare::programat);
        s.setMod(ModPublicare::campanie);
        s.setCampanieAleasa(QStringLiteral("/Campanii/x"));
        s.setCampanieAleasa(std::nullopt);
        QStringList tinte;
        for (const QList<QVariant> &d : derulari)
            tinte << d.first().toString();
        // Seven calls must give four scrolls. The message, set twice with the same text and then
        // cleared, accounts for one; the four changes of mode and campaign account for three, all
        // towards the button.
        QCOMPARE(tinte, (QStringList{QStringLiteral("mesajProgramare"), QStringLiteral("butonPublica"),
                                     QStringLiteral("butonPublica"), QStringLiteral("butonPublica")}));
    }

    void randurileDeRetea()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        // No picture yet: no proportion label; YouTube refuses photos with its reason.
        RandRetea::Date fb = BaraActiuni::dateRand(m, Retea::facebook);
        QVERIFY(!fb.format);
        RandRetea::Date yt = BaraActiuni::dateRand(m, Retea::youtube);
        QVERIFY(yt.stins);
        QCOMPARE(yt.motiv, s.motivFaraFilm(Retea::youtube));
        // The help text is the network's name followed by the reason, so the reason must be
        // present for a row that is switched off.
        QCOMPARE(RandRetea::textAjutor(yt), QStringLiteral("YouTube: ") + *yt.motiv);
        QVERIFY(!yt.format);

        s.setFotografii({fotoMacheta()});
        fb = BaraActiuni::dateRand(m, Retea::facebook);
        QCOMPARE(fb.format, std::optional<QString>(eticheta(s.proportiaRetelei(Retea::facebook))));
        // A photo gives Facebook a proportion label but not YouTube, which does not take photos
        // and so has no proportion to show.
        QVERIFY(!BaraActiuni::dateRand(m, Retea::youtube).format);

        // A short upright film goes to YouTube as a Short, a long one as a video.
        s.setFotografii({});
        // Both films are 1080 x 1920 and only the duration differs: 30 gives "Short" and 400 gives
        // "Video". Facebook has no such label.
        faFilm(s, 1080, 1920, 30);
        QCOMPARE(BaraActiuni::dateRand(m, Retea::youtube).eticheta, std::optional<QString>(QStringLiteral("Short")));
        s.setVideo(filmMacheta(1080, 1920, 400));
        QCOMPARE(BaraActiuni::dateRand(m, Retea::youtube).eticheta, std::optional<QString>(QStringLiteral("Video")));
        QVERIFY(!BaraActiuni::dateRand(m, Retea::facebook).eticheta);
    }

    void bifareaComutaReteaua()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        // The starting state is read instead of assumed, so the test holds whether or not Telegram
        // is ticked by default.
        const bool inainte = s.alese().contains(Retea::telegram);
        QTest::mouseClick(m.baraActiuni()->rand(Retea::telegram), Qt::LeftButton);
        QCOMPARE(s.alese().contains(Retea::telegram), !inainte);
        QVERIFY(m.baraActiuni()->rand(Retea::telegram)->date().ales != inainte);
    }

    void textelePlusPostareNoua()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        m.resize(1400, 900);
        // Needed because isVisible() is true only for widgets in a shown window; without it the
        // checks on the new post button could not succeed.
        m.show();
        QPushButton *noua = m.baraActiuni()->postareNoua();
        QVERIFY(!noua->isVisible());
        // The column has exactly two such fields, the title first and the hashtags last. The size
        // check guards that assumption, since first() and last() would otherwise pick the wrong
        // field silently.
        const QList<CampText *> campuri = m.coloanaMaterial()->findChildren<CampText *>();
        QCOMPARE(campuri.size(), 2);
        CampText *cuvinte = campuri.last();
        QTest::keyClicks(cuvinte->camp(), QStringLiteral("#"));
        QCOMPARE(s.cuvinte(), QStringLiteral("#"));
        QVERIFY(noua->isVisible());
        tasteaza(campuri.first()->camp(), QStringLiteral("Iarnă 🇷🇴"));
        QCOMPARE(s.titlu(), QStringLiteral("Iarnă 🇷🇴"));
        auto *text = m.coloanaMaterial()->findChild<QPlainTextEdit *>();
        // The doubled space and the final line break must reach the draft unchanged. Return is
        // sent as a key of its own, since tasteaza() sends every character as an unknown key.
        tasteaza(text, QStringLiteral("Două  spații"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(s.text(), QStringLiteral("Două  spații\n"));

        // A new post must empty the draft and the fields on screen alike, and then hide the
        // button, as nothing is left to clear.
        QTest::mouseClick(noua, Qt::LeftButton);
        QCOMPARE(s.cuvinte(), QString());
        QCOMPARE(cuvinte->camp()->text(), QString());
        QVERIFY(text->toPlainText().isEmpty());
        QVERIFY(!noua->isVisible());
    }

    // Follows the save row through its states: hidden for a free draft, shown and quiet after
    // loading from a campaign, lit with a message after an edit, disabled while a save runs.
    void randulDeSalvare()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        m.show();
        BaraActiuni *b = m.baraActiuni();
        QVERIFY(!b->randSalvare()->isVisible());
        deschide(s, firma);
        QVERIFY(b->randSalvare()->isVisible());
        QCOMPARE(s.text(), QStringLiteral("Ceai de tei cu miere 🍯"));
        QVERIFY(!b->sectiuneZiOra()->isVisible());
        QVERIFY(!b->textSalvare()->isVisible());
        QCOMPARE(b->butonSalveaza()->palette().color(QPalette::ButtonText), BaraActiuni::culoareSalvare(false));
        QVERIFY(!b->luminaSalvare()->aprinsa());

        s.schimbaText(QStringLiteral("Ceai de tei"));
        QCOMPARE(b->textSalvare()->text(), QStringLiteral("Ai modificări nesalvate."));
        QCOMPARE(b->butonSalveaza()->palette().color(QPalette::ButtonText), BaraActiuni::culoareSalvare(true));
        QVERIFY(b->luminaSalvare()->aprinsa());
        // The edit is still unsaved here, yet the light goes out: a running save takes precedence
        // over unsaved changes.
        m.setSeSalveaza(true);
        QVERIFY(!b->butonSalveaza()->isEnabled());
        QVERIFY(!b->luminaSalvare()->aprinsa());
        m.setSeSalveaza(false);

        // Markup written into a file shows as it is written.
        m.setSalvare(QStringLiteral("<b>Salvată</b>"));
        QCOMPARE(b->textSalvare()->textFormat(), Qt::PlainText);
        QCOMPARE(b->textMesaj()->textFormat(), Qt::PlainText);
    }

    void salvareaCandCampaniaS_aSchimbat()
    {
        QList<bool> salvari;
        PostariMacheta::Fluxuri f;
        // Stands in for the real save flow, so it must itself report the result and end the saving
        // state; otherwise the editor would stay in the middle of a save. It writes nothing to the
        // campaign file.
        f.salveaza = [&salvari](PostariMacheta &m, const QString &, const QString &, bool laToate) {
            salvari << laToate;
            m.setSalvare(QStringLiteral("Salvată."));
            m.setSeSalveaza(false);
        };
        PostariMacheta::folosesteFluxuri(f);
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        deschide(s, firma);
        s.schimbaText(QStringLiteral("Ceai de tei 🌼"));
        // Written after the draft was opened, so the file's date no longer matches the one the
        // draft recorded. That difference is what makes the save ask first.
        scrieCampania(QJsonArray{postareJson(QStringLiteral("p1"), QStringLiteral("Scris de altcineva"))});
        m.apasaSalveaza();
        QVERIFY(m.intrebareCampanieSchimbata());
        QMessageBox *q = m.baraActiuni()->intrebare();
        QVERIFY(q);
        QCOMPARE(q->text(), QStringLiteral("Campania s-a schimbat între timp"));
        QAbstractButton *peste = nullptr;
        // The buttons are found by their visible text, so renaming one in the dialog breaks the
        // test at the check below.
        for (QAbstractButton *b : q->buttons()) {
            if (b->text() == QStringLiteral("Salvează peste"))
                peste = b;
        }
        QVERIFY(peste);
        peste->click();
        // Exactly one save, with the last argument false: agreeing to overwrite must not start the
        // flow twice.
        QCOMPARE(salvari, (QList<bool>{false}));
        QCOMPARE(m.salvare(), std::optional<QString>(QStringLiteral("Salvată.")));
        QVERIFY(!m.intrebareCampanieSchimbata());

        // "Redeschide" brings the file's text back.
        m.apasaSalveaza();
        q = m.baraActiuni()->intrebare();
        QVERIFY(q);
        for (QAbstractButton *b : q->buttons()) {
            if (b->text() == QStringLiteral("Redeschide postarea din campanie"))
                b->click();
        }
        // Polled, because the reopened text need not be in the draft as soon as the click returns.
        // The earlier "Salvată." message must be gone too, as it no longer describes this draft.
        QTRY_COMPARE(s.text(), QStringLiteral("Scris de altcineva"));
        QVERIFY(!m.salvare());
    }

    // The watch is on only while the editor is shown. The test calls verificaCampania() itself
    // instead of waiting for the watch to notice each write.
    void urmarireaCampaniei()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        QVERIFY(!m.urmarireActiva());
        m.show();
        QVERIFY(m.urmarireActiva());
        deschide(s, firma);

        // A touched file reloads the draft and records the new date.
        scrieCampania(QJsonArray{postareJson(QStringLiteral("p1"), QStringLiteral("Ceai de mentă 🌿"))});
        m.verificaCampania();
        // Polled because the campaign is read in the background. The recorded date must then equal
        // the file's, or the same change would be seen again at the next check.
        QTRY_COMPARE(s.text(), QStringLiteral("Ceai de mentă 🌿"));
        QCOMPARE(s.campanieCitita(), dataModificareCampanie(m_folderCampanie));

        // A running save, then unsaved changes, leave the draft alone.
        scrieCampania(QJsonArray{postareJson(QStringLiteral("p1"), QStringLiteral("Ceai negru"))});
        m.setSeSalveaza(true);
        m.verificaCampania();
        QCOMPARE(s.text(), QStringLiteral("Ceai de mentă 🌿"));
        m.setSeSalveaza(false);
        s.schimbaCuvinte(QStringLiteral("#mentă"));
        // Kept in order to show that a skipped reload leaves the date alone as well. If the date
        // moved on while the text did not, the change in the file would go unnoticed later.
        const std::optional<QDateTime> inainte = s.campanieCitita();
        m.verificaCampania();
        QCOMPARE(s.text(), QStringLiteral("Ceai de mentă 🌿"));
        QCOMPARE(s.campanieCitita(), inainte);

        // A post gone from the file only moves the recorded date.
        s.schimbaCuvinte(QStringLiteral("#ceai #iarnă 🇷🇴"));
        QVERIFY(!s.areModificariNesalvate());
        scrieCampania(QJsonArray{postareJson(QStringLiteral("p2"), QStringLiteral("Altă postare"))});
        m.verificaCampania();
        QTRY_COMPARE(s.campanieCitita(), dataModificareCampanie(m_folderCampanie));
        QCOMPARE(s.text(), QStringLiteral("Ceai de mentă 🌿"));
        QVERIFY(s.dinCampanie());

        m.hide();
        QVERIFY(!m.urmarireActiva());
    }

    // The watch reads the campaigns off the window's thread: what happens before the reading is
    // back wins over it, and an editor closed meanwhile is not reached.
    void citireaTarzieACampaniei_data()
    {
        QTest::addColumn<QString>("intreTimp");
        QTest::newRow("editorul s-a închis") << QStringLiteral("inchis");
        QTest::newRow("altă postare deschisă") << QStringLiteral("alta");
        QTest::newRow("textul schimbat") << QStringLiteral("editat");
    }

    void citireaTarzieACampaniei()
    {
        QFETCH(QString, intreTimp);
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        // Held by pointer so that one row can destroy the editor while the draft and the business
        // live on.
        auto m = std::make_unique<PostariMacheta>(firma, s);
        deschide(s, firma);
        scrieCampania(QJsonArray{postareJson(QStringLiteral("p1"), QStringLiteral("Ceai de mentă 🌿")),
                                 postareJson(QStringLiteral("p2"), QStringLiteral("Ceai verde 🍵"))});
        // Starts the reading and returns; the branches below act before its result is delivered,
        // since no events are processed in between.
        m->verificaCampania();
        if (intreTimp == QLatin1String("inchis")) {
            m.reset();
        } else if (intreTimp == QLatin1String("alta")) {
            const Campanie c = Campanii::citeste(m_folderCampanie);
            // Opens "p2" while the reading begun for "p1" is still pending, so a late result must
            // not replace "Ceai verde 🍵" with the text of the other post.
            s.incarcaDinCampanie(c.postari.at(1), c, firma.idSeif());
        } else {
            s.schimbaText(QStringLiteral("Ceai de soc 🌸"));
        }
        // Taken after the intervening step and before the reading is delivered. A result applied
        // too late would turn the text into "Ceai de mentă 🌿" and fail the comparison.
        const QString inainte = s.text();
        asteaptaFondurileDeTest();
        // Finishing the background work is not enough: its result still has to pass through the
        // event loop, which this short wait runs.
        QTest::qWait(50);
        QCOMPARE(s.text(), inainte);
    }

    // The folder is compared after cleaning, so a trailing "/./" still matches, while the id is
    // case sensitive: "P1" does not find "p1". An unknown folder gives an empty result.
    void postareaDinCampanieSeCautaDupaFolderCuratSiId()
    {
        const auto gasita = FluxuriEditor::cautaPostare(m_folderCampanie + QStringLiteral("/./"), QStringLiteral("p1"));
        QVERIFY(gasita);
        QCOMPARE(gasita->second.text, QStringLiteral("Ceai de tei cu miere 🍯"));
        QVERIFY(!FluxuriEditor::cautaPostare(m_folderCampanie, QStringLiteral("P1")));
        QVERIFY(!FluxuriEditor::cautaPostare(m_dir.filePath(QStringLiteral("Altundeva")), QStringLiteral("p1")));
    }

    void capturi_data()
    {
        // The row names also serve as the names of the captured images, so renaming a row renames
        // its picture.
        QTest::addColumn<Pregatire>("pregatire");
        QTest::newRow("macheta-fotografie") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoMacheta(ImaginiDeTest::gradient(800, 600))});
            s.setTitlu(QStringLiteral("Târg de iarnă 🇷🇴"));
            s.setText(QStringLiteral("Vino la standul nostru 👍🏽\nAvem ceai fierbinte pentru toată familia 👩‍👩‍👧"));
        });
        QTest::newRow("macheta-film") << Pregatire([](SchitaPostare &s) {
            faFilm(s);
            s.setCadruVideo(ImaginiDeTest::gradient(360, 640));
            s.setMod(ModPublicare::programat);
            s.setAlese({Retea::instagram, Retea::tiktok, Retea::youtube});
        });
    }

    void capturi()
    {
        QFETCH(Pregatire, pregatire);
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        fereastra.setAutoFillBackground(true);
        auto *l = new QVBoxLayout(&fereastra);
        l->setContentsMargins(0, 0, 0, 0);
        // The layout hands the editor to the window, which deletes it. The window is declared
        // after the draft and the business, so it is destroyed first and the editor does not
        // outlive what it refers to.
        auto *m = new PostariMacheta(firma, s);
        l->addWidget(m);
        // The draft is filled after the editor exists, so the picture shows what the editor does
        // in response to changes, not just its starting state.
        pregatire(s);
        fereastra.resize(1440, 900);
        fereastra.show();
        // Lets the pending layout and updates run, so that the capture and the widths checked
        // below reflect the final geometry.
        QCoreApplication::processEvents();
        const QImage imagine = Capturi::fa(&fereastra, QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(!imagine.isNull());
        // The action column holds the mode switch whole and the middle column is within its bounds.
        QVERIFY(m->coloanaActiuni()->width() >= m->coloanaActiuni()->findChild<BaraAlegereBaza *>()->sizeHint().width());
        QVERIFY(m->coloanaMaterial()->width() >= 430 && m->coloanaMaterial()->width() <= 570);
    }

    // Captures the editor with a campaign post open, an unsaved title and a message that looks
    // like markup, which must keep its tags as written.
    void capturaPostariiDinCampanie()
    {
        Firma firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid());
        SchitaPostare s;
        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        fereastra.setAutoFillBackground(true);
        auto *l = new QVBoxLayout(&fereastra);
        auto *m = new PostariMacheta(firma, s);
        l->addWidget(m);
        deschide(s, firma);
        // Edited after loading, so the save row appears in its unsaved state in the picture.
        s.schimbaTitlu(QStringLiteral("Ceai 🍵"));
        m->setMesajProgramare(QStringLiteral("<i>Pusă în campanie</i>"));
        fereastra.resize(1440, 900);
        fereastra.show();
        QCoreApplication::processEvents();
        QVERIFY(!Capturi::fa(&fereastra, QStringLiteral("macheta-din-campanie")).isNull());
        QVERIFY(m->baraActiuni()->randSalvare()->isVisible());
        QCOMPARE(m->baraActiuni()->textMesaj()->text(), QStringLiteral("<i>Pusă în campanie</i>"));
    }
};

// Supplies the program's entry point. The .moc include after it is required because the Q_OBJECT
// class is declared in a .cpp file; without it the class's meta-object code would be missing when
// linking.
CORVALINA_TEST_MAIN(TestPostariMacheta)
#include "tst_postarimacheta.moc"
