/*
 * Drives the material area of the post editor under QtTest, from both ends. Some tests change a
 * SchitaPostare draft and check that the widgets built over it follow; others click, choose or
 * drop files and check what reaches the draft. The file dialog and the question about replacing
 * photos are answered by functions handed to folosesteDialogFisiere and folosesteRaspunsFilm,
 * which have to be in place before the action that needs them. Copies into the firm's folder are
 * checked on disk, and a test calls asteaptaFondurileDeTest before it lists that folder. The draft
 * is declared before the widgets that refer to it, so it outlives them.
 */
#include "capturi.h"
#include "editor/schitapostare.h"
#include "editor/views/alegefisier.h"
#include "editor/views/bifafilm.h"
#include "editor/views/intrebarefilm.h"
#include "editor/views/postarimacheta.h"
#include "editor/views/zonamaterial.h"
#include "editor/views/zonatragere.h"
#include "fondocupatdetest.h"
#include "imaginidetest.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "style/stilgrafit.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QUrl>

using Pregatire = std::function<void(SchitaPostare &)>;

namespace {

// A draft that notes the name of every file it is offered, in order.
class SchitaInregistrata : public SchitaPostare
{
public:
    // Holds what was offered, not what was kept: with 25 photos dropped this has 25 names while
    // the draft's own list stops at 20.
    QStringList primite;

    void adaugaFisier(const QString &cale, bool sus, bool peFundal, const QMap<Retea, Incadrare> &incadrari,
                      std::optional<int> indexCampanie) override
    {
        // Noted before the base class runs, so a file the draft then turns down is still counted.
        // Only the name is kept, which lets tests compare without the temporary folder's path.
        primite << QFileInfo(cale).fileName();
        SchitaPostare::adaugaFisier(cale, sus, peFundal, incadrari, indexCampanie);
    }
};

// Builds a photo with its picture already in memory; nothing is written at the source path. Each
// call makes a new id, so a list such as {fotoZona(), fotoZona()} holds two distinct photos rather
// than one twice.
FotoSchita fotoZona()
{
    FotoSchita foto;
    foto.id = QUuid::createUuid();
    foto.sursa = QStringLiteral("/Poze/brad-🎄.jpg");
    foto.imagine = ImaginiDeTest::gradient(40, 30);
    return foto;
}

// Puts a ready film into the draft directly, without loading a file. The preview frame is a tenth
// of the film's size, so 1080 by 1920 gives a 108 by 192 picture with the same proportions.
void faFilmZona(SchitaPostare &s, int latime, int inaltime, double durata)
{
    VideoPregatit v;
    v.fisier = QStringLiteral("/tmp/film-🎬.mp4");
    v.latime = latime;
    v.inaltime = inaltime;
    v.durata = durata;
    s.setTip(TipMedia::video);
    s.setVideo(v);
    s.setCadruVideo(ImaginiDeTest::gradient(latime / 10, inaltime / 10));
}

// Lists plain files sorted by name, so the result can be compared with a fixed list whatever order
// the copies were made in. A folder that does not exist gives an empty list, the same as an empty
// folder.
QStringList fisiereIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name. The temporary folder is shared by all tests: cleanup resets the firm's folder
// inside it, while files written under "afara" stay until the object goes.
class TestZonaMaterial : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The name has a space, a diacritic and an emoji, so tests that use this folder also pass such
    // a path through the copying code.
    QString folderFirma() const { return m_dir.filePath(QStringLiteral("Cofetăria Dulce 🍰")); }

private slots:
    void initTestCase()
    {
        // Installed once, before any test makes a widget, so that sizes and captures are all taken
        // under the same style.
        StilGrafit::instaleaza();
        QVERIFY(QDir().mkpath(folderFirma()));
    }

    // Runs after each test and after each data row, also when one fails, so the next starts with
    // an empty firm folder and no leftover answers.
    void cleanup()
    {
        // The installed answers are lambdas that often capture a test's local variables by
        // reference. Those variables are gone by now, so the lambdas must not stay in place for a
        // later test to call.
        folosesteDialogFisiere({});
        folosesteRaspunsFilm({});
        // Has to come before the folder is removed: a copy still under way could otherwise write
        // into the folder while it is being deleted, or into the next test's fresh one.
        asteaptaFondurileDeTest();
        QDir(folderFirma()).removeRecursively();
        QDir().mkpath(folderFirma());
    }

