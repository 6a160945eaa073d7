/*
 * Tries a module's candidate paths in turn and returns the first entry point the caller accepts; a
 * copy that fails leaves only its reason, returned if no later copy works.
 */
#include "platform/incarcaremodul.h"

#include <QFileInfo>
#include <QStringList>

namespace IncarcareModul {

Deschis deschide(const QString &caleConstruire, const char *functie,
                 const std::function<bool(QFunctionPointer)> &accepta)
{
    const QString numeFisier = QFileInfo(caleConstruire).fileName();
    // Asked from whichever thread needs the module first, so not through the application object.
    const QString folderProgram =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    QStringList cai = {folderProgram + QLatin1Char('/') + numeFisier, caleConstruire};
    // A module built into the program's own folder gives the same path twice.
    cai.removeDuplicates();
    QString motiv;
    for (const QString &cale : std::as_const(cai)) {
        if (!QFileInfo::exists(cale))
            continue;
        QLibrary biblioteca(cale);
        // `biblioteca` goes away with each pass, while the returned pointer needs the code to stay
        // mapped.
        biblioteca.setLoadHints(QLibrary::PreventUnloadHint);
        if (!biblioteca.load()) {
            motiv = biblioteca.errorString();
            continue;
        }
        const QFunctionPointer intrare = biblioteca.resolve(functie);
        if (intrare && accepta(intrare))
            return {intrare, {}};
        // Also covers a missing `functie`; a later copy's failure replaces this reason.
        motiv = QStringLiteral("%1 este din altă versiune").arg(numeFisier);
    }
    // No reason was recorded when neither path exists.
    if (motiv.isEmpty())
        motiv = QStringLiteral("%1 lipsește").arg(numeFisier);
    return {nullptr, motiv};
}

} // namespace IncarcareModul
