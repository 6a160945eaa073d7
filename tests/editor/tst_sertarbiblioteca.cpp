/*
 * Checks the library drawer, which lists the files of a company's folders or of a licensed library
 * and puts the chosen one into the post draft. Pure parts, such as the search filter and the
 * command parsing, are called directly. The others build a drawer over a real folder, wait until
 * the background reading has filled its list, then pick an element and look at the draft or the
 * disk. The folders and the licensed library setting are reset around each test, because the
 * setting is shared by the whole process. The last test opens the drawer inside the editor window
 * and goes through a full open, click, close and reopen.
 */
#include "capturi.h"
#include "editor/schitapostare.h"
#include "editor/views/postarimacheta.h"
#include "editor/views/sertarbiblioteca.h"
#include "fondocupatdetest.h"
#include "imaginidetest.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "platform/setari.h"
#include "style/stilgrafit.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using ListaElemente = QList<ElementBiblioteca>;
using Comanda = QMap<QString, QString>;
using CategorieOptionala = std::optional<CategorieBiblioteca>;
using TextOptional = std::optional<QString>;
// The aliases above also serve the macros: a bare QMap<QString, QString> inside QFETCH would be
// split at its comma into two arguments.
Q_DECLARE_METATYPE(CategorieBiblioteca)
Q_DECLARE_METATYPE(CategorieOptionala)

namespace {

// The date is fixed so that nothing depends on the day of the run. Without the second argument the
// element counts as not yet published.
ElementBiblioteca elementSertar(const QString &cale, std::optional<QString> publicat = std::nullopt)
{
    return {cale, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), std::move(publicat)};
}

// Keeps the extension and the order, so a comparison also notices a filter that reorders its
// results.
QStringList numeElemente(const QList<ElementBiblioteca> &elemente)
{
    QStringList nume;
    for (const ElementBiblioteca &e : elemente)
        nume << QFileInfo(e.url).fileName();
    return nume;
}

// Creates the missing parent folders first, since opening a file for writing does not. QVERIFY
// returns from this helper only: the test is marked as failed, but its caller carries on.
void scrieFisierSertar(const QString &cale, const QByteArray &continut)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(continut);
}

} // namespace

class TestSertarBiblioteca : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Spaces, diacritics and an emoji are in the path on purpose of the checks: reading, copying
    // and drag addresses all have to cope with them.
    QString folderFirma() const { return m_dir.filePath(QStringLiteral("Florăria Iris 🌷")); }
    QString folderLicentiat() const { return m_dir.filePath(QStringLiteral("Licențiate")); }

