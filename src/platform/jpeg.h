#pragma once

#include <QImage>
#include <QString>

#include <optional>

// JPEG photos read and written straight through libjpeg-turbo: a phone photo is decoded at the
// smallest of the codec's reduced sizes that still covers the size asked for, instead of whole.
namespace Jpeg {

// The picture of a JPEG file, upright (its EXIF orientation applied), scaled so its longer side is
// at most `laturaMaxima` (0: full size), carrying its ICC colour space when it has one. None when
// the file is not a JPEG this reader takes (not a JPEG, CMYK, a broken header): the general image
// reader then has its say.
std::optional<QImage> citesteRedus(const QString &cale, int laturaMaxima);

// Writes a 32-bit picture (RGB32, or ARGB32 whose alpha is ignored, as the image writer does) as a
// baseline JPEG with 4:2:0 chroma at `calitate` (1-100). False for another format or when the
// file cannot be written; what was written stays.
bool scrie(const QImage &imagine, const QString &cale, int calitate);

} // namespace Jpeg
