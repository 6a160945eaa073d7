/*
 * Talks to the Facebook, Instagram and Threads interfaces and turns their JSON replies into pages,
 * permissions, accounts and renewed tokens. Reads pass through cerereGraph, which returns the
 * reply's object or throws EroareConexiune. Listing pages and fetching an account let that error
 * reach the caller, while the permission and user lookups turn it into nullopt. Accounts and
 * renewed tokens are handed to completeazaCheia for the same vault and network that the token was
 * read from.
 */
#include "server/conturimeta.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/http.h"
#include "server/texteserver.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using TexteServer::s;

// 7 × 24 × 3600 × 1000; a double because it is compared with a JSON number.
constexpr double saptamanaMs = 604800000.0;

// Parameters are taken by value because the coroutine can suspend at the request, when references
// to a caller's temporaries could already dangle.
QCoro::Task<> prelungeste(QUuid idSeif, Retea retea, Conturi::Interfata interfata, QString tipAcordare)
{
    const QJsonObject r = Conturi::inregistrarea(idSeif, retea, Conturi::Citire::ingaduitoare);
    const QJsonValue token = r.value(s("access_token"));
    const QJsonValue prelungitLa = r.value(s("prelungitLa"));
    // Without a text token and a numeric time of the last extension there is nothing to measure
    // from, so no request is made.
    if (!token.isString() || !prelungitLa.isDouble())
        co_return;
    // The limit is strict: a difference of exactly 604800000 still returns, 604800001 goes on. A
    // time in the future gives a negative difference and returns too.
    if (!(Conturi::acumMs() - prelungitLa.toDouble() > saptamanaMs))
        co_return;

    // The token travels in the query here, so no failure may ever show the address: Http maps
    // transport errors to fixed sentences, and this operation swallows them anyway.
    const QUrl adresa = Conturi::adresa(
        interfata, s("/refresh_access_token"),
        s("grant_type=") + QString::fromLatin1(QUrl::toPercentEncoding(tipAcordare)) + s("&access_token=")
            + QString::fromLatin1(QUrl::toPercentEncoding(token.toString())));
    Http::Raspuns raspuns;
    try {
        raspuns = co_await Http::trimite(Http::cerere(adresa), "GET");
    } catch (const std::exception &) {
        co_return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(raspuns.corp);
    const QJsonValue nou = doc.object().value(s("access_token"));
    // A refused or malformed reply ends here before anything is written, so the old token and its
    // time stay and the next call tries again. Reading `nou` earlier is harmless, since object()
    // of a non-object document is empty.
    if (raspuns.status != 200 || !doc.isObject() || !nou.isString())
        co_return;
    QJsonObject campuri;
    campuri.insert(s("access_token"), nou);
    campuri.insert(s("expires_in"), doc.object().contains(s("expires_in")) ? doc.object().value(s("expires_in"))
                                                                           : QJsonValue(5184000));
    // Stored together with the new token, this restarts the seven-day wait; it moves only after a
    // successful extension.
    campuri.insert(s("prelungitLa"), Conturi::acumMs());
    try {
        Conturi::completeazaCheia(campuri, idSeif, retea);
    } catch (const std::exception &) {
    }
}

// `cheieId` names the reply's identifier field, "user_id" for Instagram and "id" for Threads; both
// end up as "id" inside "cont". `esec` is the message thrown when the reply lacks either field.
QCoro::Task<> aduceCont(QUuid idSeif, Retea retea, QUrl adresa, QString cheieId, QString esec)
{
    const QString token = Conturi::cheieStocata(idSeif, retea);
    const QJsonObject raspuns = co_await Conturi::cerereGraph(adresa, token);
    const QJsonValue id = raspuns.value(cheieId);
    const QJsonValue utilizator = raspuns.value(s("username"));
    // Checked before storing, so an incomplete reply leaves the record as it was. An identifier
    // sent as a JSON number fails here as well.
    if (!id.isString() || !utilizator.isString())
        throw EroareConexiune(esec);
    QJsonObject cont;
    cont.insert(s("id"), id);
    cont.insert(s("utilizator"), utilizator);
    QJsonObject campuri;
    campuri.insert(s("cont"), cont);
    Conturi::completeazaCheia(campuri, idSeif, retea);
}

} // namespace

