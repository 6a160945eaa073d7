#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// The field look shared by every box the user types in or picks from: a soft white fill with a
// faint rim, rounded, and the chevron of a box that opens a list.
namespace DesenCamp {

// Corner radius of a field of height `inaltime`: never more than half of it.
double raza(double inaltime);

struct Stare
{
    bool peste = false;
    bool activ = true;
    bool focus = false;
};

// The field's fill and rim inside `forma`, with the focus ring laid inside when asked.
void deseneaza(QPainter &pictor, const QRectF &forma, const Stare &stare);

// Room at the trailing edge of a box that opens a list, for its chevron.
inline constexpr int latimeSageata = 30;

// A downward chevron centred on `centru`, in `culoare`.
void sageataJos(QPainter &pictor, const QPointF &centru, const QColor &culoare);

} // namespace DesenCamp
