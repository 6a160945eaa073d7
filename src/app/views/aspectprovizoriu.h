#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include "style/fundalpuncte.h"

// The shell's few look helpers, each resolved through the shared style so the screens of the main
// window and the shared controls never disagree.
namespace AspectProvizoriu {

QColor culoareHartie();
QColor culoareFundal();     // dark appearance: the main window is always dark
QColor culoareTextStins();  // dark appearance

// Sizes are the design's points, which are logical pixels.
QFont afacad(qreal puncte, QFont::Weight greutate);
QFont sistem(qreal puncte, QFont::Weight greutate, qreal spatiere);

// A widget that only paints the background, for use behind a page.
class Fundal : public FundalPuncte
{
public:
    using FundalPuncte::FundalPuncte;
};

// Dark palette with paper-coloured text and the graphite buttons, for every screen of the main
// window.
void aplicaTema(QWidget *w);

} // namespace AspectProvizoriu
