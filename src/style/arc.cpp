/*
 * Computes a damped spring in closed form and exposes it as Qt easing curves with matching
 * durations. A custom QEasingCurve takes a plain function pointer, so the spring's numbers are
 * template arguments. They must equal the pair given to the matching duration function, or the
 * motion plays at the wrong speed.
 */
#include "style/arc.h"

#include <cmath>
#include <numbers>

double Arc::pozitie(double raspuns, double amortizare, double t)
{
    const double omega = 2 * std::numbers::pi / raspuns;
    const double zeta = amortizare;
    // From 1 upwards the critically damped formula applies, since omegaD below would be zero or
    // not a number.
    if (zeta >= 1)
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
}

double Arc::durata(double raspuns, double amortizare)
{
    const double omega = 2 * std::numbers::pi / raspuns;
    // The decay exp(-zeta * omega * t) reaches 1/1000 here: 0.38 s with 0.58 gives about 0.720 s.
    return std::log(1000.0) / (std::min(amortizare, 1.0) * omega);
}

namespace {

template <int RaspunsMs, int AmortizareProcente>
qreal curba(qreal progres)
{
    constexpr double raspuns = RaspunsMs / 1000.0;
    constexpr double amortizare = AmortizareProcente / 100.0;
    // The spring is still slightly off at its duration, so the end is pinned to 1.
    if (progres >= 1)
        return 1;
    return Arc::pozitie(raspuns, amortizare, progres * Arc::durata(raspuns, amortizare));
}

} // namespace

QEasingCurve Arc::curbaPeste()
{
    QEasingCurve c;
    c.setCustomType(&curba<380, 58>);
    return c;
}

QEasingCurve Arc::curbaAles()
{
    QEasingCurve c;
    c.setCustomType(&curba<420, 75>);
    return c;
}

int Arc::durataPesteMs()
{
    return int(std::lround(durata(0.38, 0.58) * 1000));
}

int Arc::durataAlesMs()
{
    return int(std::lround(durata(0.42, 0.75) * 1000));
}

QEasingCurve Arc::curbaLista()
{
    QEasingCurve c;
    c.setCustomType(&curba<350, 78>);
    return c;
}

QEasingCurve Arc::curbaRevenire()
{
    QEasingCurve c;
    c.setCustomType(&curba<350, 80>);
    return c;
}

int Arc::durataListaMs()
{
    return int(std::lround(durata(0.35, 0.78) * 1000));
}

int Arc::durataRevenireMs()
{
    return int(std::lround(durata(0.35, 0.8) * 1000));
}
