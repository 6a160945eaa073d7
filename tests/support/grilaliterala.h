/*
 * Tries orderings of the elements and the ways to cut each one into consecutive rows, computes row
 * heights that fit a w by h area with gap g, and keeps the best scored plan. In cautaPlan a loop
 * of swaps feeds orderings to the lambda incearca, which keeps the best plan and the ratio
 * signatures already seen between calls. inaltimi computes the heights for one given split, and
 * cautaPlan repeats the same steps in its own arrays, so a change to one must be made in the
 * other. Four elements with distinct truncated ratios cost 24 * 8 = 192 layouts.
 */
#pragma once

// The preview grid's search written out literally, with nothing skipped but what the rules skip:
// every ordering by Heap's method, orderings whose truncated ratios were met before left out,
// every cut by increasing mask, strict improvement only. Slow on purpose: it is the reference the
// planner is checked against, in the tests and beside it in the benchmark.

#include "editor/planificatorgrila.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace GrilaLiterala {

using Element = PlanificatorGrila::Element;
using Plan = PlanificatorGrila::Plan;

// A row's natural height is the one at which it fills w: the width left after the gaps, divided by
// the sum of its ratios. With w 1000, g 10 and ratios 1.5 and 0.5 that is 990 / 2 = 495.
inline std::vector<double> inaltimi(const std::vector<std::vector<int>> &randuri, const QList<Element> &e, double w,
                                    double h, double g)
{
    const double z = 36;
    const int r = int(randuri.size());
    std::vector<double> n;
    for (const auto &rand : randuri) {
        double s = 0;
        for (int i : rand)
            s += e[i].raport;
        n.push_back((w - (double(rand.size()) - 1) * g) / s);
    }
    // Without rows there is nothing to cap, and max_element below must not be dereferenced on an
    // empty list.
    if (r == 0)
        return n;
    const double d = h - z * r - g * (r - 1);
    double suma = 0;
    for (double x : n)
        suma += x;
    if (suma <= d)
        return n;
    // Bisects for one cap shared by the rows, so that the sum of min(cap, natural height) fits d.
    // With natural heights 400 and 200 and d 450 it closes in on 250: the tall row shrinks and the
    // short one keeps its 200.
    double lo = 0, hi = *std::max_element(n.begin(), n.end()), ultimulMid = 0;
    for (int pas = 0; pas < 24; ++pas) {
        const double mid = (lo + hi) / 2;
        double s = 0;
        for (double x : n)
            s += std::min(mid, x);
        if (s > d) {
            hi = mid;
            ultimulMid = mid;
        } else {
            lo = mid;
        }
    }
    // A non-zero lo was tested and fits. If no mid fitted, for example because d is negative, lo
    // is still 0 and the last and smallest mid is used.
    const double t = lo == 0 ? ultimulMid : lo;
    std::vector<double> rez;
    for (double x : n)
        rez.push_back(std::min(t, x));
    return rez;
}

