#pragma once

#include "model/campanie.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What a gesture over the framing frame asks of a framing, before the draft holds it inside the
// picture and the zoom between 1 and 3. `scara` is points per source pixel (the frame's width over
// the crop's), `sursa` the picture's size in pixels.
namespace GesturiIncadrare {

// The picture follows the pointer: a drag to the right moves the crop to the left. The
// translation is the whole one since the drag began, applied to the framing taken at its start.
Incadrare trage(const Incadrare &laInceput, QPointF translatie, double scara, QSizeF sursa);
// A touchpad's two-finger scroll moves like a drag, from the current framing.
Incadrare deruleaza(const Incadrare &curenta, QPointF delta, double scara, QSizeF sursa);
// A mouse wheel zooms by e^(0.04 x steps).
Incadrare rotita(const Incadrare &curenta, double pasi);
// A pinch multiplies the zoom at its start by its whole magnification so far.
Incadrare mareste(const Incadrare &laInceput, double factor);

// Points per source pixel for a frame `latimeRama` wide showing the crop `decupaj`.
double scara(double latimeRama, const QRectF &decupaj);
// Where the whole picture lies in the frame so that the crop fills it exactly.
QRectF locImagine(double latimeRama, const QRectF &decupaj, QSizeF sursa);

} // namespace GesturiIncadrare

// The screen furniture a network lays over an upright story or reel, as fractions of the frame.
// "story" and "Short" (exactly so written) draw something; any other kind draws nothing.
struct GeometrieZone
{
    enum class Fel { nimic, story, scurt };

    Fel fel = Fel::nimic;
    // "story"
    QRectF bandaSus;
    QRectF progres;
    QRectF avatar;
    QRectF nume;
    QRectF bandaJos;
    QRectF raspuns;
    // "Short": the gradient runs from `gradientDe` to `gradientLa`.
    QPointF gradientDe;
    QPointF gradientLa;
    QList<QRectF> butoane; // top to bottom
    QList<QRectF> legenda; // the two caption bars, top to bottom

    static GeometrieZone pentru(const QString &fel, QSizeF marime);
};
