#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

// The folder card's shapes and measures for a card `latime` wide, apart from its widget. Frames are
// in card coordinates: the card is (0, 0, L, 0.82·L).
namespace GeometrieDosar {

// The back with its tab.
QPainterPath formaSpate(const QRectF &dreptunghi);

struct Masuri
{
    QRectF card;
    QRectF foaie;        // the sheet, where it stands now
    double razaFoaie;
    double marimeText;   // the sheet's text size
    double distantaText; // from the sheet's top edge to the text's
    QRectF fata;         // the front before its tilt and flattening
    double razaFata;
    double marimeSimbol;
};

// `foaie` and `fata` run from 0 (closed) to 1 (open) with their animations.
Masuri masuri(double latime, double foaie, bool plin);

// Tilt back and flattening of the front about the middle of its bottom edge, at `fata` of the way
// from closed to open.
QTransform transformareFata(const QRectF &fata, double progres);

} // namespace GeometrieDosar
