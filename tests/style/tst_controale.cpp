/*
 * Exercises small shared controls: the network checkboxes, two kinds of label that fit or measure
 * text, the round business logo and the starting folder of file dialogs. The helpers write real
 * image files into temporary folders, build drag and drop events by hand and read colours back
 * from captured pixels. The logo tests replace the import service, which is shared by all
 * SiglaFirma objects, so it is reset after every test. The font is registered once at the start,
 * because text widths depend on it. The file dialog test changes HOME and a stored setting, and
 * comes last.
 */
#include "capturi.h"
#include "imaginidetest.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "platform/eroare.h"
#include "platform/setari.h"
#include "style/etichetapotrivita.h"
#include "style/etichetatext.h"
#include "style/folderdialog.h"
#include "style/selectieretele.h"
#include "style/sigla.h"
#include "style/siglafirma.h"
#include "style/tema.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

// Compares red, green and blue separately, each within the tolerance; alpha is ignored. With the
// default of 6, 255, 0, 0 matches 250, 4, 0 but not 248, 0, 0.
bool aproape(const QColor &a, const QColor &b, int toleranta = 6)
{
    return std::abs(a.red() - b.red()) <= toleranta && std::abs(a.green() - b.green()) <= toleranta &&
           std::abs(a.blue() - b.blue()) <= toleranta;
}

// Writes a 40 by 40 square of one colour, given as SVG text such as "#0000ff". The file is flushed
// and closed when f goes out of scope, so the caller can load it at once.
void scrieSvg(const QString &cale, const QString &culoare)
{
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                           "<rect width=\"40\" height=\"40\" fill=\"%1\"/></svg>")
                .arg(culoare)
                .toUtf8());
}

// Makes a file that exists under an image's name but cannot be decoded, to tell a damaged logo
// from an absent one.
void scrieStricat(const QString &cale)
{
    QFile f(cale);
    // QVERIFY leaves the function with a bare return, so helpers that use it have to return void.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("nu e imagine");
}

void bifeaza(QCheckBox *c)
{
    // Clicks near the left end, on the box itself. A checkbox stretched by its layout ignores
    // clicks past its text, where its centre may well lie.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
}

QColor culoareaDinMijloc(const QImage &img)
{
    // For a 60 by 60 image this is pixel 30, 30. The image must not be null, so callers check that
    // first.
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

// A drop of these files on the widget, as a file manager would make it.
bool lasa(QWidget *w, const QList<QUrl> &adrese)
{
    // With no addresses the drop carries plain text, which stands for something that is not a
    // file. The data lives on the stack, which is enough because sendEvent returns only after the
    // widget has handled the event.
    QMimeData date;
    if (!adrese.isEmpty())
        date.setUrls(adrese);
    else
        date.setText(QStringLiteral("doar text"));
    const QPoint mijloc = w->rect().center();
    // The enter event goes first, as in a real drag, so the widget can show itself as a target
    // before the drop ends that state.
    QDragEnterEvent intrare(mijloc, Qt::CopyAction, &date, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &intrare);
    QDropEvent lasare(QPointF(mijloc), Qt::CopyAction, &date, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &lasare);
    // The answer is whether the drop was accepted; whether the enter event was is not reported.
    return lasare.isAccepted();
}

// What a page does to a label after it was first measured.
using SchimbareEticheta = void (*)(QLabel *);

// The flag, the skin tone and the family joined by invisible characters each take several UTF-16
// units for one visible sign, which makes measuring and wrapping harder than plain letters would.
constexpr auto textRecenzie = u"Cel mai bun cozonac din Brașov 🇷🇴👍🏽! Am venit cu toată familia 👩‍👩‍👧 "
                              u"și ne-am întors a doua zi pentru încă unul, cu nucă și stafide.";

// Gives a label a fixed starting state, so two labels prepared here differ only in what is done to
// them later. The pixel size keeps the font independent of screen resolution.
void etichetaRecenzie(QLabel *e)
{
    e->setWordWrap(true);
    e->setTextFormat(Qt::PlainText);
    QFont f;
    f.setPixelSize(14);
    e->setFont(f);
    e->setText(QString::fromUtf16(textRecenzie));
}

} // namespace

