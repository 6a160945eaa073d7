#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <optional>

class QWidget;

// A capsule of frosted glass lying on the dotted background: the background beneath it,
// magnified and blurred, tinted from both ends, lit where the pointer is, with a two-tone rim and
// a drop shadow.
namespace CardSticla {

struct Aspect
{
    QColor nuanta;        // glows from the left end
    QColor nuantaDreapta; // glows 31 points in from the right end
    std::optional<QPointF> lumina; // the pointer, in the card's coordinates
    double marire = 1.22;
};

inline constexpr double razaEstompare = 14;
inline constexpr double pixeliPePunctSticla = 0.25;
inline constexpr double departareNuantaDreapta = 31;

// Where the trailing tint and the pointer light sit, as fractions of the card's size; a card
// narrower or lower than one point divides by one.
QPointF centruNuantaDreapta(const QSizeF &card);
QPointF centruLumina(const QPointF &lumina, const QSizeF &card);

// From the background's own coordinates to the card's: the background is magnified about the
// point under the card's centre, which stays in place. `card` and `fundal` in window coordinates.
QTransform transformareSticla(const QRectF &card, const QRectF &fundal, double marire);

// The glass layer: the magnified background under `card`, blurred without a transparent fringe,
// at `pixeliPePunctSticla` whatever the display (drawn enlarged). A null image when the background
// has not been measured (width 0).
QImage sticla(const QRectF &card, const QRectF &fundal, double marire);

// The glass of one card of a widget, made again only when the card, the widget's place in its
// window or the background frame moves: painting a card again (hover, focus) blurs nothing.
class Pastrata
{
public:
    // `card` in the widget's coordinates, at rest.
    const QImage &pentru(const QWidget *widget, const QRectF &card, double marire);

private:
    QImage m_sticla;
    QRectF m_card;
    QRectF m_fundal;
    double m_marire = 0;
};

// The whole card in `dreptunghi` (the card's own rectangle in the painter's coordinates), with
// the glass image when there is one; the shadow falls outside the rectangle.
void deseneaza(QPainter &pictor, const QRectF &dreptunghi, const Aspect &aspect, const QImage &sticla);

} // namespace CardSticla
