#pragma once

#include "platform/json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// A post as "campanie.json" holds it: on `zi` at 10:00, for Facebook and Instagram, with the keys
// of `extra` added or replacing those.
inline QJsonObject postareCampanieDeTest(const QString &id, const QString &zi, const QJsonObject &extra = {})
{
    QJsonObject p{{"id", id}, {"data", zi}, {"ora", "10:00"}, {"retele", QJsonArray{"facebook", "instagram"}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

// Writes "campanie.json" of a campaign that runs through January 2027 into `folder`.
inline void scrieCampanieDeTest(const QString &folder, const QString &firma, const QString &nume,
                                const QJsonArray &postari)
{
    Json::scrie(folder + QStringLiteral("/campanie.json"),
                QJsonObject{{"format", "campanie-corvalina"}, {"versiune", 1}, {"firma", firma}, {"nume", nume},
                            {"descriere", QString()}, {"inceput", "2027-01-01"}, {"sfarsit", "2027-01-31"},
                            {"postari", postari}});
}
