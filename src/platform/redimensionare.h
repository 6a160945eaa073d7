#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

// Pictures scaled and converted on the calling thread alone. Qt's smooth scaling and its general
// format conversions cut a large picture into parts for QThreadPool::globalInstance() and wait
// for them; that pool belongs to the window, whose paints are cut up there as well, so work done
// in the background scales and converts through these instead and never makes a paint wait.
namespace Redimensionare {

// `imagine` at exactly `marime`. Shrinking, each pixel is the average of the area it covers;
// growing, a linear blend of the nearest pixels, as a smooth QImage::scaled does. The result is
// RGB32 for a picture without alpha and premultiplied ARGB32 otherwise, and keeps the colour
// space; the picture itself comes back when it already has that size. Null for an empty size.
QImage scalata(const QImage &imagine, QSize marime);

// `imagine` in `format` (not an indexed one), converted a band of rows at a time.
QImage convertita(const QImage &imagine, QImage::Format format);

// What `cititor` reads, at `marime` (a size of the stored picture, before any turn the reader
// applies; invalid: as stored). Read whole and shrunk here: the reader's own scaling is Qt's.
QImage citita(QImageReader &cititor, QSize marime);

// The picture file `cale`, upright, its longer side at most `laturaMaxima`: a JPEG decoded at the
// codec's nearest reduced size, anything else read whole; null when it cannot be read. (The
// programs' side only: it opens the media module.)
QImage citesteRedusa(const QString &cale, int laturaMaxima);

} // namespace Redimensionare
