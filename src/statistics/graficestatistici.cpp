/*
 * Turns daily series of figures into chart geometry and short labels. Day texts become dates,
 * dates and values become positions through `AxaZile` and `Scala`, and the line chart runs from
 * unit-square points through sorting and thinning to a monotone cubic path. The functions share no
 * state, and the current moment is mostly passed in as `acum`. Arithmetic on the 64-bit figures
 * either saturates or moves to long double, because the extremes of the range are accepted as
 * input.
 */
#include "statistics/graficestatistici.h"

#include "platform/timp.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 maximGrafice = std::numeric_limits<qint64>::max();
constexpr qint64 minimGrafice = std::numeric_limits<qint64>::min();

// Multiplies, staying inside 64 bits.
qint64 inmultesteSaturatGrafice(qint64 a, qint64 b)
{
    qint64 r = 0;
    // An overflow means neither factor is 0, so the signs alone tell which end of the range the
    // true product lies beyond.
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? minimGrafice : maximGrafice;
    return r;
}

// The smallest 1, 2 or 5 times a power of ten that is at least `brut` (which is above 0).
qint64 pasFrumosGrafice(long double brut)
{
    // Tries 1, 2, 5, then 10, 20, 50 and so on: 3.3 gives 5, and 12 gives 20. The largest power
    // that fits is 10^18; past 5 × 10^18 the step becomes the 64-bit maximum, which also ends the
    // loop.
    qint64 putere = 1;
    while (true) {
        for (const qint64 factor : {1, 2, 5}) {
            const qint64 pas = inmultesteSaturatGrafice(putere, factor);
            if (static_cast<long double>(pas) >= brut || pas == maximGrafice)
                return pas;
        }
        const qint64 urmatoarea = inmultesteSaturatGrafice(putere, 10);
        if (urmatoarea == maximGrafice)
            return maximGrafice;
        putere = urmatoarea;
    }
}

// Rounds toward minus or plus infinity to a multiple of `pas`, saturating.
qint64 multipluJosGrafice(qint64 valoare, qint64 pas)
{
    // Integer division drops the fraction toward zero, which for negatives is upward: -7 / 5 is
    // -1, so one more is taken off and the result is -10. For 7 the quotient 1 is already right
    // and gives 5.
    qint64 cat = valoare / pas;
    if (valoare % pas != 0 && valoare < 0)
        --cat;
    return inmultesteSaturatGrafice(cat, pas);
}

qint64 multipluSusGrafice(qint64 valoare, qint64 pas)
{
    // The mirror case: 7 / 5 is 1 and must go up to 2, giving 10, while -7 / 5 is -1 and already
    // gives -5.
    qint64 cat = valoare / pas;
    if (valoare % pas != 0 && valoare > 0)
        ++cat;
    return inmultesteSaturatGrafice(cat, pas);
}

} // namespace

qint64 GraficeStatistici::scadeSaturat(qint64 a, qint64 b)
{
    qint64 r = 0;
    // A difference can pass the top only when `b` is negative, and the bottom only when it is
    // positive.
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? maximGrafice : minimGrafice;
    return r;
}

qint64 GraficeStatistici::adunaSaturat(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? maximGrafice : minimGrafice;
    return r;
}

QDateTime GraficeStatistici::dataZilei(const QString &zi, const QDateTime &acum)
{
    // The strict form alone: "2025-3-1" or a day with a time after it is no day of the files.
    if (zi.size() == 10) {
        if (const std::optional<QDate> data = Timp::ziDinText(zi); data && data->isValid())
            return data->startOfDay();
    }
    return acum;
}

QDateTime GraficeStatistici::dataZilei(const QString &zi)
{
    return dataZilei(zi, QDateTime::currentDateTime());
}

QString GraficeStatistici::etichetaZilei(const QString &zi)
{
    return Timp::localeRomana().toString(dataZilei(zi).date(), QStringLiteral("d MMM"));
}

QString GraficeStatistici::textCrestere(qint64 crestere, const QString &deLa)
{
    const QString semn = crestere >= 0 ? QStringLiteral("+") : QString();
    return semn + QString::number(crestere) + QStringLiteral(" din ") + etichetaZilei(deLa);
}

GraficeStatistici::AxaZile GraficeStatistici::AxaZile::din(const QList<ValoareZi> &serie, const QDateTime &acum)
{
    AxaZile axa;
    QDate prima;
    QDate ultima;
    for (const ValoareZi &v : serie) {
        // A text that is no day counts as the day of `acum`, so it can stretch the axis up to
        // there.
        const QDate zi = dataZilei(v.zi, acum).date();
        if (!prima.isValid() || zi < prima)
            prima = zi;
        if (!ultima.isValid() || zi > ultima)
            ultima = zi;
    }
    if (!prima.isValid()) {
        axa.inceput = acum.date();
        axa.zile = 1;
        return axa;
    }
    axa.inceput = prima;
    // Both ends count: from 1 March to 3 March there are 2 days between the dates, but 3 slots.
    axa.zile = prima.daysTo(ultima) + 1;
    return axa;
}

