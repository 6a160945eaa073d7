#pragma once

#include <optional>

// Where a scrolled list stands, for a scroll handle drawn by the application: how far it is
// scrolled, how tall its content is and how tall the visible part is (all in points).
struct Derulare
{
    double pozitie = 0;
    double continut = 0;
    double vizibil = 0;

    bool operator==(const Derulare &) const = default;

    // From a scroll bar's value and the content's and viewport's heights.
    static Derulare dinGeometrie(double valoare, double continut, double vizibil);
};

// The thumb of the handle: its length and how far its top sits below the track's top.
struct Deget
{
    double lungime = 0;
    double sus = 0;
};

// None when there is nothing to scroll (the content at most one point taller than the view).
std::optional<Deget> degetDerulare(const Derulare &d);

#include "model/proportie.h"

#include <QSizeF>

// The smallest framing area of a network's editing panel at the network's proportion: upright
// proportions reach 640 points high, the others 560 wide.
QSizeF marimeMinimaIncadrare(Proportie proportie);
// The framing area in the space it gets: at least the minimum, at most 728 x 936, keeping the
// proportion.
QSizeF marimeIncadrare(Proportie proportie, QSizeF spatiu);
