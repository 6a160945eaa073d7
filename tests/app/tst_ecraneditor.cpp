/*
 * Tests the editor in which a company's opening screen is arranged: background, emblem, their
 * sizes and the emblem's place. init() gives each test a new temporary directory with a company
 * folder and a separate folder of source pictures, and points the folder callbacks at the former.
 * A test opens an editor, changes it through its controls, drops or direct calls, and checks the
 * pending settings, the preview or the files written. Picks stay in the editor until aplica()
 * stores them, so the listing of the company folder shows whether anything was saved.
 */
#include "app/setariecran.h"
#include "app/views/compozitieecran.h"
#include "app/views/desenecran.h"
#include "app/views/editorecran.h"
#include "app/views/grilarubik.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "platform/eroare.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// Returns the path it wrote, so a call can stand where a path is expected. The file type comes
// from the suffix, while the pixel format decides whether the image can carry transparency.
QString scrieImagineEditor(const QString &cale, const QColor &culoare, QImage::Format format)
{
    QImage imagine(60, 40, format);
    imagine.fill(culoare);
    imagine.save(cale);
    return cale;
}

QString scrieTextEditor(const QString &cale, const QByteArray &continut)
{
    QFile f(cale);
    f.open(QIODevice::WriteOnly);
    f.write(continut);
    return cale;
}

QList<QUrl> url(const QString &cale)
{
    return {QUrl::fromLocalFile(cale)};
}

} // namespace

class TestEcranEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The company folder holds only what a test puts there or the editor saves. Source pictures
    // sit in a sibling folder, so they never appear in its listing.
    QString m_folder;
    QString m_surse;
    std::unique_ptr<Firma> m_firma;

    // The three picture makers use fixed file names, which lets tests compare the editor's picks
    // with a known path. Here an alpha of 120 out of 255 makes every pixel partly transparent.
    QString transparent() { return scrieImagineEditor(m_surse + "/sigla.png", QColor(255, 0, 0, 120), QImage::Format_ARGB32); }
    QString opac() { return scrieImagineEditor(m_surse + "/vara.jpg", Qt::blue, QImage::Format_RGB32); }
    // The rectangle covers the whole 8 by 8 area with a solid colour, so this picture has no
    // transparent pixels. It must still be taken as an emblem, for being an SVG.
    QString svg()
    {
        return scrieTextEditor(m_surse + "/semn.svg",
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" fill=\"#0f0\"/></svg>");
    }

    // Sorted by name so that a whole listing can be compared with a fixed list.
    QStringList fisiereFolder() const
    {
        return QDir(m_folder).entryList(QDir::Files, QDir::Name);
    }

