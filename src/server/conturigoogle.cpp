/*
 * Reads from Google and LinkedIn which channel, profiles or company page a connected account has,
 * and merges the result into the vault record. Each request takes its token from cheieDeAcces, so
 * it may first wait for a refresh. The two internal readers turn a reply into a JSON object or an
 * EroareConexiune; the public overloads call them with or without a CitireRetea, which limits how
 * much one run may read. The three fetching coroutines check what they got before they write, so a
 * failed request leaves the stored details as they were.
 */
#include "server/conturigoogle.h"

#include "platform/eroare.h"
#include "server/citireretea.h"
#include "server/conturi.h"
#include "server/http.h"
#include "server/paginisiprofiluri.h"
#include "server/texteserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

using TexteServer::s;

} // namespace

// Turns a resource name from a reply into a path that can go into the next URL. With prefix
// "accounts", "accounts/123" is accepted, while "accounts/1/locations/2" is refused because the id
// may not contain a slash.
std::optional<QString> Conturi::caleDinNumeResursa(const QString &numeResursa, const QString &prefix)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!numeResursa.startsWith(prefix + QLatin1Char('/')))
        return std::nullopt;
    const QString id = numeResursa.mid(prefix.size() + 1);
    if (!forma.match(id).hasMatch())
        return std::nullopt;
    return prefix + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// cerereLinkedInCitita sets its headers through this, so a version changed here applies to both
// the role and the organisation requests.
void Conturi::anteteLinkedIn(QNetworkRequest &cerere, const QString &cheie)
{
    cerere.setRawHeader("Authorization", "Bearer " + cheie.toUtf8());
    cerere.setRawHeader("LinkedIn-Version", "202606");
    cerere.setRawHeader("X-Restli-Protocol-Version", "2.0.0");
}

namespace {

// A null citire means the reading is not counted. The parameters are taken by value because they
// are used after the first co_await.
QCoro::Task<QJsonObject> cerereGoogleCitita(QUrl adresa, QUuid idSeif, Retea retea, CitireRetea *citire)
{
    const QString token = co_await Conturi::cheieDeAcces(idSeif, retea);
    QNetworkRequest cerere = Http::cerere(adresa);
    cerere.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "GET");
    // Counted before the status is looked at, so failed replies use up the allowance too.
    if (citire)
        citire->primit(raspuns.corp.size());
    const std::optional<QJsonObject> citit = raspuns.obiect();
    const QJsonObject obiect = citit.value_or(QJsonObject());
    // A 200 that is no JSON object is no answer: it fails as a refusal without words does.
    if (raspuns.status == 200 && citit)
        co_return obiect;
    const QJsonValue eroare = obiect.value(s("error"));
    if (eroare.isObject()) {
        const QJsonObject e = eroare.toObject();
        // The code is taken from the JSON body, not from the HTTP status. This case comes before
        // the message check, so the user reads the sentence about approval and not Google's own
        // text.
        if ((e.value(s("code")).isDouble() && e.value(s("code")).toDouble() == 429)
            || e.value(s("status")).toString() == s("RESOURCE_EXHAUSTED"))
            throw EroareConexiune(s("Google nu a aprobat încă accesul aplicației la ") + nume(retea)
                                  + s(". Conexiunea e făcută; numele apare după aprobare."));
        if (e.value(s("message")).isString())
            throw EroareConexiune(e.value(s("message")).toString());
    }
    throw EroareConexiune(nume(retea) + s(" nu a răspuns. Încearcă din nou."));
}

