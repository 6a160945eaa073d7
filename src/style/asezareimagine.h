#pragma once

#include <QRectF>
#include <QSizeF>

// Where a picture is drawn in a frame.
namespace AsezareImagine {

// The picture scaled by `mod` (filling the frame, its overflow to be cut, or whole inside it) and
// centred on `cadru`.
QRectF centrata(const QSizeF &imagine, const QRectF &cadru, Qt::AspectRatioMode mod = Qt::KeepAspectRatioByExpanding);

} // namespace AsezareImagine
