/*
 * Entry points for probing a film, taking one picture and exporting. Paths are checked before the
 * media module opens them; the single picture goes through a temporary DecodorFilm, whose
 * constructor does that check.
 */
#include "platform/film/film.h"

#include "platform/film/decodorfilm.h"
#include "platform/fisiere.h"
#include "platform/modulmedia.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Film {

QSize Sonda::dreapta() const
{
    // A quarter turn swaps the sides: 1920x1080 stored with rotation 90 is shown as 1080x1920.
    if (rotatie == 90 || rotatie == 270)
        return QSize(inaltimeCodata, latimeCodata);
    return QSize(latimeCodata, inaltimeCodata);
}

// A missing path passes, leaving the failure to whoever opens it.
void cereFisierObisnuit(const QString &cale)
{
    // The codec library would wait on a pipe for ever, and read a device without end.
    if (QFileInfo::exists(cale) && !Fisiere::esteObisnuit(cale))
        throw EroareFilm(QStringLiteral("Filmul nu poate fi deschis: „%1” nu este un fișier obișnuit.")
                             .arg(QFileInfo(cale).fileName()));
}

Sonda sondeaza(const QString &cale)
{
    cereFisierObisnuit(cale);
    return ModulMedia::interfata().sondeaza(cale);
}

QImage cadruLa(const QString &cale, double secunde, QSize maxim)
{
    DecodorFilm decodor(cale, maxim);
    auto cadru = decodor.cadruLa(secunde);
    if (!cadru)
        throw EroareFilm(QStringLiteral("Filmul nu are imagine la %1 s.").arg(double(unitati600(secunde)) / 600.0));
    return cadru->imagine;
}

void exporta(const QString &sursa, const QString &destinatie, const ParametriExport &parametri)
{
    cereFisierObisnuit(sursa);
    ModulMedia::interfata().exporta(sursa, destinatie, parametri);
}

qint64 unitati600(double secunde)
{
    // Checked first because clamp lets NaN through and llround has no defined result for it.
    if (!std::isfinite(secunde))
        return 0;
    // Far beyond any film, and safely inside a 64-bit integer.
    constexpr double limita = 1e12;
    // Clamped before rounding, so the result always fits; 0.5 s gives 300.
    return qint64(std::llround(std::clamp(secunde * 600.0, -limita, limita)));
}

} // namespace Film
