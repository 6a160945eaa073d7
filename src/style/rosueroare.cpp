/*
 * Defines one fixed opaque red, shared by its callers.
 */
#include "style/rosueroare.h"

QColor Tema::rosuEroare()
{
    return QColor(255, 69, 58);
}
