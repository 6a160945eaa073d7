#pragma once

#include "scheduling/postarepublicata.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <qcoro/qcorotask.h>

// Stand-in for the figures of single published posts until their readers exist: no figures are
// read and nothing is written.
namespace Statistici {
QCoro::Task<QList<QJsonObject>> citesteCifrePostari(QList<PostarePublicata> postari, QUuid idSeif, bool inregistrare);
} // namespace Statistici

struct InstantaneuPostari
{
    static void actualizeaza(const QList<QJsonObject> &cifre, const QString &folder);
};