    void inaltimeaSiStergereaCutiei_data()
    {
        // The column holds a function, so each row can bring the draft to its state by its own
        // steps. The expected height leaves out the shadow margin, which the test adds for both
        // top and bottom.
        QTest::addColumn<Pregatire>("pregatire");
        QTest::addColumn<int>("inaltime");
        QTest::addColumn<bool>("stergere");

        // The lambda is wrapped in Pregatire because QtTest checks the type of each streamed value
        // against its column, and a bare lambda has a type of its own.
        QTest::newRow("o fotografie") << Pregatire([](SchitaPostare &s) { s.setFotografii({fotoZona()}); }) << 280 << true;
        QTest::newRow("două fotografii")
            << Pregatire([](SchitaPostare &s) { s.setFotografii({fotoZona(), fotoZona()}); }) << 380 << false;
        // Only the tall film gets the 520 box; the wide and the square one share 300, so a square
        // film counts with the wide ones here.
        QTest::newRow("film vertical") << Pregatire([](SchitaPostare &s) { faFilmZona(s, 1080, 1920, 12); }) << 520 << true;
        QTest::newRow("film lat") << Pregatire([](SchitaPostare &s) { faFilmZona(s, 1920, 1080, 12); }) << 300 << true;
        QTest::newRow("film pătrat") << Pregatire([](SchitaPostare &s) { faFilmZona(s, 1080, 1080, 12); }) << 300 << true;
        // Passes through the tall film's state first, so the row shows that the box comes back
        // from 520 to the empty height of 280 and gives up its delete button.
        QTest::newRow("film șters") << Pregatire([](SchitaPostare &s) {
            faFilmZona(s, 1080, 1920, 12);
            s.stergeMaterialul();
        }) << 280 << false;
        QTest::newRow("nimic") << Pregatire([](SchitaPostare &) {}) << 280 << false;
    }

    void inaltimeaSiStergereaCutiei()
    {
        QFETCH(Pregatire, pregatire);
        QFETCH(int, inaltime);
        QFETCH(bool, stergere);

        SchitaPostare s;
        // The box is made over an empty draft and the row's steps run afterwards, so the checks
        // cover the box following a change and not just its first layout.
        CasetaMaterial caseta(s, [](const QString &) {});
        caseta.resize(460, caseta.height());
        pregatire(s);
        QCOMPARE(caseta.height(), inaltime + 2 * CasetaMaterial::margineUmbra);
        QCOMPARE(caseta.stergere()->activa(), stergere);
        // The carousel sits in the box exactly when there are several photos.
        QCOMPARE(caseta.carusel() != nullptr, s.listaFotografii().size() >= 2);
    }

    void stergereaLaMausGolesteCaseta()
    {
        SchitaPostare s;
        CasetaMaterial caseta(s, [](const QString &) {});
        caseta.resize(460, 300);
        caseta.show();
        QVERIFY(QTest::qWaitForWindowExposed(&caseta));
        s.setFotografii({fotoZona()});
        // The mouse entering is sent by hand, so the test does not depend on where the real
        // pointer is. The delete button is looked up only after this event.
        QEvent intrare(QEvent::Enter);
        QApplication::sendEvent(&caseta, &intrare);
        ButonSterge *buton = caseta.stergere()->buton();
        QVERIFY(buton);
        // QRect::topRight is the last pixel inside the rectangle, hence 11 and not 10: in a box
        // 460 wide the button ends at x = 449, leaving columns 450 to 459 free.
        QCOMPARE(buton->toolTip(), QStringLiteral("Șterge"));
        // In the top-right corner, 10 in.
        QCOMPARE(buton->geometry().topRight(), QPoint(caseta.width() - 11, 10));
        // The local pointer is not used after the click, since emptying the draft also takes the
        // button away; the check below asks the box again.
        buton->click();
        QVERIFY(s.listaFotografii().isEmpty());
        QVERIFY(!caseta.stergere()->buton());
    }

    void story_data()
    {
        QTest::addColumn<double>("durata");
        QTest::addColumn<bool>("blocata");
        QTest::addColumn<QString>("lungime");

        // The label rounds but the lock does not: 59.9 s reads "1:00" and is still allowed, while
        // 60.0 s reads the same and is locked. A lock worked out from the rounded label would fail
        // this row.
        QTest::newRow("59,9 s") << 59.9 << false << QStringLiteral("1:00");
        QTest::newRow("60,0 s") << 60.0 << true << QStringLiteral("1:00");
        QTest::newRow("42 s") << 42.0 << false << QStringLiteral("0:42");
        // 125 s is 2 × 60 + 5, and the seconds are padded to two digits, giving "2:05".
        QTest::newRow("125 s") << 125.0 << true << QStringLiteral("2:05");
    }

