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

// What the main-folder choice says of where the folder may be: the user's documents folder (its
// path) by the name the file dialog shows, which the desktop's language gives it. A documents
// folder that is the home folder itself, or none, is spoken of in general words.
QString descriereAlegereFolder(const QString &documente, const QString &acasa);

} // namespace Rutare
