#pragma once

#include "scheduling/postarepublicata.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <qcoro/qcorotask.h>

// Stand-in for the figures of single published posts until their readers exist: no figures are
// read and nothing is written. Which posts are due is already decided here, from the stored file.
namespace Statistici {
QCoro::Task<QList<QJsonObject>> citesteCifrePostari(QList<PostarePublicata> postari, QUuid idSeif, bool inregistrare);

inline constexpr char numeFisierCifrePostari[] = ".statistici-postari.json";
// A published post's key in the per-post figures file: its origin, "|" and its target.
QString cheieCifrePostare(const PostarePublicata &postare);
// The stored figures of the folder's posts, by key; empty when the file is missing or unreadable.
QMap<QString, QJsonObject> cifrePostariStocate(const QString &folder);
// The posts due for a reading at `acum`, in log order: ordinary posts (no stories, no TikTok,
// Google or Telegram, none found through a pasted link) aged 24 to under 30 hours without a
// one-day reading, or 48 to under 54 hours without a two-day reading.
QList<PostarePublicata> postariDeCitit(const QList<PostarePublicata> &jurnal, const QMap<QString, QJsonObject> &stocate,
                                       const QDateTime &acum);
} // namespace Statistici

struct InstantaneuPostari
{
    static void actualizeaza(const QList<QJsonObject> &cifre, const QString &folder);
};
