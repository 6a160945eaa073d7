#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <functional>

// Soft shadows and blurs: a shape's silhouette, blurred with `raza` (the radius a designer gives a
// drop shadow: about two standard deviations), drawn under the shape.
namespace Umbra {

// Blurs an ARGB32 premultiplied image in place; three box passes approximate a Gaussian.
void estompeaza(QImage &imagine, double raza);

// Draws the blurred silhouette of `forma`, coloured `culoare`, moved by `deplasare`.
void deseneaza(QPainter &pictor, const QPainterPath &forma, const QColor &culoare, double raza,
               const QPointF &deplasare);

// Draws what `desen` paints inside `limite`, under it the shadow of its own pixels (so a faint
// shape casts a faint shadow).
void deseneazaCuUmbra(QPainter &pictor, const QRectF &limite, const std::function<void(QPainter &)> &desen,
                      const QColor &culoare, double raza, const QPointF &deplasare);

} // namespace Umbra
