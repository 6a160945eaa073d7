/*
 * Paints a field box as a translucent white fill, a thin rim and, last, the focus ring, all built
 * on one corner radius. Each drawing saves and restores the painter, so callers keep their own pen
 * and brush.
 */
#include "style/desencamp.h"

#include "style/inelfocus.h"
#include "style/tema.h"

#include <QPainterPath>
#include <algorithm>

double DesenCamp::raza(double inaltime)
{
    return std::min(12.0, inaltime / 2);
}

void DesenCamp::deseneaza(QPainter &pictor, const QRectF &forma, const Stare &stare)
{
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);
    const double r = raza(forma.height());
    pictor.setPen(Qt::NoPen);
    // A disabled field keeps the faintest fill even when hover is set.
    pictor.setBrush(QColor::fromRgbF(1, 1, 1, !stare.activ ? 0.04f : stare.peste ? 0.10f : 0.07f));
    pictor.drawRoundedRect(forma, r, r);
    pictor.setPen(QPen(QColor::fromRgbF(1, 1, 1, stare.peste ? 0.16f : 0.09f), 1));
    pictor.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width, so that the stroke stays inside the form.
    pictor.drawRoundedRect(forma.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5, r - 0.5);
    if (stare.focus)
        InelFocus::deseneazaInauntru(pictor, forma, r);
    pictor.restore();
}

void DesenCamp::sageataJos(QPainter &pictor, const QPointF &centru, const QColor &culoare)
{
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);
    pictor.setPen(QPen(culoare, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pictor.setBrush(Qt::NoBrush);
    QPainterPath v;
    // The strokes span 9 by 4.5, half on each side of the centre.
    v.moveTo(centru + QPointF(-4.5, -2.25));
    v.lineTo(centru + QPointF(0, 2.25));
    v.lineTo(centru + QPointF(4.5, -2.25));
    pictor.drawPath(v);
    pictor.restore();
}
