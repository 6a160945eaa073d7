#include "app/rutare.h"

namespace Rutare {

Ecran ecranPentru(const Stare &s)
{
    if (!s.conectat)
        return Ecran::logare;
    if (s.caleRadacina.isEmpty())
        return Ecran::alegereFolder;
    if (!s.deblocat && s.numarFirme > 0 && (s.cerePin || s.alegeCont))
        return Ecran::deschidere;
    return Ecran::principal;
}

Sectiune sectiuneSalvata(const QString &text)
{
    return sectiuneDin(text).value_or(Sectiune::setari);
}

} // namespace Rutare
