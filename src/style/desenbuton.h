#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The graphite capsule button, apart from any widget.
namespace DesenButon {

inline constexpr double inaltime = 44;
inline constexpr double spatiuLateral = 22;

// Where the capsule leaves room around itself for its shadow and its hover growth; the widget is
// the capsule plus these.
QMarginsF margini();

// The label's font: the system family, 13 bold, tracking 0.3.
QFont font(const QFont &sistem);

// Capsule size for a label `latimeEticheta` wide.
QSizeF marimeCapsula(double latimeEticheta);

// `peste` and `apasat` run from 0 to 1 while their animations play; `peste` already counts only
// when the button is enabled.
struct Stare
{
    double peste = 0;
    double apasat = 0;
    bool activ = true;
    // The keyboard focus ring.
    bool focus = false;
    // What Enter presses in a dialog: an orange rim instead of the white one.
    bool implicit = false;
    // The label in the accent orange instead of paper.
    bool accent = false;
};

// The label as drawn: a mnemonic "&" (Qt's own texts and their translations carry them) is not
// shown, and "&&" is a single "&".
QString eticheta(const QString &text);

double scara(const Stare &stare);
double opacitateGrafit(const Stare &stare);
double spalareAlba(const Stare &stare);
double opacitate(const Stare &stare);

void deseneaza(QPainter &pictor, const QRectF &capsula, const Stare &stare, const QString &eticheta,
               const QFont &font);

} // namespace DesenButon
