#pragma once

#include <QPainter>
#include <QRectF>

class QWidget;

// The keyboard focus ring of every control our style draws: an orange line a little outside the
// control's shape, shown once the user moves the focus with the keyboard in that window.
namespace InelFocus {

inline constexpr double grosime = 2;
inline constexpr double departare = 1.5;
// How far the ring reaches beyond the shape it surrounds.
inline constexpr double intindere = departare + grosime;

// `widget` holds the focus and its window has seen the keyboard move it (a click alone shows no ring).
bool arata(const QWidget *widget);

// The ring around a rounded rectangle of corner radius `raza` (a capsule: half its height).
void deseneaza(QPainter &pictor, const QRectF &forma, double raza);
// The ring laid just inside `forma`, for controls that fill their whole widget.
void deseneazaInauntru(QPainter &pictor, const QRectF &forma, double raza);

} // namespace InelFocus
