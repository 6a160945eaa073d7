#include "platform/jpeg.h"

#include "platform/fisiere.h"
#include "platform/modulmedia.h"

namespace Jpeg {

// Without the media module the general image reader and writer do the work.
std::optional<QImage> citesteRedus(const QString &cale, int laturaMaxima)
{
    // The codec library would wait on a pipe for ever.
    if (!Fisiere::esteObisnuit(cale))
        return std::nullopt;
    try {
        return ModulMedia::interfata().citesteJpegRedus(cale, laturaMaxima);
    } catch (const Film::EroareFilm &) {
        return std::nullopt;
    }
}

bool scrie(const QImage &imagine, const QString &cale, int calitate)
{
    try {
        return ModulMedia::interfata().scrieJpeg(imagine, cale, calitate);
    } catch (const Film::EroareFilm &) {
        return false;
    }
}

} // namespace Jpeg
