/*
 * Chooses which log entries are due for a reading by comparing their age with the stored figures.
 * The stored file is loaded into a map by key, and the selection looks each entry up under the key
 * built from its origin and target. The reading pass here returns an empty list and the merge
 * leaves the folder untouched.
 */
#include "statistics/cifrepostariprovizoriu.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

QCoro::Task<QList<QJsonObject>> Statistici::citesteCifrePostari(QList<PostarePublicata>, QUuid, bool)
{
    co_return QList<QJsonObject>{};
}

void InstantaneuPostari::actualizeaza(const QList<QJsonObject> &, const QString &)
{
}

// Must give exactly the text used as member name in the stored file, or a stored reading is not
// found and the post counts as due again.
QString Statistici::cheieCifrePostare(const PostarePublicata &postare)
{
    return postare.sursa + QLatin1Char('|') + postare.tinta;
}

QMap<QString, QJsonObject> Statistici::cifrePostariStocate(const QString &folder)
{
    QFile fisier(QDir(folder).filePath(QString::fromLatin1(numeFisierCifrePostari)));
    if (!fisier.open(QIODevice::ReadOnly))
        return {};
    // Text that is not valid JSON, or has no "postari" object, falls through as empty objects, so
    // the result is an empty map.
    const QJsonObject postari = QJsonDocument::fromJson(fisier.readAll()).object().value(u"postari").toObject();
    QMap<QString, QJsonObject> rezultat;
    for (auto it = postari.begin(); it != postari.end(); ++it) {
        if (it.value().isObject())
            rezultat.insert(it.key(), it.value().toObject());
    }
    return rezultat;
}

QList<PostarePublicata> Statistici::postariDeCitit(const QList<PostarePublicata> &jurnal,
                                                   const QMap<QString, QJsonObject> &stocate, const QDateTime &acum)
{
    static const QStringList tipuri{QStringLiteral("facebook"),     QStringLiteral("facebookVideo"), QStringLiteral("instagram"),
                                    QStringLiteral("instagramReel"), QStringLiteral("threads"),      QStringLiteral("threadsVideo"),
                                    QStringLiteral("youtube"),       QStringLiteral("linkedin"),     QStringLiteral("linkedinVideo")};
    // A key that is absent and one written as null both count as no reading.
    const auto areCitire = [](const QJsonObject &cifre, const char *cheie) {
        const QJsonValue v = cifre.value(QLatin1String(cheie));
        return !v.isUndefined() && !v.isNull();
    };
    QList<PostarePublicata> dePrelucrat;
    for (const PostarePublicata &p : jurnal) {
        if (!tipuri.contains(p.tinta.section(QLatin1Char('/'), 0, 0)) || p.sursa.startsWith(QStringLiteral("link:")))
            continue;
        const double ore = double(p.data.msecsTo(acum)) / 3600000.0;
        // A post without a stored record gets an empty object, so both its readings count as
        // missing.
        const QJsonObject cifre = stocate.value(cheieCifrePostare(p));
        // Each window includes its start and excludes its end: 24.0 and 29.9 hours qualify, 30.0
        // does not.
        if ((ore >= 24 && ore < 30 && !areCitire(cifre, "la_24h")) || (ore >= 48 && ore < 54 && !areCitire(cifre, "la_48h")))
            dePrelucrat.append(p);
    }
    return dePrelucrat;
}
