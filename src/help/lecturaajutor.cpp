/*
 * Decides from plain values whether a search is on, how its result count reads, and which chapter
 * is being read.
 */
#include "help/lecturaajutor.h"

bool LecturaAjutor::cautareActiva(const QString &cautare)
{
    for (const QChar c : cautare) {
        if (c != u'\t' && c.category() != QChar::Separator_Space)
            return true;
    }
    return false;
}

QString LecturaAjutor::rezumat(qsizetype numar, const QString &cautare)
{
    if (numar == 0)
        return QStringLiteral("Nimic găsit pentru „%1”.").arg(cautare);
    // The query is filled in last, together with the noun, so a "%1" typed by the user is not
    // replaced.
    return QStringLiteral("%1 %2 pentru „%3”")
        .arg(numar)
        .arg(numar == 1 ? QStringLiteral("loc") : QStringLiteral("locuri"), cautare);
}

std::optional<QString> LecturaAjutor::capitolCitit(const GhidAjutor &ghid, const QHash<QString, double> &pozitii)
{
    if (ghid.capitole().isEmpty())
        return std::nullopt;
    const GhidAjutor::Capitol *citit = nullptr;
    for (const GhidAjutor::Capitol &c : ghid.capitole()) {
        const auto p = pozitii.constFind(c.id);
        // Chapters without a known position are skipped; with titles at -300, 150 and 600, the
        // second wins.
        if (p != pozitii.cend() && *p <= pragCitire)
            citit = &c;
    }
    return (citit ? citit : &ghid.capitole().first())->id;
}
