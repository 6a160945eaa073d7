/*
 * Computes the folder card's outline, frames and front transform from plain numbers, keeping no
 * state. Lengths are fractions of the given width or frame, so the proportions hold at any size.
 */
#include "style/geometriedosar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Traced clockwise from the left edge, each segment starting where the last one ended. r rounds
// the corners, t is the drop from the tab to the body and w sets the tab's width: a frame of 200
// by 164 gives 20, 21.32 and 80.
QPainterPath GeometrieDosar::formaSpate(const QRectF &d)
{
    const double x0 = d.left(), y0 = d.top(), x1 = d.right(), y1 = d.bottom();
    const double r = 0.1 * d.width();
    const double t = 0.13 * d.height();
    const double w = 0.4 * d.width();
    QPainterPath p;
    p.moveTo(x0, y0 + r);
    p.quadTo(x0, y0, x0 + r, y0);
    p.lineTo(x0 + w - 0.6 * r, y0);
    p.quadTo(x0 + w + 0.1 * r, y0, x0 + w + 0.4 * r, y0 + t);
    p.lineTo(x1 - r, y0 + t);
    p.quadTo(x1, y0 + t, x1, y0 + t + r);
    p.lineTo(x1, y1 - r);
    p.quadTo(x1, y1, x1 - r, y1);
    p.lineTo(x0 + r, y1);
    p.quadTo(x0, y1, x0, y1 - r);
    p.closeSubpath();
    return p;
}

GeometrieDosar::Masuri GeometrieDosar::masuri(double L, double foaie, bool plin)
{
    const double H = 0.82 * L;
    Masuri m;
    m.card = QRectF(0, 0, L, H);
    const double latimeFoaie = 0.78 * L;
    const double inaltimeFoaie = 0.62 * H;
    // For L = 200, H is 164. Closed, the sheet's top is at 39.36, just below the front's top at
    // 36.08, so it is hidden. Open and with `plin`, it rises 42.64 more, to -3.28, slightly above
    // the card.
    const double ridicare = 0.14 * H + (plin ? 0.26 * H * foaie : 0.0);
    m.foaie = QRectF((L - latimeFoaie) / 2, H - ridicare - inaltimeFoaie, latimeFoaie, inaltimeFoaie);
    m.razaFoaie = 0.07 * L;
    m.marimeText = 0.1 * L;
    m.distantaText = 0.05 * L;
    m.fata = QRectF(0, H - 0.78 * H, L, 0.78 * H);
    m.razaFata = 0.1 * L;
    m.marimeSimbol = 0.22 * L;
    return m;
}

QTransform GeometrieDosar::transformareFata(const QRectF &fata, double progres)
{
    const QPointF pivot(fata.center().x(), fata.bottom());
    const double unghi = 10.0 * progres * std::numbers::pi / 180.0;
    // The depth at which the tilt is seen: a perspective of 0.6 of the larger side.
    const double adancime = std::max(fata.width(), fata.height()) / 0.6;
    // Rotating the top away from the viewer shortens it and, seen in perspective, narrows it.
    const QTransform inclinare(1, 0, 0, 0, std::cos(unghi), -std::sin(unghi) / adancime, 0, 0, 1);
    // The factors apply in the order written: pivot to the origin, tilt, flatten, move back.
    // Points on the bottom edge have y = 0 at the tilt, so that whole edge stays fixed while the
    // top moves.
    QTransform t;
    t.translate(-pivot.x(), -pivot.y());
    t *= inclinare;
    t *= QTransform::fromScale(1, 1 - 0.13 * progres);
    t *= QTransform::fromTranslate(pivot.x(), pivot.y());
    return t;
}
