/*
 * Derives a font from a base one, keeping its family and other attributes.
 */
#include "style/fonturi.h"

QFont fontDin(const QFont &baza, int pixeli, QFont::Weight greutate, double spatiere)
{
    QFont f = baza;
    f.setPixelSize(pixeli);
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spatiere);
    return f;
}
