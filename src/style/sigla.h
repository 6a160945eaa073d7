#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What the business logo badge decides without a widget.
namespace Sigla {

// Looked for in this order in the business's working folder.
const QStringList &numeFisiere();

// First letters of the first two words, upper-cased; "?" when there are none.
QString initiale(const QString &nume);

// The first logo file of `folder` that opens as an image, read so that it covers a square of
// `latura` device pixels; a null image when there is none.
QImage incarca(const QString &folder, int latura);

// Where an image of `imagine` size goes to fill a square of side `latura` centred at the origin
// square's centre, keeping its proportions (the overflow is cut away).
QRectF umplere(const QSizeF &imagine, double latura);

} // namespace Sigla
