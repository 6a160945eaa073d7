/*
 * Pictures become upload-ready JPEGs in the private temporary folder here, and the geometry of
 * their crops is computed. A photo from disk goes through citesteRedus, which caps its size while
 * decoding, and then scrieJpeg, which brings it to sRGB and writes it; a picture already in memory
 * enters at scrieJpeg, with no cap. Failures surface as EroareConexiune, except in the functions
 * that return an optional. The crop functions touch no files: decupajDeBaza fixes the size, and
 * the two rectangle functions place or shrink it.
 */
#include "publishing/imaginepregatita.h"

#include "platform/atentie.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/heif.h"
#include "platform/jpeg.h"
#include "platform/redimensionare.h"
#include "platform/temporar.h"

#include <QColorSpace>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QUuid>

#include <cmath>

namespace {

// Applies only where a file is decoded, in citesteRedus; pregatesteImagine writes its picture at
// the size it was given.
constexpr int laturaMaxima = 2048;
constexpr int calitateJpeg = 92;
// A JPEG this small holds no real picture: the encoder was handed an empty image.
constexpr qint64 marimeMinima = 4096;

QString textCitire()
{
    return QStringLiteral("Imaginea nu poate fi citită.");
}

QString textPregatire()
{
    return QStringLiteral("Imaginea nu poate fi pregătită.");
}

// Networks show untagged pictures as sRGB; a wider space would come out dull.
void inSrgb(QImage &imagine)
{
    // An untagged picture has no valid colour space and is left alone: its values already count as
    // sRGB.
    if (imagine.colorSpace().isValid() && imagine.colorSpace() != QColorSpace(QColorSpace::SRgb))
        imagine.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
}

// Takes its own copy, since the colour conversion and the dropped profile must not reach the
// caller's picture. The caller owns the file at the returned path.
QString scrieJpeg(QImage imagine)
{
    if (imagine.isNull())
        throw EroareConexiune(textPregatire());
    inSrgb(imagine);

    // stergeRamase recognises leftovers by this exact shape, a 36-character UUID and ".jpg";
    // change the two together.
    const QString cale = Temporar::folder() + QLatin1Char('/')
                         + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".jpg");
    // The direct writer embeds no profile; it takes the 32-bit formats.
    bool scris = Jpeg::scrie(imagine, cale, calitateJpeg);
    if (!scris) {
        // Other formats (grey, indexed) go through the image writer, told to embed no profile.
        imagine.setColorSpace(QColorSpace());
        QImageWriter scriitor(cale, "jpeg");
        scriitor.setQuality(calitateJpeg);
        scris = scriitor.write(imagine);
    }
    if (!scris) {
        // A failed write may leave a partial file, and the exception carries no path by which a
        // caller could remove it.
        QFile::remove(cale);
        throw EroareConexiune(textPregatire());
    }
    return cale;
}

// A null image means unreadable; the callers turn it into the textCitire error.
QImage citesteRedus(const QString &cale)
{
    // The image reader would wait on a pipe for ever.
    if (!Fisiere::esteObisnuit(cale))
        return {};
    if (Heif::este(cale))
        return Heif::citeste(cale, laturaMaxima);
    return Redimensionare::citesteRedusa(cale, laturaMaxima);
}

// Keeps zero, negative, infinite and NaN ratios out of the divisions below.
bool raportBun(double raport)
{
    return std::isfinite(raport) && raport > 0;
}

} // namespace

ImaginePregatita ImaginePregatita::pregatesteImagine(const QImage &imagine)
{
    const QString cale = scrieJpeg(imagine);
    const QFileInfo info(cale);
    // The limit itself is refused: 4,096 bytes fail, 4,097 pass.
    if (!info.exists() || info.size() <= marimeMinima) {
        QFile::remove(cale);
        throw EroareConexiune(QStringLiteral("Imaginea a ieșit goală la pregătire. Încearcă din nou."));
    }
    return ImaginePregatita{cale, imagine.width(), imagine.height()};
}

ImaginePregatita ImaginePregatita::pregatesteFisier(const QString &cale)
{
    const QImage imagine = citesteRedus(cale);
    if (imagine.isNull())
        throw EroareConexiune(textCitire());
    return ImaginePregatita{scrieJpeg(imagine), imagine.width(), imagine.height()};
}

