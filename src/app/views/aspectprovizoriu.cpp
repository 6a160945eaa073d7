/*
 * Forwards colours, fonts and the dark theme to the shared style, building only the system font
 * itself.
 */
#include "app/views/aspectprovizoriu.h"

#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QPainter>

namespace AspectProvizoriu {

QColor culoareHartie()
{
    return ::hartie();
}

QColor culoareFundal()
{
    return Tema::fundal().rezolva(true);
}

QColor culoareTextStins()
{
    return Tema::textSecundar().rezolva(true);
}

QFont afacad(qreal puncte, QFont::Weight greutate)
{
    return ::fontAfacad(puncte, greutate);
}

QFont sistem(qreal puncte, QFont::Weight greutate, qreal spatiere)
{
    QFont f;
    // Pixel sizes are whole numbers, so a size of 12.5 becomes 13.
    f.setPixelSize(qRound(puncte));
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spatiere);
    return f;
}

void aplicaTema(QWidget *w)
{
    // Built from the widget's current palette, which it then replaces.
    w->setPalette(Tema::paletaIntunecata(w->palette()));
    StilGrafit::aplica(w);
}

} // namespace AspectProvizoriu
