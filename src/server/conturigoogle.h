#pragma once

#include "model/retea.h"

#include <QJsonObject>
#include <QUrl>
#include <QUuid>
#include <qcoro/qcorotask.h>

// Who a Google (YouTube, Business Profile) or LinkedIn token belongs to, and the authorised
// requests that those interfaces are called with.
namespace Conturi {

// GET with the token of `retea` (YouTube or Google Business Profile), refreshed when due.
QCoro::Task<QJsonObject> cerereGoogle(QUrl adresa, QUuid idSeif, Retea retea);
// GET with the LinkedIn token and the LinkedIn protocol headers.
QCoro::Task<QJsonObject> cerereLinkedIn(QUrl adresa, QUuid idSeif);

// Store the YouTube channel, the Business Profile locations, the administered LinkedIn page.
QCoro::Task<> aduceCanalYouTube(QUuid idSeif);
QCoro::Task<> aduceProfiluriGoogle(QUuid idSeif);
QCoro::Task<> aducePaginaLinkedIn(QUuid idSeif);

} // namespace Conturi
