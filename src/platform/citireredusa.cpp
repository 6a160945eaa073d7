#include "platform/jpeg.h"
#include "platform/redimensionare.h"

#include <QImageReader>

#include <cmath>

// Apart from the scaler, which the media module carries too: this one opens that module.
QImage Redimensionare::citesteRedusa(const QString &cale, int laturaMaxima)
{
    if (std::optional<QImage> jpeg = Jpeg::citesteRedus(cale, laturaMaxima))
        return *std::move(jpeg);
    QImageReader cititor(cale);
    cititor.setAutoTransform(true);
    // The size is the stored one, before any turn; the longer side is the same either way.
    const QSize stocata = cititor.size();
    const int lunga = std::max(stocata.width(), stocata.height());
    QSize redusa;
    if (stocata.isValid() && lunga > laturaMaxima) {
        const double factor = double(laturaMaxima) / lunga;
        redusa = QSize(std::max(1, int(std::lround(stocata.width() * factor))),
                       std::max(1, int(std::lround(stocata.height() * factor))));
    }
    const QImage imagine = citita(cititor, redusa);
    if (imagine.isNull() || std::max(imagine.width(), imagine.height()) <= laturaMaxima)
        return imagine;
    return scalata(imagine, imagine.size().scaled(laturaMaxima, laturaMaxima, Qt::KeepAspectRatio));
}
