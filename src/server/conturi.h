#pragma once

#include "model/retea.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <qcoro/qcorotask.h>

// The network key records: one JSON object per business and network in the vault, holding the
// network's tokens and what the application learnt about the connected account. Records are
// changed only by merging fields into them; nothing is kept in memory.
namespace Conturi {

// The networks' own interfaces and public sites. Each is a setting with its real address as
// default; the interfaces also take an environment variable so tests can point them at a loopback
// server.
enum class Interfata {
    youtube,
    googleConturi,
    googleProfiluri,
    googleReviewuri, // the Business Profile interface of version 4: reviews and their answers
    linkedin,
    facebook,
    instagram,
    threads,
    tiktok,
    youtubeAnalytics,   // the channel's reports
    googlePerformanta,  // the Business Profile daily performance figures
};
QUrl adresa(Interfata interfata);
// The interface's base with `cale` appended and `interogare` (already encoded) as query.
QUrl adresa(Interfata interfata, const QString &cale, const QString &interogare = {});

enum class Citire { stricta, ingaduitoare };

// The record of a business and network. A missing item, or JSON whose top level is not an object,
// is the empty object. Strictly, a vault error or bytes that are not JSON are thrown; leniently
// they count as the empty object.
QJsonObject inregistrarea(const QUuid &idSeif, Retea retea, Citire citire);

// The stored "access_token", unrefreshed.
QString cheieStocata(const QUuid &idSeif, Retea retea);

// Adds the fields to the stored record (new values win) and writes it back. Read, change and
// write happen as one step per business and network.
void completeazaCheia(const QJsonObject &campuri, const QUuid &idSeif, Retea retea);

// The access token, refreshed through the own server first when it expires within 60 seconds.
// Callers that ask for the same record while its refresh is under way share that one request.
QCoro::Task<QString> cheieDeAcces(QUuid idSeif, Retea retea);

// The current time in milliseconds since 1970, as the records store it.
double acumMs();

} // namespace Conturi
