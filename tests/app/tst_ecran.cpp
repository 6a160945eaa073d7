/*
 * Checks how the opening screen is stored and how it is drawn. The first half covers reading and
 * writing ecran.json, finding and replacing the pictures in a business folder, and sorting
 * businesses by when they were last opened; the second covers where CompozitieEcran puts the
 * background and the logo, and dragging. Test pictures are mostly one flat colour, so a single
 * pixel tells which file was used. The folder functions, the settings and the Trash are shared by
 * the process, so init() resets them before each test and data row, and a test may replace the
 * functions without restoring them.
 */
#include "app/setariecran.h"
#include "app/views/compozitieecran.h"
#include "app/views/desenecran.h"
#include "imaginidetest.h"
#include "mediudetest.h"
#include "style/siglafirma.h"
#include "model/firma.h"
#include "platform/eroare.h"
#include "platform/setari.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// WriteOnly empties a file that already exists, so tests also use this to turn a valid picture
// into a broken one. The data is on disk once f closes at the end of the function.
void scrieText(const QString &cale, const QByteArray &continut)
{
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(continut);
}

QString scrieImagine(const QString &cale, const QColor &culoare, QImage::Format format = QImage::Format_RGB32,
                     QSize marime = {40, 20})
{
    QImage imagine(marime, format);
    imagine.fill(culoare);
    imagine.save(cale);
    return cale;
}

// What went to the Trash during the test, by file name.
QStringList laGunoi()
{
    QStringList nume;
    const QString gunoi = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    QDirIterator it(gunoi, QDir::Files | QDir::Hidden);
    while (it.hasNext())
        nume << QFileInfo(it.next()).fileName();
    nume.sort();
    return nume;
}

// Deletes the whole Trash directory under the generic data location, so that laGunoi() then lists
// only what the current test sent there.
void golesteGunoiul()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash")).removeRecursively();
}

// JPEG shifts colours by a step or two.
QColor culoareMijloc(const QImage &imagine)
{
    const QColor c = imagine.pixelColor(imagine.width() / 2, imagine.height() / 2);
    // Pushes channels near the ends to 0 or 255 and leaves the others alone: a red that comes back
    // as 254, 1, 0 becomes 255, 0, 0 and equals Qt::red.
    const auto rotunjit = [](int v) { return v < 8 ? 0 : v > 247 ? 255 : v; };
    return QColor(rotunjit(c.red()), rotunjit(c.green()), rotunjit(c.blue()));
}

} // namespace

class TestEcran : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;

