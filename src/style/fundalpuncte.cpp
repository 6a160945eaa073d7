#include "style/fundalpuncte.h"

#include "style/desenfundal.h"

#include <QPaintEvent>
#include <QPainter>

FundalPuncte::FundalPuncte(QWidget *parinte)
    : QWidget(parinte)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Drawn straight onto the window, and only where it was exposed: a full-window picture kept
// beside the window's own buffer costs its size again in memory and a copy at every paint, and
// the first paint of the start waited on both.
void FundalPuncte::paintEvent(QPaintEvent *eveniment)
{
    QPainter p(this);
    DesenFundal::deseneaza(p, QSizeF(size()), devicePixelRatioF(), QRectF(eveniment->rect()));
}

#include "moc_fundalpuncte.cpp"
