/*
 * Makes test pictures in memory or on disk, creating the target folder first.
 */
#include "imaginidetest.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

QImage ImaginiDeTest::gradient(int latime, int inaltime)
{
    QImage imagine(latime, inaltime, QImage::Format_RGB32);
    for (int y = 0; y < inaltime; ++y) {
        auto *linie = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        for (int x = 0; x < latime; ++x)
            linie[x] = qRgb(255 * x / qMax(1, latime - 1), 255 * y / qMax(1, inaltime - 1), 128);
    }
    return imagine;
}

QString ImaginiDeTest::scrie(const QString &cale, int latime, int inaltime, const QColor &culoare)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QImage imagine(latime, inaltime, QImage::Format_RGB32);
    imagine.fill(culoare);
    imagine.save(cale);
    return cale;
}