    void story()
    {
        QFETCH(double, durata);
        QFETCH(bool, blocata);
        QFETCH(QString, lungime);

        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        // The film is set after the editor is built, so the options row has to appear in answer to
        // the draft's change.
        faFilmZona(s, 1080, 1920, durata);
        auto *zona = m.findChild<ZonaMaterial *>();
        QVERIFY(zona);
        // Uses isHidden because the editor is not shown in this test: isVisible would be false for
        // the row whatever its own state.
        QVERIFY(!zona->optiuniFilm()->isHidden());
        QCOMPARE(zona->durata()->text(), lungime);
        QCOMPARE(zona->durata()->toolTip(), QStringLiteral("Durata filmului"));
        BifaFilm *bifa = zona->bifaStory();
        QCOMPARE(bifa->blocata(), blocata);
        QCOMPARE(bifa->randDoi(), blocata ? QStringLiteral("doar filme sub 1 min") : QStringLiteral("Facebook și Instagram"));

        // The draft starts with story off. On a 42 s film the click turns it on; on a 125 s film
        // the click is ignored and it stays off, so the draft should equal !blocata.
        bifa->click();
        QCOMPARE(s.caStory(), !blocata);
        // A locked tick stays as it was even when the draft says yes, and shows unticked.
        s.setCaStory(true);
        // From yes, the same click turns a free tick off but leaves a locked one alone, so the
        // expected value is now blocata itself: false at 42 s, true at 125 s.
        bifa->click();
        QCOMPARE(s.caStory(), blocata);
        if (blocata) {
            QVERIFY(s.caStory());
            QVERIFY(!bifa->bifata());
        }

        // Without its film the row goes away.
        s.stergeMaterialul();
        QVERIFY(zona->optiuniFilm()->isHidden());
    }

    void alegeApoiAdauga()
    {
        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        auto *zona = m.findChild<ZonaMaterial *>();
        QVERIFY(zona);
        QCOMPARE(zona->butonAlege()->text(), QStringLiteral("Alege"));
        QCOMPARE(zona->butonBiblioteca()->toolTip(), QStringLiteral("Fotografiile, filmele și coperțile firmei"));

        const QString poza = ImaginiDeTest::scrie(m_dir.filePath(QStringLiteral("afara/tort-🎂.jpg")), 40, 30);
        QStringList ceruteTipuri;
        // Stands in for the file dialog: it keeps the type filters the area asked for and returns
        // one photo, as if the user had picked it.
        folosesteDialogFisiere([&](const QStringList &tipuri) {
            ceruteTipuri = tipuri;
            return QStringList{poza};
        });
        zona->butonAlege()->click();
        QCOMPARE(ceruteTipuri, (QStringList{QStringLiteral("image/*"), QStringLiteral("video/*")}));
        QCOMPARE(s.listaFotografii().size(), 1);
        // The label depends on the draft having material: "Alege" while it is empty, "Adaugă" once
        // the first photo is in.
        QCOMPARE(zona->butonAlege()->text(), QStringLiteral("Adaugă"));

        // A cancelled dialog changes nothing.
        folosesteDialogFisiere([](const QStringList &) { return QStringList(); });
        zona->butonAlege()->click();
        QCOMPARE(s.listaFotografii().size(), 1);

        // "Bibliotecă" opens and closes the drawer.
        zona->butonBiblioteca()->click();
        QVERIFY(m.biblioteca());
        zona->butonBiblioteca()->click();
        QVERIFY(!m.biblioteca());
    }