// Works like the Google reader, but LinkedIn puts "message" at the top level of the body, not
// inside an "error" object.
QCoro::Task<QJsonObject> cerereLinkedInCitita(QUrl adresa, QUuid idSeif, CitireRetea *citire)
{
    const QString token = co_await Conturi::cheieDeAcces(idSeif, Retea::linkedin);
    QNetworkRequest cerere = Http::cerere(adresa);
    Conturi::anteteLinkedIn(cerere, token);
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "GET");
    if (citire)
        citire->primit(raspuns.corp.size());
    const std::optional<QJsonObject> citit = raspuns.obiect();
    const QJsonObject obiect = citit.value_or(QJsonObject());
    // A 200 that is no JSON object is no answer: it fails as a refusal without words does.
    if (raspuns.status == 200 && citit)
        co_return obiect;
    if (obiect.value(s("message")).isString())
        throw EroareConexiune(obiect.value(s("message")).toString());
    throw EroareConexiune(s("LinkedIn nu a răspuns. Încearcă din nou."));
}

} // namespace

QCoro::Task<QJsonObject> Conturi::cerereGoogle(QUrl adresa, QUuid idSeif, Retea retea)
{
    co_return co_await cerereGoogleCitita(std::move(adresa), idSeif, retea, nullptr);
}

QCoro::Task<std::optional<QJsonObject>> Conturi::cerereGoogle(QUrl adresa, QUuid idSeif, Retea retea, CitireRetea &citire)
{
    // None means that no request was made, unlike a failure, which throws. The check comes before
    // the token is fetched, so a spent allowance does not start a refresh either.
    if (!citire.incaOCerere())
        co_return std::nullopt;
    co_return co_await cerereGoogleCitita(std::move(adresa), idSeif, retea, &citire);
}

QCoro::Task<QJsonObject> Conturi::cerereLinkedIn(QUrl adresa, QUuid idSeif)
{
    co_return co_await cerereLinkedInCitita(std::move(adresa), idSeif, nullptr);
}

QCoro::Task<std::optional<QJsonObject>> Conturi::cerereLinkedIn(QUrl adresa, QUuid idSeif, CitireRetea &citire)
{
    if (!citire.incaOCerere())
        co_return std::nullopt;
    co_return co_await cerereLinkedInCitita(std::move(adresa), idSeif, &citire);
}

QCoro::Task<> Conturi::aduceCanalYouTube(QUuid idSeif)
{
    const QJsonObject raspuns = co_await cerereGoogle(
        adresa(Interfata::youtube, s("/youtube/v3/channels"), s("part=snippet&mine=true")), idSeif, Retea::youtube);
    // On an empty array first() gives an undefined value, so an account without a channel reaches
    // the sentence below.
    const QJsonObject primul = raspuns.value(s("items")).toArray().first().toObject();
    const QJsonValue id = primul.value(s("id"));
    const QJsonValue titlu = primul.value(s("snippet")).toObject().value(s("title"));
    if (!id.isString() || !primul.value(s("snippet")).isObject() || !titlu.isString())
        throw EroareConexiune(s("Contul conectat nu are un canal YouTube."));
    QJsonObject canal;
    canal.insert(s("id"), id);
    canal.insert(s("nume"), titlu);
    QJsonObject campuri;
    campuri.insert(s("canal"), canal);
    // The "canal" object is replaced whole; adresaProfil and numeCont later read its id and name.
    completeazaCheia(campuri, idSeif, Retea::youtube);
}

