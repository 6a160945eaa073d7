// Preparing a 12-megapixel phone photo (EXIF orientation 6) to the upload JPEG (longer side 2,048,
// quality 92, 4:2:0), side by side and in alternation with:
// - the floor: the same work written here straight on libjpeg-turbo: decoded at the same reduced
//   DCT scale, scaled to the same size and turned with the same image routines, encoded at the
//   same quality and chroma subsampling, with nothing else around it;
// - ImageMagick told the size it will be asked for (-define jpeg:size=), with the same output.
// Ours and the floor run in this process and as whole processes (this program started anew);
// ImageMagick only as a whole process. The outputs are checked: their size, and their PSNR
// against a reference downscale of the whole decoded photo, which must be within 0.5 dB of the
// floor's.

#include "bench_media.h"
#include "publishing/imaginepregatita.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>

#include <cmath>
#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace {

constexpr int laturaMaxima = 2048;
constexpr int calitate = 92;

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

// --- The floor ------------------------------------------------------------------------------

struct ErroriPodea {
    jpeg_error_mgr baza;
    std::jmp_buf salt;
};

[[noreturn]] void iesirePodea(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErroriPodea *>(info->err)->salt, 1);
}

// The smallest reduced scale, in eighths, whose longer side still reaches the cap.
unsigned scalaDct(unsigned lunga)
{
    for (unsigned m = 1; m < 8; ++m) {
        if ((lunga * m + 7) / 8 >= unsigned(laturaMaxima))
            return m;
    }
    return 8;
}

