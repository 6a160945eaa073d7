#include "app/pornire.h"

QList<Pornire::Pas> Pornire::pasi(bool demo, bool lucru)
{
    QList<Pas> p;
    if (demo)
        p << Pas::demo;
    if (lucru)
        p << Pas::setariBuildNormal;
    p << Pas::depozit << Pas::font;
    if (!demo)
        p << Pas::delegatNotificari;
    if (!demo && !lucru)
        p << Pas::elementPornire;
    p << Pas::tastaAjutor << Pas::actualizator;
    // The two flags are never both set; the work build answers replies and nothing else.
    if (lucru && !demo)
        p << Pas::buclaRaspunsuri;
    else
        p << Pas::buclaPrincipala << Pas::buclaZilnica;
    return p;
}
