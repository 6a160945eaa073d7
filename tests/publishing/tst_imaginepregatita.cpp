/*
 * Follows a picture from the arithmetic of cropping and white padding, through the area that draws
 * attention, to the JPEG prepared in the private temporary folder. Sources are built in memory or
 * written to a folder of the test, and prepared files are read back to check size, colours and
 * orientation. A test that gets a prepared file removes it itself, and listings taken before and
 * after show that a failed preparation leaves nothing. The analysis in use is shared state:
 * cleanup passes null after each test so that fixed boxes do not carry over to the next.
 */
#include "imaginidetest.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "platform/atentie.h"
#include "platform/eroare.h"
#include "platform/temporar.h"
#include "publishing/imaginepregatita.h"

#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libheif/heif.h>

#include <cmath>

namespace {

// Stands in for the analysis with boxes given by the test.
class AnalizaFixa : public Atentie::Analiza
{
public:
    explicit AnalizaFixa(QList<QRectF> obiecte)
        : m_obiecte(std::move(obiecte))
    {
    }
    // The picture is ignored, so the result of zonaDeAtentie depends only on the boxes given.
    QList<QRectF> obiecte(const QImage &) const override { return m_obiecte; }

private:
    QList<QRectF> m_obiecte;
};

// Hidden files are listed too, so a leftover whose name starts with a dot also counts. QDir sorts
// by name unless told otherwise, which lets two listings be compared directly.
QStringList fisiereTemporare()
{
    return QDir(Temporar::folder()).entryList(QDir::Files | QDir::Hidden);
}

// Random pixels compress badly, so their JPEG is comfortably large.
QImage zgomot(int latime, int inaltime)
{
    QImage imagine(latime, inaltime, QImage::Format_RGB32);
    // The fixed start gives the same pixels on each run, so a failure can be repeated. The type is
    // unsigned, so the multiplication below wraps at 32 bits in a defined way.
    quint32 stare = 12345;
    for (int y = 0; y < inaltime; ++y) {
        auto *linie = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        for (int x = 0; x < latime; ++x) {
            stare = stare * 1664525u + 1013904223u;
            // The shift drops the lowest eight bits, the least random ones in a generator of this
            // kind, and leaves 24 bits for the three colours. The mask sets the top byte to
            // opaque.
            linie[x] = 0xff000000u | (stare >> 8);
        }
    }
    return imagine;
}

// Writes the picture as HEIC and returns false as soon as one checked step fails, for instance
// when there is no HEVC encoder. Each later step runs only while the result is still good, and the
// end is reached either way: the pointers start null, so what was created is released and the rest
// skipped, with the context freed last.
bool scrieHeic(const QImage &imagine, const QString &cale)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *codor = nullptr;
    bool reusit = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &codor).code == heif_error_Ok;
    heif_image *img = nullptr;
    if (reusit)
        reusit = heif_image_create(imagine.width(), imagine.height(), heif_colorspace_RGB,
                                   heif_chroma_interleaved_RGB, &img).code == heif_error_Ok;
    if (reusit) {
        heif_image_add_plane(img, heif_channel_interleaved, imagine.width(), imagine.height(), 8);
        int pas = 0;
        uint8_t *date = heif_image_get_plane(img, heif_channel_interleaved, &pas);
        const QImage rgb = imagine.convertToFormat(QImage::Format_RGB888);
        // Rows are copied one at a time because both sides may pad them differently: the plane
        // advances by the stride that libheif reports, QImage by its own aligned line. Only the
        // width times three bytes of each row are pixels.
        for (int y = 0; y < rgb.height(); ++y)
            memcpy(date + y * pas, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(codor, 80);
        reusit = heif_context_encode_image(context, img, codor, nullptr, nullptr).code == heif_error_Ok
                 && heif_context_write_to_file(context, QFile::encodeName(cale).constData()).code == heif_error_Ok;
    }
    if (img)
        heif_image_release(img);
    if (codor)
        heif_encoder_release(codor);
    heif_context_free(context);
    return reusit;
}

} // namespace

