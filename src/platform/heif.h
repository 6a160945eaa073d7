#pragma once

#include <QImage>
#include <QString>

// HEIC/HEIF photos, which the ordinary image reader does not open.
namespace Heif {

// True when the file starts like an HEIF container (by content, not by name).
bool este(const QString &cale);

// The primary image, upright (the container's rotation and mirroring applied), scaled down so
// its longer side is at most `laturaMaxima` (0: full size). Null when it cannot be decoded.
QImage citeste(const QString &cale, int laturaMaxima = 0);

} // namespace Heif
