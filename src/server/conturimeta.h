#pragma once

#include "server/paginisiprofiluri.h"

#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

// The Facebook, Instagram and Threads side of a connection: pages, permissions and accounts, and
// the weekly extension of the long-lived Instagram and Threads tokens.
namespace Conturi {

struct UtilizatorFacebook
{
    QString id;
    std::optional<QString> nume;
};

// GET with a bearer token on the Facebook Graph, Instagram Graph or Threads interface.
QCoro::Task<QJsonObject> cerereGraph(QUrl adresa, QString token);

QCoro::Task<QList<PaginaFacebook>> aducePaginiFacebook(QUuid idSeif);
QCoro::Task<std::optional<QStringList>> permisiuniFacebook(QUuid idSeif);
QCoro::Task<std::optional<UtilizatorFacebook>> utilizatorFacebook(QUuid idSeif);
QCoro::Task<> aduceContInstagram(QUuid idSeif);
QCoro::Task<> aduceContThreads(QUuid idSeif);
// Extend the token when the last extension is more than seven days old; never fail.
QCoro::Task<> prelungesteInstagram(QUuid idSeif);
QCoro::Task<> prelungesteThreads(QUuid idSeif);

} // namespace Conturi
