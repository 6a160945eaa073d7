#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>

// The glass capsule of the magnifier.
namespace Sticla {

// The magnification the menus use.
inline constexpr QSizeF marireMeniu{1.12, 1.18};

// What the glass covers over an entry `intrare`, scaled about its centre.
QRectF acoperire(const QRectF &intrare, const QSizeF &marire);

// Fill, rim, highlight and shadow of the glass over `intrare`.
void deseneaza(QPainter &pictor, const QRectF &intrare, const QSizeF &marire);

} // namespace Sticla
