/*
 * Pure arithmetic turns gestures into new framings and places the picture and its overlays in the
 * frame. The gesture functions copy the framing they receive and change only its centre or zoom,
 * leaving limits to the caller. Overlay bands scale with the frame, while margins and icon sizes
 * stay fixed.
 */
#include "editor/gesturiincadrare.h"

#include <cmath>

namespace GesturiIncadrare {

Incadrare trage(const Incadrare &laInceput, QPointF translatie, double scara, QSizeF sursa)
{
    Incadrare noua = laInceput;
    // The centre is a fraction of the source, so points become pixels, then a fraction: 100 points
    // at scale 0.5 over 1000 pixels shift it by 0.2. Scale and source sides must be non-zero.
    noua.centru = laInceput.centru -
                  QPointF(translatie.x() / scara / sursa.width(), translatie.y() / scara / sursa.height());
    return noua;
}

Incadrare deruleaza(const Incadrare &curenta, QPointF delta, double scara, QSizeF sursa)
{
    return trage(curenta, delta, scara, sursa);
}

Incadrare rotita(const Incadrare &curenta, double pasi)
{
    Incadrare noua = curenta;
    // Exponential steps cancel exactly in opposite directions; five give about 1.22 times.
    noua.marire = curenta.marire * std::exp(0.04 * pasi);
    return noua;
}

Incadrare mareste(const Incadrare &laInceput, double factor)
{
    Incadrare noua = laInceput;
    noua.marire = laInceput.marire * factor;
    return noua;
}

double scara(double latimeRama, const QRectF &decupaj)
{
    // An empty crop gives 0, which collapses locImagine's rectangle.
    return decupaj.width() > 0 ? latimeRama / decupaj.width() : 0;
}

QRectF locImagine(double latimeRama, const QRectF &decupaj, QSizeF sursa)
{
    const double s = scara(latimeRama, decupaj);
    return {-decupaj.x() * s, -decupaj.y() * s, sursa.width() * s, sursa.height() * s};
}

} // namespace GesturiIncadrare

GeometrieZone GeometrieZone::pentru(const QString &fel, QSizeF marime)
{
    const double w = marime.width();
    const double h = marime.height();
    GeometrieZone g;
    if (fel == QLatin1String("story")) {
        g.fel = Fel::story;
        g.bandaSus = QRectF(0, 0, w, h * 0.14);
        g.progres = QRectF(6, 6, w - 12, 1.5);
        g.avatar = QRectF(6, g.progres.bottom() + 5, 10, 10);
        g.nume = QRectF(g.avatar.right() + 4, g.avatar.center().y() - 1.5, w * 0.35, 3);
        g.bandaJos = QRectF(0, h - h * 0.16, w, h * 0.16);
        g.raspuns = QRectF((w - w * 0.72) / 2, h - 8 - 12, w * 0.72, 12);
    } else if (fel == QLatin1String("Short")) {
        g.fel = Fel::scurt;
        g.gradientDe = QPointF(w * 0.5, h * 0.6);
        g.gradientLa = QPointF(w * 0.5, h);
        const double jos = h - h * 0.2;
        // The last button ends at `jos`; with h = 200 the tops are 103, 119, 135 and 151.
        for (int i = 0; i < 4; ++i)
            g.butoane.append(QRectF(w - 6 - 9, jos - 9 - (3 - i) * (9 + 7), 9, 9));
        // The lower bar comes first because the upper is measured from its top.
        const QRectF aDoua(6, h - 9 - 3, w * 0.4, 3);
        g.legenda = {QRectF(6, aDoua.top() - 4 - 3, w * 0.55, 3), aDoua};
    }
    return g;
}
