/*
 * Turns time into a position on a closed outline and cuts a trail into pieces that can be drawn
 * along it. Positions are fractions of a lap, and a piece's ends may be negative until intinderi()
 * wraps them. The capsule keeps its points beside their running lengths from the start, so a
 * fraction becomes a point by searching the lengths and interpolating.
 */
#include "style/contur.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double Contur::faza(double secunde2001, double ocol)
{
    if (ocol <= 0)
        return 0;
    return fractie(std::fmod(secunde2001, ocol) / ocol);
}

double Contur::fractie(double x)
{
    double f = x - std::trunc(x);
    if (f < 0)
        f += 1;
    // A tiny negative remainder plus 1 can round to exactly 1, which is the start of the lap
    // again.
    return f >= 1 ? 0 : f;
}

QList<Contur::Bucata> Contur::bucati(double faza, int numar, double lungime)
{
    QList<Bucata> lista;
    for (int i = 0; i < numar; ++i) {
        const double pas = lungime / numar;
        // With the head at 0.1, 4 pieces and a length of 0.4, the second piece runs from −0.1 to 0
        // at opacity 0.75^1.8, about 0.6.
        lista.append({faza - (i + 1) * pas, faza - i * pas, std::pow(1.0 - double(i) / numar, 1.8), i == 0});
    }
    return lista;
}

QList<QPair<double, double>> Contur::intinderi(double de, double pana)
{
    const double a = fractie(de);
    const double b = fractie(pana);
    // Only the wrapped ends are compared, so a piece spanning exactly one lap counts as empty too.
    if (a == b)
        return {};
    if (b > a)
        return {{a, b}};
    // A piece from −0.05 to 0.05 wraps to 0.95 and 0.05, giving 0.95 to 1 and 0 to 0.05.
    QList<QPair<double, double>> doua{{a, 1.0}};
    if (b > 0)
        doua.append({0.0, b});
    return doua;
}

Contur::Capsula::Capsula(const QRectF &dreptunghi)
{
    const QRectF r = dreptunghi.normalized();
    const double raza = std::min(r.width(), r.height()) / 2;
    const double x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    auto adauga = [this](const QPointF &p) {
        if (!m_puncte.empty()) {
            const QPointF d = p - m_puncte.back();
            const double pas = std::hypot(d.x(), d.y());
            // Arcs and edges repeat their shared ends; dropping the repeats keeps the lengths
            // strictly increasing.
            if (pas < 1e-9)
                return;
            m_lungimi.push_back(m_lungimi.back() + pas);
        } else {
            m_lungimi.push_back(0);
        }
        m_puncte.push_back(p);
    };
    auto sfert = [&](const QPointF &centru, double deLa) {
        constexpr int pasi = 24;
        for (int i = 0; i <= pasi; ++i) {
            const double unghi = (deLa + 90.0 * i / pasi) * std::numbers::pi / 180;
            adauga(centru + QPointF(raza * std::cos(unghi), raza * std::sin(unghi)));
        }
    };
    // Screen angles: y grows downwards, so increasing angles run clockwise.
    adauga(QPointF(x0 + raza, y0));
    adauga(QPointF(x1 - raza, y0));
    sfert(QPointF(x1 - raza, y0 + raza), -90);
    adauga(QPointF(x1, y1 - raza));
    sfert(QPointF(x1 - raza, y1 - raza), 0);
    adauga(QPointF(x0 + raza, y1));
    sfert(QPointF(x0 + raza, y1 - raza), 90);
    adauga(QPointF(x0, y0 + raza));
    // The last arc ends where the first edge began, so the polyline closes itself.
    sfert(QPointF(x0 + raza, y0 + raza), 180);
}

QPointF Contur::Capsula::punct(double f) const
{
    if (m_puncte.empty())
        return {};
    const double tinta = std::clamp(f, 0.0, 1.0) * lungime();
    const auto it = std::lower_bound(m_lungimi.begin(), m_lungimi.end(), tinta);
    // Also keeps the index i − 1 below within range.
    if (it == m_lungimi.begin())
        return m_puncte.front();
    if (it == m_lungimi.end())
        return m_puncte.back();
    const size_t i = size_t(it - m_lungimi.begin());
    const double segment = m_lungimi[i] - m_lungimi[i - 1];
    const double t = segment > 0 ? (tinta - m_lungimi[i - 1]) / segment : 0;
    return m_puncte[i - 1] + (m_puncte[i] - m_puncte[i - 1]) * t;
}

QPainterPath Contur::Capsula::intindere(double a, double b) const
{
    QPainterPath drum;
    if (m_puncte.empty() || b <= a)
        return drum;
    drum.moveTo(punct(a));
    const double deLa = a * lungime();
    const double panaLa = b * lungime();
    // Strict comparisons leave out points lying on the ends, since punct() supplies both of those.
    for (size_t i = 0; i < m_puncte.size(); ++i)
        if (m_lungimi[i] > deLa && m_lungimi[i] < panaLa)
            drum.lineTo(m_puncte[i]);
    drum.lineTo(punct(b));
    return drum;
}

QPainterPath Contur::Capsula::bucata(double de, double pana) const
{
    QPainterPath drum;
    for (const auto &[a, b] : intinderi(de, pana))
        drum.addPath(intindere(a, b));
    return drum;
}