std::optional<std::pair<ImaginePregatita, QImage>> ImaginePregatita::pregatesteSiCiteste(const QString &cale)
{
    ImaginePregatita pregatita;
    try {
        pregatita = pregatesteFisier(cale);
    } catch (const Eroare &) {
        return std::nullopt;
    }
    // The picture is read back from the JPEG so that it has the pixels an upload would have,
    // compression included. It is fully decoded here, so the file can go before the result is
    // checked, on success and failure alike.
    std::optional<QImage> imagine = incarcaImagine(pregatita.fisier);
    QFile::remove(pregatita.fisier);
    pregatita.fisier.clear();
    if (!imagine)
        return std::nullopt;
    return std::make_pair(pregatita, *std::move(imagine));
}

void ImaginePregatita::stergeRamase(const QDateTime &acum)
{
    // Only the names preparations give ("<UUID>.jpg"): anything else in the folder is not a
    // prepared photo.
    Temporar::stergeVechi(acum.addSecs(-Temporar::varstaMaximaSecunde), [](const QString &nume) {
        // QFileInfo only splits the name here. QUuid also parses the form with braces, so the
        // length of 36 admits only the bare one.
        const QFileInfo info(nume);
        return info.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
               && !QUuid::fromString(info.completeBaseName()).isNull() && info.completeBaseName().size() == 36;
    });
}

QImage ImaginePregatita::citesteFisier(const QString &cale)
{
    QImage imagine = citesteRedus(cale);
    if (imagine.isNull())
        throw EroareConexiune(textCitire());
    // Runs before the switch, so that the format is judged on the converted pixels.
    inSrgb(imagine);
    switch (imagine.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_Grayscale8:
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // The JPEG writer takes these channels as they are and leaves the alpha out.
        imagine.reinterpretAsFormat(QImage::Format_RGB32);
        break;
    default:
        // Grey pictures without alpha, such as an indexed one with a grey palette, become 8-bit
        // grey; the others become RGB32.
        imagine = Redimensionare::convertita(imagine, imagine.isGrayscale() && !imagine.hasAlphaChannel() ? QImage::Format_Grayscale8
                                                                                                            : QImage::Format_RGB32);
        break;
    }
    return imagine;
}

std::optional<QImage> incarcaImagine(const QString &cale)
{
    QImage imagine;
    if (!Fisiere::esteObisnuit(cale)) {
        // The image reader would wait on a pipe for ever.
    } else if (Heif::este(cale)) {
        imagine = Heif::citeste(cale);
    } else {
        QImageReader cititor(cale);
        cititor.setAutoTransform(false);
        imagine = cititor.read();
    }
    if (imagine.isNull())
        return std::nullopt;
    return imagine;
}

QRectF zonaDeAtentie(const QImage &imagine)
{
    const QRectF intreaga(0, 0, 1, 1);
    const QList<QRectF> obiecte = Atentie::analiza()->obiecte(imagine);
    if (obiecte.isEmpty())
        return intreaga;
    QRectF uniune = obiecte.first();
    for (qsizetype i = 1; i < obiecte.size(); ++i)
        uniune = uniune.united(obiecte.at(i));
    // The analysis measures from the bottom edge, the result from the top. A union with y 0.1 and
    // height 0.3 ends at 0.4, so it comes out at y 0.6.
    const QRectF zona(uniune.left(), 1.0 - uniune.bottom(), uniune.width(), uniune.height());
    if (!std::isfinite(zona.x()) || !std::isfinite(zona.y()) || !std::isfinite(zona.width())
        || !std::isfinite(zona.height()) || zona.width() <= 0 || zona.height() <= 0)
        return intreaga;
    return zona;
}

