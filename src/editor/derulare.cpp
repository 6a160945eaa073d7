/*
 * Computes the scroll thumb and the framing sizes from the arguments alone, keeping no state.
 */
#include "editor/derulare.h"

#include <algorithm>

Derulare Derulare::dinGeometrie(double valoare, double continut, double vizibil)
{
    return Derulare{valoare, continut, vizibil};
}

std::optional<Deget> degetDerulare(const Derulare &d)
{
    // Written as negations so that NaN is refused too.
    if (!(d.vizibil > 0) || !(d.continut > d.vizibil + 1))
        return std::nullopt;
    const double lungime = std::min(std::max(d.vizibil * d.vizibil / d.continut, 36.0), 178.0);
    const double progres = std::clamp(d.pozitie / (d.continut - d.vizibil), 0.0, 1.0);
    // With 400 of 1000 visible the thumb is 160 long; at position 300 of 600 it sits 0.5 * 240 =
    // 120 down.
    return Deget{lungime, progres * (d.vizibil - lungime)};
}

QSizeF marimeMinimaIncadrare(Proportie proportie)
{
    const double r = raport(proportie);
    const double latime = r < 1.0 ? 640.0 * r : 560.0;
    return QSizeF(latime, latime / r);
}

QSizeF marimeIncadrare(Proportie proportie, QSizeF spatiu)
{
    const double r = raport(proportie);
    const QSizeF minim = marimeMinimaIncadrare(proportie);
    double latime = std::min({spatiu.width(), spatiu.height() * r, 728.0, 936.0 * r});
    // The minimum comes last and beats the space: a square in 500 x 400 still gets 560 x 560.
    latime = std::max(latime, minim.width());
    return QSizeF(latime, latime / r);
}
