#pragma once

#include <QList>
#include <QPainterPath>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <vector>

// The glowing outline's arithmetic: where the comet is, how its trail is cut, and the stretches of
// a capsule's outline that each piece covers.
namespace Contur {

// Fraction of the lap at `secunde2001` seconds since 2001-01-01 UTC; every outline with the same
// lap time runs in step.
double faza(double secunde2001, double ocol);

// x − trunc(x), plus 1 when negative: always in [0, 1).
double fractie(double x);

struct Bucata
{
    double de;
    double pana;
    double opacitate;
    bool cap; // the head: white, round caps
};

// The `numar` pieces of a trail of `lungime` whose head is at `faza`, head first.
QList<Bucata> bucati(double faza, int numar, double lungime);

// The stretches of the outline, as fractions, that a piece from `de` to `pana` covers: one, or two
// when it runs across the start point; none when it is empty.
QList<QPair<double, double>> intinderi(double de, double pana);

// A capsule's outline as a polyline that can be cut by fractions of its length. It starts at the
// left end of the top edge and runs clockwise.
class Capsula
{
public:
    explicit Capsula(const QRectF &dreptunghi);

    double lungime() const { return m_lungimi.empty() ? 0 : m_lungimi.back(); }
    QPointF punct(double fractie) const;
    // The stretch from fraction `a` to `b` (0 ≤ a ≤ b ≤ 1).
    QPainterPath intindere(double a, double b) const;
    // A piece as drawn: one or two stretches.
    QPainterPath bucata(double de, double pana) const;

private:
    std::vector<QPointF> m_puncte;
    std::vector<double> m_lungimi;
};

} // namespace Contur
