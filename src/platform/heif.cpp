#include "platform/heif.h"

#include "platform/fisiere.h"
#include "platform/modulmedia.h"

namespace Heif {

// Without the media module no photo is HEIF: the general image reader then has its say.
bool este(const QString &cale)
{
    // The codec library would wait on a pipe for ever.
    if (!Fisiere::esteObisnuit(cale))
        return false;
    try {
        return ModulMedia::interfata().esteHeif(cale);
    } catch (const Film::EroareFilm &) {
        return false;
    }
}

QImage citeste(const QString &cale, int laturaMaxima)
{
    if (!Fisiere::esteObisnuit(cale))
        return {};
    try {
        return ModulMedia::interfata().citesteHeif(cale, laturaMaxima);
    } catch (const Film::EroareFilm &) {
        return {};
    }
}

} // namespace Heif