private slots:
    void initTestCase()
    {
        DesenEcran::incarcaResurse();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + QStringLiteral("/Firma");
        QDir().mkpath(m_folder);
        // The first function prepares a business's folder and the second returns its path. With
        // this pair any Firma leads to m_folder; tests that need a failing or absent folder
        // install a pair of their own.
        SetariEcran::folosesteFoldere([](Firma &) {}, [this](Firma &) { return m_folder; });
        golesteGunoiul();
        Setari::instanta().sterge(QStringLiteral("firmeDeschiseLa"));
    }

    void layoutulSeCitesteStrictSauDeloc_data()
    {
        // Reading is all or nothing: a missing number or a value of the wrong type rejects the
        // whole file. Ranges are not checked here, so a cell of 12 or an x of 1.7 comes back as
        // written. Unknown keys are passed over, and the cell may be null or absent.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("citit");
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("celula"); // -1: none
        QTest::newRow("complet") << QByteArray("{\"celula\":2,\"marimeSigla\":0.5,\"marireFundal\":2,\"x\":0.8,\"y\":0.2}") << true << 0.8 << qint64(2);
        QTest::newRow("celula null") << QByteArray("{\"celula\":null,\"marimeSigla\":0.3,\"marireFundal\":1,\"x\":0.1,\"y\":0.2}") << true << 0.1 << qint64(-1);
        QTest::newRow("celula in afara grilei") << QByteArray("{\"celula\":12,\"marimeSigla\":0.3,\"marireFundal\":1,\"x\":1.7,\"y\":-2}") << true << 1.7 << qint64(12);
        QTest::newRow("chei necunoscute") << QByteArray("{\"alta\":\"x\",\"marimeSigla\":0.3,\"marireFundal\":1,\"x\":0.25,\"y\":0.2}") << true << 0.25 << qint64(-1);
        QTest::newRow("celula fractionara") << QByteArray("{\"celula\":4.5,\"marimeSigla\":0.3,\"marireFundal\":1,\"x\":0.1,\"y\":0.2}") << false << 0.0 << qint64(-1);
        QTest::newRow("celula text") << QByteArray("{\"celula\":\"4\",\"marimeSigla\":0.3,\"marireFundal\":1,\"x\":0.1,\"y\":0.2}") << false << 0.0 << qint64(-1);
        QTest::newRow("doar x") << QByteArray("{\"x\":0.9}") << false << 0.0 << qint64(-1);
        QTest::newRow("y text") << QByteArray("{\"marimeSigla\":0.3,\"marireFundal\":1,\"x\":0.1,\"y\":\"0.2\"}") << false << 0.0 << qint64(-1);
        QTest::newRow("lista") << QByteArray("[1,2]") << false << 0.0 << qint64(-1);
        QTest::newRow("nu e json") << QByteArray("marire=2") << false << 0.0 << qint64(-1);
    }
    void layoutulSeCitesteStrictSauDeloc()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, citit);
        QFETCH(double, x);
        QFETCH(qint64, celula);
        scrieText(m_folder + QStringLiteral("/ecran.json"), json);
        const SetariEcran s = SetariEcran::citeste(m_folder);
        if (!citit) {
            QVERIFY(s == SetariEcran{});
            return;
        }
        QCOMPARE(s.x, x);
        QCOMPARE(s.celula.value_or(-1), celula);
    }

    void implicitulCandNuExistaFolderSauFisier()
    {
        // These values are what a business gets when it has no folder or no saved layout, so
        // changing one of them changes the screen of businesses that never saved their own.
        const SetariEcran implicit;
        QCOMPARE(implicit.marireFundal, 1.0);
        QCOMPARE(implicit.marimeSigla, 0.3);
        QCOMPARE(implicit.x, 0.5);
        QCOMPARE(implicit.y, 0.36);
        QVERIFY(!implicit.celula);
        QVERIFY(SetariEcran::citeste(QString()) == implicit);
        QVERIFY(SetariEcran::citeste(m_folder) == implicit);
        Firma firma(QStringLiteral("Fără folder"), {});
        SetariEcran::folosesteFoldere([](Firma &) {}, [](Firma &) { return QString(); });
        QVERIFY(SetariEcran::aleFirmei(firma) == implicit);
    }

    void salvareaScrieCheileSortateSiCitesteInapoi_data()
    {
        QTest::addColumn<bool>("cuCelula");
        QTest::addColumn<QStringList>("chei");
        QTest::newRow("cu celula") << true << QStringList{"celula", "marimeSigla", "marireFundal", "x", "y"};
        QTest::newRow("fara celula") << false << QStringList{"marimeSigla", "marireFundal", "x", "y"};
    }
    void salvareaScrieCheileSortateSiCitesteInapoi()
    {
        QFETCH(bool, cuCelula);
        QFETCH(QStringList, chei);
        SetariEcran s;
        s.marireFundal = 1.0;
        s.marimeSigla = 0.3;
        s.x = 0.5;
        s.y = 0.5;
        if (cuCelula)
            s.celula = 4;
        Firma firma(QStringLiteral("A"), {});
        SetariEcran::salveaza(firma, {}, {}, s);
        QFile f(m_folder + QStringLiteral("/ecran.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The order is checked in the raw text, because a parsed QJsonObject gives its keys sorted
        // whatever the file says. Starting from -1 also catches a missing key: indexOf then
        // returns -1, which is not greater.
        qsizetype ultima = -1;
        for (const QString &cheie : chei) {
            const qsizetype poz = text.indexOf(QLatin1Char('"') + cheie + QLatin1Char('"'));
            QVERIFY2(poz > ultima, qPrintable(cheie));
            ultima = poz;
        }
        QCOMPARE(QJsonDocument::fromJson(text.toUtf8()).object().keys(), chei);
        QVERIFY(SetariEcran::citeste(m_folder) == s);
        // A layout alone touches no picture.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{"ecran.json"});
    }

    void pozaCautataDupaOrdineaExtensiilor()
    {
        // The search goes by name, with png ahead of jpg and jpg ahead of svg, and does not look
        // at the content, so plain text is enough for these files.
        QVERIFY(SetariEcran::cautaImagine(m_folder, QStringLiteral("ecran-fundal")).isEmpty());
        scrieText(m_folder + QStringLiteral("/ecran-fundal.svg"), "nu e poza");
        scrieText(m_folder + QStringLiteral("/ecran-fundal.jpg"), "nu e poza");
        QCOMPARE(SetariEcran::cautaImagine(m_folder, QStringLiteral("ecran-fundal")), m_folder + QStringLiteral("/ecran-fundal.jpg"));
        scrieText(m_folder + QStringLiteral("/ecran-fundal.png"), "nu e poza");
        QCOMPARE(SetariEcran::cautaImagine(m_folder, QStringLiteral("ecran-fundal")), m_folder + QStringLiteral("/ecran-fundal.png"));
    }

    void fundalulStricatDaPozaImplicita()
    {
        const QImage implicit = SetariEcran::fundalImplicit();
        QVERIFY(!implicit.isNull());
        scrieImagine(m_folder + QStringLiteral("/ecran-fundal.jpg"), Qt::blue);
        QCOMPARE(culoareMijloc(SetariEcran::imagineFundal(m_folder)), QColor(Qt::blue));
        // A broken PNG is not passed over for the valid JPEG.
        scrieText(m_folder + QStringLiteral("/ecran-fundal.png"), "nu e poza");
        QCOMPARE(SetariEcran::imagineFundal(m_folder), implicit);
        QCOMPARE(SetariEcran::imagineFundal(QString()), implicit);
    }

    void siglaCadeLaLogoulFirmeiCuSvgIntai()
    {
        // Each file added below outranks the one before it: logo.svg wins over logo.png, and
        // ecran-sigla wins over both.
        QVERIFY(SetariEcran::imagineSigla(m_folder).isNull());
        scrieImagine(m_folder + QStringLiteral("/logo.png"), Qt::red);
        QCOMPARE(culoareMijloc(SetariEcran::imagineSigla(m_folder)), QColor(Qt::red));
        scrieText(m_folder + QStringLiteral("/logo.svg"),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>");
        const QImage svg = SetariEcran::imagineSigla(m_folder);
        QCOMPARE(culoareMijloc(svg), QColor(Qt::green));
        QVERIFY(svg.width() > 1000);
        scrieImagine(m_folder + QStringLiteral("/ecran-sigla.png"), Qt::yellow);
        QCOMPARE(culoareMijloc(SetariEcran::imagineSigla(m_folder)), QColor(Qt::yellow));
        // An opening-screen logo that does not open falls back to the business logo.
        scrieText(m_folder + QStringLiteral("/ecran-sigla.png"), "stricat");
        QCOMPARE(culoareMijloc(SetariEcran::imagineSigla(m_folder)), QColor(Qt::green));
    }

    void copiereaMutaPozeleVechiLaGunoi()
    {
        // Both old pictures have to go, whatever their extension, since one left behind could win
        // the search over the new file.
        scrieImagine(m_folder + QStringLiteral("/ecran-fundal.png"), Qt::red);
        scrieImagine(m_folder + QStringLiteral("/ecran-fundal.jpg"), Qt::green);
        const QString sursa = scrieImagine(m_dir->path() + QStringLiteral("/Vara.JPEG"), Qt::blue);
        SetariEcran::copiazaImagine(QStringLiteral("ecran-fundal"), sursa, m_folder);
        QCOMPARE(QDir(m_folder).entryList({"ecran-fundal.*"}, QDir::Files), QStringList{"ecran-fundal.jpeg"});
        QCOMPARE(laGunoi(), (QStringList{"ecran-fundal.jpg", "ecran-fundal.png"}));
        QFile copie(m_folder + QStringLiteral("/ecran-fundal.jpeg")), original(sursa);
        QVERIFY(copie.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        // Equal bytes show that the picture is copied as it is, not decoded and saved again.
        QCOMPARE(copie.readAll(), original.readAll());
    }

    void copiereaPozeiCurenteOPastreaza()
    {
        // Source and target are the same file here. It goes to the Trash as the old picture and
        // must still be at its path afterwards, so replacing a picture may not lose the source on
        // the way.
        const QString curenta = scrieImagine(m_folder + QStringLiteral("/ecran-sigla.png"), Qt::red);
        SetariEcran::copiazaImagine(QStringLiteral("ecran-sigla"), curenta, m_folder);
        QCOMPARE(culoareMijloc(QImage(curenta)), QColor(Qt::red));
        QCOMPARE(laGunoi(), QStringList{"ecran-sigla.png"});
    }

    void extensiaNeacceptataNuAtingeNimic_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::newRow("gif") << "poza.gif";
        QTest::newRow("GIF") << "poza.GIF";
        QTest::newRow("pdf") << "document.pdf";
        QTest::newRow("fara extensie") << "poza";
    }
    void extensiaNeacceptataNuAtingeNimic()
    {
        QFETCH(QString, nume);
        scrieImagine(m_folder + QStringLiteral("/ecran-fundal.png"), Qt::red);
        const QString sursa = m_dir->path() + QLatin1Char('/') + nume;
        scrieText(sursa, "GIF89a");
        Firma firma(QStringLiteral("A"), {});
        try {
            SetariEcran::salveaza(firma, sursa, {}, SetariEcran{});
            QFAIL("trebuia refuzată");
        } catch (const EroareFoldere &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Imaginea trebuie să fie PNG, JPG sau SVG."));
        }
        // The refusal comes before any change: no ecran.json appears, and the old background is
        // neither moved nor replaced.
        QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{"ecran-fundal.png"});
        QVERIFY(laGunoi().isEmpty());
    }

    // A save puts the background in place first and writes the layout last, and it does not undo
    // the first step when a later one fails. Here the logo's source is missing, so the new
    // background is already in the folder while ecran.json keeps x at 0.1.
    void salvareEsuataLaSiglaPastreazaFundalulSiLayoutulVechi()
    {
        Firma firma(QStringLiteral("A"), {});
        SetariEcran vechi;
        vechi.x = 0.1;
        SetariEcran::salveaza(firma, {}, {}, vechi);
        const QString fundal = scrieImagine(m_dir->path() + QStringLiteral("/fundal.png"), Qt::blue);
        SetariEcran nou;
        nou.x = 0.9;
        QVERIFY_THROWS_EXCEPTION(EroareFisier, SetariEcran::salveaza(firma, fundal, m_dir->path() + QStringLiteral("/lipsa.png"), nou));
        QVERIFY(QFile::exists(m_folder + QStringLiteral("/ecran-fundal.png")));
        QVERIFY(SetariEcran::citeste(m_folder) == vechi);
    }

    void folderulNepregatitOpresteSalvarea()
    {
        Firma firma(QStringLiteral("A"), {});
        // An error from the preparing function has to reach the caller of salveaza before anything
        // is written, even though the path function would return a usable folder.
        SetariEcran::folosesteFoldere([](Firma &) { throw EroareFoldere(QStringLiteral("Folderul firmei nu e disponibil.")); },
                                      [this](Firma &) { return m_folder; });
        QVERIFY_THROWS_EXCEPTION(EroareFoldere, SetariEcran::salveaza(firma, {}, {}, SetariEcran{}));
        QVERIFY(QDir(m_folder).isEmpty());

        // No working folder after preparing it: nothing written, no error.
        SetariEcran::folosesteFoldere([](Firma &) {}, [](Firma &) { return QString(); });
        SetariEcran::salveaza(firma, {}, {}, SetariEcran{});
        QVERIFY(QDir(m_folder).isEmpty());
    }

    void firmeleInOrdineaUltimeiDeschideri()
    {
        Firma a(QStringLiteral("Alfa"), {}), b(QStringLiteral("Beta"), {}), c(QStringLiteral("Ceta"), {}),
            d(QStringLiteral("Ăla"), {});
        // The stored map is keyed by the id in capitals, with hyphens and without braces. The test
        // has to build its keys in the same form, or the times would not be matched to the
        // businesses.
        const auto cheie = [](Firma &f) { return f.idSeif().toString(QUuid::WithoutBraces).toUpper(); };
        // In Romanian order Ăla comes before Beta, while by code point Ă would come after B.
        // Neither has a stored time in the first check, so both follow the dated businesses and
        // the names alone decide between them.
        QLocale::setDefault(QLocale(QStringLiteral("ro_RO")));
        QVariantMap harta{{cheie(a), 200.0}, {cheie(c), 100.5}};
        Setari::instanta().seteaza(QStringLiteral("firmeDeschiseLa"), harta);
        QCOMPARE(firmeDupaUltimaDeschidere({&b, &c, &d, &a}), (QList<Firma *>{&a, &c, &d, &b}));

        // Equal times fall back to the names.
        harta.insert(cheie(b), 200.0);
        Setari::instanta().seteaza(QStringLiteral("firmeDeschiseLa"), harta);
        QCOMPARE(firmeDupaUltimaDeschidere({&b, &c, &a}), (QList<Firma *>{&a, &b, &c}));

        // The present time in seconds is far above 200, so c moves to the front. Its old entry is
        // overwritten, which keeps the map at three.
        noteazaDeschidereaFirmei(c);
        QCOMPARE(firmeDupaUltimaDeschidere({&a, &b, &c}).first(), &c);
        const QVariantMap scris = Setari::instanta().valoare(QStringLiteral("firmeDeschiseLa")).toMap();
        QCOMPARE(scris.size(), 3);
        QVERIFY(scris.contains(cheie(c)));
        QVERIFY(std::abs(scris.value(cheie(c)).toDouble() - QDateTime::currentMSecsSinceEpoch() / 1000.0) < 60);
    }

    void deschiderileIlizibileSuntIgnorate()
    {
        Firma a(QStringLiteral("Alfa"), {}), b(QStringLiteral("Beta"), {});
        const auto cheie = [](Firma &f) { return f.idSeif().toString(QUuid::WithoutBraces).toUpper(); };
        // One unreadable value discards the whole map. The valid 300 of b is ignored as well, or b
        // would come first; the order falls back to the names.
        Setari::instanta().seteaza(QStringLiteral("firmeDeschiseLa"), QVariantMap{{cheie(b), 300.0}, {cheie(a), QStringLiteral("ieri")}});
        QCOMPARE(firmeDupaUltimaDeschidere({&b, &a}), (QList<Firma *>{&a, &b}));
        noteazaDeschidereaFirmei(b);
        QCOMPARE(Setari::instanta().valoare(QStringLiteral("firmeDeschiseLa")).toMap().keys(), QStringList{cheie(b)});

        Setari::instanta().seteaza(QStringLiteral("firmeDeschiseLa"), QStringLiteral("nu e dictionar"));
        QCOMPARE(firmeDupaUltimaDeschidere({&b, &a}), (QList<Firma *>{&a, &b}));
    }

    // The composition.

    void fundalulUmpleEcranulTaiatEgalPeMargini()
    {
        // Left half red, right half blue, twice as wide as the screen's proportion.
        QImage fundal(400, 100, QImage::Format_RGB32);
        fundal.fill(Qt::red);
        // The unnamed painter is destroyed at the end of this statement, so the drawing is
        // finished before the image is passed on.
        QPainter(&fundal).fillRect(200, 0, 200, 100, Qt::blue);
        CompozitieEcran c(fundal, {}, nullptr, SetariEcran{}, false);
        c.resize(200, 200);
        const QImage imagine = c.grab().toImage();
        // To fill 200 by 200 the picture is scaled to 800 by 200 and loses 300 columns on each
        // side. Column 2 then shows source column 151, still red, and column 197 shows column 248,
        // blue. A cut from one side only would leave a single colour.
        QCOMPARE(imagine.pixelColor(2, 100), QColor(Qt::red));
        QCOMPARE(imagine.pixelColor(197, 100), QColor(Qt::blue));
    }

    void faraPozaSiFaraFirmaEsteDoarCuloareaDeFundal()
    {
        CompozitieEcran c({}, {}, nullptr, SetariEcran{}, false);
        c.resize(120, 80);
        QVERIFY(c.dreptunghiSigla().isEmpty());
        const QImage imagine = c.grab().toImage();
        // The middle point is the default logo centre: 0.5 of 120 is 60, and 0.36 of 80 is 28.8,
        // rounded to 29. With no picture and no business nothing may be drawn there.
        for (QPoint p : {QPoint(0, 0), QPoint(60, 29), QPoint(119, 79)})
            QCOMPARE(imagine.pixelColor(p), QColor(0x1A, 0x19, 0x17));
    }

    void siglaStaLaAceleasiFractiuniCandEcranulSeSchimba_data()
    {
        QTest::addColumn<QSize>("marime");
        QTest::newRow("mic") << QSize(400, 300);
        QTest::newRow("mare") << QSize(1600, 900);
    }
    void siglaStaLaAceleasiFractiuniCandEcranulSeSchimba()
    {
        QFETCH(QSize, marime);
        SetariEcran s;
        s.marimeSigla = 0.25;
        s.x = 0.2;
        s.y = 0.8;
        CompozitieEcran c({}, QImage(200, 100, QImage::Format_ARGB32), nullptr, s, false);
        c.resize(marime);
        const QRectF r = c.dreptunghiSigla();
        // At 400 by 300 the centre is (80, 240) and the width 100; the picture is 200 by 100, so
        // the height is half the width, 50. At 1600 by 900 they are (320, 720), 400 and 200.
        QCOMPARE(r.center(), QPointF(0.2 * marime.width(), 0.8 * marime.height()));
        QCOMPARE(r.width(), 0.25 * marime.width());
        QCOMPARE(r.height(), r.width() / 2);

        // Without a picture the business's own logo view stands in, at 0.6 of the width.
        Firma firma(QStringLiteral("Brutăria Dulce"), {});
        CompozitieEcran faraPoza({}, {}, &firma, s, false);
        faraPoza.resize(marime);
        faraPoza.show();
        QCOMPARE(faraPoza.dreptunghiSigla().width(), 0.6 * 0.25 * marime.width());
        QVERIFY(faraPoza.siglaFirma());
        QCOMPARE(QRectF(faraPoza.siglaFirma()->geometry()), faraPoza.dreptunghiSigla().toRect().toRectF());
        QVERIFY(!c.siglaFirma());
    }

    void siglaFirmeiUrmeazaEcranulSiPoza()
    {
        Firma firma(QStringLiteral("Brutăria Dulce"), {});
        CompozitieEcran c({}, {}, &firma, SetariEcran{}, false);
        c.resize(1000, 500);
        c.show();
        // With the default logo size of 0.3 this is 180 at a width of 1000 and 360 at 2000. The
        // height stays 500 in both, so the width alone sets the size.
        QCOMPARE(c.siglaFirma()->marime(), 0.6 * 0.3 * 1000);
        QVERIFY(c.siglaFirma()->acceptDrops());
        c.resize(2000, 500);
        QCOMPARE(c.siglaFirma()->marime(), 0.6 * 0.3 * 2000);
        QCOMPARE(QRectF(c.siglaFirma()->geometry()), c.dreptunghiSigla().toRect().toRectF());
        // A picture chosen in the editor takes the place of the business's logo view.
        c.setSigla(QImage(40, 40, QImage::Format_ARGB32));
        // The logo view exists only while there is no picture, and it comes back when the picture
        // is cleared. A pointer taken from siglaFirma() should not be kept across setSigla.
        QVERIFY(!c.siglaFirma());
        c.setSigla({});
        QVERIFY(c.siglaFirma());
    }

    void tragereaPornitaPeSiglaFirmeiMutaSigla()
    {
        Firma firma(QStringLiteral("Brutăria Dulce"), {});
        SetariEcran s;
        s.x = 0.5;
        s.y = 0.5;
        s.celula = 4;
        CompozitieEcran c({}, {}, &firma, s, true);
        c.resize(400, 200);
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        SiglaFirma *sigla = c.siglaFirma();
        // A file dropped here goes to the editor, which writes nothing before it is applied.
        QVERIFY(!sigla->acceptDrops());
        // The events go to the logo widget, in its own coordinates, and the composition still has
        // to follow them. A move of 100 out of 400 and 50 out of 200 adds 0.25 to both fractions,
        // and a free drag lets go of the grid cell.
        const QPoint start = sigla->rect().center();
        QTest::mousePress(sigla, Qt::LeftButton, {}, start);
        QTest::mouseMove(sigla, start + QPoint(100, 50));
        QTest::mouseRelease(sigla, Qt::LeftButton, {}, start + QPoint(100, 50));
        QCOMPARE(c.setari().x, 0.75);
        QCOMPARE(c.setari().y, 0.75);
        QVERIFY(!c.setari().celula);
    }

    void tragereaMutaSiglaInLimitelEcranului_data()
    {
        // The movement is divided by the 400 by 200 size and the result held between 0 and 1:
        // -1000 gives 0.5 - 2.5, which becomes 0, and 5000 gives 0.5 + 25, which becomes 1.
        QTest::addColumn<QPoint>("miscare");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("spre dreapta jos") << QPoint(100, 50) << 0.75 << 0.75;
        QTest::newRow("dincolo de stanga") << QPoint(-1000, 0) << 0.0 << 0.5;
        QTest::newRow("dincolo de jos") << QPoint(0, 5000) << 0.5 << 1.0;
    }
    void tragereaMutaSiglaInLimitelEcranului()
    {
        QFETCH(QPoint, miscare);
        QFETCH(double, x);
        QFETCH(double, y);
        SetariEcran s;
        s.x = 0.5;
        s.y = 0.5;
        s.celula = 4;
        CompozitieEcran c({}, QImage(40, 40, QImage::Format_ARGB32), nullptr, s, true);
        c.resize(400, 200);
        c.show();
        QList<SetariEcran> raportate;
        connect(&c, &CompozitieEcran::setariSchimbate, this, [&](const SetariEcran &n) { raportate << n; });
        const QPoint start(200, 100);
        QTest::mousePress(&c, Qt::LeftButton, {}, start);
        // So small a shift still counts as a click, so no change is reported until the next move.
        QTest::mouseMove(&c, start + QPoint(4, 3));
        QVERIFY(raportate.isEmpty());
        QTest::mouseMove(&c, start + miscare);
        QTest::mouseRelease(&c, Qt::LeftButton, {}, start + miscare);
        QVERIFY(!raportate.isEmpty());
        // The shift is measured from the press: 0.5 + 100 / 400 is 0.75. Leaving out the first 4
        // pixels would give 0.74.
        QCOMPARE(c.setari().x, x);
        QCOMPARE(c.setari().y, y);
        QVERIFY(!c.setari().celula);
    }

    void compozitiaNeeditabilaNuSeMisca()
    {
        CompozitieEcran c({}, QImage(40, 40, QImage::Format_ARGB32), nullptr, SetariEcran{}, false);
        c.resize(400, 200);
        c.show();
        // The press lands on the logo itself, so the unchanged layout comes from the composition
        // not being editable and not from a press that missed.
        const QPoint start = c.dreptunghiSigla().center().toPoint();
        QTest::mousePress(&c, Qt::LeftButton, {}, start);
        QTest::mouseMove(&c, start + QPoint(80, 40));
        QTest::mouseRelease(&c, Qt::LeftButton, {}, start + QPoint(80, 40));
        QVERIFY(c.setari() == SetariEcran{});
    }

    void dinFirmaCitesteLayoutulSiPozele()
    {
        Firma firma(QStringLiteral("A"), {});
        SetariEcran s;
        s.marireFundal = 2.5;
        SetariEcran::salveaza(firma, {}, {}, s);
        scrieImagine(m_folder + QStringLiteral("/ecran-fundal.png"), Qt::blue);
        scrieImagine(m_folder + QStringLiteral("/logo.png"), Qt::red);
        // dinFirma returns a bare pointer, which the test takes over and frees through the
        // unique_ptr. No ecran-sigla file exists, so the red logo is the business's logo.png.
        std::unique_ptr<CompozitieEcran> c(CompozitieEcran::dinFirma(firma));
        QVERIFY(c->setari() == s);
        QVERIFY(!c->editabil());
        QCOMPARE(culoareMijloc(c->fundal()), QColor(Qt::blue));
        QCOMPARE(culoareMijloc(c->sigla()), QColor(Qt::red));

        SetariEcran::folosesteFoldere([](Firma &) {}, [](Firma &) { return QString(); });
        std::unique_ptr<CompozitieEcran> faraFolder(CompozitieEcran::dinFirma(firma));
        QVERIFY(faraFolder->setari() == SetariEcran{});
        QCOMPARE(faraFolder->fundal(), SetariEcran::fundalImplicit());
        QVERIFY(faraFolder->sigla().isNull());
    }
};

CORVALINA_TEST_MAIN(TestEcran)
#include "tst_ecran.moc"