    void alegereaAjungeInOrdineaNumelor()
    {
        const QString afara = m_dir.filePath(QStringLiteral("afara"));
        const QString b = ImaginiDeTest::scrie(afara + QStringLiteral("/b.jpg"), 40, 30);
        const QString a = ImaginiDeTest::scrie(afara + QStringLiteral("/a.jpg"), 40, 30, Qt::blue);
        const QString c = afara + QStringLiteral("/c.mov");
        // QFile does not create folders, so this relies on the two photos above having been
        // written to the same folder first.
        QFile film(c);
        QVERIFY(film.open(QIODevice::WriteOnly));
        // The content is plain text, so the film's place under "Filme" further down cannot depend
        // on the file being playable.
        film.write("nu e un film adevărat");
        film.close();

        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaInregistrata s;
        PostariMacheta m(firma, s);
        // Returned out of order on purpose: b, a, c must reach the draft as a, b, c. The film is
        // last by name, so both photos are already in when it arrives and the question counts 2.
        folosesteDialogFisiere([&](const QStringList &) { return QStringList{b, a, c}; });
        QStringList intrebari;
        folosesteRaspunsFilm([&intrebari](const QString &intrebare) {
            intrebari << intrebare;
            return true;
        });
        m.findChild<ZonaMaterial *>()->alegeMaterial();
        QCOMPARE(s.primite, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.mov")}));
        // The film came after the two photos chosen with it.
        QCOMPARE(intrebari, QStringList{QStringLiteral("Filmul ia locul celor 2 fotografii. Continui?")});
        // Each also went to the library, by kind.
        asteaptaFondurileDeTest();
        QCOMPARE(fisiereIn(folderFirma() + QStringLiteral("/Fotografii")), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        QCOMPARE(fisiereIn(folderFirma() + QStringLiteral("/Filme")), QStringList{QStringLiteral("c.mov")});
    }

    void filmulPesteFotografiiIntreabaIntai_data()
    {
        QTest::addColumn<int>("fotografii");
        QTest::addColumn<bool>("continua");
        QTest::addColumn<QString>("intrebare"); // empty: nothing is asked

        // With no photos nothing is asked, so the false in the second column is not an answer
        // here: the film still goes in.
        QTest::newRow("fără fotografii") << 0 << false << QString();
        // QtTest stores a plain string literal as a QString, so these rows fit the column without
        // QStringLiteral.
        QTest::newRow("o fotografie, renunță") << 1 << false << "Filmul ia locul fotografiei. Continui?";
        QTest::newRow("două, continuă") << 2 << true << "Filmul ia locul celor 2 fotografii. Continui?";
        // Romanian puts "de" between the number and the noun from 20 on, so this row needs another
        // wording than the one for 2.
        QTest::newRow("douăzeci, renunță") << 20 << false << "Filmul ia locul celor 20 de fotografii. Continui?";
    }

    void filmulPesteFotografiiIntreabaIntai()
    {
        QFETCH(int, fotografii);
        QFETCH(bool, continua);
        QFETCH(QString, intrebare);
        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaInregistrata s;
        QList<FotoSchita> lista;
        for (int i = 0; i < fotografii; ++i)
            lista << fotoZona();
        // Set directly rather than through adaugaFisier, so the recorded list stays empty and
        // later holds just the film, if it gets through.
        s.setFotografii(lista);
        PostariMacheta m(firma, s);
        QStringList intrebari;
        folosesteRaspunsFilm([&](const QString &q) {
            intrebari << q;
            return continua;
        });
        // No film is written at this path. What is checked is the question and whether the name
        // was offered to the draft, not the loading.
        m.findChild<ZonaMaterial *>()->primesteMaterial(m_dir.filePath(QStringLiteral("afara/vitrină 🎬.mp4")));

        QCOMPARE(intrebari, intrebare.isEmpty() ? QStringList() : QStringList{intrebare});
        // The film goes in when nothing was asked or the answer was yes. For one photo with "no"
        // this is false: nothing is offered and the photo must still be there.
        const bool intra = intrebare.isEmpty() || continua;
        QCOMPARE(s.primite, intra ? QStringList{QStringLiteral("vitrină 🎬.mp4")} : QStringList());
        if (!intra)
            QCOMPARE(s.listaFotografii().size(), fotografii);
    }

    void douazeciSiCinciDeFotografiiLasate()
    {
        QList<QUrl> adrese;
        for (int i = 1; i <= 25; ++i) {
            // The number is padded to two digits, so names run from 01 to 25 and their
            // alphabetical order matches the order of the drop.
            const QString cale = m_dir.filePath(QStringLiteral("afara/25/poză %1 🇷🇴.jpg").arg(i, 2, 10, QLatin1Char('0')));
            // Each picture has its own width, 25 to 49, and its own hue, so no two files are
            // alike. The largest hue is 25 × 14 = 350, within the 0 to 359 that fromHsv accepts.
            adrese << QUrl::fromLocalFile(ImaginiDeTest::scrie(cale, 24 + i, 18, QColor::fromHsv(i * 14, 200, 200)));
        }
        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaInregistrata s;
        PostariMacheta m(firma, s);
        auto *zona = m.findChild<ZonaMaterial *>();
        QMimeData date;
        date.setUrls(adrese);
        QVERIFY(zona->caseta()->zonaTragere()->lasa(&date));

        // All 25 are offered, but the draft keeps 20. The limit belongs to the draft alone: the
        // library is expected to receive all 25 copies below.
        QCOMPARE(s.primite.size(), 25);
        QCOMPARE(s.listaFotografii().size(), 20);
        // The first twenty in drop order.
        QCOMPARE(QFileInfo(s.listaFotografii().first().sursa.value_or(QString())).fileName(), QStringLiteral("poză 01 🇷🇴.jpg"));
        QCOMPARE(QFileInfo(s.listaFotografii().last().sursa.value_or(QString())).fileName(), QStringLiteral("poză 20 🇷🇴.jpg"));
        asteaptaFondurileDeTest();
        QCOMPARE(fisiereIn(folderFirma() + QStringLiteral("/Fotografii")).size(), 25);
    }

    void fisierDinFolderulFirmeiNuSeCopiaza()
    {
        // Already inside the firm's folder but in a subfolder other than "Fotografii", so a copy
        // made by mistake would show up there as a new file.
        const QString inauntru = ImaginiDeTest::scrie(folderFirma() + QStringLiteral("/Campanii/vitrină.jpg"), 40, 30);
        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaInregistrata s;
        PostariMacheta m(firma, s);
        m.findChild<ZonaMaterial *>()->primesteMaterial(inauntru);
        QCOMPARE(s.primite, QStringList{QStringLiteral("vitrină.jpg")});
        QCOMPARE(s.listaFotografii().size(), 1);
        // Waits even though no copy is expected; without it a mistaken copy that was still running
        // would be missed. The folder may not exist at all, which also lists as empty.
        asteaptaFondurileDeTest();
        QVERIFY(fisiereIn(folderFirma() + QStringLiteral("/Fotografii")).isEmpty());
    }

    void zonaPrimesteDoarFisiereLocale_data()
    {
        QTest::addColumn<QList<QUrl>>("adrese");
        QTest::addColumn<QStringList>("primite");
        QTest::addColumn<bool>("tratata");

        const QUrl unu = QUrl::fromLocalFile(QStringLiteral("/Poze/unu 👍🏽.jpg"));
        const QUrl doi = QUrl::fromLocalFile(QStringLiteral("/Poze/doi 👩‍👩‍👧.mov"));
        QTest::newRow("două fișiere, în ordine") << QList<QUrl>{unu, doi}
                                                 << QStringList{QStringLiteral("/Poze/unu 👍🏽.jpg"), QStringLiteral("/Poze/doi 👩‍👩‍👧.mov")}
                                                 << true;
        // The web address comes first, so the row shows that it is skipped without stopping the
        // local file after it, and that the drop still counts as handled.
        QTest::newRow("o pagină web e sărită")
            << QList<QUrl>{QUrl(QStringLiteral("https://exemplu.ro/poza.jpg")), unu}
            << QStringList{QStringLiteral("/Poze/unu 👍🏽.jpg")} << true;
        // With no addresses the drop is reported as not handled and the callback is not called.
        QTest::newRow("gol") << QList<QUrl>{} << QStringList{} << false;
    }

    void zonaPrimesteDoarFisiereLocale()
    {
        QFETCH(QList<QUrl>, adrese);
        QFETCH(QStringList, primite);
        QFETCH(bool, tratata);

        QWidget tinta;
        QStringList primiteAcum;
        auto *zona = new ZonaTragere(&tinta, 14, [&](const QString &f) { primiteAcum << f; });
        QMimeData date;
        date.setUrls(adrese);
        QCOMPARE(zona->lasa(&date), tratata);
        QCOMPARE(primiteAcum, primite);
        // After a drop, handled or not, the area must no longer be marked active.
        QVERIFY(!zona->activa());
    }

    void aspect()
    {
        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, QUuid::createUuid());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        auto *zona = m.findChild<ZonaMaterial *>();
        // Taken out of the editor so it can be sized and captured alone. From here the editor no
        // longer owns it, which is why the test deletes it at the end, while the draft it follows
        // still exists.
        zona->setParent(nullptr);
        zona->resize(480, 420);
        s.setEroareMaterial(QStringLiteral("Fișierul nu se poate deschide ca imagine."));
        Capturi::fa(zona, QStringLiteral("zonamaterial-gol"));
        // The same area goes from empty with an error to a carousel and then to a film, so each
        // capture also depends on the previous state having been cleared.
        s.setFotografii({fotoZona(), fotoZona(), fotoZona()});
        zona->resize(480, 520);
        Capturi::fa(zona, QStringLiteral("zonamaterial-carusel"));
        faFilmZona(s, 1920, 1080, 42);
        zona->resize(480, 440);
        const QImage film = Capturi::fa(zona, QStringLiteral("zonamaterial-film"));
        QVERIFY(!film.isNull());
        delete zona;
    }

    // The film in the box shows its picture each time the editor comes on screen: the box of a
    // screen made again on return (as the business page makes it) once stayed blank, its film
    // view left at the size it had before the layout, in the top-left corner.
    void filmulSeVedeLaFiecareIntoarcere()
    {
        const QString film = MediaDeTest::film(m_dir.filePath(QStringLiteral("tort aniversar 🎂.mp4")), {320, 180}, 4, 15, false);
        QVERIFY(!film.isEmpty());
        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, QUuid::createUuid());
        SchitaPostare s;
        QWidget pagina;
        auto *sectiuni = new QStackedLayout(&pagina);
        auto *calendar = new QLabel(QStringLiteral("Calendar 📅"));
        // The first widget added to a stacked layout becomes the current one, so the page opens on
        // the calendar and the editor is brought in later.
        sectiuni->addWidget(calendar);
        pagina.resize(1280, 819);
        pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));

        auto *postari = new PostariMacheta(firma, s);
        sectiuni->addWidget(postari);
        sectiuni->setCurrentWidget(postari);
        s.adaugaFisier(film, false, false, {}, std::nullopt);
        // The file is loaded after adaugaFisier returns, so the test keeps the event loop running
        // until the film, the end of loading and the preview player are all there.
        QTRY_VERIFY_WITH_TIMEOUT(s.video() && !s.seIncarca() && s.playerPrevizualizare(), 20000);
        // The picture where the film's box is, in the colours a person would see.
        const auto arataFilmul = [&postari] {
            CasetaMaterial *caseta = postari->findChild<ZonaMaterial *>()->caseta();
            const QImage imagine = Capturi::fa(caseta, QStringLiteral("zonamaterial-film-intoarcere"));
            const QRect mijloc = caseta->caseta().toRect();
            QSet<QRgb> culori;
            // Samples the middle half of the box each way, every 7 pixels, away from its edges. A
            // box 400 by 280 gives 29 columns and 20 rows, 580 samples. A blank box has few
            // colours, so more than 20 means a picture is drawn there.
            for (int y = mijloc.top() + mijloc.height() / 4; y < mijloc.bottom() - mijloc.height() / 4; y += 7) {
                for (int x = mijloc.left() + mijloc.width() / 4; x < mijloc.right() - mijloc.width() / 4; x += 7)
                    culori.insert(imagine.pixel(x, y));
            }
            return culori.size() > 20;
        };
        // The player comes from the draft, not from the editor, and this plain pointer is used
        // after the editor is deleted. The draft has to keep the same player through both turns.
        PlayerFilm *player = s.playerPrevizualizare().data();
        QTRY_VERIFY_WITH_TIMEOUT(arataFilmul(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!player->cadru().isNull(), 5000);
        for (int tura = 0; tura < 2; ++tura) {
            sectiuni->setCurrentWidget(calendar);
            // The calendar is made current first, then the editor goes. Deleting the widget also
            // takes it out of the layout, so the new one can be added cleanly.
            delete postari;
            // In another section nobody watches the film, so it is not decoded.
            QCOMPARE(player->privitori(), 0);
            // Lets events run for a while with nobody watching, so the return starts from a player
            // that has been left alone, not from one let go an instant before.
            QTest::qWait(100);
            postari = new PostariMacheta(firma, s);
            sectiuni->addWidget(postari);
            sectiuni->setCurrentWidget(postari);
            // The draft already holds the film, so only the new view has to be laid out and
            // painted; the wait is shorter than the 5000 ms given the first time.
            QTRY_VERIFY_WITH_TIMEOUT(arataFilmul(), 1500);
            QVERIFY(player->privitori() >= 1);
        }
    }
};

// Supplies the program's entry point for this class. The .moc file is included after it because
// the class with Q_OBJECT is declared in a .cpp file, so its generated code must be compiled here.
CORVALINA_TEST_MAIN(TestZonaMaterial)
#include "tst_zonamaterial.moc"
