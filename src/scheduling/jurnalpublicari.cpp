#include "scheduling/jurnalpublicari.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The path's parts, each decoded on its own so that an encoded "/" stays inside its part.
QStringList partiCaleJurnal(const QUrl &adresa)
{
    QStringList parti;
    for (const QString &parte : adresa.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parti << QUrl::fromPercentEncoding(parte.toUtf8());
    return parti;
}

// The part after the first `dupa`; none when there is none or it is the last part.
std::optional<QString> parteDupaJurnal(const QStringList &parti, const QString &dupa)
{
    const qsizetype i = parti.indexOf(dupa);
    if (i < 0 || i + 1 >= parti.size())
        return std::nullopt;
    return parti.at(i + 1);
}

bool doarCifreSauLiniutaJos(const QString &parte)
{
    for (const QChar c : parte) {
        if (!c.isNumber() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> JurnalPublicari::idDinLink(const std::optional<QString> &link, const QString &tinta)
{
    if (!link || link->isEmpty())
        return std::nullopt;
    const QUrl adresa(*link, QUrl::StrictMode);
    if (!adresa.isValid())
        return std::nullopt;

    const QString tip = tinta.split(QLatin1Char('/'), Qt::SkipEmptyParts).value(0);
    const QStringList parti = partiCaleJurnal(adresa);

    if (tip == QLatin1String("facebook") || tip == QLatin1String("facebookVideo")) {
        if (const auto film = parteDupaJurnal(parti, QStringLiteral("videos")))
            return film;
        if (parti.size() == 1 && doarCifreSauLiniutaJos(parti.first()))
            return parti.first();
        return std::nullopt;
    }
    if (tip == QLatin1String("youtube")) {
        const QUrlQuery interogare(adresa);
        for (const auto &[nume, valoare] : interogare.queryItems(QUrl::FullyDecoded)) {
            if (nume == QLatin1String("v")) {
                if (!valoare.isEmpty())
                    return valoare;
                break;
            }
        }
        if (const auto scurt = parteDupaJurnal(parti, QStringLiteral("shorts")))
            return scurt;
        if (adresa.host().contains(QLatin1String(Domenii::youtubeScurt)) && !parti.isEmpty())
            return parti.first();
        return std::nullopt;
    }
    if (tip == QLatin1String("linkedin") || tip == QLatin1String("linkedinVideo"))
        return parteDupaJurnal(parti, QStringLiteral("update"));
    if (tip == QLatin1String("pinterest") || tip == QLatin1String("pinterestVideo"))
        return parteDupaJurnal(parti, QStringLiteral("pin"));
    // Instagram, Threads, TikTok and the rest put no identifier in their links that their
    // interfaces take.
    return std::nullopt;
}