bool decodeazaPodea(const QByteArray &date, QImage &imagine, QSize &stocata)
{
    jpeg_decompress_struct info{};
    ErroriPodea erori;
    info.err = jpeg_std_error(&erori.baza);
    erori.baza.error_exit = iesirePodea;
    if (setjmp(erori.salt)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(date.constData()), static_cast<unsigned long>(date.size()));
    jpeg_read_header(&info, TRUE);
    stocata = QSize(int(info.image_width), int(info.image_height));
    info.scale_num = scalaDct(std::max(info.image_width, info.image_height));
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    imagine = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rand = imagine.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &rand, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool codeazaPodea(const QImage &imagine, std::FILE *fisier)
{
    jpeg_compress_struct info{};
    ErroriPodea erori;
    info.err = jpeg_std_error(&erori.baza);
    erori.baza.error_exit = iesirePodea;
    if (setjmp(erori.salt)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, fisier);
    info.image_width = JDIMENSION(imagine.width());
    info.image_height = JDIMENSION(imagine.height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    // The library's defaults are baseline and 4:2:0.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, calitate, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto *rand = const_cast<JSAMPROW>(imagine.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &rand, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// The photo is known to be stored on its side (orientation 6): the floor reads no EXIF.
bool podea(const QString &sursa, const QString &iesire)
{
    QFile fisier(sursa);
    if (!fisier.open(QIODevice::ReadOnly))
        return false;
    const QByteArray date = fisier.readAll();
    QImage imagine;
    QSize stocata;
    if (!decodeazaPodea(date, imagine, stocata))
        return false;
    const double factor = double(laturaMaxima) / std::max(stocata.width(), stocata.height());
    const QSize tinta(int(std::lround(stocata.width() * factor)), int(std::lround(stocata.height() * factor)));
    imagine = imagine.scaled(tinta, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .transformed(QTransform().rotate(90));
    std::FILE *scris = std::fopen(QFile::encodeName(iesire).constData(), "wb");
    if (!scris)
        return false;
    const bool reusit = codeazaPodea(imagine, scris);
    return std::fclose(scris) == 0 && reusit;
}

// --- Checks ---------------------------------------------------------------------------------

double psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return std::nan("");
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double suma = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(r));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c) {
            const int dr = qRed(p[c]) - qRed(q[c]), dg = qGreen(p[c]) - qGreen(q[c]), db = qBlue(p[c]) - qBlue(q[c]);
            suma += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = suma / (3.0 * x.width() * x.height());
    return mse == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    const QStringList argumente = aplicatie.arguments();
    // The whole-process runs: this program started anew for one preparation.
    if (argumente.size() >= 3 && argumente.at(1) == QLatin1String("--noi")) {
        QFile::remove(ImaginePregatita::pregatesteFisier(argumente.at(2)).fisier);
        return 0;
    }
    if (argumente.size() >= 4 && argumente.at(1) == QLatin1String("--podea"))
        return podea(argumente.at(2), argumente.at(3)) ? 0 : 1;

    auto scrieFotografia = [](const QString &cale) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        fotografie(4000, 3000).save(&buffer, "JPEG", 92);
        QFile fisier(cale);
        return fisier.open(QIODevice::WriteOnly) && fisier.write(cuOrientare(jpeg, 6)) > 0;
    };
    // Only the photo, for profiling one side on its own.
    if (argumente.size() >= 3 && argumente.at(1) == QLatin1String("--fotografie"))
        return scrieFotografia(argumente.at(2)) ? 0 : 1;

    QTemporaryDir dir;
    const QString sursa = dir.filePath("telefon.jpg");
    scrieFotografia(sursa);
    constexpr int runde = 9;

    const QString eu = QCoreApplication::applicationFilePath();
    // Debian's ImageMagick binary itself, not whatever wrapper may sit earlier on the PATH.
    const QString imageMagick = QFile::exists(QStringLiteral("/usr/bin/convert-im6.q16"))
                                    ? QStringLiteral("/usr/bin/convert-im6.q16")
                                    : QStringLiteral("convert");
    const QString iesireNoi = dir.filePath("noi.jpg");
    const QString iesirePodea = dir.filePath("podea.jpg");
    const QString iesireIm = dir.filePath("im.jpg");
    bool reusit = true;
    auto verifica = [&](bool bun) { reusit = reusit && bun; };

    std::vector<Banc::Concurent> concurenti{
        {"ours, in process",
         [&] {
             const ImaginePregatita p = ImaginePregatita::pregatesteFisier(sursa);
             QFile::remove(iesireNoi);
             verifica(QFile::rename(p.fisier, iesireNoi));
         }},
        {"floor, in process", [&] { verifica(podea(sursa, iesirePodea)); }},
        {"ours, process", [&] { verifica(Banc::ruleaza(eu, {"--noi", sursa})); }},
        {"floor, process", [&] { verifica(Banc::ruleaza(eu, {"--podea", sursa, iesirePodea})); }},
        {"ImageMagick, process",
         [&] {
             verifica(Banc::ruleaza(imageMagick, {"-define", "jpeg:size=2048x2048", sursa, "-auto-orient", "-resize",
                                                  "2048x2048", "-quality", "92", "-sampling-factor", "4:2:0", iesireIm}));
         }},
    };
    Banc::alterneaza(concurenti, runde);
    if (!reusit) {
        std::printf("a preparation failed\n");
        return 1;
    }

    // The reference: the whole photo decoded, turned, and scaled down once.
    QImageReader cititor(sursa);
    cititor.setAutoTransform(true);
    const QImage intreaga = cititor.read();
    const QImage noi(iesireNoi), floor(iesirePodea), im(iesireIm);
    const QImage referinta = intreaga.scaled(noi.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double psnrNoi = psnr(noi, referinta), psnrPodea = psnr(floor, referinta), psnrIm = psnr(im, referinta);

    const unsigned m = scalaDct(4000);
    std::printf("photo 4000x3000 orientation 6 -> %dx%d JPEG q92 4:2:0 (DCT scale %u/8); one warm-up each, then "
                "median of %d alternating rounds\n",
                noi.width(), noi.height(), m, runde);
    std::printf("  the floor: the same photo straight on libjpeg-turbo, decoded at the same DCT scale, scaled and turned "
                "with the same routines, encoded alike; no EXIF read, nothing else around it\n");
    for (const Banc::Concurent &c : concurenti)
        std::printf("  %-22s %7.1f ms, CPU %7.1f ms\n", c.nume, c.median(), c.medianCpu());
    std::printf("  ours / floor, in process:  %.3f (aim: at most 1.05); CPU: %.3f\n",
                concurenti[0].median() / concurenti[1].median(), concurenti[0].medianCpu() / concurenti[1].medianCpu());
    std::printf("  ours / floor, processes:   %.3f\n", concurenti[2].median() / concurenti[3].median());
    std::printf("  ours / ImageMagick (processes): %.3f   floor / ImageMagick: %.3f\n",
                concurenti[2].median() / concurenti[4].median(), concurenti[3].median() / concurenti[4].median());
    std::printf("  sizes: ours %dx%d, floor %dx%d, ImageMagick %dx%d (%s)\n", noi.width(), noi.height(), floor.width(),
                floor.height(), im.width(), im.height(), qPrintable(imageMagick));
    std::printf("  PSNR against the reference downscale: ours %.2f dB, floor %.2f dB, ImageMagick %.2f dB\n", psnrNoi,
                psnrPodea, psnrIm);
    const bool bun = noi.size() == floor.size() && noi.size() == im.size() && std::abs(psnrNoi - psnrPodea) <= 0.5;
    std::printf("  check (same sizes, ours within 0.5 dB of the floor): %s\n", bun ? "passed" : "FAILED");
    return bun ? 0 : 1;
}