// Lets this function pointer type travel through QVariant, which the data tables use. The macro
// has to stand outside the namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(SchimbareEticheta)

class TestControale : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other tests, so the font is there when the first text is
    // measured.
    void initTestCase() { inregistreazaFontul(); }
    // Runs after each test, failed ones included. The services set below hold references to a
    // test's local variables, which would dangle if they stayed installed.
    void cleanup() { SiglaFirma::setServicii({}); }

    // Network selection.

    void selectiaAratLegatul_data()
    {
        QTest::addColumn<QSet<Retea>>("retele");
        QTest::newRow("gol") << QSet<Retea>{};
        QTest::newRow("plin") << QSet<Retea>(toateRetelele().begin(), toateRetelele().end());
        QTest::newRow("câteva") << QSet<Retea>{Retea::tiktok, Retea::telegram};
    }
    void selectiaAratLegatul()
    {
        QFETCH(QSet<Retea>, retele);
        SelectieRetele selectie(Legatura<QSet<Retea>>::la(retele));
        const QList<QCheckBox *> comutatoare = selectie.findChildren<QCheckBox *>();
        // The number of networks is written out, so adding one to the list has to be followed here
        // and in the loop.
        QCOMPARE(comutatoare.size(), 12);
        for (int i = 0; i < 12; ++i) {
            const Retea r = toateRetelele()[i];
            // The checkboxes must come in the order of toateRetelele(), since they are matched by
            // position.
            QCOMPARE(comutatoare[i]->text(), nume(r));
            QCOMPARE(comutatoare[i]->isChecked(), retele.contains(r));
        }
    }

    void comutatorulScrieSetulIntreg()
    {
        QSet<Retea> retele{Retea::facebook};
        int scrieri = 0;
        // The setter receives the complete new set, not the one network that changed, so it can
        // simply replace the old value.
        Legatura<QSet<Retea>> legatura{[&] { return retele; }, [&](const QSet<Retea> &nou) {
                                           retele = nou;
                                           ++scrieri;
                                       }};
        SelectieRetele selectie(legatura);
        selectie.setPalette(Tema::paletaIntunecata(selectie.palette()));
        selectie.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selectie));
        bifeaza(selectie.comutator(Retea::mastodon));
        // Starting from facebook alone, switching mastodon on must keep facebook, so the new set
        // is built from the current value and not from the clicked box only.
        QCOMPARE(retele, (QSet<Retea>{Retea::facebook, Retea::mastodon}));
        bifeaza(selectie.comutator(Retea::facebook));
        QCOMPARE(retele, (QSet<Retea>{Retea::mastodon}));
        bifeaza(selectie.comutator(Retea::mastodon));
        QVERIFY(retele.isEmpty());
        // Three clicks, three writes: setting the boxes from the model must not count as a change
        // made by the user.
        QCOMPARE(scrieri, 3);
        Capturi::fa(&selectie, QStringLiteral("selectie-retele"));

        // A change made by the caller shows after a refresh, and the rows keep their order.
        retele = {Retea::x};
        // The variable was changed without going through the binding, so the boxes learn of it
        // only when asked to refresh.
        selectie.reimprospateaza();
        QVERIFY(selectie.comutator(Retea::x)->isChecked());
        QCOMPARE(selectie.findChildren<QCheckBox *>()[7], selectie.comutator(Retea::x));
        // Still three: a refresh reads the value and must not write it back, although it switches
        // boxes on and off.
        QCOMPARE(scrieri, 3);
    }

    void comutareaRepetataNuSchimbaSetul()
    {
        const QSet<Retea> baza{Retea::x, Retea::threads};
        // Switching on what is already on, or off what is already off, gives an equal set, so a
        // repeated signal does no harm.
        QCOMPARE(SelectieRetele::cuComutarea(baza, Retea::x, true), baza);
        QCOMPARE(SelectieRetele::cuComutarea(baza, Retea::youtube, false), baza);
    }

    // A one-line title in a narrow place is drawn smaller, whole, down to its smallest size.
    void titlulSeMicsoreazaCatSaIncapa_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("latime");
        QTest::addColumn<bool>("micsorat");
        QTest::addColumn<bool>("incape");
        // At 600 pixels the text fits at its full size, and the font must not be made smaller
        // without need.
        QTest::newRow("încape deja") << "Decembrie 2026" << 600 << false << true;
        QTest::newRow("ziua lungă, loc îngust") << "Miercuri, 30 decembrie 2026" << 230 << true << true;
        QTest::newRow("emoji și steag") << "Sâmbătă 🇷🇴👩🏽‍💻, 2 ianuarie 2027" << 320 << true << true;
        // Even the smallest size is too wide for 40 pixels. The size stops at 20 and the text is
        // allowed not to fit, instead of becoming unreadable.
        QTest::newRow("prea îngust: rămâne la cel mai mic") << "Miercuri, 30 decembrie 2026" << 40 << true << false;
    }
    void titlulSeMicsoreazaCatSaIncapa()
    {
        QFETCH(QString, text);
        QFETCH(int, latime);
        QFETCH(bool, micsorat);
        QFETCH(bool, incape);
        const QFont baza = fontAfacad(30, QFont::DemiBold);
        // The base is 30 pixels and the last argument, 20, is the lower bound, so the result lies
        // between the two.
        const QFont potrivit = EtichetaPotrivita::fontPotrivit(baza, text, latime, 20);
        QCOMPARE(potrivit.pixelSize() < baza.pixelSize(), micsorat);
        QVERIFY(potrivit.pixelSize() >= 20);
        // The width is measured again with the returned font and the same text, so the check does
        // not lean on the function's own arithmetic.
        QCOMPARE(QFontMetricsF(potrivit).horizontalAdvance(text) <= latime, incape);
        if (!incape)
            QCOMPARE(potrivit.pixelSize(), 20);
    }

    // A wrapped label answers a width from what it measured, and measures again whatever changes
    // its text's shape: after each change it says what a label made afresh that way says.
    void etichetaTextMasoaraDinNouDupaSchimbare_data()
    {
        QTest::addColumn<SchimbareEticheta>("schimbare");
        // The column holds plain function pointers, so each lambda is converted explicitly; that
        // works only while it captures nothing.
        QTest::newRow("nimic") << SchimbareEticheta([](QLabel *) {});
        QTest::newRow("alt text") << SchimbareEticheta([](QLabel *e) {
            e->setText(QStringLiteral("Mulțumim! 👩‍🍳 Vă așteptăm și de Paște cu pască și cozonac proaspăt."));
        });
        QTest::newRow("literă mai mare") << SchimbareEticheta([](QLabel *e) {
            QFont f = e->font();
            f.setPixelSize(22);
            e->setFont(f);
        });
        QTest::newRow("margini") << SchimbareEticheta([](QLabel *e) { e->setContentsMargins(30, 6, 30, 6); });
        QTest::newRow("indent") << SchimbareEticheta([](QLabel *e) { e->setIndent(60); });
        QTest::newRow("fără înfășurare") << SchimbareEticheta([](QLabel *e) { e->setWordWrap(false); });
        QTest::newRow("foaie de stil") << SchimbareEticheta([](QLabel *e) {
            e->setStyleSheet(QStringLiteral("QLabel { padding: 0 40px; }"));
        });
    }
    void etichetaTextMasoaraDinNouDupaSchimbare()
    {
        QFETCH(SchimbareEticheta, schimbare);
        EtichetaText eticheta;
        etichetaRecenzie(&eticheta);
        // These calls fill the label with remembered heights. Without them nothing could go stale
        // and the test would prove little.
        for (int latime : {120, 260, 520})
            QVERIFY(eticheta.heightForWidth(latime) > 0);
        schimbare(&eticheta);
        // The reference is an ordinary QLabel, taken through the same preparation and change but
        // not measured before.
        QLabel proaspata;
        etichetaRecenzie(&proaspata);
        schimbare(&proaspata);
        // The same three widths as before are asked, since those are the ones with an old answer
        // that might wrongly be returned.
        for (int latime : {120, 260, 520})
            QCOMPARE(eticheta.heightForWidth(latime), proaspata.heightForWidth(latime));
        // The size hint is compared too, because layouts use it alongside the height for a width.
        QCOMPARE(eticheta.sizeHint(), proaspata.sizeHint());
    }

    // The layouts of a long list ask each row's label the same few widths again and again: only
    // a width not asked before lays the text out.
    void etichetaTextNuMasoaraDeDouaOriAceeasiLatime()
    {
        EtichetaText eticheta;
        etichetaRecenzie(&eticheta);
        // Two different widths, so two measurements; the narrow one wraps into more lines and must
        // come out taller.
        const int lata = eticheta.heightForWidth(520), ingusta = eticheta.heightForWidth(160);
        QVERIFY(ingusta > lata);
        QCOMPARE(eticheta.masurari(), 2);
        // A hundred more questions about the two known widths must leave the count at 2.
        // Alternating them shows that both answers are kept, not just the latest.
        for (int i = 0; i < 50; ++i) {
            QCOMPARE(eticheta.heightForWidth(520), lata);
            QCOMPARE(eticheta.heightForWidth(160), ingusta);
        }
        QCOMPARE(eticheta.masurari(), 2);
        const int natural = eticheta.latimeNaturala();
        QCOMPARE(eticheta.latimeNaturala(), natural);
        // The natural width costs one measurement of its own, the third; asking for it a second
        // time costs nothing.
        QCOMPARE(eticheta.masurari(), 3);
        eticheta.setText(eticheta.text() + QStringLiteral("\nRevenim 🇷🇴"));
        QVERIFY(eticheta.heightForWidth(520) > lata);
        // The added line is shorter than the longest one, so the natural width stays the same
        // although it had to be worked out anew.
        QCOMPARE(eticheta.latimeNaturala(), natural);
        // New text drops both kinds of answer: one more measurement for the height and one for the
        // natural width take 3 to 5.
        QCOMPARE(eticheta.masurari(), 5);
    }

    // Business logo.

    void initiale_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("initiale");
        QTest::newRow("două cuvinte") << "Atelier nou" << "AN";
        QTest::newRow("un cuvânt") << "atelier" << "A";
        // The first two words count, not the first and the last: "de" gives the D, and "colț" is
        // not used.
        QTest::newRow("mai multe cuvinte") << "Brutăria de pe colț" << "BD";
        QTest::newRow("spații multiple") << "  ana    maria  " << "AM";
        // With no word to take a letter from, a question mark stands in, so the badge is not left
        // blank.
        QTest::newRow("gol") << "" << "?";
        QTest::newRow("doar spații") << "    " << "?";
        QTest::newRow("diacritice") << "ștefan țesătorul" << "ȘȚ";
        // The letter here is an e followed by a separate accent. Taking a single UTF-16 unit would
        // lose the accent, so the initial has to be the whole visible character.
        QTest::newRow("semn combinat") << QStringLiteral("e\u0301lan nou") << QStringLiteral("E\u0301N");
    }
    void initiale()
    {
        QFETCH(QString, nume);
        QFETCH(QString, initiale);
        QCOMPARE(Sigla::initiale(nume), initiale);
    }

    void ordineaFisierelorDeLogo_data()
    {
        QTest::addColumn<QStringList>("fisiere");
        QTest::addColumn<QColor>("asteptata");
        // Each format gets its own colour, so the colour in the middle tells which file was
        // loaded. Blue means the SVG won, although the PNG is written first.
        QTest::newRow("svg înaintea png") << QStringList{"logo.png", "logo.svg"} << QColor(Qt::blue);
        QTest::newRow("doar jpeg") << QStringList{"logo.jpeg"} << QColor(Qt::green);
        // The exclamation mark is a sign for this table only: it asks for a damaged file and is
        // removed from the name. Loading must go on to the next format and not stop at the file it
        // cannot read.
        QTest::newRow("png stricat, jpg bun") << QStringList{"logo.png!", "logo.jpg"} << QColor(Qt::yellow);
        QTest::newRow("nimic") << QStringList{} << QColor();
        // Only files named logo are looked for, so another image in the folder is not taken for
        // one.
        QTest::newRow("alt nume") << QStringList{"sigla.png"} << QColor();
    }
    void ordineaFisierelorDeLogo()
    {
        QFETCH(QStringList, fisiere);
        QFETCH(QColor, asteptata);
        QTemporaryDir dir;
        for (const QString &f : fisiere) {
            const QString cale = dir.filePath(QString(f).remove(QLatin1Char('!')));
            if (f.endsWith(QLatin1Char('!')))
                scrieStricat(cale);
            else if (f == QLatin1String("logo.svg"))
                scrieSvg(cale, QStringLiteral("#0000ff"));
            else if (f.endsWith(QLatin1String(".jpeg")))
                ImaginiDeTest::scrie(cale, 30, 30, Qt::green);
            else if (f.endsWith(QLatin1String(".jpg")))
                ImaginiDeTest::scrie(cale, 30, 30, Qt::yellow);
            else
                ImaginiDeTest::scrie(cale, 30, 30, Qt::red);
        }
        const QImage img = Sigla::incarca(dir.path(), 60);
        // An invalid colour in the table means that no logo is expected, and then the image must
        // be null.
        QCOMPARE(img.isNull(), !asteptata.isValid());
        // The wide tolerance of 20 leaves room for the small colour shifts of JPEG compression.
        if (asteptata.isValid())
            QVERIFY(aproape(culoareaDinMijloc(img), asteptata, 20));
    }

    void svgulSeDeseneazaLaMarimeaInsignei()
    {
        QTemporaryDir dir;
        scrieSvg(dir.filePath(QStringLiteral("logo.svg")), QStringLiteral("#0000ff"));
        // The drawing is 40 by 40 by its own measure, so the result shows it was rendered at the
        // requested 120.
        QCOMPARE(Sigla::incarca(dir.path(), 120).size(), QSize(120, 120));
    }

    void logoulLatUmpleCerculSiSeTaie()
    {
        // The larger of the two scales is used: 60 / 200 = 0.3 and 60 / 100 = 0.6, so the logo
        // becomes 120 by 60. It is centred at (60 - 120) / 2 = -30, and what sticks out at each
        // side is cut.
        QCOMPARE(Sigla::umplere(QSizeF(200, 100), 60), QRectF(-30, 0, 120, 60));
        QCOMPARE(Sigla::umplere(QSizeF(50, 100), 60), QRectF(0, -30, 60, 120));
        // A small logo is enlarged as well, here six times, so that no empty edge remains.
        QCOMPARE(Sigla::umplere(QSizeF(10, 10), 60), QRectF(0, 0, 60, 60));
    }

    void insignaArataLogoulSauInitialele()
    {
        QTemporaryDir dir;
        Firma firma(QStringLiteral("Atelier nou"), {});
        firma.setCaleFolderPropriu(dir.path());
        SiglaFirma sigla(&firma, 60);
        sigla.setPalette(Tema::paletaIntunecata(sigla.palette()));
        QCOMPARE(sigla.size(), QSize(60, 60));
        QCOMPARE(sigla.toolTip(), QStringLiteral("Trage aici logo-ul firmei (PNG, SVG sau JPG)"));
        sigla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sigla));
        QVERIFY(!sigla.areSigla());
        const QImage initiale = Capturi::fa(&sigla, QStringLiteral("sigla-initiale"));
        // The point 8, 30 is on the middle line near the left edge: inside the circle but outside
        // the letters, so it shows the background.
        QVERIFY(aproape(initiale.pixelColor(8, 30), Tema::locGol().rezolva(true), 2));
        bool areText = false;
        // Where the strokes fall depends on the font, so the middle row is searched for one pixel
        // in the text colour instead of testing a fixed point.
        for (int x = 10; x < 50; ++x)
            areText = areText || aproape(initiale.pixelColor(x, 30), Tema::textSecundar().rezolva(true), 12);
        QVERIFY(areText);

        // A logo added behind the view's back appears when the business is renamed.
        ImaginiDeTest::scrie(dir.filePath(QStringLiteral("logo.png")), 200, 100, Qt::red);
        // Writing the file alone changes nothing, because the logo is kept in memory until
        // something makes the widget load it again.
        QVERIFY(!sigla.areSigla());
        firma.setNume(QStringLiteral("Atelier vechi"));
        QVERIFY(sigla.areSigla());
        const QImage logo = Capturi::fa(&sigla, QStringLiteral("sigla-logo"));
        // Wide logo, filled: red from edge to edge of the circle, nothing outside it.
        QVERIFY(aproape(logo.pixelColor(2, 30), Qt::red, 40));
        QVERIFY(aproape(logo.pixelColor(57, 30), Qt::red, 40));
        // The corner is about 41 pixels from the centre and the radius is 30, so the logo must not
        // reach it.
        QVERIFY(!aproape(logo.pixelColor(1, 1), Qt::red, 60));
    }

    void faraFolderDeLucruArataInitialele()
    {
        Firma firma(QStringLiteral("Atelier"), {});
        SiglaFirma sigla(&firma, 60);
        // Loading for a business without a folder of its own must simply find nothing, so the
        // initials stay.
        sigla.incarcaSigla();
        QVERIFY(!sigla.areSigla());
    }

    void logoulLasatSeImportaSiSeReincarca()
    {
        QTemporaryDir dir;
        Firma firma(QStringLiteral("Atelier"), {});
        firma.setCaleFolderPropriu(dir.path());
        QStringList importate;
        // The first service is left empty and only the import is replaced. It must receive the
        // very same business object, not a copy, hence the comparison of addresses.
        SiglaFirma::setServicii({{}, [&](const QString &cale, Firma &f) {
                                     QCOMPARE(&f, &firma);
                                     importate.append(cale);
                                     QFile::copy(cale, dir.filePath(QStringLiteral("logo.png")));
                                 }});
        const QString a = ImaginiDeTest::scrie(dir.filePath(QStringLiteral("a.png")), 20, 20, Qt::red);
        const QString b = ImaginiDeTest::scrie(dir.filePath(QStringLiteral("b.png")), 20, 20, Qt::blue);
        SiglaFirma sigla(&firma, 96);
        sigla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sigla));

        // Of two dropped files only the first is imported, and the drop as a whole still counts as
        // accepted.
        QVERIFY(lasa(&sigla, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
        QCOMPARE(importate, QStringList{a});
        // The version goes up by one for a successful import, which shows that the logo was loaded
        // again.
        QCOMPARE(sigla.versiune(), 1);
        QVERIFY(sigla.areSigla());
        // A drop also ends the drag, and no leave event follows it, so the ring has to be switched
        // off by the drop itself.
        QVERIFY(!sigla.tintaActiva());
        QVERIFY(!sigla.eroare());

        // A drop without files is refused and imports nothing.
        QVERIFY(!lasa(&sigla, {}));
        QCOMPARE(importate.size(), 1);
        QCOMPARE(sigla.versiune(), 1);
    }

    void importulEsuatArataAlertaSiPastreazaLogoul()
    {
        QTemporaryDir dir;
        ImaginiDeTest::scrie(dir.filePath(QStringLiteral("logo.png")), 20, 20, Qt::red);
        Firma firma(QStringLiteral("Atelier"), {});
        firma.setCaleFolderPropriu(dir.path());
        // The import fails by throwing, and the widget has to catch it: an exception must not
        // travel through Qt's event handling.
        SiglaFirma::setServicii({{}, [](const QString &, Firma &) {
                                     throw EroareFoldere(QStringLiteral("Logo-ul trebuie să fie PNG, SVG sau JPG."));
                                 }});
        SiglaFirma sigla(&firma, 60);
        sigla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sigla));
        QVERIFY(sigla.areSigla());

        // The drop is refused when the import fails, even though it carried a file. The version
        // stays 0 and the old logo stays in place.
        QVERIFY(!lasa(&sigla, {QUrl::fromLocalFile(dir.filePath(QStringLiteral("document.pdf")))}));
        QCOMPARE(sigla.eroare(), QStringLiteral("Logo-ul trebuie să fie PNG, SVG sau JPG."));
        QCOMPARE(sigla.versiune(), 0);
        QVERIFY(sigla.areSigla());
        QMessageBox *alerta = nullptr;
        // The alert is waited for, since it may appear only after the event loop has run. The
        // extra parentheses let the macro take an assignment as its condition.
        QTRY_VERIFY((alerta = sigla.findChild<QMessageBox *>(QStringLiteral("alertaSigla"))));
        QCOMPARE(alerta->text(), QStringLiteral("Logo-ul nu a putut fi pus"));
        QCOMPARE(alerta->informativeText(), QStringLiteral("Logo-ul trebuie să fie PNG, SVG sau JPG."));
        // The drop has already returned while the alert is open, so the alert must not block its
        // caller. Closing it clears the stored error.
        alerta->button(QMessageBox::Ok)->click();
        QVERIFY(!sigla.eroare());
    }

    void inelulApareDoarCatTimpTraceCevaPeste()
    {
        Firma firma(QStringLiteral("Atelier"), {});
        SiglaFirma sigla(&firma, 60);
        sigla.setPalette(Tema::paletaIntunecata(sigla.palette()));
        sigla.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sigla));
        QMimeData date;
        date.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.png"))});
        QDragEnterEvent intrare(QPoint(30, 30), Qt::CopyAction, &date, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&sigla, &intrare);
        QVERIFY(intrare.isAccepted());
        QVERIFY(sigla.tintaActiva());
        const QImage cuInel = Capturi::fa(&sigla, QStringLiteral("sigla-tinta"));
        // The point 1, 30 lies on the left rim, where the ring is drawn. The tolerance of 60
        // allows for smoothed edges blending with what is behind them.
        QVERIFY(aproape(cuInel.pixelColor(1, 30), portocaliuAccent(), 60));
        QDragLeaveEvent iesire;
        // Dragging away without dropping must remove the ring as well, or it would stay on.
        QCoreApplication::sendEvent(&sigla, &iesire);
        QVERIFY(!sigla.tintaActiva());

        QMimeData text;
        text.setText(QStringLiteral("nu e fișier"));
        QDragEnterEvent faraFisier(QPoint(30, 30), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&sigla, &faraFisier);
        // Text is turned away as soon as it enters, so the ring does not promise a drop that would
        // be refused.
        QVERIFY(!faraFisier.isAccepted());
        QVERIFY(!sigla.tintaActiva());
    }

    void dialogulDeFisiereIncepeUndeAAlesUltimaOara()
    {
        // HOME is pointed at the test's own root before the pictures folder is asked for, so the
        // user's real folders stay out of it.
        qputenv("HOME", QFile::encodeName(MediuDeTest::radacina()));
        const QString imagini = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QVERIFY(QDir().mkpath(imagini));
        // A folder remembered by an earlier run would be returned instead of the default, so the
        // stored key is removed first.
        Setari::instanta().sterge(QStringLiteral("ultimulFolderDialog"));
        QCOMPARE(FolderDialog::inceput(), imagini);

        QTemporaryDir dir;
        // Spaces, diacritics and an emoji in the name check that the folder survives being stored
        // and read back as text.
        const QString vacanta = dir.path() + QStringLiteral("/Vacanță la mare 🌊");
        QVERIFY(QDir().mkpath(vacanta));
        QFile poza(vacanta + QStringLiteral("/plajă.jpg"));
        QVERIFY(poza.open(QIODevice::WriteOnly));
        poza.close();

        QFileDialog dialog(nullptr, QStringLiteral("Alege un fișier"));
        // Qt's own dialog is needed here: a native one would leave the selection and the accepting
        // to the platform.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        FolderDialog::pregateste(dialog);
        QCOMPARE(dialog.directory().absolutePath(), imagini);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile(poza.fileName());
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        // The direct connection means the folder has been remembered by the time the next line
        // asks for it.
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        QCOMPARE(FolderDialog::inceput(), vacanta);

        // The folder is gone since: the pictures folder again, not the working directory.
        QVERIFY(QDir(vacanta).removeRecursively());
        QCOMPARE(FolderDialog::inceput(), imagini);
    }
};

// As Q_OBJECT is used in a source file and not in a header, the moc output is included below,
// where the class is fully known.
CORVALINA_TEST_MAIN(TestControale)
#include "tst_controale.moc"
