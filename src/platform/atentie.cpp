#include "platform/atentie.h"

#include "platform/modulmedia.h"

#include <QMutex>

namespace Atentie {

namespace {

QMutex mutexAnalizaAtentie;
std::shared_ptr<const Analiza> analizaInstalata;

} // namespace

QList<QRectF> AnalizaSpectrala::obiecte(const QImage &imagine) const
{
    if (imagine.isNull() || imagine.width() < 1 || imagine.height() < 1)
        return {};
    // Without the media module nothing stands out, and the whole picture counts, as for a picture
    // where nothing does.
    try {
        return ModulMedia::interfata().obiecteSpectrale(imagine);
    } catch (const Film::EroareFilm &) {
        return {};
    }
}

std::shared_ptr<const Analiza> analiza()
{
    QMutexLocker blocare(&mutexAnalizaAtentie);
    if (!analizaInstalata)
        analizaInstalata = std::make_shared<AnalizaSpectrala>();
    return analizaInstalata;
}

void foloseste(std::shared_ptr<const Analiza> alta)
{
    QMutexLocker blocare(&mutexAnalizaAtentie);
    analizaInstalata = std::move(alta);
}

} // namespace Atentie
