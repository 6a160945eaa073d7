/*
 * Recognises HEIF files by their first bytes and decodes a file's primary picture into an RGB32
 * QImage, shrunk on request. The two functions share no state, and failures come back as false or
 * a null image, not as exceptions.
 */
#include "platform/media/intern.h"
#include "platform/redimensionare.h"

#include <QFile>

#include <libheif/heif.h>

#include <cmath>
#include <memory>

namespace Heif::Intern {

bool este(const QString &cale)
{
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly))
        return false;
    // The opening box with its type and main brand fits in 12 bytes; a shorter file cannot be
    // HEIF.
    const QByteArray inceput = fisier.read(12);
    if (inceput.size() < 12)
        return false;
    const heif_filetype_result tip =
        heif_check_filetype(reinterpret_cast<const uint8_t *>(inceput.constData()), int(inceput.size()));
    // A HEIF kind that libheif recognises but cannot decode counts as no.
    return tip == heif_filetype_yes_supported;
}

QImage citeste(const QString &cale, int laturaMaxima)
{
    // Each libheif object gets an owner as soon as it exists, so the early returns free whatever
    // was obtained, the newest first.
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    if (!context)
        return {};
    const QByteArray nume = QFile::encodeName(cale);
    if (heif_context_read_from_file(context.get(), nume.constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle *manerBrut = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &manerBrut).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> maner(manerBrut, heif_image_handle_release);

    // The decoder applies the container's rotation and mirroring, so the picture comes out upright.
    heif_image *imagineBruta = nullptr;
    if (heif_decode_image(maner.get(), &imagineBruta, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, decltype(&heif_image_release)> imagine(imagineBruta, heif_image_release);

    const int latime = heif_image_get_width(imagine.get(), heif_channel_interleaved);
    const int inaltime = heif_image_get_height(imagine.get(), heif_channel_interleaved);
    int pas = 0;
    const uint8_t *date = heif_image_get_plane_readonly(imagine.get(), heif_channel_interleaved, &pas);
    if (!date || latime <= 0 || inaltime <= 0)
        return {};
    QImage rezultat(latime, inaltime, QImage::Format_RGBA8888);
    if (rezultat.isNull())
        return {};
    // The decoder's rows are `pas` bytes apart, which may exceed four bytes per pixel, so they are
    // copied one by one.
    for (int y = 0; y < inaltime; ++y)
        memcpy(rezultat.scanLine(y), date + qsizetype(y) * pas, size_t(latime) * 4);
    rezultat = Redimensionare::convertita(rezultat, QImage::Format_RGB32);

    const int lunga = std::max(latime, inaltime);
    // Only shrinks, after a decode at full size. With 4032x3024 and a limit of 1000 the result is
    // 1000x750; the lower bound of 1 keeps a very thin picture from losing a side.
    if (laturaMaxima > 0 && lunga > laturaMaxima) {
        const double factor = double(laturaMaxima) / lunga;
        rezultat = Redimensionare::scalata(rezultat, QSize(std::max(1, int(std::lround(latime * factor))),
                                                           std::max(1, int(std::lround(inaltime * factor)))));
    }
    return rezultat;
}

} // namespace Heif::Intern