double GraficeStatistici::AxaZile::x(const QDate &zi, double latime) const
{
    return double(inceput.daysTo(zi)) * latimeZi(latime);
}

double GraficeStatistici::AxaZile::latimeZi(double latime) const
{
    return latime / double(std::max<qint64>(1, zile));
}

QList<QDate> GraficeStatistici::AxaZile::etichete(int dorite) const
{
    QList<QDate> rezultat;
    // Division rounded up, so there are no more labels than wished for: 31 days and 3 labels give
    // (31 + 2) / 3 = 11, that is days 0, 11 and 22. Both lower limits of 1 keep the divisor and
    // the step above zero.
    const qint64 pas = std::max<qint64>(1, (zile + std::max(1, dorite) - 1) / std::max(1, dorite));
    for (qint64 i = 0; i < zile; i += pas)
        rezultat.append(inceput.addDays(i));
    return rezultat;
}

GraficeStatistici::Scala GraficeStatistici::Scala::intre(qint64 minim, qint64 maxim)
{
    if (maxim < minim)
        std::swap(minim, maxim);
    // A flat 5 becomes 4 to 6. At either end of the 64-bit range one side saturates, but the other
    // still moves, so the range is not empty.
    if (minim == maxim) {
        minim = scadeSaturat(minim, 1);
        maxim = adunaSaturat(maxim, 1);
    }
    return {minim, maxim};
}

double GraficeStatistici::Scala::y(qint64 valoare, double inaltime) const
{
    // In long double: the difference of two 64-bit values does not fit 64 bits.
    const long double intindere = static_cast<long double>(maxim) - static_cast<long double>(minim);
    // `intre` does not produce an empty range, but the fields are open to direct filling; the
    // middle is used then instead of dividing by zero.
    if (intindere <= 0)
        return inaltime / 2;
    // The share is turned over because y grows downward: 75 on a scale of 50 to 150 is a quarter
    // of the way up, so at a height of 200 it lies at 150.
    const long double parte = (static_cast<long double>(valoare) - static_cast<long double>(minim)) / intindere;
    return double((1.0L - parte) * inaltime);
}

QList<qint64> GraficeStatistici::valoriAxa(qint64 minim, qint64 maxim, int dorite)
{
    const Scala scala = Scala::intre(minim, maxim);
    const long double intindere = static_cast<long double>(scala.maxim) - static_cast<long double>(scala.minim);
    // For 0 to 100 and 3 marks the raw step 33.3 becomes 50, giving 0, 50 and 100.
    const qint64 pas = pasFrumosGrafice(intindere / std::max(1, dorite));
    QList<qint64> valori;
    // A flat series takes its marks from the widened scale: 7 alone is widened to 6 to 8, the step
    // is 1, and the marks are 6, 7 and 8.
    const qint64 jos = minim == maxim ? multipluJosGrafice(scala.minim, pas) : multipluJosGrafice(std::min(minim, maxim), pas);
    const qint64 sus = minim == maxim ? multipluSusGrafice(scala.maxim, pas) : multipluSusGrafice(std::max(minim, maxim), pas);
    for (qint64 v = jos;; v = adunaSaturat(v, pas)) {
        valori.append(v);
        // At the maximum the saturated sum would repeat the same mark forever, hence the second
        // test. The last one caps the list at 65 marks.
        if (v >= sus || v == maximGrafice || valori.size() > 64)
            break;
    }
    return valori;
}

qsizetype GraficeStatistici::indiceVarf(const QList<ValoareZi> &serie)
{
    qsizetype varf = serie.isEmpty() ? -1 : 0;
    for (qsizetype i = 1; i < serie.size(); ++i) {
        if (serie.at(i).valoare > serie.at(varf).valoare)
            varf = i;
    }
    return varf;
}

QList<double> GraficeStatistici::panteMonotone(const QList<QPointF> &puncte)
{
    const qsizetype n = puncte.size();
    QList<double> m(n, 0.0);
    if (n < 2)
        return m;
    QList<double> d(n - 1, 0.0);
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const double h = puncte.at(k + 1).x() - puncte.at(k).x();
        // Two points on the same x have no slope; 0 avoids the division.
        d[k] = h > 0 ? (puncte.at(k + 1).y() - puncte.at(k).y()) / h : 0.0;
    }
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    for (qsizetype k = 1; k + 1 < n; ++k)
        m[k] = (d[k - 1] * d[k] <= 0) ? 0.0 : (d[k - 1] + d[k]) / 2;
    for (qsizetype k = 0; k + 1 < n; ++k) {
        // A level stretch needs both tangents at 0, or the curve would bulge between two equal
        // values.
        if (d[k] == 0) {
            m[k] = 0;
            m[k + 1] = 0;
            continue;
        }
        // Both tangents share the slope's sign here; only their size can carry the curve too far.
        const double a = m[k] / d[k];
        const double b = m[k + 1] / d[k];
        const double s = a * a + b * b;
        // Keeps the pair of ratios within a circle of radius 3, enough for the cubic to stay
        // monotone. With a = b = 3, s is 18 and both shrink to about 2.12. The walk goes left to
        // right, so `m[k]` may already have been reduced by the previous stretch.
        if (s > 9) {
            const double t = 3 / std::sqrt(s);
            m[k] = t * a * d[k];
            m[k + 1] = t * b * d[k];
        }
    }
    return m;
}

