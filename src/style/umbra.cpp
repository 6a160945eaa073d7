#include "style/umbra.h"

#include <QCache>
#include <QDataStream>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// One horizontal or vertical box pass of width 2·r + 1 over premultiplied pixels.
void trecere(QImage &img, int r, bool orizontal)
{
    if (r <= 0)
        return;
    const int linii = orizontal ? img.height() : img.width();
    const int lungime = orizontal ? img.width() : img.height();
    const int fereastra = 2 * r + 1;
    // One detach up front (scanLine() on a non-const image checks for sharing on every call),
    // and every line copied between r transparent pixels on each side, so the window never
    // tests its bounds: this runs over every pixel of every frame of an animated shadow.
    uchar *const inceput = img.bits();
    const qsizetype linie = img.bytesPerLine();
    const qsizetype pas = orizontal ? 1 : linie / qsizetype(sizeof(QRgb));
    std::vector<quint32> buf(size_t(lungime + 2 * r + 1) * 4, 0);
    for (int l = 0; l < linii; ++l) {
        QRgb *const primul = orizontal ? reinterpret_cast<QRgb *>(inceput + l * linie)
                                       : reinterpret_cast<QRgb *>(inceput) + l;
        for (int i = 0; i < lungime; ++i) {
            const QRgb c = primul[i * pas];
            quint32 *b = &buf[size_t(i + r) * 4];
            b[0] = qAlpha(c);
            b[1] = qRed(c);
            b[2] = qGreen(c);
            b[3] = qBlue(c);
        }
        quint32 suma[4] = {0, 0, 0, 0};
        for (int i = 0; i < fereastra; ++i)
            for (int k = 0; k < 4; ++k)
                suma[k] += buf[size_t(i) * 4 + k];
        for (int i = 0; i < lungime; ++i) {
            primul[i * pas] = qRgba(int(suma[1] / fereastra), int(suma[2] / fereastra), int(suma[3] / fereastra),
                                    int(suma[0] / fereastra));
            const quint32 *intra = &buf[size_t(i + fereastra) * 4];
            const quint32 *iese = &buf[size_t(i) * 4];
            for (int k = 0; k < 4; ++k)
                suma[k] += intra[k] - iese[k];
        }
    }
}

// The same pass over a mask of one byte per pixel: a shadow of one colour is that colour times a
// blurred coverage, so the three colour channels need no blur of their own.
void trecereMasca(QImage &masca, int r, bool orizontal)
{
    if (r <= 0)
        return;
    const int linii = orizontal ? masca.height() : masca.width();
    const int lungime = orizontal ? masca.width() : masca.height();
    const int fereastra = 2 * r + 1;
    uchar *const inceput = masca.bits();
    const qsizetype linie = masca.bytesPerLine();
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
            primul[i * pas] = uchar(suma / quint32(fereastra));
            suma += buf[size_t(i + fereastra)] - buf[size_t(i)];
        }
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
    const int r = latimeCutie(raza);
    for (int i = 0; i < 3; ++i) {
        trecere(imagine, r, true);
        trecere(imagine, r, false);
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
    const int r = latimeCutie(raza * scaraUmbra);
    for (int i = 0; i < 3; ++i) {
        trecereMasca(masca, r, true);
        trecereMasca(masca, r, false);
    }
    // The colour laid over the blurred coverage, premultiplied as the painter wants it.
    QImage img(masca.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb culoareRgb = culoare.rgba();
    for (int y = 0; y < masca.height(); ++y) {
        const uchar *acoperire = masca.constScanLine(y);
        auto *tinta = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < masca.width(); ++x) {
            const int a = qAlpha(culoareRgb) * acoperire[x] / 255;
            tinta[x] = qPremultiply(qRgba(qRed(culoareRgb), qGreen(culoareRgb), qBlue(culoareRgb), a));
        }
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