private slots:
    void initTestCase()
    {
        // Runs once, before any test creates a widget, so all widgets here get the same style.
        StilGrafit::instaleaza();
    }

    // Runs before each test and before each data row. Clearing the setting keeps a licensed folder
    // chosen by one row from reaching the next.
    void init()
    {
        QVERIFY(QDir().mkpath(folderFirma()));
        Setari::instanta().seteaza(QStringLiteral("librarieLicentiata"), QString());
    }

    void cleanup()
    {
        // Background work must end before the folders go. A reading or copy still under way would
        // otherwise meet vanishing files, or put a file back into the next test's folder.
        asteaptaFondurileDeTest();
        QDir(folderFirma()).removeRecursively();
        QDir(folderLicentiat()).removeRecursively();
    }

    // The search looks at the file name alone, without folder or extension, and ignores case and
    // diacritics: "ana" finds both "Ană" and "ANA". A search made of blanks counts as no search.
    // What is found stays in the order of the input.
    void cautarea_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QStringList>("gasite");

        QTest::newRow("ana, fără majuscule și diacritice")
            << QStringLiteral("ana") << QStringList{QStringLiteral("Ană în parc.jpg"), QStringLiteral("ANA.png")};
        // Two of the four files end in .jpg, and still none may be found.
        QTest::newRow("extensia nu se caută") << QStringLiteral("jpg") << QStringList{};
        QTest::newRow("doar spații arată tot")
            << QStringLiteral("   ")
            << QStringList{QStringLiteral("Ană în parc.jpg"), QStringLiteral("ANA.png"), QStringLiteral("poza.jpg"),
                           QStringLiteral("Brașov 🇷🇴.heic")};
        // All four files lie in a folder named Vara, so matching the whole path would return every
        // one of them.
        QTest::newRow("folderele nu se caută") << QStringLiteral("vara") << QStringList{};
        QTest::newRow("cu diacritice") << QStringLiteral("brașov") << QStringList{QStringLiteral("Brașov 🇷🇴.heic")};
    }

    void cautarea()
    {
        QFETCH(QString, cautare);
        QFETCH(QStringList, gasite);
        const QList<ElementBiblioteca> elemente{
            elementSertar(QStringLiteral("/lib/Vara/Ană în parc.jpg")), elementSertar(QStringLiteral("/lib/Vara/ANA.png")),
            elementSertar(QStringLiteral("/lib/Vara/poza.jpg")), elementSertar(QStringLiteral("/lib/Vara/Brașov 🇷🇴.heic"))};
        QCOMPARE(numeElemente(SertarBiblioteca::filtreaza(elemente, cautare)), gasite);
    }

    // The message has two lines. The second, which says that files dragged in are copied here,
    // belongs to the company's own empty folders. It stays empty when the search has hidden the
    // files and for the licensed library, where that advice would be wrong.
    void mesajeleGoale_data()
    {
        QTest::addColumn<CategorieBiblioteca>("categorie");
        QTest::addColumn<bool>("cuFisier");
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<QString>("mesajDoi");

        const QString adus = QStringLiteral("Ce tragi în postare din afara bibliotecii se copiază singur aici.");
        QTest::newRow("coperți goale") << CategorieBiblioteca::coperti << false << QString()
                                       << QStringLiteral("Folderul Coperți e gol.") << adus;
        QTest::newRow("filme goale") << CategorieBiblioteca::filme << false << QString()
                                     << QStringLiteral("Folderul Filme e gol.") << adus;
        QTest::newRow("căutarea a ascuns tot") << CategorieBiblioteca::fotografii << true << QStringLiteral("zăpadă")
                                               << QStringLiteral("Niciun fișier cu acest nume.") << QString();
        QTest::newRow("licențiate goale") << CategorieBiblioteca::licentiate << false << QString()
                                          << QStringLiteral("Librăria licențiată nu are încă fotografii sau filme.")
                                          << QString();
    }

    void mesajeleGoale()
    {
        QFETCH(CategorieBiblioteca, categorie);
        QFETCH(bool, cuFisier);
        QFETCH(QString, cautare);
        QFETCH(QString, mesaj);
        QFETCH(QString, mesajDoi);

        // Only the search row needs a file, so that the list is full and the filter alone makes it
        // look empty.
        if (cuFisier)
            ImaginiDeTest::scrie(folderFirma() + QStringLiteral("/Fotografii/trandafiri 🌹.jpg"), 30, 20);
        // The licensed folder exists and is set but has nothing in it, so the message is the one
        // for an empty library.
        QVERIFY(QDir().mkpath(folderLicentiat()));
        Setari::instanta().seteaza(QStringLiteral("librarieLicentiata"), folderLicentiat());
        Firma firma(QStringLiteral("Florăria Iris 🌷"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaPostare s;
        SertarBiblioteca sertar(firma, s, [] {});
        sertar.setCategorie(categorie);
        // Until the reading ends, an empty list may just mean that nothing has arrived yet.
        QTRY_VERIFY(!sertar.seCiteste());
        QCOMPARE(sertar.elemente().isEmpty(), !cuFisier);
        sertar.setCautare(cautare);
        QVERIFY(sertar.filtrate().isEmpty());
        QCOMPARE(sertar.mesajGol(), std::make_pair(mesaj, mesajDoi));
        QCOMPARE(sertar.findChild<QLabel *>(QStringLiteral("mesajGol"))->text(), mesaj);
        // The drawer is never shown here, so isVisible would be false for both labels. isHidden
        // tells whether this label itself was hidden.
        QCOMPARE(sertar.findChild<QLabel *>(QStringLiteral("mesajGolDoi"))->isHidden(), mesajDoi.isEmpty());
    }

    // The same click has two outcomes, depending on the draft. Without a film it leaves the cover
    // unset and the note asks for a film first; once the draft has a video, it sets the cover and
    // remembers the file it came from.
    void copertileDoarCuUnFilm()
    {
        const QString coperta = ImaginiDeTest::scrie(folderFirma() + QStringLiteral("/Coperți/toamnă 🍂.png"), 30, 20);
        Firma firma(QStringLiteral("Florăria Iris 🌷"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaPostare s;
        SertarBiblioteca sertar(firma, s, [] {});
        sertar.setCategorie(CategorieBiblioteca::coperti);
        QTRY_COMPARE(sertar.elemente().size(), 1);
        QCOMPARE(sertar.nota(), QStringLiteral("Coperțile se pun pe un film: trage întâi filmul în postare."));
        sertar.alege(sertar.elemente().first());
        QVERIFY(!s.copertaProprie());

        VideoPregatit v;
        v.fisier = QStringLiteral("/tmp/buchet.mp4");
        v.latime = 1080;
        v.inaltime = 1920;
        v.durata = 14;
        s.setTip(TipMedia::video);
        s.setVideo(v);
        // Read right after setVideo without waiting: the open drawer must follow changes of the
        // draft by itself.
        QCOMPARE(sertar.etichetaNota()->text(), QStringLiteral("Clic pune imaginea ca copertă a filmului."));
        sertar.alege(sertar.elemente().first());
        QVERIFY(s.copertaProprie());
        QCOMPARE(s.sursaCoperta(), std::optional<QString>(coperta));
    }

    // Picking a licensed file copies it into the company's own Filme folder. The subfolder Mare is
    // dropped and the name is kept. The bytes are not a film, so the folder cannot be chosen by
    // looking at valid video content.
    void clicPeLicentiatCopiazaInFilme()
    {
        scrieFisierSertar(folderLicentiat() + QStringLiteral("/Mare/Valuri 🌊.mov"), "nu e film, doar octeți");
        Setari::instanta().seteaza(QStringLiteral("librarieLicentiata"), folderLicentiat());
        Firma firma(QStringLiteral("Florăria Iris 🌷"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaPostare s;
        SertarBiblioteca sertar(firma, s, [] {});
        sertar.setCategorie(CategorieBiblioteca::licentiate);
        QTRY_COMPARE(sertar.elemente().size(), 1);
        sertar.alege(sertar.elemente().first());
        // The copy need not be finished when alege returns, so the test waits for the file to
        // appear.
        QTRY_VERIFY(QFileInfo::exists(folderFirma() + QStringLiteral("/Filme/Valuri 🌊.mov")));
    }

    void unFisierNouApareLaTrecereaUrmatoare()
    {
        ImaginiDeTest::scrie(folderFirma() + QStringLiteral("/Fotografii/lalele.jpg"), 30, 20);
        Firma firma(QStringLiteral("Florăria Iris 🌷"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaPostare s;
        SertarBiblioteca sertar(firma, s, [] {});
        // A short interval makes several passes fit into the 100 ms wait below, so the silence
        // there is a real result.
        sertar.setIntervalUrmarire(std::chrono::milliseconds(20));
        QTRY_COMPARE(sertar.elemente().size(), 1);
        QVERIFY(!sertar.seCiteste());
        QSignalSpy schimbari(&sertar, &SertarBiblioteca::elementeSchimbate);
        // Passes over an unchanged folder change nothing.
        QTest::qWait(100);
        QCOMPARE(schimbari.count(), 0);

        // The new file lies in a subfolder, so the watch has to look below Fotografii as well as
        // in it.
        ImaginiDeTest::scrie(folderFirma() + QStringLiteral("/Fotografii/Vara/bujori 👩‍👩‍👧.jpg"), 30, 20, Qt::green);
        QTRY_COMPARE(sertar.elemente().size(), 2);
        // Thumbnails are not waited for separately: once the list has two elements, both must
        // already have theirs.
        QCOMPARE(sertar.miniaturi().size(), 2);
        // The watch never shows the progress wheel.
        QVERIFY(!sertar.seCiteste());
    }

    // The command opens a tab in demo mode only. The value must match exactly, so "Filme" with a
    // capital is refused, and a command without "fila" gives no category, not a default one.
    void comandaFila_data()
    {
        QTest::addColumn<Comanda>("comanda");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<CategorieOptionala>("categorie");

        const Comanda filme{{QStringLiteral("fila"), QStringLiteral("filme")}};
        QTest::newRow("demo, filme") << filme << true << CategorieOptionala(CategorieBiblioteca::filme);
        QTest::newRow("în afara demo") << filme << false << CategorieOptionala();
        QTest::newRow("valoare necunoscută") << Comanda{{QStringLiteral("fila"), QStringLiteral("Filme")}} << true
                                             << CategorieOptionala();
        QTest::newRow("fără fila") << Comanda{{QStringLiteral("sectiune"), QStringLiteral("postari")}} << true
                                   << CategorieOptionala();
    }

    void comandaFila()
    {
        QFETCH(Comanda, comanda);
        QFETCH(bool, demo);
        QFETCH(CategorieOptionala, categorie);
        QCOMPARE(SertarBiblioteca::categorieDinComanda(comanda, demo), categorie);
    }

    // Film or photo is decided by the extension in any case: both files get a path under Filme,
    // yet the .png is a photo. The badge drops the year, so "05.03.2026" becomes "Publicat 05.03";
    // without a date there is no badge.
    void miniatura_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<TextOptional>("publicat");
        QTest::addColumn<bool>("film");
        QTest::addColumn<TextOptional>("marcaj");

        QTest::newRow("film cu majuscule") << QStringLiteral("Plaja.MOV") << std::optional<QString>() << true
                                           << std::optional<QString>();
        QTest::newRow("fotografie publicată") << QStringLiteral("Plaja.png")
                                              << std::optional<QString>(QStringLiteral("05.03.2026")) << false
                                              << std::optional<QString>(QStringLiteral("Publicat 05.03"));
    }

    void miniatura()
    {
        QFETCH(QString, nume);
        QFETCH(TextOptional, publicat);
        QFETCH(bool, film);
        QFETCH(TextOptional, marcaj);

        int alegeri = 0;
        const QString cale = folderFirma() + QStringLiteral("/Filme/") + nume;
        MiniaturaBiblioteca m(elementSertar(cale, publicat), [&] { ++alegeri; });
        QCOMPARE(m.esteFilm(), film);
        QCOMPARE(m.textPublicat(), marcaj);
        QCOMPARE(m.nume(), QStringLiteral("Plaja"));

        // A drag carries the library file itself.
        std::unique_ptr<QMimeData> date(m.dateTragere());
        // The caller owns the data returned for a drag, hence the unique_ptr. No drag takes it
        // over in this test.
        QCOMPARE(date->urls(), QList<QUrl>{QUrl::fromLocalFile(cale)});
        // Nothing loaded yet: the drag has no preview.
        QVERIFY(m.previzualizareTragere().isNull());

        // The widget is never shown and gets no size from a layout, so it is sized by hand. The
        // click at x = 70 then falls in the middle of the 140 pixel width.
        m.resize(140, MiniaturaBiblioteca::inaltimePentru(140, m.font()));
        QTest::mouseClick(&m, Qt::LeftButton, {}, QPoint(70, 70));
        QCOMPARE(alegeri, 1);
    }

    // Qt renders a tool tip that looks like HTML as rich text, so a file name with tags would be
    // formatted instead of read. The name must arrive escaped, with < as &lt; and & as &amp;, each
    // escaped once.
    void numeleCaMarcajRamaneText()
    {
        MiniaturaBiblioteca m(elementSertar(QStringLiteral("/lib/<img src=x> & <b>gros.jpg")), [] {});
        const QString sfat = m.toolTip();
        QVERIFY(!sfat.contains(QStringLiteral("<b>")));
        QVERIFY(!sfat.contains(QStringLiteral("<img")));
        QVERIFY(sfat.contains(QStringLiteral("&lt;img src=x&gt; &amp; &lt;b&gt;gros.jpg")));
    }

    void sertarulPesteEditor()
    {
        ImaginiDeTest::scrie(folderFirma() + QStringLiteral("/Fotografii/lalele.jpg"), 30, 20);
        Firma firma(QStringLiteral("Florăria Iris 🌷"), {}, QUuid::createUuid());
        firma.setCaleFolderPropriu(folderFirma());
        SchitaPostare s;
        PostariMacheta m(firma, s);
        m.resize(1400, 900);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        // The drawer is created on demand, so an editor that has not opened it holds none.
        QVERIFY(!m.findChild<SertarBiblioteca *>());

        m.setBiblioteca(true);
        auto *sertar = m.findChild<SertarBiblioteca *>();
        QVERIFY(sertar);
        // The thumbnails come after the folder has been read; clicking earlier would find nothing
        // to click.
        QTRY_COMPARE(sertar->miniaturi().size(), 1);
        // A click on a photo puts it into the post.
        QTest::mouseClick(sertar->miniaturi().first(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(s.listaFotografii().size(), 1);

        // Escape closes it; the next opening starts afresh on the photos with an empty search.
        sertar->setCategorie(CategorieBiblioteca::filme);
        sertar->setCautare(QStringLiteral("zăpadă"));
        QTest::keyClick(sertar, Qt::Key_Escape);
        QVERIFY(!m.biblioteca());
        // The editor reports the drawer closed at once, but the widget may go a little later.
        // Waiting here keeps the next search from finding the old one, and the old pointer must
        // not be used past this point.
        QTRY_VERIFY(!m.findChild<SertarBiblioteca *>());
        m.setBiblioteca(true);
        sertar = m.findChild<SertarBiblioteca *>();
        QVERIFY(sertar);
        QCOMPARE(sertar->categorie(), CategorieBiblioteca::fotografii);
        QVERIFY(sertar->cautare().isEmpty());
        // QRect::right() is x + width - 1, which explains the extra 1: with a window 1400 wide the
        // expected value is 1397. The width is read from the window, since the system may not
        // grant the size asked for, and the check is retried until the drawer reaches its place.
        QTRY_COMPARE(sertar->geometry().right(), m.width() - 20 - 1 + 18);
        Capturi::fa(&m, QStringLiteral("sertarbiblioteca"));
    }
};

CORVALINA_TEST_MAIN(TestSertarBiblioteca)
#include "tst_sertarbiblioteca.moc"
