#include "style/umbra.h"

#include <QCache>
#include <QDataStream>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// One horizontal or vertical box pass of width 2·r + 1 over a plane of one byte per pixel. Every
// line is copied between r zeros on each side, so the window never tests its bounds: this runs
// over every pixel of every frame of an animated shadow.
void trecere(uchar *inceput, int latime, int inaltime, qsizetype linie, int r, bool orizontal)
{
    const int linii = orizontal ? inaltime : latime;
    const int lungime = orizontal ? latime : inaltime;
    const int fereastra = 2 * r + 1;
    // The window's mean by a multiplication instead of a division per pixel: with a sum of at most
    // 255 per pixel of a window under 1024 wide, the product's top half is the exact quotient.
    const bool prinInversa = fereastra < 1024;
    const quint64 inversa = ((quint64(1) << 32) + quint64(fereastra) - 1) / quint64(fereastra);
    const qsizetype pas = orizontal ? 1 : linie;
    std::vector<quint32> buf(size_t(lungime + 2 * r + 1), 0);
    for (int l = 0; l < linii; ++l) {
        uchar *const primul = orizontal ? inceput + l * linie : inceput + l;
        for (int i = 0; i < lungime; ++i)
            buf[size_t(i + r)] = primul[i * pas];
        quint32 suma = 0;
        for (int i = 0; i < fereastra; ++i)
            suma += buf[size_t(i)];
        for (int i = 0; i < lungime; ++i) {
            primul[i * pas] = uchar(prinInversa ? (quint64(suma) * inversa) >> 32 : suma / quint32(fereastra));
            suma += buf[size_t(i + fereastra)] - buf[size_t(i)];
        }
    }
}

// Three boxes of width 2·r + 1 each way: close to a Gaussian.
void estompeazaPlan(uchar *inceput, int latime, int inaltime, qsizetype linie, int r)
{
    if (r <= 0)
        return;
    for (int i = 0; i < 3; ++i) {
        trecere(inceput, latime, inaltime, linie, r, true);
        trecere(inceput, latime, inaltime, linie, r, false);
    }
}

// Box widths whose three passes give a Gaussian of standard deviation raza / 2.
int latimeCutie(double raza)
{
    const double sigma = raza / 2.0;
    return std::max(1, int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2.0)));
}

} // namespace

void Umbra::estompeaza(QImage &imagine, double raza)
{
    if (raza <= 0 || imagine.isNull())
        return;
    if (imagine.format() != QImage::Format_ARGB32_Premultiplied)
        imagine = imagine.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Each channel of the premultiplied pixels blurred as a plane of its own.
    const int latime = imagine.width();
    const int inaltime = imagine.height();
    const size_t pixeli = size_t(latime) * size_t(inaltime);
    std::vector<uchar> planuri(pixeli * 4);
    for (int y = 0; y < inaltime; ++y) {
        const auto *rand = reinterpret_cast<const QRgb *>(imagine.constScanLine(y));
        for (int x = 0; x < latime; ++x) {
            const size_t i = size_t(y) * size_t(latime) + size_t(x);
            planuri[i] = uchar(qAlpha(rand[x]));
            planuri[pixeli + i] = uchar(qRed(rand[x]));
            planuri[2 * pixeli + i] = uchar(qGreen(rand[x]));
            planuri[3 * pixeli + i] = uchar(qBlue(rand[x]));
        }
    }
    const int r = latimeCutie(raza);
    for (int c = 0; c < 4; ++c)
        estompeazaPlan(planuri.data() + size_t(c) * pixeli, latime, inaltime, latime, r);
    for (int y = 0; y < inaltime; ++y) {
        auto *rand = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        for (int x = 0; x < latime; ++x) {
            const size_t i = size_t(y) * size_t(latime) + size_t(x);
            rand[x] = qRgba(planuri[pixeli + i], planuri[2 * pixeli + i], planuri[3 * pixeli + i], planuri[i]);
        }
    }
}

namespace {

// Blurred shadows already made, by shape (relative to its frame), colour, radius, scale and the
// frame's sub-pixel phase: a row of equal cards needs one blur, and a hovered or animated card
// repainting every frame needs none.
QCache<QByteArray, QImage> &umbreFacute()
{
    static QCache<QByteArray, QImage> umbre(32 * 1024 * 1024);
    return umbre;
}

QMutex &pazaUmbre()
{
    static QMutex paza;
    return paza;
}

QByteArray cheieUmbra(const QPainterPath &forma, const QPointF &origine, const QColor &culoare, double raza,
                      double scara)
{
    QByteArray cheie;
    QDataStream s(&cheie, QIODevice::WriteOnly);
    const double fazaX = origine.x() * scara - std::floor(origine.x() * scara);
    const double fazaY = origine.y() * scara - std::floor(origine.y() * scara);
    s << culoare.rgba() << raza << scara << fazaX << fazaY << int(forma.fillRule());
    for (int i = 0; i < forma.elementCount(); ++i) {
        const QPainterPath::Element e = forma.elementAt(i);
        s << int(e.type) << (e.x - origine.x()) << (e.y - origine.y());
    }
    return cheie;
}

// Drawn at its own resolution, smoothly enlarged where it was made coarser than the display.
void deseneazaUmbraFacuta(QPainter &pictor, const QPointF &colt, const QImage &umbra)
{
    pictor.save();
    pictor.setRenderHint(QPainter::SmoothPixmapTransform);
    pictor.drawImage(QRectF(colt, umbra.deviceIndependentSize()), umbra);
    pictor.restore();
}

} // namespace