class TestImaginePregatita : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Atentie::foloseste(nullptr);
    }

    // The columns are the frame's size, the wanted ratio of width to height, the centre as
    // fractions of the frame measured from the top left, the magnification, and the crop in
    // pixels.
    void dreptunghiDecupaj_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("raport");
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cy");
        QTest::addColumn<double>("marire");
        QTest::addColumn<QRectF>("asteptat");
        // The full height is kept and the width is 1080 × 0.5625 = 607.5, rounded to 608. Centred,
        // it starts at (1920 − 608) / 2 = 656.
        QTest::newRow("9:16 din lat, centru") << 1920 << 1080 << 0.5625 << 0.5 << 0.5 << 1.0 << QRectF(656, 0, 608, 1080);
        // Magnification divides both sides of the crop: 608 × 1080 becomes 304 × 540, and around
        // the centre (960, 540) it starts at (808, 270).
        QTest::newRow("9:16 marire 2") << 1920 << 1080 << 0.5625 << 0.5 << 0.5 << 2.0 << QRectF(808, 270, 304, 540);
        QTest::newRow("marire sub 1 conteaza 1") << 1920 << 1080 << 0.5625 << 0.5 << 0.5 << 0.5 << QRectF(656, 0, 608, 1080);
        // A centre on the edge would put half of the crop outside, from −304, so it is pushed back
        // to 0. In the next row it stops at 1920 − 608 = 1312 in the same way.
        QTest::newRow("centru stanga sus") << 1920 << 1080 << 0.5625 << 0.0 << 0.0 << 1.0 << QRectF(0, 0, 608, 1080);
        QTest::newRow("centru dreapta jos") << 1920 << 1080 << 0.5625 << 1.0 << 1.0 << 1.0 << QRectF(1312, 0, 608, 1080);
        QTest::newRow("16:9 din inalt") << 1080 << 1920 << 16.0 / 9.0 << 0.5 << 0.5 << 1.0 << QRectF(0, 656, 1080, 608);
        // The largest 4:5 crop is 1080 × 1350, and a magnification of 1.5 makes it 720 × 900. The
        // centre lies at 0.3 × 1920 = 576, so the top is 576 − 450 = 126.
        QTest::newRow("4:5 marire 1,5") << 1080 << 1920 << 0.8 << 0.5 << 0.3 << 1.5 << QRectF(180, 126, 720, 900);
        QTest::newRow("1:1 din 4:3") << 4000 << 3000 << 1.0 << 0.5 << 0.5 << 1.0 << QRectF(500, 0, 3000, 3000);
        // The sides would round to zero here, yet a crop keeps at least one pixel each way.
        QTest::newRow("cadru de un pixel") << 1 << 1 << 0.5625 << 0.5 << 0.5 << 3.0 << QRectF(0, 0, 1, 1);
        // A ratio that is zero, negative, NaN or infinite describes no shape, so the whole frame
        // comes back.
        QTest::newRow("raport zero") << 640 << 480 << 0.0 << 0.5 << 0.5 << 1.0 << QRectF(0, 0, 640, 480);
        QTest::newRow("raport negativ") << 640 << 480 << -1.0 << 0.5 << 0.5 << 1.0 << QRectF(0, 0, 640, 480);
        QTest::newRow("raport NaN") << 640 << 480 << std::nan("") << 0.5 << 0.5 << 1.0 << QRectF(0, 0, 640, 480);
        QTest::newRow("raport infinit") << 640 << 480 << qInf() << 0.5 << 0.5 << 1.0 << QRectF(0, 0, 640, 480);
        // The unusable horizontal centre ends at the left edge, while the valid vertical one is
        // still followed: the side is 480 / 2 = 240 and the top 240 − 120 = 120.
        QTest::newRow("centru NaN ramane in cadru") << 640 << 480 << 1.0 << std::nan("") << 0.5 << 2.0 << QRectF(0, 120, 240, 240);
    }
    void dreptunghiDecupaj()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, raport);
        QFETCH(double, cx);
        QFETCH(double, cy);
        QFETCH(double, marire);
        QFETCH(QRectF, asteptat);
        // The leading colons are needed because the slot has the same name as the function under
        // test and would hide it.
        QCOMPARE(::dreptunghiDecupaj(w, h, raport, cx, cy, marire), asteptat);
    }

    void completeazaCuAlb_data()
    {
        QTest::addColumn<QSize>("imagine");
        QTest::addColumn<double>("raport");
        QTest::addColumn<QSize>("panza");
        QTest::addColumn<QPoint>("loc");
        // The width stays and the height grows to 1200 / 0.8 = 1500; the 700 added rows are split
        // into 350 above and 350 below.
        QTest::newRow("lata spre 4:5") << QSize(1200, 800) << 0.8 << QSize(1200, 1500) << QPoint(0, 350);
        // The height stays and the width grows to 1200 × 16 / 9, rounded to 2133. Of the 1333
        // added columns 666 go on the left.
        QTest::newRow("inalta spre 16:9") << QSize(800, 1200) << 16.0 / 9.0 << QSize(2133, 1200) << QPoint(666, 0);
        QTest::newRow("patrat ramane") << QSize(1000, 1000) << 1.0 << QSize(1000, 1000) << QPoint(0, 0);
        // 251 white rows: the odd one goes on top.
        QTest::newRow("rand impar sus") << QSize(1001, 1000) << 0.8 << QSize(1001, 1251) << QPoint(0, 126);
        // Columns split the other way from rows: of the 99 added ones 49 go on the left and 50 on
        // the right, so the picture starts at 49.
        QTest::newRow("coloana impara la dreapta") << QSize(101, 200) << 1.0 << QSize(200, 200) << QPoint(49, 0);
    }
    void completeazaCuAlb()
    {
        QFETCH(QSize, imagine);
        QFETCH(double, raport);
        QFETCH(QSize, panza);
        QFETCH(QPoint, loc);
        QImage neagra(imagine, QImage::Format_RGB32);
        neagra.fill(Qt::black);
        const auto rezultat = ::completeazaCuAlb(neagra, raport);
        QVERIFY(rezultat);
        QCOMPARE(rezultat->size(), panza);
        // The picture's corners are black and the white starts right outside them.
        const QRect zona(loc, imagine);
        QCOMPARE(rezultat->pixel(zona.topLeft()), qRgb(0, 0, 0));
        QCOMPARE(rezultat->pixel(zona.bottomRight()), qRgb(0, 0, 0));
        // A side is probed only where white was added; without this condition the pixel asked for
        // would lie outside the image.
        if (zona.top() > 0)
            QCOMPARE(rezultat->pixel(zona.left(), zona.top() - 1), qRgb(255, 255, 255));
        if (zona.bottom() < panza.height() - 1)
            QCOMPARE(rezultat->pixel(zona.left(), zona.bottom() + 1), qRgb(255, 255, 255));
        if (zona.left() > 0)
            QCOMPARE(rezultat->pixel(zona.left() - 1, zona.top()), qRgb(255, 255, 255));
        if (zona.right() < panza.width() - 1)
            QCOMPARE(rezultat->pixel(zona.right() + 1, zona.top()), qRgb(255, 255, 255));
    }

    // A ratio that is not a positive number and a null picture give no result, unlike
    // dreptunghiDecupaj, which answers a bad ratio with the whole frame.
    void completeazaCuAlbRefuzaCeNuSePoate()
    {
        QImage imagine(10, 10, QImage::Format_RGB32);
        QVERIFY(!::completeazaCuAlb(imagine, 0));
        QVERIFY(!::completeazaCuAlb(imagine, -1));
        QVERIFY(!::completeazaCuAlb(imagine, std::nan("")));
        QVERIFY(!::completeazaCuAlb(QImage(), 1));
    }

    // The two boxes span 0.1 to 0.7 across and 0.1 to 0.8 down their own axis, so their union is
    // 0.6 by 0.7. The vertical axis of the result runs the other way, so the far edge at 0.8
    // becomes a start of 1 − 0.8 = 0.2.
    void zonaUnesteObiecteleSiIntoarceAxa()
    {
        Atentie::foloseste(std::make_shared<AnalizaFixa>(
            QList<QRectF>{QRectF(0.1, 0.6, 0.2, 0.2), QRectF(0.5, 0.1, 0.2, 0.3)}));
        const QRectF zona = zonaDeAtentie(QImage(10, 10, QImage::Format_RGB32));
        QCOMPARE(zona.x(), 0.1);
        QCOMPARE(zona.y(), 1.0 - 0.8);
        QVERIFY(qFuzzyCompare(zona.width(), 0.6));
        QVERIFY(qFuzzyCompare(zona.height(), 0.7));
    }

    void faraObiecteEsteToataImaginea()
    {
        // No boxes means no preference, and the answer is the full unit square rather than an
        // empty area that would leave a crop nothing to aim at.
        Atentie::foloseste(std::make_shared<AnalizaFixa>(QList<QRectF>{}));
        QCOMPARE(zonaDeAtentie(QImage(10, 10, QImage::Format_RGB32)), QRectF(0, 0, 1, 1));
    }

    // No fixed boxes are put in here, so the analysis works on the pixels themselves. A single
    // colour has nothing that stands out, whatever its brightness.
    void imagineUniformaDaToataImaginea_data()
    {
        QTest::addColumn<QColor>("culoare");
        QTest::newRow("gri") << QColor(128, 128, 128);
        QTest::newRow("negru") << QColor(Qt::black);
        QTest::newRow("alb") << QColor(Qt::white);
    }
    void imagineUniformaDaToataImaginea()
    {
        QFETCH(QColor, culoare);
        QImage imagine(400, 300, QImage::Format_RGB32);
        imagine.fill(culoare);
        QCOMPARE(zonaDeAtentie(imagine), QRectF(0, 0, 1, 1));
    }

    void analizaGasesteSubiectulPeFundalLinistit_data()
    {
        QTest::addColumn<QRect>("subiect");
        QTest::newRow("jos la dreapta") << QRect(260, 170, 60, 60);
        QTest::newRow("sus la stanga") << QRect(40, 30, 70, 50);
        QTest::newRow("in mijloc") << QRect(170, 120, 60, 60);
    }
    void analizaGasesteSubiectulPeFundalLinistit()
    {
        QFETCH(QRect, subiect);
        QImage imagine(400, 300, QImage::Format_RGB32);
        imagine.fill(QColor(90, 110, 100));
        QPainter pictor(&imagine);
        pictor.fillRect(subiect, QColor(250, 40, 40));
        pictor.end();
        const QRectF zona = zonaDeAtentie(imagine);
        // The centre is turned into fractions of the 400 × 300 picture, the units of the area. For
        // the first row (289, 199) becomes about (0.72, 0.66).
        const QPointF centru(subiect.center().x() / 400.0, subiect.center().y() / 300.0);
        QVERIFY2(zona.contains(centru), qPrintable(QDebug::toString(zona)));
        // Without an upper limit the whole picture would pass too, since it contains any centre.
        QVERIFY2(zona.width() < 0.6 && zona.height() < 0.6, qPrintable(QDebug::toString(zona)));
        QVERIFY(QRectF(0, 0, 1, 1).contains(zona));
    }

    // A decoded photo is shrunk for the analysis before its colour conversion; a picture already
    // in 24 bits goes the other way round. Both must find the same boxes.
    void analizaAceeasiPentruFotografiaDecodata_data()
    {
        QTest::addColumn<QSize>("marime");
        QTest::newRow("2048x1536") << QSize(2048, 1536);
        QTest::newRow("1536x2048 portret") << QSize(1536, 2048);
        QTest::newRow("2047x1365 impar") << QSize(2047, 1365);
        QTest::newRow("129x500 ingusta") << QSize(129, 500);
        QTest::newRow("100x90 mica") << QSize(100, 90);
    }
    void analizaAceeasiPentruFotografiaDecodata()
    {
        QFETCH(QSize, marime);
        QImage imagine = zgomot(marime.width(), marime.height());
        QPainter pictor(&imagine);
        // The fill is not fully opaque, 210 out of 255, so a little under a fifth of the noise
        // shows through. The background is calm but not flat, and small differences between the
        // two orders of work have something to act on.
        pictor.fillRect(QRect(0, 0, marime.width(), marime.height()), QColor(70, 90, 80, 210));
        // For 2048 × 1536 this is a bright patch of 409 × 512 at (1228, 384), the subject that the
        // analysis should find.
        pictor.fillRect(QRect(marime.width() * 3 / 5, marime.height() / 4, marime.width() / 5, marime.height() / 3),
                        QColor(250, 200, 30));
        pictor.end();
        const Atentie::AnalizaSpectrala analiza;
        const QList<QRectF> obiecte = analiza.obiecte(imagine);
        // Two empty lists would also be equal, so the comparison below means something only when
        // boxes were found.
        QVERIFY(!obiecte.isEmpty());
        QCOMPARE(obiecte, analiza.obiecte(imagine.convertToFormat(QImage::Format_RGB888)));
    }

    // The colours are those of the quarters in reading order: top left, top right, bottom left,
    // bottom right. The stored picture is 400 × 300 with red, green, blue and white; orientations
    // 5 to 8 swap its sides. With 6, a quarter turn to the right, the blue bottom left comes to
    // the top left and red moves to the top right.
    void orientareaFotografieiEsteAplicata_data()
    {
        QTest::addColumn<int>("orientare");
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<QStringList>("sferturi");
        const QSize lat(400, 300), inalt(300, 400);
        QTest::newRow("1") << 1 << lat << QStringList{"rosu", "verde", "albastru", "alb"};
        QTest::newRow("2 oglindit") << 2 << lat << QStringList{"verde", "rosu", "alb", "albastru"};
        QTest::newRow("3 intors") << 3 << lat << QStringList{"alb", "albastru", "verde", "rosu"};
        QTest::newRow("4 oglindit vertical") << 4 << lat << QStringList{"albastru", "alb", "rosu", "verde"};
        QTest::newRow("5 transpus") << 5 << inalt << QStringList{"rosu", "albastru", "verde", "alb"};
        QTest::newRow("6 sfert spre dreapta") << 6 << inalt << QStringList{"albastru", "rosu", "alb", "verde"};
        QTest::newRow("7 transversal") << 7 << inalt << QStringList{"alb", "verde", "albastru", "rosu"};
        QTest::newRow("8 sfert spre stanga") << 8 << inalt << QStringList{"verde", "alb", "rosu", "albastru"};
    }
    void orientareaFotografieiEsteAplicata()
    {
        QFETCH(int, orientare);
        QFETCH(QSize, marime);
        QFETCH(QStringList, sferturi);
        QTemporaryDir dir;
        const QString cale = MediaDeTest::scrie(dir.filePath("foto.jpg"),
                                                MediaDeTest::jpegCuOrientare(MediaDeTest::sferturi({400, 300}), orientare));
        const ImaginePregatita p = ImaginePregatita::pregatesteFisier(cale);
        QCOMPARE(QSize(p.latime, p.inaltime), marime);
        // QImage loads the stored pixels without applying an orientation tag, so the turn has to
        // be in the pixels of the prepared file.
        const QImage scrisa(p.fisier);
        QCOMPARE(scrisa.size(), marime);
        QCOMPARE(MediaDeTest::culoriSferturi(scrisa), sferturi);
        QFile::remove(p.fisier);
    }

    // The tag turns 4000 × 3000 into 3000 × 4000, and the long side is then brought to 2048: 3000
    // × 2048 / 4000 = 1536. Taking the limit on the wrong side or losing the turn would give
    // another size.
    void fotografieMareEsteRedusaLa2048()
    {
        QTemporaryDir dir;
        const QString cale = MediaDeTest::scrie(dir.filePath("mare.jpg"),
                                                MediaDeTest::jpegCuOrientare(MediaDeTest::sferturi({4000, 3000}), 6));
        const ImaginePregatita p = ImaginePregatita::pregatesteFisier(cale);
        QCOMPARE(QSize(p.latime, p.inaltime), QSize(1536, 2048));
        QImageReader cititor(p.fisier);
        QCOMPARE(cititor.format(), QByteArray("jpeg"));
        QCOMPARE(cititor.size(), QSize(1536, 2048));
        QCOMPARE(MediaDeTest::culoriSferturi(cititor.read()),
                 (QStringList{"albastru", "rosu", "alb", "verde"}));
        QFile::remove(p.fisier);
    }

    void fotografieMicaIsiPastreazaMarimea()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath("mic.png");
        ImaginiDeTest::gradient(1200, 900).save(cale);
        const ImaginePregatita p = ImaginePregatita::pregatesteFisier(cale);
        // Both sides are under 2048, and a small picture is not enlarged.
        QCOMPARE(QSize(p.latime, p.inaltime), QSize(1200, 900));
        QVERIFY(Temporar::esteInauntru(p.fisier));
        // An upper-case UUID with .jpg is also the form of name that stergeRamase recognises, so a
        // change to one of them has to be matched in the other.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.jpg$"))
                    .match(QFileInfo(p.fisier).fileName())
                    .hasMatch());
        QFile::remove(p.fisier);
    }

    // The long side is only slightly over the limit. A JPEG decoder can shrink by eighths while it
    // reads, but seven eighths of 2100 is already below 2048, so the exact size needs a resize:
    // 1400 × 2048 / 2100 gives 1365.
    void fotografieJpegFaraReducereExactaEsteRedimensionata()
    {
        QTemporaryDir dir;
        const QString cale = MediaDeTest::scrie(dir.filePath("lata.jpg"),
                                                MediaDeTest::jpegCuOrientare(MediaDeTest::sferturi({2100, 1400}), 1));
        const ImaginePregatita p = ImaginePregatita::pregatesteFisier(cale);
        QCOMPARE(QSize(p.latime, p.inaltime), QSize(2048, 1365));
        const QImage scrisa(p.fisier);
        QCOMPARE(scrisa.size(), QSize(2048, 1365));
        QCOMPARE(MediaDeTest::culoriSferturi(scrisa), (QStringList{"rosu", "verde", "albastru", "alb"}));
        QFile::remove(p.fisier);
    }

    void culoareaJpeguluiIeseInSrgb_data()
    {
        QTest::addColumn<QImage>("sursa");
        QTest::addColumn<QColor>("asteptata");
        QImage gri(320, 240, QImage::Format_Grayscale8);
        gri.fill(QColor(90, 90, 90));
        QTest::newRow("gri, o singura componenta") << gri << QColor(90, 90, 90);
        QImage p3(320, 240, QImage::Format_RGB32);
        p3.fill(QColor(40, 200, 60));
        // The writer stores this colour space in the JPEG as a profile, so the same numbers mean
        // another colour than they would in sRGB.
        p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        // The expected colour comes from Qt's own conversion of the same picture, not from a
        // number written by hand.
        QImage inSrgb = p3.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
        QTest::newRow("Display P3") << p3 << inSrgb.pixelColor(0, 0);
    }
    void culoareaJpeguluiIeseInSrgb()
    {
        QFETCH(QImage, sursa);
        QFETCH(QColor, asteptata);
        QTemporaryDir dir;
        const QString cale = dir.filePath("culoare.jpg");
        QImageWriter scriitor(cale, "jpeg");
        scriitor.setQuality(95);
        QVERIFY(scriitor.write(sursa));
        const ImaginePregatita p = ImaginePregatita::pregatesteFisier(cale);
        const QImage scrisa(p.fisier);
        QFile::remove(p.fisier);
        QCOMPARE(scrisa.size(), sursa.size());
        // The prepared file carries no profile, so its numbers will be read as sRGB; they must
        // have been converted and not just copied.
        QVERIFY(!scrisa.colorSpace().isValid());
        const QColor culoare = scrisa.pixelColor(160, 120);
        // The colour passes through lossy JPEG twice, once in the source and once in the prepared
        // file, so each channel may be off by up to 4.
        QVERIFY2(std::abs(culoare.red() - asteptata.red()) <= 4 && std::abs(culoare.green() - asteptata.green()) <= 4
                     && std::abs(culoare.blue() - asteptata.blue()) <= 4,
                 qPrintable(QDebug::toString(culoare) + " / " + QDebug::toString(asteptata)));
    }

    void heicEsteCititSiRedus()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath("poza.heic");
        // HEVC encoding is an optional part of libheif, so a source that cannot be made skips the
        // test and does not fail it.
        if (!scrieHeic(MediaDeTest::sferturi({2400, 1600}), cale))
            QSKIP("libheif cannot encode HEVC here");
        const ImaginePregatita p = ImaginePregatita::pregatesteFisier(cale);
        QCOMPARE(QSize(p.latime, p.inaltime), QSize(2048, 1365));
        QCOMPARE(MediaDeTest::culoriSferturi(QImage(p.fisier)), (QStringList{"rosu", "verde", "albastru", "alb"}));
        QFile::remove(p.fisier);
    }

    void fisierNecititNuScrieNimic_data()
    {
        QTest::addColumn<QByteArray>("continut");
        QTest::addColumn<QString>("nume");
        const QByteArray jpeg = MediaDeTest::jpegCuOrientare(ImaginiDeTest::gradient(200, 200), 1);
        QTest::newRow("text") << QByteArray("nu sunt o fotografie\n") << QStringLiteral("text.jpg");
        // The start of a real JPEG, cut too early to hold a picture: it looks right by its first
        // bytes and fails only on decoding.
        QTest::newRow("jpeg taiat") << jpeg.left(100) << QStringLiteral("taiat.jpg");
        QTest::newRow("gol") << QByteArray() << QStringLiteral("gol.png");
        // The length is given because the bytes include zeros, at which a plain string would end:
        // 4 + 8 + 4 = 16. The literal is split after \x18 because the f that follows is a hex
        // digit and would be taken into the escape.
        QTest::newRow("heic fals") << QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0", 16) << QStringLiteral("fals.heic");
        // An empty name makes the test use a path where nothing was written.
        QTest::newRow("lipsa") << QByteArray() << QString();
    }
    void fisierNecititNuScrieNimic()
    {
        QFETCH(QByteArray, continut);
        QFETCH(QString, nume);
        QTemporaryDir dir;
        const QString cale = nume.isEmpty() ? dir.filePath("nu-exista.jpg") : MediaDeTest::scrie(dir.filePath(nume), continut);
        // Taken before the attempt, so files left in the folder by something else do not disturb
        // the comparison.
        const QStringList inainte = fisiereTemporare();
        try {
            ImaginePregatita::pregatesteFisier(cale);
            QFAIL("a fost pregătită");
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Imaginea nu poate fi citită."));
        }
        QCOMPARE(fisiereTemporare(), inainte);
    }

    // A plain 16 × 16 picture compresses to so few bytes that the result is taken for an empty
    // one. The refusal must also leave the folder as it was.
    void imagineGoalaEsteRefuzataSiStearsa()
    {
        QImage mica(16, 16, QImage::Format_RGB32);
        mica.fill(Qt::gray);
        const QStringList inainte = fisiereTemporare();
        try {
            ImaginePregatita::pregatesteImagine(mica);
            QFAIL("a fost pregătită");
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Imaginea a ieșit goală la pregătire. Încearcă din nou."));
        }
        QCOMPARE(fisiereTemporare(), inainte);
    }

    void imagineDinMemorieEsteScrisa()
    {
        const ImaginePregatita p = ImaginePregatita::pregatesteImagine(zgomot(200, 150));
        QCOMPARE(QSize(p.latime, p.inaltime), QSize(200, 150));
        // The noise keeps even a 200 × 150 JPEG above this size, unlike the small grey picture
        // that is refused as empty.
        QVERIFY(QFileInfo(p.fisier).size() > 4096);
        QCOMPARE(QImageReader(p.fisier).format(), QByteArray("jpeg"));
        QFile::remove(p.fisier);
    }

    // What runs that ended left in the private folder goes once nothing can need it: a prepared
    // photo twelve hours old. A fresh one (another build may be uploading it), a name no
    // preparation gives and a link stay.
    void fotografiileRamaseSuntSterse_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<int>("oreInUrma");
        QTest::addColumn<bool>("sters");
        const QString uuid = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        QTest::newRow("pregătită, veche") << uuid + ".jpg" << 13 << true;
        // The letter case of the name does not matter, so a lower-case UUID is cleared as well.
        QTest::newRow("copertă cu litere mici, veche") << uuid.toLower() + ".jpg" << 13 << true;
        // Eleven hours here and thirteen in the other rows lie on either side of the twelve-hour
        // limit.
        QTest::newRow("pregătită, proaspătă") << uuid + ".jpg" << 11 << false;
        QTest::newRow("alt nume") << QStringLiteral("Vară la mare 🌊.jpg") << 13 << false;
        QTest::newRow("alt fel de fișier") << uuid + ".arhiva" << 13 << false;
        QTest::newRow("legătură") << QStringLiteral("legatura") << 13 << false;
    }
    void fotografiileRamaseSuntSterse()
    {
        QFETCH(QString, nume);
        QFETCH(int, oreInUrma);
        QFETCH(bool, sters);
        // The moment is fixed and handed to stergeRamase, so ages are counted from it and not from
        // the clock of the machine.
        const QDateTime acum(QDate(2026, 12, 16), QTime(9, 30), Qt::UTC);
        QTemporaryDir afara;
        const QString tintaAfara = afara.filePath(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF.jpg"));
        QString cale = Temporar::folder() + QLatin1Char('/') + nume;
        // In the link row the file is written outside the private folder and only a link to it
        // goes inside; the other rows write straight into the folder.
        QFile fisier(nume == QStringLiteral("legatura") ? tintaAfara : cale);
        QVERIFY(fisier.open(QIODevice::WriteOnly));
        fisier.write("jpeg");
        // The bytes must reach the file before its time is set, or a later write would give it a
        // new modification time.
        QVERIFY(fisier.flush());
        QVERIFY(fisier.setFileTime(acum.addSecs(-3600 * oreInUrma), QFileDevice::FileModificationTime));
        fisier.close();
        if (nume == QStringLiteral("legatura")) {
            // The link gets a name that a preparation could give and its target is thirteen hours
            // old, so being a link is the one thing that keeps it.
            cale = Temporar::folder() + QStringLiteral("/6F9619FF-8B86-D011-B42D-00C04FC964FF.jpg");
            QVERIFY(QFile::link(tintaAfara, cale));
        }

        ImaginePregatita::stergeRamase(acum);
        // QFileInfo::exists follows a link and would report false if only the target were gone, so
        // the link itself is asked about as well.
        QCOMPARE(!QFileInfo(cale).isSymLink() && !QFileInfo::exists(cale), sters);
        // Clearing must not reach through the link and delete the file outside; the second
        // condition lets the other rows pass.
        QVERIFY(QFileInfo::exists(tintaAfara) || nume != QStringLiteral("legatura"));
        // Clears what was rightly kept, so the next row starts without it. For a link this removes
        // the link and not its target.
        QFile::remove(cale);
    }

    // A null picture has a message of its own, different from that of a file that cannot be read.
    void imagineNulaNuPoateFiPregatita()
    {
        try {
            ImaginePregatita::pregatesteImagine(QImage());
            QFAIL("a fost pregătită");
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Imaginea nu poate fi pregătită."));
        }
    }

    // Unlike pregatesteFisier, incarcaImagine leaves the orientation tag unapplied: tag 6 would
    // make 40 × 30 into 30 × 40, yet the stored size comes back. Text under a .jpg name and a
    // missing file give no value and no exception.
    void incarcaImagineNuRotesteSiRefuzaText()
    {
        QTemporaryDir dir;
        const QString foto = MediaDeTest::scrie(dir.filePath("o6.jpg"),
                                                MediaDeTest::jpegCuOrientare(MediaDeTest::sferturi({40, 30}), 6));
        const auto imagine = incarcaImagine(foto);
        QVERIFY(imagine);
        QCOMPARE(imagine->size(), QSize(40, 30));
        QVERIFY(!incarcaImagine(MediaDeTest::scrie(dir.filePath("t.jpg"), "text")));
        QVERIFY(!incarcaImagine(dir.filePath("lipsa.jpg")));
    }
};

CORVALINA_TEST_MAIN(TestImaginePregatita)
#include "tst_imaginepregatita.moc"