std::optional<QImage> completeazaCuAlb(const QImage &imagine, double raport)
{
    if (imagine.isNull() || !raportBun(raport))
        return std::nullopt;
    const double w = imagine.width();
    const double h = imagine.height();
    double latime = w;
    double inaltime = h;
    // Too wide for the ratio: rows are added; otherwise columns are. A 1000 x 500 picture at ratio
    // 1 gets a 1000 x 1000 canvas. The std::max calls keep a floating-point result just under the
    // picture's side from costing a row or column.
    if (w / h > raport) {
        const double dorita = raport > 1 ? std::ceil(w / raport) : std::floor(w / raport);
        inaltime = std::max(h, dorita);
    } else {
        const double dorita = raport < 1 ? std::ceil(raport * h) : std::floor(raport * h);
        latime = std::max(w, dorita);
    }
    // Checked before the casts to int, which an extreme ratio would overflow: 1000 pixels at 1e-9
    // ask for 1e12 rows.
    if (latime > 65535 || inaltime > 65535)
        return std::nullopt;

    QImage panza(int(latime), int(inaltime), QImage::Format_RGB32);
    if (panza.isNull())
        return std::nullopt;
    panza.setColorSpace(QColorSpace(QColorSpace::SRgb));
    panza.fill(Qt::white);
    // Leftover columns go to the right and leftover rows to the top: the picture sits on the
    // lower of the two middle rows.
    const int restX = panza.width() - imagine.width();
    const int restY = panza.height() - imagine.height();
    const int x = restX / 2;
    // With 5 spare rows, 3 go above and 2 below; 5 spare columns split as 2 left and 3 right.
    const int y = restY - restY / 2;
    QPainter pictor(&panza);
    pictor.setRenderHint(QPainter::SmoothPixmapTransform);
    pictor.drawImage(QPoint(x, y), imagine);
    pictor.end();
    return panza;
}

QSizeF decupajDeBaza(double latime, double inaltime, double raport)
{
    // Written as negations so that a NaN side is caught too.
    if (!(latime > 0) || !(inaltime > 0) || !raportBun(raport))
        return QSizeF(std::max(latime, 0.0), std::max(inaltime, 0.0));
    // The picture is too wide, so its full height stays: 1001 x 801 at 0.75 gives 600.75, rounded
    // up to 601 x 801. In the other case the full width stays: 1000 x 801 at 1.5 gives 1000 x 667.
    if (latime / inaltime > raport) {
        const double w = raport < 1 ? std::ceil(raport * inaltime) : std::floor(raport * inaltime);
        return QSizeF(std::min(w, latime), inaltime);
    }
    const double h = raport > 1 ? std::ceil(latime / raport) : std::floor(latime / raport);
    return QSizeF(latime, std::min(h, inaltime));
}

QRectF dreptunghiDeBaza(double latime, double inaltime, double raport, const QRectF &zona, bool sus)
{
    const QSizeF baza = decupajDeBaza(latime, inaltime, raport);
    // Clamped to the picture: for a 601-wide crop of 1000 pixels, a centre at 0.9 asks for 599.5
    // but gets 399, the last place that fits. `sus` fixes only the vertical position; this one
    // still follows the zone.
    const double x = std::floor(std::min(latime - baza.width(), std::max(0.0, zona.center().x() * latime - baza.width() / 2)));
    const double y = sus ? 0.0
                         : std::floor(std::min(inaltime - baza.height(),
                                               std::max(0.0, zona.center().y() * inaltime - baza.height() / 2)));
    return QRectF(x, y, baza.width(), baza.height());
}

QRectF dreptunghiDecupaj(int latime, int inaltime, double raport, double centruX, double centruY, double marire)
{
    if (latime < 1 || inaltime < 1)
        return QRectF(0, 0, std::max(latime, 0), std::max(inaltime, 0));
    if (!raportBun(raport))
        return QRectF(0, 0, latime, inaltime);
    const double W = latime;
    const double H = inaltime;

    // The height follows the shrunk width, not the largest crop's height, so both keep the ratio.
    const double w = std::max(std::floor(decupajDeBaza(W, H, raport).width() / std::max(1.0, marire)), 1.0);
    // At ratio 0.75 and zoom 2, a 1001 x 801 frame has a base width of 601, halved to 300, and so
    // a height of 400. A zoom below 1 counts as 1, and neither side drops under one pixel.
    const double h = std::min(std::max(raport < 1 ? std::floor(w / raport) : std::ceil(w / raport), 1.0), H);
    // Placed with the final size, so a zoomed crop can reach nearer the edges: here a centre at
    // 0.5 gives 500.5 - 150, floored to 350.
    const double x = std::floor(std::min(W - w, std::max(0.0, centruX * W - w / 2)));
    const double y = std::floor(std::min(H - h, std::max(0.0, centruY * H - h / 2)));
    return QRectF(x, y, w, h);
}