QCoro::Task<> Conturi::aduceProfiluriGoogle(QUuid idSeif)
{
    // One allowance for the whole run: the account list and each location request draw on it.
    CitireRetea citire;
    const std::optional<QJsonObject> conturi =
        co_await cerereGoogle(adresa(Interfata::googleConturi, s("/v1/accounts")), idSeif, Retea::googleBusiness, citire);
    QJsonArray colectate;
    QSet<QString> iduri;
    for (const QJsonValue &v : conturi.value_or(QJsonObject()).value(s("accounts")).toArray()) {
        const QJsonValue numeCont = v.toObject().value(s("name"));
        if (!numeCont.isString())
            continue;
        const auto cale = caleDinNumeResursa(numeCont.toString(), s("accounts"));
        if (!cale)
            continue;
        const std::optional<QJsonObject> locatii = co_await cerereGoogle(
            adresa(Interfata::googleProfiluri, s("/v1/") + *cale + s("/locations"), s("readMask=name,title&pageSize=100")),
            idSeif, Retea::googleBusiness, citire);
        // The allowance is spent: the loop stops but keeps what was collected. A request that
        // fails throws instead, and then nothing from this run is stored.
        if (!locatii)
            break;
        for (const QJsonValue &l : locatii->value(s("locations")).toArray()) {
            const QJsonValue id = l.toObject().value(s("name"));
            const QJsonValue titlu = l.toObject().value(s("title"));
            // A location listed under two accounts is kept once, with the first account as its
            // "cont".
            if (!id.isString() || !titlu.isString() || iduri.contains(id.toString()))
                continue;
            iduri.insert(id.toString());
            QJsonObject locatie;
            locatie.insert(s("cont"), numeCont);
            locatie.insert(s("id"), id);
            locatie.insert(s("nume"), titlu);
            colectate.append(locatie);
        }
    }
    // An empty result proves that there are no profiles only when the reading was not cut short.
    // After a cut, the stored list stays and the note at the end is thrown.
    if (colectate.isEmpty() && !citire.taiata())
        throw EroareConexiune(s("Contul conectat nu administrează niciun profil de firmă Google."));
    if (!colectate.isEmpty()) {
        QJsonObject campuri;
        campuri.insert(s("locatii"), colectate);
        // When this is false, "alese" gets each collected id, so three locations start with three
        // ticks. Otherwise the field is left out and the merge keeps the stored choice.
        if (!profiluriGoogleBifate(idSeif)) {
            QJsonArray toate;
            for (const QJsonValue &l : colectate)
                toate.append(l.toObject().value(s("id")));
            campuri.insert(s("alese"), toate);
        }
        completeazaCheia(campuri, idSeif, Retea::googleBusiness);
    }
    // What was read is stored; the screen shows the cut where it shows a failure.
    if (citire.taiata())
        throw EroareConexiune(citire.nota());
}

QCoro::Task<> Conturi::aducePaginaLinkedIn(QUuid idSeif)
{
    const QString niciuna = s("Contul LinkedIn conectat nu administrează nicio pagină de firmă.");
    const QJsonObject acl = co_await cerereLinkedIn(
        adresa(Interfata::linkedin, s("/rest/organizationAcls"), s("q=roleAssignee&role=ADMINISTRATOR&state=APPROVED")), idSeif);
    QString organizatie;
    // The first entry that names an organisation wins; later ones are ignored.
    for (const QJsonValue &e : acl.value(s("elements")).toArray()) {
        if (e.toObject().value(s("organization")).isString()) {
            organizatie = e.toObject().value(s("organization")).toString();
            break;
        }
    }
    // The name is a URN: "urn:li:organization:123" splits into four pieces, and the last, "123",
    // goes into the request path. If no organisation was found, the empty text gives no pieces at
    // all, so last() must not run before the check.
    const QStringList bucati = organizatie.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (bucati.isEmpty())
        throw EroareConexiune(niciuna);
    const QString numar = bucati.last();
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!forma.match(numar).hasMatch())
        throw EroareConexiune(niciuna);
    const QJsonObject org = co_await cerereLinkedIn(
        adresa(Interfata::linkedin, s("/rest/organizations/") + QString::fromLatin1(QUrl::toPercentEncoding(numar))), idSeif);
    QJsonObject pagina;
    // The full URN is stored as the id, not just its number.
    pagina.insert(s("id"), organizatie);
    pagina.insert(s("nume"), org.value(s("localizedName")).isString() ? org.value(s("localizedName")).toString()
                                                                     : s("Pagina de firmă"));
    // adresaProfil puts this after "company/", so without a vanityName the number stands in for
    // it.
    pagina.insert(s("adresa"), org.value(s("vanityName")).isString() ? org.value(s("vanityName")).toString() : numar);
    QJsonObject campuri;
    campuri.insert(s("pagina"), pagina);
    completeazaCheia(campuri, idSeif, Retea::linkedin);
}
