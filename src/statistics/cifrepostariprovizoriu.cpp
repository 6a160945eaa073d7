#include "statistics/cifrepostariprovizoriu.h"

QCoro::Task<QList<QJsonObject>> Statistici::citesteCifrePostari(QList<PostarePublicata>, QUuid, bool)
{
    co_return QList<QJsonObject>{};
}

void InstantaneuPostari::actualizeaza(const QList<QJsonObject> &, const QString &)
{
}
