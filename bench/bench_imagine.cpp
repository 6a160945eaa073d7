// Preparing a 12-megapixel phone photo (EXIF orientation 6) to the upload JPEG, side by side with
// ImageMagick doing the same work on the same file.

#include "bench_comun.h"
#include "publishing/imaginepregatita.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A picture with detail everywhere, so the encoder and the scaler have real work.
QImage fotografie(int latime, int inaltime)
{
    QImage imagine(latime, inaltime, QImage::Format_RGB32);
    quint32 stare = 7;
    for (int y = 0; y < inaltime; ++y) {
        auto *linie = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        for (int x = 0; x < latime; ++x) {
            stare = stare * 1664525u + 1013904223u;
            const int zgomot = int(stare >> 28);
            linie[x] = qRgb((x * 255 / latime + zgomot) & 255, (y * 255 / inaltime + zgomot) & 255,
                            ((x ^ y) & 255));
        }
    }
    QPainter pictor(&imagine);
    pictor.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i)
        pictor.fillRect(QRect(i * 97 % latime, i * 61 % inaltime, 300, 200), QColor::fromHsv(i * 9 % 360, 200, 220));
    return imagine;
}

QByteArray cuOrientare(const QByteArray &jpeg, int orientare)
{
    QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
    tiff.append(char(orientare)).append('\0').append('\0').append('\0');
    tiff.append(QByteArray(4, '\0'));
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const int lungime = int(exif.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(lungime >> 8)).append(char(lungime & 0xff)).append(exif);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    QTemporaryDir dir;
    const QString sursa = dir.filePath("telefon.jpg");
    {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        fotografie(4000, 3000).save(&buffer, "JPEG", 92);
        QFile fisier(sursa);
        fisier.open(QIODevice::WriteOnly);
        fisier.write(cuOrientare(jpeg, 6));
    }
    constexpr int runde = 7;

    QSize marime;
    const double noi = Banc::mediana(runde, [&] {
        const ImaginePregatita p = ImaginePregatita::pregatesteFisier(sursa);
        marime = QSize(p.latime, p.inaltime);
        QFile::remove(p.fisier);
    });

    // Debian's ImageMagick binary itself, not whatever wrapper may sit earlier on the PATH.
    const QString imageMagick = QFile::exists(QStringLiteral("/usr/bin/convert-im6.q16"))
                                    ? QStringLiteral("/usr/bin/convert-im6.q16")
                                    : QStringLiteral("convert");
    const QString iesire = dir.filePath("im.jpg");
    bool reusit = true;
    const double im = Banc::mediana(runde, [&] {
        reusit = reusit && Banc::ruleaza(imageMagick,
                                         {sursa, QStringLiteral("-auto-orient"), QStringLiteral("-resize"),
                                          QStringLiteral("2048x2048"), QStringLiteral("-quality"), QStringLiteral("92"), iesire});
    });

    std::printf("photo 4000x3000 orientation 6 -> %dx%d JPEG q92, median of %d\n", marime.width(), marime.height(), runde);
    std::printf("  ours:        %8.1f ms\n", noi);
    if (reusit) {
        std::printf("  ImageMagick: %8.1f ms (%dx%d, %s)\n", im, QImageReader(iesire).size().width(),
                    QImageReader(iesire).size().height(), qPrintable(imageMagick));
        std::printf("  ours / ImageMagick: %.2f (aim: below 1)\n", noi / im);
    } else {
        std::printf("  ImageMagick: not available\n");
    }
    return 0;
}
