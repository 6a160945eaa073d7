/*
 * Asks TikTok who the connected user is, checks the reply and stores the identifier and display
 * name as "cont", or throws EroareConexiune with nothing stored.
 */
#include "server/conturitiktok.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/http.h"

#include <QJsonDocument>
#include <QJsonObject>

QCoro::Task<> Conturi::citesteContTikTok(QUuid idSeif)
{
    const QString token = co_await cheieDeAcces(idSeif, Retea::tiktok);
    QNetworkRequest cerere = Http::cerere(
        adresa(Interfata::tiktok, QString::fromUtf8("/v2/user/info/"), QString::fromUtf8("fields=open_id,display_name,avatar_url")));
    cerere.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "GET");
    // An unreadable body becomes an empty object, so the lookups below find nothing and the check
    // fails without a special case.
    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    const QJsonValue utilizator = obiect.value(QString::fromUtf8("data")).toObject().value(QString::fromUtf8("user"));
    const QJsonValue numeAfisat = utilizator.toObject().value(QString::fromUtf8("display_name"));
    // Status 200 alone is not enough: the user object and a text display name must both be
    // present.
    if (raspuns.status != 200 || !utilizator.isObject() || !numeAfisat.isString()) {
        const QJsonValue mesaj = obiect.value(QString::fromUtf8("error")).toObject().value(QString::fromUtf8("message"));
        // An empty message counts as none, so the user gets the fixed sentence rather than a blank
        // error.
        if (mesaj.isString() && !mesaj.toString().isEmpty())
            throw EroareConexiune(mesaj.toString());
        throw EroareConexiune(QString::fromUtf8("TikTok nu a trimis datele contului."));
    }
    const QJsonObject u = utilizator.toObject();
    QJsonObject cont;
    // Only the display name is mandatory; a reply without "open_id" is still stored, with an empty
    // text as "id".
    cont.insert(QString::fromUtf8("id"), u.contains(QString::fromUtf8("open_id")) ? u.value(QString::fromUtf8("open_id"))
                                                                                 : QJsonValue(QString()));
    cont.insert(QString::fromUtf8("nume"), numeAfisat);
    QJsonObject campuri;
    campuri.insert(QString::fromUtf8("cont"), cont);
    completeazaCheia(campuri, idSeif, Retea::tiktok);
}
