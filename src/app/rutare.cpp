/*
 * Picks the main window's screen from a snapshot of the state, reads a stored section text and
 * words the folder-choice hint; nothing here keeps state.
 */
#include "app/rutare.h"

#include <QDir>
#include <QFileInfo>

namespace Rutare {

Ecran ecranPentru(const Stare &s)
{
    if (!s.conectat)
        return Ecran::logare;
    if (s.caleRadacina.isEmpty())
        return Ecran::alegereFolder;
    // With no business yet there is nothing to unlock, so the main screen shows even when a PIN is
    // asked for.
    if (!s.deblocat && s.numarFirme > 0 && (s.cerePin || s.alegeCont))
        return Ecran::deschidere;
    return Ecran::principal;
}

Sectiune sectiuneSalvata(const QString &text)
{
    return sectiuneDin(text).value_or(Sectiune::setari);
}

QString descriereAlegereFolder(const QString &documente, const QString &acasa)
{
    // Drops a trailing slash, which would leave fileName() empty.
    const QString curat = QDir::cleanPath(documente);
    const QString nume = QFileInfo(curat).fileName();
    const bool propriu = !documente.isEmpty() && !nume.isEmpty() && curat != QDir::cleanPath(acasa);
    return QStringLiteral("Aici aplicația păstrează câte un folder pentru fiecare firmă. Poate fi în ")
           + (propriu ? nume : QStringLiteral("folderul cu documente"))
           + QStringLiteral(", pe un hard extern sau pe NAS.");
}

} // namespace Rutare
