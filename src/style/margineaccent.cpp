/*
 * Strokes a thin, slightly translucent accent border, either with a painter the caller supplies or
 * as a widget that outlines its own rectangle.
 */
#include "style/margineaccent.h"

#include "style/tema.h"

#include <QPainter>

MargineAccent::MargineAccent(double raza, QWidget *parinte)
    : QWidget(parinte)
    , m_raza(raza)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MargineAccent::deseneaza(QPainter &p, const QRectF &cadru, double raza)
{
    QColor margine = portocaliuAccent();
    margine.setAlphaF(0.85f);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(margine, 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset centres the line on a row of pixels; on the edge itself it would blur
    // over two.
    p.drawRoundedRect(cadru.adjusted(0.5, 0.5, -0.5, -0.5), raza, raza);
    p.restore();
}

void MargineAccent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    deseneaza(p, QRectF(rect()), m_raza);
}