void Umbra::deseneaza(QPainter &pictor, const QPainterPath &forma, const QColor &culoare, double raza,
                      const QPointF &deplasare)
{
    if (forma.isEmpty() || culoare.alpha() == 0)
        return;
    const double scara = pictor.device() ? pictor.device()->devicePixelRatioF() : 1.0;
    const double margine = std::ceil(raza * 1.5) + 2;
    const QRectF limite = forma.boundingRect().adjusted(-margine, -margine, margine, margine);
    const QByteArray cheie = cheieUmbra(forma, limite.topLeft(), culoare, raza, scara);
    {
        QMutexLocker blocare(&pazaUmbre());
        if (const QImage *facuta = umbreFacute().object(cheie)) {
            const QImage img = *facuta;
            blocare.unlock();
            deseneazaUmbraFacuta(pictor, limite.topLeft() + deplasare, img);
            return;
        }
    }
    // A wide shadow has nothing sharp left in it: made at half the display's resolution and
    // enlarged while drawn, it blurs a quarter of the pixels and looks the same.
    const double scaraUmbra = raza >= 6 ? scara / 2 : scara;
    QImage masca((limite.size() * scaraUmbra).toSize(), QImage::Format_Alpha8);
    if (masca.isNull())
        return;
    masca.fill(0);
    {
        QPainter p(&masca);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scaraUmbra, scaraUmbra);
        p.translate(-limite.topLeft());
        p.fillPath(forma, Qt::black);
    }
    // A shadow of one colour is that colour over a blurred coverage: only the coverage is blurred.
    estompeazaPlan(masca.bits(), masca.width(), masca.height(), masca.bytesPerLine(), latimeCutie(raza * scaraUmbra));
    // The colour laid over the blurred coverage, premultiplied as the painter wants it.
    QImage img(masca.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb culoareRgb = culoare.rgba();
    // A pixel depends on its coverage alone: each of the 256 is worked out once.
    std::array<QRgb, 256> dupaAcoperire;
    for (int c = 0; c < 256; ++c) {
        const int a = qAlpha(culoareRgb) * c / 255;
        dupaAcoperire[size_t(c)] = qPremultiply(qRgba(qRed(culoareRgb), qGreen(culoareRgb), qBlue(culoareRgb), a));
    }
    for (int y = 0; y < masca.height(); ++y) {
        const uchar *acoperire = masca.constScanLine(y);
        auto *tinta = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < masca.width(); ++x)
            tinta[x] = dupaAcoperire[acoperire[x]];
    }
    img.setDevicePixelRatio(scaraUmbra);
    {
        QMutexLocker blocare(&pazaUmbre());
        umbreFacute().insert(cheie, new QImage(img), int(std::min<qsizetype>(img.sizeInBytes(), INT_MAX)));
    }
    deseneazaUmbraFacuta(pictor, limite.topLeft() + deplasare, img);
}

void Umbra::deseneazaCuUmbra(QPainter &pictor, const QRectF &limite, const std::function<void(QPainter &)> &desen,
                             const QColor &culoare, double raza, const QPointF &deplasare)
{
    const double scara = pictor.device() ? pictor.device()->devicePixelRatioF() : 1.0;
    const double margine = std::ceil(raza * 1.5) + 2;
    const QRectF cadru = limite.adjusted(-margine, -margine, margine, margine);
    QImage continut((cadru.size() * scara).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (continut.isNull())
        return;
    continut.fill(Qt::transparent);
    {
        QPainter p(&continut);
        p.setRenderHints(pictor.renderHints());
        p.scale(scara, scara);
        p.translate(-cadru.topLeft());
        desen(p);
    }
    QImage umbra = continut;
    {
        QPainter p(&umbra);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(umbra.rect(), culoare);
    }
    estompeaza(umbra, raza * scara);
    umbra.setDevicePixelRatio(scara);
    continut.setDevicePixelRatio(scara);
    pictor.drawImage(cadru.topLeft() + deplasare, umbra);
    pictor.drawImage(cadru.topLeft(), continut);
}