QPainterPath GraficeStatistici::curbaMonotona(const QList<QPointF> &puncte)
{
    QPainterPath cale;
    if (puncte.isEmpty())
        return cale;
    cale.moveTo(puncte.first());
    const QList<double> m = panteMonotone(puncte);
    for (qsizetype k = 0; k + 1 < puncte.size(); ++k) {
        const QPointF &p0 = puncte.at(k);
        const QPointF &p1 = puncte.at(k + 1);
        // A cubic with given end tangents has its Bézier control points a third of the way in from
        // each end, along those tangents.
        const double h = (p1.x() - p0.x()) / 3;
        cale.cubicTo(QPointF(p0.x() + h, p0.y() + m.at(k) * h), QPointF(p1.x() - h, p1.y() - m.at(k + 1) * h), p1);
    }
    return cale;
}

QList<QPointF> GraficeStatistici::puncteVizibile(const QList<QPointF> &puncte, int coloane)
{
    if (coloane < 1 || puncte.size() <= 4 * qsizetype(coloane))
        return puncte;
    QList<QPointF> rezultat;
    rezultat.reserve(4 * qsizetype(coloane));
    qsizetype inceput = 0;
    while (inceput < puncte.size()) {
        // x = 1 would fall in column `coloane`, one past the last, so it is clamped into the last.
        const int coloana = std::clamp(int(puncte.at(inceput).x() * coloane), 0, coloane - 1);
        qsizetype sfarsit = inceput + 1;
        qsizetype sus = inceput;
        qsizetype jos = inceput;
        while (sfarsit < puncte.size()
               && std::clamp(int(puncte.at(sfarsit).x() * coloane), 0, coloane - 1) == coloana) {
            // Smaller y is higher on the chart, so `sus` follows the least y and `jos` the
            // greatest.
            if (puncte.at(sfarsit).y() < puncte.at(sus).y())
                sus = sfarsit;
            if (puncte.at(sfarsit).y() > puncte.at(jos).y())
                jos = sfarsit;
            ++sfarsit;
        }
        // The first, the extremes in their order, the last: the line enters, spans and leaves the
        // column as the whole run of points does.
        const std::array<qsizetype, 4> alese{inceput, std::min(sus, jos), std::max(sus, jos), sfarsit - 1};
        // The four indices never decrease, so equal ones are neighbours and one comparison drops
        // repeats. A column with a single point yields it once.
        for (std::size_t i = 0; i < alese.size(); ++i) {
            if (i == 0 || alese[i] != alese[i - 1])
                rezultat.append(puncte.at(alese[i]));
        }
        inceput = sfarsit;
    }
    return rezultat;
}

QPainterPath GraficeStatistici::curbaUnitara(const QList<ValoareZi> &serie, const QDateTime &acum, int coloane)
{
    if (serie.isEmpty())
        return {};
    QList<QDate> zile;
    zile.reserve(serie.size());
    for (const ValoareZi &v : serie)
        zile.append(dataZilei(v.zi, acum).date());
    QDate prima = zile.first();
    QDate ultima = prima;
    qint64 minim = serie.first().valoare;
    qint64 maxim = minim;
    for (qsizetype i = 0; i < serie.size(); ++i) {
        prima = std::min(prima, zile.at(i));
        ultima = std::max(ultima, zile.at(i));
        minim = std::min(minim, serie.at(i).valoare);
        maxim = std::max(maxim, serie.at(i).valoare);
    }
    // Zero is not forced in: the line spans the whole height between the extremes.
    const Scala scala = Scala::intre(minim, maxim);
    const qint64 intindere = prima.daysTo(ultima);
    QList<QPointF> puncte;
    puncte.reserve(serie.size());
    for (qsizetype i = 0; i < serie.size(); ++i) {
        // When all values share one day there is no span to divide by, and they all sit at x 0.
        const double x = intindere > 0 ? double(prima.daysTo(zile.at(i))) / double(intindere) : 0.0;
        puncte.append({x, scala.y(serie.at(i).valoare, 1.0)});
    }
    // The files need not be in day order, but the thinning and the tangents need ascending x.
    // Being stable, the sort keeps values of the same day in their series order.
    std::stable_sort(puncte.begin(), puncte.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    return curbaMonotona(puncteVizibile(puncte, coloane));
}
