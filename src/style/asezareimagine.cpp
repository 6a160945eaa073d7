/*
 * Scales a picture's size to a frame and centres it, so overflow or spare room is split equally
 * between opposite sides.
 */
#include "style/asezareimagine.h"

QRectF AsezareImagine::centrata(const QSizeF &imagine, const QRectF &cadru, Qt::AspectRatioMode mod)
{
    QRectF tinta(QPointF(), imagine.scaled(cadru.size(), mod));
    tinta.moveCenter(cadru.center());
    return tinta;
}
