/*
 * Decides when a focus ring is due and strokes it around or just inside a shape. The drawing
 * functions do not ask arata() themselves, which leaves that to the caller, and they restore the
 * painter's state.
 */
#include "style/inelfocus.h"

#include "style/tema.h"

#include <QWidget>

bool InelFocus::arata(const QWidget *widget)
{
    return widget && widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void InelFocus::deseneaza(QPainter &pictor, const QRectF &forma, double raza)
{
    // The pen is centred on its path, so d = 1.5 + 1 = 2.5 makes the line cover 1.5 to 3.5 outside
    // the shape, just as far as `intindere`. The radius grows by d too, keeping the corners
    // concentric.
    const double d = departare + grosime / 2;
    const QRectF inel = forma.adjusted(-d, -d, d, d);
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);
    pictor.setPen(QPen(portocaliuAccent(), grosime));
    pictor.setBrush(Qt::NoBrush);
    pictor.drawRoundedRect(inel, raza + d, raza + d);
    pictor.restore();
}

void InelFocus::deseneazaInauntru(QPainter &pictor, const QRectF &forma, double raza)
{
    const double d = grosime / 2;
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);
    pictor.setPen(QPen(portocaliuAccent(), grosime));
    pictor.setBrush(Qt::NoBrush);
    // Here d is 1, so the line covers the outermost 2 pixels; radii below 1 are held at 0 instead
    // of turning negative.
    pictor.drawRoundedRect(forma.adjusted(d, d, -d, -d), std::max(0.0, raza - d), std::max(0.0, raza - d));
    pictor.restore();
}
