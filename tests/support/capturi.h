#pragma once

#include <QImage>
#include <QString>

class QWidget;

// A widget rendered offscreen, for pixel checks; also written as PNG into the folder named by
// CORVALINA_CAPTURI when it is set, so a person can look at it.
namespace Capturi {
QImage fa(QWidget *widget, const QString &nume);
} // namespace Capturi