inline Plan cautaPlan(const QList<Element> &e, double w, double h, double g)
{
    const int n = int(e.size());
    // The negated comparisons also turn away NaN sizes, which w <= 0 would let through.
    if (n == 0 || !(w > 0) || !(h > 0))
        return {};
    std::optional<std::pair<std::array<double, 4>, Plan>> cel;
    std::set<std::vector<long long>> vazute;

    auto incearca = [&](const std::vector<int> &ordine) {
        // Orderings count as the same when their ratios, cut to three decimals, form the same
        // sequence: 1.3331 and 1.3337 both give 1333. The first such ordering met is the one
        // tried.
        std::vector<long long> semn;
        for (int i : ordine)
            semn.push_back((long long)std::trunc(e[i].raport * 1000));
        if (vazute.count(semn))
            return;
        vazute.insert(semn);
        if (n > 64)
            return;
        // Fixed arrays: the reference should cost what the rules cost, not what allocation costs.
        double sume[64], naturale[64], hr[64], minim[64];
        int numere[64];
        // Bit i of m starts a new row between positions i and i + 1. For three elements m = 2
        // gives rows {0, 1} and {2}, and m = 0 puts them in one row.
        for (unsigned long long m = 0; m < (1ull << (n - 1)); ++m) {
            int r = 0;
            sume[0] = e[ordine[0]].raport;
            numere[0] = 1;
            minim[0] = e[ordine[0]].raport;
            for (int i = 0; i + 1 < n; ++i) {
                const double x = e[ordine[size_t(i) + 1]].raport;
                if (m & (1ull << i)) {
                    ++r;
                    sume[r] = 0;
                    numere[r] = 0;
                    minim[r] = x;
                }
                sume[r] += x;
                ++numere[r];
                minim[r] = std::min(minim[r], x);
            }
            const int randuri = r + 1;
            // Row heights.
            double suma = 0, maxim = 0;
            for (int k = 0; k < randuri; ++k) {
                naturale[k] = (w - (numere[k] - 1) * g) / sume[k];
                suma += naturale[k];
                maxim = std::max(maxim, naturale[k]);
            }
            const double d = h - 36.0 * randuri - g * (randuri - 1);
            if (suma <= d) {
                for (int k = 0; k < randuri; ++k)
                    hr[k] = naturale[k];
            } else {
                double lo = 0, hi = maxim, ultimulMid = 0;
                for (int pas = 0; pas < 24; ++pas) {
                    const double mid = (lo + hi) / 2;
                    double s = 0;
                    for (int k = 0; k < randuri; ++k)
                        s += std::min(mid, naturale[k]);
                    if (s > d) {
                        hi = mid;
                        ultimulMid = mid;
                    } else {
                        lo = mid;
                    }
                }
                const double t = lo == 0 ? ultimulMid : lo;
                for (int k = 0; k < randuri; ++k)
                    hr[k] = std::min(t, naturale[k]);
            }
            double celMaiJos = hr[0];
            for (int k = 1; k < randuri; ++k)
                celMaiJos = std::min(celMaiJos, hr[k]);
            // A layout with a row of height 30 or less is dropped, which also removes those where
            // d left no room for the rows.
            if (!(celMaiJos > 30))
                continue;
            // Score.
            double aMin = 1e300, a = 0, l = 0, latimeSus = 0;
            // An element's area is its ratio times the row height squared, so the smallest ratio
            // in a row gives its smallest area. l adds up how far a row sticks out past the one
            // directly above it; a narrower row adds nothing.
            for (int k = 0; k < randuri; ++k) {
                aMin = std::min(aMin, minim[k] * hr[k] * hr[k]);
                a += sume[k] * hr[k] * hr[k];
                const double lat = sume[k] * hr[k] + g * (numere[k] - 1);
                if (k > 0)
                    l += std::max(0.0, lat - latimeSus);
                latimeSus = lat;
            }
            // Compared from left to right, larger wins: smallest element area, then less overhang,
            // then total area covered, then fewer rows. Rounding makes near equals tie, so the
            // next term decides. A smallest area of 60000 in 1000 by 600 scores 300 * 0.1 = 30.
            const std::array<double, 4> scor{std::round(300 * aMin / (w * h)), -std::round(l / 20),
                                             std::round(100 * a / (w * h)), -double(randuri)};
            if (!cel || cel->first < scor) {
                Plan plan;
                plan.randuri.append(QList<Element>{e[ordine[0]]});
                for (int i = 0; i + 1 < n; ++i) {
                    if (m & (1ull << i)) {
                        plan.randuri.append(QList<Element>{});
                    }
                    plan.randuri.last().append(e[ordine[size_t(i) + 1]]);
                }
                for (int q = 0; q < randuri; ++q)
                    plan.inaltimi.append(hr[q]);
                cel = std::make_pair(scor, plan);
            }
        }
    };

    std::vector<int> a(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        a[size_t(i)] = i;
    // c holds one loop counter per position, in place of recursion. After a swap i goes back to 0,
    // and a counter that has reached its position is reset before moving on.
    std::vector<int> c(size_t(n), 0);
    incearca(a);
    int i = 0;
    while (i < n) {
        if (c[size_t(i)] < i) {
            if (i % 2 == 0)
                std::swap(a[0], a[size_t(i)]);
            else
                std::swap(a[size_t(c[size_t(i)])], a[size_t(i)]);
            incearca(a);
            c[size_t(i)] += 1;
            i = 0;
        } else {
            c[size_t(i)] = 0;
            i += 1;
        }
    }
    if (cel)
        return cel->second;
    // If no layout passed the height limit, the elements go in one row of height 40 in their given
    // order.
    return Plan{{e}, {40}};
}

} // namespace GrilaLiterala
