/*
 * Sends the same local post to the chosen Business Profile locations in turn and sums up which of
 * them took it. The choice of locations and the text length are settled before the access key is
 * asked for, and then one key and one request body serve the whole loop. A location ends either in
 * the count of accepted posts or in the list of refusals, and those two decide between returning a
 * link, a full failure and a partial one.
 */
#include "publishing/publicaregoogle.h"

#include "platform/eroare.h"
#include "publishing/rezultatpublicare.h"
#include "server/conturi.h"
#include "server/conturigoogle.h"
#include "server/grafeme.h"
#include "server/http.h"
#include "server/paginisiprofiluri.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QUrl radacinaGoogleBusiness()
{
    return Http::adresaDeBaza(QStringLiteral("adresaGoogleBusiness"), "CORVALINA_GOOGLE_BUSINESS",
                              QStringLiteral("https://mybusiness.googleapis.com"));
}

// The location's posts address; none when a stored name is not a plain resource name, since
// it becomes part of the path.
std::optional<QUrl> adresaPostariGoogle(const ProfilGoogle &profil)
{
    // Both names must pass the check for their own kind, "accounts" or "locations"; if either
    // fails, the location gets no address and no request.
    const std::optional<QString> cont = Conturi::caleDinNumeResursa(profil.cont, QStringLiteral("accounts"));
    const std::optional<QString> locatie = Conturi::caleDinNumeResursa(profil.id, QStringLiteral("locations"));
    if (!cont || !locatie)
        return std::nullopt;
    QUrl adresa = radacinaGoogleBusiness();
    // A configured root may have a path of its own. Its final slash is cut so that the join has no
    // double slash: "/baza/" becomes "/baza/v4/...".
    QString cale = adresa.path(QUrl::FullyEncoded);
    if (cale.endsWith(QLatin1Char('/')))
        cale.chop(1);
    adresa.setPath(cale + QStringLiteral("/v4/") + *cont + QLatin1Char('/') + *locatie + QStringLiteral("/localPosts"),
                   QUrl::TolerantMode);
    return adresa;
}

// The photo travels as an address that Google reads, not as bytes, so the hosted copy has to be
// reachable when Google fetches it.
QByteArray corpPostareGoogle(const QUrl &fotografie, const QString &text, const std::optional<ButonGoogle> &buton)
{
    QJsonObject corp{
        {QStringLiteral("languageCode"), QStringLiteral("ro")},
        {QStringLiteral("topicType"), QStringLiteral("STANDARD")},
        {QStringLiteral("summary"), text},
        {QStringLiteral("media"),
         QJsonArray{QJsonObject{{QStringLiteral("mediaFormat"), QStringLiteral("PHOTO")},
                                {QStringLiteral("sourceUrl"), fotografie.toString(QUrl::FullyEncoded)}}}},
    };
    if (buton) {
        QJsonObject actiune{{QStringLiteral("actionType"), buton->tip}};
        // A button without a link is sent with its "actionType" alone.
        if (buton->link)
            actiune.insert(QStringLiteral("url"), buton->link->toString(QUrl::FullyEncoded));
        corp.insert(QStringLiteral("callToAction"), actiune);
    }
    return QJsonDocument(corp).toJson(QJsonDocument::Compact);
}

} // namespace

QCoro::Task<std::optional<QUrl>> publicaGoogle(QUuid idSeif, QUrl fotografie, QString text,
                                               std::optional<ButonGoogle> buton, std::optional<QStringList> profiluri)
{
    const QList<ProfilGoogle> locatii = Conturi::alegeProfiluriGoogle(profiluri, idSeif);
    // Counts characters as a reader sees them, so an emoji made of several code units is one.
    // Exactly 1500 passes and 1501 throws. The message spells the limit out, so it has to change
    // together with the constant.
    const qsizetype caractere = Grafeme::numar(text);
    if (caractere > limitaTextGoogle)
        throw EroareConexiune(QStringLiteral("Google primește cel mult 1500 de caractere; textul are %1.").arg(caractere));
    const QString cheie = co_await Conturi::cheieDeAcces(idSeif, Retea::googleBusiness);
    const QByteArray corp = corpPostareGoogle(fotografie, text, buton);

    std::optional<QUrl> link;
    QStringList refuzuri;
    // Counted apart from the link, because a location can accept the post without giving back a
    // usable "searchUrl".
    qsizetype primite = 0;
    for (const ProfilGoogle &locatie : locatii) {
        const QString nuARaspuns = locatie.nume + QStringLiteral(": nu a răspuns");
        const std::optional<QUrl> adresa = adresaPostariGoogle(locatie);
        if (!adresa) {
            refuzuri << nuARaspuns;
            continue;
        }
        QNetworkRequest cerere = Http::cerere(*adresa);
        cerere.setRawHeader("Authorization", "Bearer " + cheie.toUtf8());
        cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        Http::Raspuns raspuns;
        try {
            raspuns = co_await Http::trimite(cerere, "POST", corp);
        } catch (const Http::EroareTransport &eroare) {
            // Once a location holds the post, ending here would report it as not sent and a new
            // attempt would post it twice: the failure counts as this location's refusal.
            if (primite == 0)
                throw;
            // Reached when an earlier location already holds the post; the loop then goes on to
            // the remaining ones.
            refuzuri << locatie.nume + QStringLiteral(": ") + eroare.errorDescription();
            continue;
        }
        const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
        // Just status 200 counts as accepted. Other statuses are refusals, explained by Google's
        // own "error.message" when it is a string and by the general text otherwise.
        if (raspuns.status == 200) {
            ++primite;
            const QJsonValue cautare = obiect.value(QLatin1String("searchUrl"));
            const QUrl adresaCautare(cautare.toString(), QUrl::StrictMode);
            // A relative text such as "abc" also parses as a valid address, hence the separate
            // check for a scheme. The first usable address wins and later ones are ignored.
            if (!link && cautare.isString() && adresaCautare.isValid() && !adresaCautare.scheme().isEmpty())
                link = adresaCautare;
            continue;
        }
        const QJsonValue mesaj = obiect.value(QLatin1String("error")).toObject().value(QLatin1String("message"));
        refuzuri << (mesaj.isString() ? locatie.nume + QStringLiteral(": ") + mesaj.toString() : nuARaspuns);
    }
    if (refuzuri.isEmpty())
        co_return link;

    // With 3 locations and 1 refusal the text starts "A plecat pe 2 din 3 profiluri." and then
    // names the one that refused.
    QString rezumat;
    if (primite > 0)
        rezumat = QStringLiteral("A plecat pe %1 din %2 profiluri. ").arg(primite).arg(locatii.size());
    rezumat += QStringLiteral("Refuzat: ") + refuzuri.join(QStringLiteral("; "));
    if (primite == 0)
        throw EroareConexiune(rezumat);
    // The link may be none even though some locations took the post. No item list is gathered
    // here, so the exception carries an empty one.
    throw PublicarePartiala(link, rezumat, {});
}
