#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// The few colours, the font and the plain dotted background the shell's screens need until the
// shared style arrives; each has the shared style's name and value, so that swapping them is a
// matter of includes.
namespace AspectProvizoriu {

inline QColor culoareHartie() { return QColor(237, 231, 220); }
inline QColor culoareFundal() { return QColor(0x1A, 0x19, 0x17); }   // dark appearance
inline QColor culoareTextStins() { return QColor(0xBD, 0xB3, 0x97); } // dark appearance

// Sizes are the design's points, which are logical pixels.
QFont afacad(qreal puncte, QFont::Weight greutate);
QFont sistem(qreal puncte, QFont::Weight greutate, qreal spatiere);

// The application's background with its dots, filling the widget it is given.
void deseneazaFundal(QPainter &p, const QRect &zona);

// A widget that only paints the background, for use behind a page.
class Fundal : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override;
};

// Dark palette with paper-coloured text, for every screen of the main window.
void aplicaTema(QWidget *w);

} // namespace AspectProvizoriu
