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
#include <utility>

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

// The first and last day of a campaign, as "yyyy-MM-dd".
using PerioadaCampanie = std::pair<QString, QString>;

// `campanii` campaigns of 30 posts in the business folder `firma`, every third post ticked as
// gone; their folders in order. `postare` makes the p-th post of campaign c; `perioada` gives
// campaign c its days.
inline QStringList scrieCampaniiFirma(const QString &firma, const std::function<QJsonObject(int c, int p)> &postare,
                                      const std::function<PerioadaCampanie(int c)> &perioada, int campanii,
                                      const QString &sufix = QString())
{
    QStringList foldere;
    for (int c = 0; c < campanii; ++c) {
        const QString folder = firma + QStringLiteral("/Campanii/%1-campanie%2").arg(c, 4, 10, QChar(u'0')).arg(sufix);
        const auto [inceput, sfarsit] = perioada(c);
        QJsonArray postari;
        QJsonArray postate;
        for (int p = 0; p < postariPeCampanie; ++p) {
            postari.append(postare(c, p));
            if (p % 3 == 0)
                postate.append(postari.last().toObject().value("id"));
        }
        scrieCampanieJson(QJsonObject{{"format", "campanie-corvalina"}, {"versiune", 1}, {"firma", "Cafeneaua Ștefan"},
                                      {"nume", QStringLiteral("Campania %1 🇷🇴").arg(c)}, {"inceput", inceput},
                                      {"sfarsit", sfarsit}, {"culoare", "verde"}, {"postari", postari}},
                          folder);
        Json::scrie(folder + QStringLiteral("/stare.json"), QJsonObject{{"postate", postate}});
        foldere << folder;
    }
    return foldere;
}

// 5 businesses x 40 campaigns (or `campanii`) x 30 posts under `principal` (see
// scrieCampaniiFirma), and the main folder and the businesses' folders set in the settings.
inline FirmeCampanii scrieFirmeCampanii(const QString &principal, const std::function<QJsonObject(int)> &postare,
                                        const QString &inceput, const QString &sfarsit,
                                        int campanii = campaniiPeFirma)
{
    FirmeCampanii rezultat;
    for (int f = 0; f < firme; ++f) {
        const QString firma = principal + QStringLiteral("/Firma %1").arg(f);
        rezultat.foldereFirme << firma;
        rezultat.foldereCampanii << scrieCampaniiFirma(
            firma, [&postare](int, int p) { return postare(p); },
            [&inceput, &sfarsit](int) { return PerioadaCampanie{inceput, sfarsit}; }, campanii, QStringLiteral("-%1").arg(f));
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
