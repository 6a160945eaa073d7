#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Small generated pictures for tests.
namespace ImaginiDeTest {

// A picture with a colour gradient, so crops and rotations are visible in its pixels.
QImage gradient(int latime, int inaltime);
// Writes a JPEG (or PNG by extension) of the given size; returns the path.
QString scrie(const QString &cale, int latime, int inaltime, const QColor &culoare = Qt::red);

} // namespace ImaginiDeTest
