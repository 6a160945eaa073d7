#pragma once

#include "model/retea.h"
#include <QPixmap>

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

// A network's shipped logo ("retele/" + the raw value, letter case kept) in its brand colour,
// `latura` logical pixels square at `scara`; a null pixmap when the resource is missing or does
// not read. Looked up again on every call.
QPixmap retea(Retea retea, int latura, double scara = 1.0);
// How much a logo is scaled about its centre inside its square frame, so the marks look alike.
double scaraRetea(Retea retea);
// The logo for a square frame of side `cadru` (scaled by `scaraRetea`); where the network has no
// logo, a disc in its colour.
QPixmap reteaInCadru(Retea retea, int cadru, double scara = 1.0);

} // namespace Sigla