private slots:
    void initTestCase()
    {
        // Runs once, before the first test builds an editor, unlike init(), which runs before each
        // one.
        DesenEcran::incarcaResurse();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + "/Brutaria";
        m_surse = m_dir->path() + "/surse";
        QDir().mkpath(m_folder);
        QDir().mkpath(m_surse);
        // The lambda reads m_folder when it is called, so it follows the member. Setting both
        // callbacks again here also undoes the throwing one installed by
        // aplicareEsuataPastreazaFoaiaDeschisa.
        SetariEcran::folosesteFoldere([](Firma &) {}, [this](Firma &) { return m_folder; });
        m_firma = std::make_unique<Firma>(QStringLiteral("Brutăria"), QSet<Retea>{});
    }

    // With no saved layout the editor must hold default settings, mark no cell and use the default
    // background. The logo.png in the company folder still supplies an emblem, yet it does not
    // count as a new pick.
    void faraLayoutArataValorileImplicite()
    {
        scrieImagineEditor(m_folder + "/logo.png", Qt::red, QImage::Format_ARGB32);
        EditorEcran editor(*m_firma);
        // incarca() is not called here, so showing the editor has to be enough to load its state.
        editor.show();
        QVERIFY(editor.setari() == SetariEcran{});
        QCOMPARE(editor.textPozitie(), QStringLiteral("Așezată manual"));
        QVERIFY(!editor.grila()->celula());
        QCOMPARE(editor.fundal(), SetariEcran::fundalImplicit());
        QVERIFY(!editor.sigla().isNull());
        QCOMPARE(editor.sliderMarire()->value(), 0);
        QVERIFY(editor.fundalNou().isEmpty() && editor.siglaNoua().isEmpty());
    }

    void layoutulSalvatSeIncarca()
    {
        SetariEcran s;
        s.marireFundal = 2.0;
        s.celula = 12;
        // The two empty arguments leave out new pictures, so only the layout is stored.
        SetariEcran::salveaza(*m_firma, {}, {}, s);
        EditorEcran editor(*m_firma);
        editor.incarca();
        QVERIFY(editor.setari() == s);
        // A cell outside the grid marks none, yet counts as chosen.
        QCOMPARE(editor.textPozitie(), QStringLiteral("Sau trage sigla pe ecran"));
        // An enlargement of 2.0 sits at position 500. sliderelePotrivescValorileSiProcentele
        // reaches the same value from half of the slider's maximum.
        QCOMPARE(editor.sliderMarire()->value(), 500);
    }

    // The emblem's place is set either by a cell or by hand. Choosing a cell sets both
    // coordinates, and dragging afterwards must clear the cell in the settings and in the grid.
    void celulaAleasaMutaSiglaSiTragereaOAnuleaza()
    {
        EditorEcran editor(*m_firma);
        editor.incarca();
        GrilaRubik *grila = editor.grila();
        QTest::mouseClick(grila, Qt::LeftButton, {}, grila->dreptunghiCelula(2).center().toPoint());
        QCOMPARE(editor.setari().celula.value_or(-1), 2);
        QCOMPARE(editor.setari().x, 0.8);
        QCOMPARE(editor.setari().y, 0.2);
        QCOMPARE(grila->celula().value_or(-1), 2);
        QCOMPARE(editor.textPozitie(), QStringLiteral("Sau trage sigla pe ecran"));

        // This size makes the drag below come out in round fractions of the screen.
        editor.resize(1280, 820);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        CompozitieEcran *ecran = editor.previzualizare();
        // The drag starts from where the emblem is drawn, so the preview must have taken over the
        // new place first.
        QTRY_COMPARE(ecran->setari().x, 0.8);
        const QPoint start = ecran->dreptunghiSigla().center().toPoint();
        QTest::mousePress(ecran, Qt::LeftButton, {}, start);
        // Moving by -64 of 1280 pixels is -0.05 and by 82 of 820 is +0.1, so (0.8, 0.2) becomes
        // (0.75, 0.3).
        QTest::mouseMove(ecran, start + QPoint(-64, 82));
        QTest::mouseRelease(ecran, Qt::LeftButton, {}, start + QPoint(-64, 82));
        QVERIFY(!editor.setari().celula);
        QVERIFY(!grila->celula());
        QCOMPARE(editor.textPozitie(), QStringLiteral("Așezată manual"));
        QCOMPARE(editor.setari().x, 0.75);
        QCOMPARE(editor.setari().y, 0.3);
    }

    void sliderelePotrivescValorileSiProcentele()
    {
        EditorEcran editor(*m_firma);
        editor.incarca();
        editor.sliderMarime()->setValue(editor.sliderMarime()->maximum());
        QCOMPARE(editor.setari().marimeSigla, 0.8);
        editor.sliderMarire()->setValue(editor.sliderMarire()->maximum() / 2);
        QCOMPARE(editor.setari().marireFundal, 2.0);
        // The preview must follow the slider at once, without a save.
        QCOMPARE(editor.previzualizare()->setari().marireFundal, 2.0);
    }

    // 0.125 gives exactly 12.5 percent, a true tie since the number has an exact binary form. Half
    // goes up to 13, where rounding to even would give 12.
    void procenteRotunjiteLaJumatateInSus_data()
    {
        QTest::addColumn<double>("valoare");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.125") << 0.125 << "13%";
        QTest::newRow("2.5") << 2.5 << "250%";
        QTest::newRow("0.06") << 0.06 << "6%";
        QTest::newRow("1") << 1.0 << "100%";
    }
    void procenteRotunjiteLaJumatateInSus()
    {
        QFETCH(double, valoare);
        QFETCH(QString, text);
        QCOMPARE(EditorEcran::textProcent(valoare), text);
    }

    // A drop on the preview names no target, so the picture itself decides: one with transparency
    // or an SVG becomes the emblem, an opaque one the background.
    void tragereaPeEcranAlegeSiglaSauFundalul_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<bool>("sigla");
        QTest::newRow("png transparent") << "transparent" << true;
        QTest::newRow("jpeg opac") << "opac" << false;
        QTest::newRow("svg") << "svg" << true;
    }
    void tragereaPeEcranAlegeSiglaSauFundalul()
    {
        QFETCH(QString, fel);
        QFETCH(bool, sigla);
        const QString cale = fel == "transparent" ? transparent() : fel == "opac" ? opac() : svg();
        EditorEcran editor(*m_firma);
        editor.incarca();
        QVERIFY(editor.laTragerePeEcran(url(cale)));
        // The other slot must stay empty, so one drop never fills both.
        QCOMPARE(editor.siglaNoua(), sigla ? cale : QString());
        QCOMPARE(editor.fundalNou(), sigla ? QString() : cale);
        QCOMPARE(sigla ? editor.previzualizare()->sigla().isNull() : editor.previzualizare()->fundal().isNull(), false);
        QVERIFY(editor.eroare().isEmpty());
    }

    void fisierLasatPePrevizualizareAjungeLaEditor()
    {
        EditorEcran editor(*m_firma);
        editor.incarca();
        QMimeData date;
        // The transparent picture comes first. If the opaque one were handled too, it would show
        // up as a new background.
        date.setUrls(url(transparent()) + url(opac()));
        QDragEnterEvent intrare(QPoint(100, 100), Qt::CopyAction, &date, Qt::LeftButton, Qt::NoModifier);
        // The enter event is sent before the drop because Qt delivers a drop only to a widget that
        // accepted the drag.
        QApplication::sendEvent(editor.previzualizare(), &intrare);
        QVERIFY(intrare.isAccepted());
        QDropEvent cadere(QPointF(100, 100), Qt::CopyAction, &date, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.previzualizare(), &cadere);
        // Only the first file counts.
        QCOMPARE(editor.siglaNoua(), m_surse + "/sigla.png");
        QVERIFY(editor.fundalNou().isEmpty());
    }

    void pngTransparentPeMiniaturaFundaluluiEsteFundal()
    {
        EditorEcran editor(*m_firma);
        editor.incarca();
        // Dropping on a thumbnail names the target, so the transparency that would make this
        // picture an emblem on the preview is ignored.
        QVERIFY(editor.laTragereFundal(url(transparent())));
        QCOMPARE(editor.fundalNou(), m_surse + "/sigla.png");
        QVERIFY(editor.siglaNoua().isEmpty());
        // An empty list holds no file to take, so the drop is refused.
        QVERIFY(!editor.laTragereSigla({}));
    }

    void fisierCareNuEPozaArataEroarea_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QByteArray>("continut");
        QTest::newRow("pdf") << "document.pdf" << QByteArray("%PDF-1.4");
        // The suffix alone is not enough: this file is named as a PNG but holds plain text.
        QTest::newRow("png fals") << "fals.png" << QByteArray("nu e poza");
        QTest::newRow("gif adevarat") << "animatie.gif" << QByteArray();
    }
    void fisierCareNuEPozaArataEroarea()
    {
        QFETCH(QString, nume);
        QFETCH(QByteArray, continut);
        const QString cale = m_surse + "/" + nume;
        if (continut.isEmpty())
            QImage(4, 4, QImage::Format_RGB32).save(cale, "GIF");
        else
            scrieTextEditor(cale, continut);
        EditorEcran editor(*m_firma);
        editor.incarca();
        const QImage fundal = editor.fundal();
        // The result is true although the picture is turned down: it says that the drop was
        // handled, while the failure is reported through eroare() and the alert.
        QVERIFY(editor.laTragerePeEcran(url(cale)));
        QCOMPARE(editor.eroare(), QStringLiteral("Imaginea trebuie să fie PNG, JPG sau SVG."));
        QVERIFY(editor.alerta() && editor.alerta()->isVisible());
        QCOMPARE(editor.alerta()->text(), QStringLiteral("Ecranul nu a putut fi salvat"));
        // A rejected file leaves the earlier background in place and records no pick.
        QCOMPARE(editor.fundal(), fundal);
        QVERIFY(editor.fundalNou().isEmpty() && editor.siglaNoua().isEmpty());
        editor.alerta()->accept();
        // Closing the alert clears the error, which returns the editor to a normal state.
        QVERIFY(editor.eroare().isEmpty());
    }

    // Leaving by the call or by Escape must end in a single rejection and drop all three pending
    // changes: background, emblem and cell.
    void renuntareaNuScrieNimic_data()
    {
        QTest::addColumn<bool>("cuEscape");
        QTest::newRow("Renunta") << false;
        QTest::newRow("Escape") << true;
    }
    void renuntareaNuScrieNimic()
    {
        QFETCH(bool, cuEscape);
        EditorEcran editor(*m_firma);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.laTragereFundal(url(opac()));
        editor.laTragereSigla(url(transparent()));
        editor.mutaInCelula(4);
        QSignalSpy respins(&editor, &QDialog::rejected);
        if (cuEscape)
            QTest::keyClick(&editor, Qt::Key_Escape);
        else
            editor.renunta();
        QCOMPARE(respins.count(), 1);
        QVERIFY(fisiereFolder().isEmpty());
    }

    void aplicareFaraSchimbariRescrieDoarLayoutul_data()
    {
        QTest::addColumn<bool>("cuEnter");
        QTest::newRow("Aplica") << false;
        QTest::newRow("Return") << true;
    }
    void aplicareFaraSchimbariRescrieDoarLayoutul()
    {
        QFETCH(bool, cuEnter);
        // This background is already in the folder, so the editor loads it without treating it as
        // a new pick. Applying must then keep the file and add only the layout.
        scrieImagineEditor(m_folder + "/ecran-fundal.png", Qt::green, QImage::Format_RGB32);
        EditorEcran editor(*m_firma);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QSignalSpy acceptat(&editor, &QDialog::accepted);
        if (cuEnter)
            QTest::keyClick(&editor, Qt::Key_Return);
        else
            editor.aplica();
        QCOMPARE(acceptat.count(), 1);
        // The inner parentheses keep the commas of the braced list from splitting the macro's
        // arguments. The hyphen sorts before the dot, which puts the background ahead of
        // ecran.json.
        QCOMPARE(fisiereFolder(), (QStringList{"ecran-fundal.png", "ecran.json"}));
        QVERIFY(SetariEcran::citeste(m_folder) == SetariEcran{});
    }

    void aplicareaCopiazaPozeleAlese()
    {
        EditorEcran editor(*m_firma);
        editor.incarca();
        editor.laAlegereFundal(opac());
        editor.laAlegereSigla(svg());
        editor.laAlegereSigla(QString()); // a cancelled chooser changes nothing
        editor.sliderMarime()->setValue(editor.sliderMarime()->maximum());
        editor.aplica();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // The copies get fixed base names and keep the suffix of their source: vara.jpg is stored
        // as ecran-fundal.jpg and semn.svg as ecran-sigla.svg.
        QCOMPARE(fisiereFolder(), (QStringList{"ecran-fundal.jpg", "ecran-sigla.svg", "ecran.json"}));
        QCOMPARE(SetariEcran::citeste(m_folder).marimeSigla, 0.8);
    }

    void aplicareEsuataPastreazaFoaiaDeschisa()
    {
        // Only the first callback throws. The second still returns the folder, so the editor loads
        // normally and the failure comes when applying.
        SetariEcran::folosesteFoldere(
            [](Firma &) { throw EroareFoldere(QStringLiteral("Folderul firmei nu poate fi folosit.")); },
            [this](Firma &) { return m_folder; });
        EditorEcran editor(*m_firma);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.laTragereFundal(url(opac()));
        QSignalSpy acceptat(&editor, &QDialog::accepted);
        editor.aplica();
        // The exception must not leave aplica(): it turns into an error text and an alert, and the
        // dialog neither closes nor reports acceptance.
        QCOMPARE(acceptat.count(), 0);
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.eroare(), QStringLiteral("Folderul firmei nu poate fi folosit."));
        QCOMPARE(editor.alerta()->informativeText(), QStringLiteral("Folderul firmei nu poate fi folosit."));
        // The pick survives the failure, so the user can apply again without choosing the picture
        // anew.
        QCOMPARE(editor.fundalNou(), m_surse + "/vara.jpg");
        editor.alerta()->accept();
        QSignalSpy respins(&editor, &QDialog::rejected);
        // After the alert is closed the editor must still be able to close, with nothing left
        // behind in the folder.
        QTest::keyClick(&editor, Qt::Key_Escape);
        QCOMPARE(respins.count(), 1);
        QVERIFY(fisiereFolder().isEmpty());
    }
};

// As in the other test, the moc output follows the class because Q_OBJECT is used inside a .cpp.
CORVALINA_TEST_MAIN(TestEcranEditor)
#include "tst_ecraneditor.moc"
