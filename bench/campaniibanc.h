#pragma once

// The campaign folders the campaign and calendar benchmarks measure on, and the little they share
// besides (not a benchmark itself: the name does not start with "bench_").

#include "model/locfirma.h"
#include "platform/json.h"
#include "platform/setari.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace Banc {

// Settings and everything else of a run stay in `radacina`, a throwaway folder, never the user's.
inline void mediuIzolat(const QString &radacina)
{
    for (const char *sub : {"config", "data", "cache"})
        QDir().mkpath(radacina + u'/' + QLatin1String(sub));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(radacina + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(radacina + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(radacina + QStringLiteral("/cache")));
}

inline constexpr int firme = 5, campaniiPeFirma = 40, postariPeCampanie = 30;

struct FirmeCampanii
{
    QStringList foldereFirme;
    QStringList foldereCampanii;
};

// 5 businesses x 40 campaigns (or `campanii`) x 30 posts under `principal`, every third post
// ticked as gone, and the main folder and the businesses' folders set in the settings. `postare`
// makes the i-th post of a campaign; the campaigns run from `inceput` to `sfarsit`.
inline FirmeCampanii scrieFirmeCampanii(const QString &principal, const std::function<QJsonObject(int)> &postare,
                                        const QString &inceput, const QString &sfarsit,
                                        int campanii = campaniiPeFirma)
{
    FirmeCampanii rezultat;
    for (int f = 0; f < firme; ++f) {
        const QString firma = principal + QStringLiteral("/Firma %1").arg(f);
        rezultat.foldereFirme << firma;
        for (int c = 0; c < campanii; ++c) {
            const QString folder = firma + QStringLiteral("/Campanii/%1-campanie-%2").arg(c, 4, 10, QChar(u'0')).arg(f);
            QJsonArray postari;
            QJsonArray postate;
            for (int p = 0; p < postariPeCampanie; ++p) {
                postari.append(postare(p));
                if (p % 3 == 0)
                    postate.append(postari.last().toObject().value("id"));
            }
            scrieCampanieJson(QJsonObject{{"format", "campanie-corvalina"}, {"versiune", 1}, {"firma", "Cafeneaua Ștefan"},
                                          {"nume", QStringLiteral("Campania %1 🇷🇴").arg(c)}, {"inceput", inceput},
                                          {"sfarsit", sfarsit}, {"culoare", "verde"}, {"postari", postari}},
                              folder);
            Json::scrie(folder + QStringLiteral("/stare.json"), QJsonObject{{"postate", postate}});
            rezultat.foldereCampanii << folder;
        }
    }
    Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
    Setari::instanta().seteaza(QStringLiteral("foldereFirme"), rezultat.foldereFirme);
    return rezultat;
}

inline double medianaDin(QList<double> valori)
{
    std::sort(valori.begin(), valori.end());
    return valori.at(valori.size() / 2);
}

} // namespace Banc
