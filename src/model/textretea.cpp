/*
 * Builds the text in two passes: first each part is chosen, the network's variant before the
 * common one, then blanks are dropped. Because dropping comes after choosing, a variant set to
 * empty removes that part instead of bringing back the common text.
 */
#include "model/textretea.h"

#include <QStringList>

QString compuneTextRetea(Retea retea, const QString &titlu, const QString &text, const QString &hashtaguri,
                         const QMap<Retea, VariantaText> &variante, bool cuTitlu)
{
    const VariantaText varianta = variante.value(retea);
    QStringList parti;
    if (retea == Retea::facebook && cuTitlu)
        parti << varianta.titlu.value_or(titlu);
    parti << varianta.text.value_or(text) << varianta.hashtaguri.value_or(hashtaguri);

    QStringList ramase;
    for (const QString &parte : parti) {
        // trimmed() takes every Unicode space and line or paragraph separator, not just ASCII.
        const QString curata = parte.trimmed();
        if (!curata.isEmpty())
            ramase << curata;
    }
    return ramase.join(QStringLiteral("\n\n"));
}
