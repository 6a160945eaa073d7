/*
 * Translates sections to their stored words and back. Reading compares the text with rawValue() of
 * each listed section, so a section left out of toateSectiunile() could be written but not read
 * back; case must match.
 */
#include "model/sectiune.h"

QString rawValue(Sectiune sectiune)
{
    switch (sectiune) {
    case Sectiune::postari: return QStringLiteral("postari");
    case Sectiune::calendar: return QStringLiteral("calendar");
    case Sectiune::statistici: return QStringLiteral("statistici");
    case Sectiune::reviewuri: return QStringLiteral("reviewuri");
    case Sectiune::mesaje: return QStringLiteral("mesaje");
    case Sectiune::notificari: return QStringLiteral("notificari");
    case Sectiune::setari: return QStringLiteral("setari");
    }
    return {};
}

std::optional<Sectiune> sectiuneDin(const QString &text)
{
    for (Sectiune s : toateSectiunile())
        if (rawValue(s) == text)
            return s;
    return std::nullopt;
}
