#pragma once

#include "statistics/formatarenumar.h"

#include "statistics/statisticicont.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

// The figures as the statistics views write them, and the geometry of their two small charts,
// kept apart from any widget so that it can be checked on its own. Figures come from files that
// other tools write: every sum, difference and scale here saturates instead of overflowing.


namespace GraficeStatistici {

qint64 scadeSaturat(qint64 a, qint64 b);
qint64 adunaSaturat(qint64 a, qint64 b);

// The start of the day "yyyy-MM-dd" in local time; `acum` when the text is not such a day.
QDateTime dataZilei(const QString &zi, const QDateTime &acum);
QDateTime dataZilei(const QString &zi);
// The day as "d MMM" in Romanian ("3 dec."); today's date for a text that is not a day.
QString etichetaZilei(const QString &zi);

// "+12 din 3 dec.": a plus before a growth of 0 or more, the minus of a negative one, plain digits.
QString textCrestere(qint64 crestere, const QString &deLa);

// The calendar days that a daily chart spans: from its earliest to its latest day, both whole.
struct AxaZile
{
    QDate inceput;
    qint64 zile = 1;

    static AxaZile din(const QList<ValoareZi> &serie, const QDateTime &acum);
    // The left edge and the width of a day's slot on a chart `latime` wide. A day that the
    // series lacks keeps its slot, so it shows as an empty place.
    double x(const QDate &zi, double latime) const;
    double latimeZi(double latime) const;
    // The days that carry a label: the first, then every step that gives about `dorite` labels.
    QList<QDate> etichete(int dorite = 3) const;
};

// A value range that is never empty: when the smallest and the largest are equal it is widened
// around them, so a flat series still has a scale.
struct Scala
{
    qint64 minim = 0;
    qint64 maxim = 1;

    static Scala intre(qint64 minim, qint64 maxim);
    // The place of `valoare` on an axis `inaltime` high, 0 at the top.
    double y(qint64 valoare, double inaltime) const;
};

// "Nice" marks (1, 2 or 5 times a power of ten) covering `minim` to `maxim`, about `dorite` of them,
// in ascending order; the first is at or below `minim` and the last at or above `maxim`.
QList<qint64> valoriAxa(qint64 minim, qint64 maxim, int dorite = 3);

// The index of the highest value, the earliest among equal highest; -1 for an empty series.
qsizetype indiceVarf(const QList<ValoareZi> &serie);

// The tangents of a monotone cubic through points of ascending x (Fritsch–Carlson): between two
// points the curve never leaves the range of their two values.
QList<double> panteMonotone(const QList<QPointF> &puncte);
// The curve itself as Bézier segments; a single point gives a path holding only that point.
QPainterPath curbaMonotona(const QList<QPointF> &puncte);

// A series' monotone curve on the unit square, worked out once per series: each value at its
// calendar day (x 0 on the first day, 1 on the last) and between the extremes seen (y 0 at the
// highest, 1 at the lowest). The curve keeps its shape when scaled on either axis, so a chart
// only maps it onto its area; years of days make it too slow to work out at every paint. Past
// `coloane` columns across, the points are thinned as `puncteVizibile` does.
QPainterPath curbaUnitara(const QList<ValoareZi> &serie, const QDateTime &acum, int coloane = 512);

// Points of ascending x in [0, 1] thinned to what `coloane` columns can show: within a column, the
// first, the highest, the lowest and the last, in their order. Drawing years of days into a chart
// a hundred-odd pixels wide costs far more than it shows; the thinned line covers the same pixels.
// Fewer points than four per column are kept as they are.
QList<QPointF> puncteVizibile(const QList<QPointF> &puncte, int coloane);

} // namespace GraficeStatistici
