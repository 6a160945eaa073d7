#pragma once

#include <QColor>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

// The dotted graphite ground behind the main window: a 26-point grid of dots lit by a spotlight
// just above the top edge and dimmed towards the bottom.
namespace DesenFundal {

struct Punct
{
    QRectF patrat;   // the dot's square, snapped to whole device pixels
    double lumina;   // spotlight value A, 0…1
    QColor culoare;  // with its opacity
};

// Rounds halves away from zero, as the dot snapping needs (std::round does the same).
double rotunjeste(double x);

// The dots of a canvas of `marime` points at display `scara`.
QList<Punct> puncte(const QSizeF &marime, double scara);

// Ground, glow and dots; only what falls inside `zona` (the whole canvas when it is empty).
void deseneaza(QPainter &pictor, const QSizeF &marime, double scara, const QRectF &zona = {});

} // namespace DesenFundal
