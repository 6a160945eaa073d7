#include "style/randmeniu.h"

#include "style/tema.h"

QString RandMeniu::foaie(bool distructiv)
{
    // The colours of the application's dark palette, which lights menu items the same way; a
    // popup's buttons are styled before they reach the popup's palette.
    const QPalette paleta = Tema::paletaIntunecata(QPalette());
    return QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 6px; padding: 5px 10px; color: %1; }"
                          "QPushButton:hover, QPushButton:focus { background: %2; color: %3; }")
        .arg((distructiv ? rosuAccent() : paleta.color(QPalette::WindowText)).name(),
             paleta.color(QPalette::Highlight).name(), paleta.color(QPalette::HighlightedText).name());
}
