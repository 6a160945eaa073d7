/*
 * Recognises a film by its file extension and words the question asked before it replaces a
 * draft's photos.
 */
#include "editor/filmpestefotografii.h"

#include "editor/schitapostare.h"

#include <QFileInfo>

bool esteFisierFilm(const QString &cale)
{
    // Lower case makes "A.MP4" count as well.
    const QString extensie = QFileInfo(cale).suffix().toLower();
    return extensie == QLatin1String("mp4") || extensie == QLatin1String("mov") || extensie == QLatin1String("m4v");
}

std::optional<QString> intrebareFilmPesteFotografii(const SchitaPostare &schita, const QString &cale)
{
    const qsizetype numar = schita.listaFotografii().size();
    if (numar == 0 || !esteFisierFilm(cale))
        return std::nullopt;
    if (numar == 1)
        return QStringLiteral("Filmul ia locul fotografiei. Continui?");
    // From twenty on, Romanian puts "de" between a number and its noun.
    const qsizetype rest = numar % 100;
    // Only the last two digits decide: 19 and 101 go without "de", while 20, 100 and 120 take it.
    const QString de = (rest == 0 || rest >= 20) ? QStringLiteral("de ") : QString();
    return QStringLiteral("Filmul ia locul celor %1 %2fotografii. Continui?").arg(numar).arg(de);
}
