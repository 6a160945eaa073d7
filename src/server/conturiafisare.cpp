/*
 * Answers questions about a connected account from its stored record, without asking the network
 * here. The key and the id are needed to publish, so cheieDePublicare and idCont read strictly and
 * throw when something is missing. The label and the link are only shown, so numeCont and
 * adresaProfil read the record leniently and return nothing instead. Facebook and Google Business
 * can have several ticked entries, which come from the page and profile lists; most other values
 * are text fields inside the record.
 */
#include "server/conturiafisare.h"

#include "server/pinterest.h"
#include "server/telegram.h"

#include "platform/eroare.h"
#include "platform/setari.h"
#include "server/conturi.h"
#include "server/paginisiprofiluri.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A missing outer object, a missing key and a value that is not text all give none, because Qt's
// JSON lookups fall back to empty values. An empty string still counts as present.
std::optional<QString> textAfisare(const QJsonObject &o, const char *obiect, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(obiect)).toObject().value(QLatin1String(cheie));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// The public sites' roots: settings, with the real addresses as defaults.
QString radacina(const char *setare, const char *implicit)
{
    const QString valoare = Setari::instanta().text(QLatin1String(setare));
    return valoare.startsWith(QLatin1String("https://")) ? valoare : QString::fromLatin1(implicit);
}

std::optional<QUrl> adresaAfisare(const QString &text)
{
    const QUrl adresa(text, QUrl::StrictMode);
    // QUrl also accepts relative text such as "ana" as valid, so the host is checked too.
    if (!adresa.isValid() || adresa.host().isEmpty())
        return std::nullopt;
    return adresa;
}

} // namespace

// For Facebook this is the key of the first ticked page; idCont picks its page by the same rule,
// so key and id belong together. For other networks it is the stored token, not refreshed here.
QString Conturi::cheieDePublicare(const QUuid &idSeif, Retea retea)
{
    if (retea == Retea::facebook) {
        for (const PaginaPublicare &p : paginiFacebook(idSeif)) {
            if (p.aleasa)
                return p.cheie;
        }
        throw EroareConexiune(QStringLiteral("Bifează o pagină de Facebook în Setări → Rețele."));
    }
    return cheieStocata(idSeif, retea);
}

QString Conturi::idCont(const QUuid &idSeif, Retea retea)
{
    // Read before the branch, so an unreadable record throws for Facebook as well.
    const QJsonObject r = inregistrarea(idSeif, retea, Citire::stricta);
    if (retea == Retea::facebook) {
        for (const PaginaPublicare &p : paginiFacebook(idSeif)) {
            if (p.aleasa)
                return p.id;
        }
    } else if (const auto id = textAfisare(r, "cont", "id")) {
        return *id;
    }
    throw EroareConexiune(nume(retea) + QStringLiteral(": contul nu e pregătit. Deschide Setări."));
}

std::optional<QString> Conturi::numeCont(const QUuid &idSeif, Retea retea)
{
    const QJsonObject r = inregistrarea(idSeif, retea, Citire::ingaduitoare);
    switch (retea) {
    case Retea::facebook: {
        QStringList bifate;
        for (const PaginaPublicare &p : paginiFacebook(idSeif)) {
            if (p.aleasa)
                bifate << p.nume;
        }
        if (bifate.isEmpty())
            return std::nullopt;
        // One ticked page shows its name; three show "3 pagini".
        return bifate.size() == 1 ? bifate.first() : QString::number(bifate.size()) + QStringLiteral(" pagini");
    }
    case Retea::instagram:
    case Retea::threads:
        if (const auto u = textAfisare(r, "cont", "utilizator"))
            return QStringLiteral("@") + *u;
        return std::nullopt;
    case Retea::tiktok: return textAfisare(r, "cont", "nume");
    case Retea::youtube: return textAfisare(r, "canal", "nume");
    case Retea::linkedin: return textAfisare(r, "pagina", "nume");
    case Retea::googleBusiness: {
        QStringList bifate;
        for (const ProfilGoogle &p : profiluriGoogle(idSeif)) {
            if (p.ales)
                bifate << p.nume;
        }
        if (bifate.isEmpty())
            return std::nullopt;
        return bifate.size() == 1 ? bifate.first() : QString::number(bifate.size()) + QStringLiteral(" profiluri");
    }
    case Retea::pinterest: {
        QStringList parti;
        if (const auto u = textAfisare(r, "cont", "utilizator"))
            parti << QStringLiteral("@") + *u;
        if (const auto panou = panouPinterestAles(idSeif))
            parti << panou->nume;
        // With user "ana" and board "Idei" this gives "@ana · Idei"; with one of them missing, the
        // other stands without the separator.
        return parti.join(QStringLiteral(" · "));
    }
    case Retea::telegram: return numeCanalTelegram(idSeif);
    case Retea::x:
    case Retea::bluesky:
    case Retea::mastodon: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QUrl> Conturi::adresaProfil(const QUuid &idSeif, Retea retea)
{
    const QJsonObject r = inregistrarea(idSeif, retea, Citire::ingaduitoare);
    // Account details can be present without a token; no link is offered then.
    if (!r.contains(QStringLiteral("access_token")))
        return std::nullopt;
    auto cu = [](const QString &baza, const std::optional<QString> &parte, const QString &mijloc = {}) -> std::optional<QUrl> {
        if (!parte)
            return std::nullopt;
        return adresaAfisare(baza + mijloc + QString::fromLatin1(QUrl::toPercentEncoding(*parte, "-._~@")));
    };
    switch (retea) {
    case Retea::facebook:
        return cu(radacina("adresaSiteFacebook", "https://www.facebook.com/"), textAfisare(r, "pagina", "id"));
    case Retea::instagram:
        return cu(radacina("adresaSiteInstagram", "https://www.instagram.com/"), textAfisare(r, "cont", "utilizator"));
    case Retea::youtube:
        return cu(radacina("adresaSiteYouTube", "https://www.youtube.com/"), textAfisare(r, "canal", "id"), QStringLiteral("channel/"));
    case Retea::linkedin:
        return cu(radacina("adresaSiteLinkedIn", "https://www.linkedin.com/"), textAfisare(r, "pagina", "adresa"), QStringLiteral("company/"));
    case Retea::googleBusiness:
        // The setting is the whole address here, so it is the same for each business.
        return adresaAfisare(radacina("adresaSiteProfiluriGoogle", "https://business.google.com/locations"));
    case Retea::threads:
        return cu(radacina("adresaSiteThreads", "https://www.threads.net/"), textAfisare(r, "cont", "utilizator"), QStringLiteral("@"));
    case Retea::telegram:
        return cu(radacina("adresaSiteTelegram", "https://t.me/"), textAfisare(r, "canal", "utilizator"));
    default:
        // TikTok and Pinterest end here too, although numeCont has a label for them.
        return std::nullopt;
    }
}
