#pragma once

#include "model/sectiune.h"

#include <QString>

// Which screen fills the main window, decided afresh on every change the root view observes.
namespace Rutare {

enum class Ecran { logare, alegereFolder, deschidere, principal };

struct Stare
{
    bool conectat = false;
    QString caleRadacina;
    bool deblocat = false;
    int numarFirme = 0;
    bool cerePin = false;
    bool alegeCont = false;
};

Ecran ecranPentru(const Stare &stare);

// The section a saved text names; `setari` for a missing text or one that names no section.
Sectiune sectiuneSalvata(const QString &text);

} // namespace Rutare
