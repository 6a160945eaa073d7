#pragma once

#include "model/retea.h"

#include <QJsonObject>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

class CitireRetea;

// Who a Google (YouTube, Business Profile) or LinkedIn token belongs to, and the authorised
// requests that those interfaces are called with.
namespace Conturi {

// GET with the token of `retea` (YouTube or Google Business Profile), refreshed when due.
QCoro::Task<QJsonObject> cerereGoogle(QUrl adresa, QUuid idSeif, Retea retea);
// GET with the LinkedIn token and the LinkedIn protocol headers.
QCoro::Task<QJsonObject> cerereLinkedIn(QUrl adresa, QUuid idSeif);
// The same two as one request of a reading: none, and no request, once `citire` is cut; the
// reply's body counts toward its bounds. `citire` must outlive the call.
QCoro::Task<std::optional<QJsonObject>> cerereGoogle(QUrl adresa, QUuid idSeif, Retea retea, CitireRetea &citire);
QCoro::Task<std::optional<QJsonObject>> cerereLinkedIn(QUrl adresa, QUuid idSeif, CitireRetea &citire);
// Sets the bearer token and the interface version headers that every LinkedIn request carries.
void anteteLinkedIn(QNetworkRequest &cerere, const QString &cheie);

// A resource name that Google returned (such as accounts/123) as path text: "prefix/" and one
// plain identifier, percent-encoded on its own. None for a name of any other shape.
std::optional<QString> caleDinNumeResursa(const QString &numeResursa, const QString &prefix);

// Store the YouTube channel, the Business Profile locations, the administered LinkedIn page. A
// listing of locations cut at its reading's bounds stores what it read, then throws the cut's
// note.
QCoro::Task<> aduceCanalYouTube(QUuid idSeif);
QCoro::Task<> aduceProfiluriGoogle(QUuid idSeif);
QCoro::Task<> aducePaginaLinkedIn(QUuid idSeif);

} // namespace Conturi