QCoro::Task<QJsonObject> Conturi::cerereGraph(QUrl adresa, QString token)
{
    QNetworkRequest cerere = Http::cerere(adresa);
    cerere.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "GET");
    const std::optional<QJsonObject> citit = raspuns.obiect();
    const QJsonObject obiect = citit.value_or(QJsonObject());
    // A 200 that is no JSON object is no answer: it fails as a refusal without words does.
    if (raspuns.status == 200 && citit)
        co_return obiect;
    // Missing keys yield undefined values and empty objects, so the chain needs no checks. Status
    // 400 with {"error":{"message":"X"}} throws "X"; an unreadable body throws the fixed sentence
    // below.
    const QJsonValue mesaj = obiect.value(s("error")).toObject().value(s("message"));
    if (mesaj.isString())
        throw EroareConexiune(mesaj.toString());
    throw EroareConexiune(s("Rețeaua nu a răspuns. Încearcă din nou."));
}

QCoro::Task<QList<PaginaFacebook>> Conturi::aducePaginiFacebook(QUuid idSeif)
{
    const QString token = cheieStocata(idSeif, Retea::facebook);
    const QJsonObject raspuns = co_await cerereGraph(
        adresa(Interfata::facebook, s("/v26.0/me/accounts"), s("fields=id,name,access_token")), token);
    QList<PaginaFacebook> pagini;
    for (const QJsonValue &v : raspuns.value(s("data")).toArray()) {
        // Entries that dinJSON turns down are skipped; a reply without a "data" array gives an
        // empty list.
        if (const auto p = PaginaFacebook::dinJSON(v.toObject()))
            pagini << *p;
    }
    co_return pagini;
}

// Nullopt means the permissions could not be read; an empty list means the reply named none as
// granted.
QCoro::Task<std::optional<QStringList>> Conturi::permisiuniFacebook(QUuid idSeif)
{
    QJsonObject raspuns;
    try {
        // Inside the try, so that an exception from the token lookup also becomes nullopt.
        const QString token = cheieStocata(idSeif, Retea::facebook);
        raspuns = co_await cerereGraph(adresa(Interfata::facebook, s("/v26.0/me/permissions")), token);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    QStringList permisiuni;
    for (const QJsonValue &v : raspuns.value(s("data")).toArray()) {
        const QJsonObject o = v.toObject();
        if (o.value(s("status")).toString() == s("granted") && o.value(s("permission")).isString())
            permisiuni << o.value(s("permission")).toString();
    }
    co_return permisiuni;
}

QCoro::Task<std::optional<Conturi::UtilizatorFacebook>> Conturi::utilizatorFacebook(QUuid idSeif)
{
    QJsonObject raspuns;
    try {
        const QString token = cheieStocata(idSeif, Retea::facebook);
        raspuns = co_await cerereGraph(adresa(Interfata::facebook, s("/v26.0/me"), s("fields=id,name")), token);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    // The identifier is required, while a missing name only leaves `nume` unset.
    if (!raspuns.value(s("id")).isString())
        co_return std::nullopt;
    UtilizatorFacebook u;
    u.id = raspuns.value(s("id")).toString();
    if (raspuns.value(s("name")).isString())
        u.nume = raspuns.value(s("name")).toString();
    co_return u;
}

QCoro::Task<> Conturi::aduceContInstagram(QUuid idSeif)
{
    co_await aduceCont(idSeif, Retea::instagram, adresa(Interfata::instagram, s("/v26.0/me"), s("fields=user_id,username")),
                       s("user_id"), s("Instagram nu a trimis datele contului."));
}

QCoro::Task<> Conturi::aduceContThreads(QUuid idSeif)
{
    co_await aduceCont(idSeif, Retea::threads, adresa(Interfata::threads, s("/v1.0/me"), s("fields=id,username")), s("id"),
                       s("Threads nu a trimis datele contului."));
}

QCoro::Task<> Conturi::prelungesteInstagram(QUuid idSeif)
{
    co_await prelungeste(idSeif, Retea::instagram, Interfata::instagram, s("ig_refresh_token"));
}

QCoro::Task<> Conturi::prelungesteThreads(QUuid idSeif)
{
    co_await prelungeste(idSeif, Retea::threads, Interfata::threads, s("th_refresh_token"));
}
