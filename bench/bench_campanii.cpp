// The campaign scan runs on almost every pass of the main loop, with no cache in front of it.
// This measures it on 5 businesses x 40 campaigns x 30 posts against the floor of only reading
// and parsing the same files.
#include "model/campanii.h"
#include "model/locfirma.h"
#include "platform/json.h"
#include "platform/setari.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

QJsonObject postare(int i)
{
    QJsonObject incadrare{{"x", 0.4375}, {"y", 0.5}, {"marire", 1.25}, {"proportie", "4:5"}};
    return QJsonObject{
        {"id", QStringLiteral("z%1").arg(i + 1, 2, 10, QChar(u'0'))},
        {"data", QStringLiteral("2025-06-%1").arg(i % 28 + 1, 2, 10, QChar(u'0'))},
        {"ora", "10:00"},
        {"retele", QJsonArray{"facebook", "instagram", "linkedin"}},
        {"titlu", QStringLiteral("Titlul postării %1").arg(i)},
        {"text", QStringLiteral("Un text de câteva rânduri despre cafeaua zilei, cu un link https://exemplu.ro/%1 "
                                "și încă o frază ca să semene cu o postare adevărată.")
                     .arg(i)},
        {"hashtaguri", "#cafea #dimineata #oras"},
        {"fotografii", QJsonArray{QStringLiteral("z%1/01-a.jpg").arg(i), QStringLiteral("z%1/02-b.jpg").arg(i),
                                  QStringLiteral("z%1/03-c.jpg").arg(i)}},
        {"incadrare", "decupat"},
        {"pe_retea", QJsonObject{{"linkedin", QJsonObject{{"text", "Varianta pentru LinkedIn."}}}}},
        {"incadrari", QJsonObject{{"facebook", QJsonArray{incadrare, QJsonValue(), incadrare}},
                                  {"instagram", QJsonArray{incadrare, incadrare, incadrare}}}},
    };
}

// CPU time of the whole process, every thread included.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double mediana(QList<double> valori)
{
    std::sort(valori.begin(), valori.end());
    return valori.at(valori.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // Settings and everything else of this run stay in a throwaway folder, never the user's.
    QTemporaryDir mediu;
    for (const char *sub : {"config", "data", "cache"})
        QDir().mkpath(mediu.path() + u'/' + QLatin1String(sub));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mediu.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(mediu.path() + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(mediu.path() + QStringLiteral("/cache")));
    QCoreApplication aplicatie(argc, argv);

    const QString principal = mediu.path() + QStringLiteral("/Principal");
    QStringList foldereFirme;
    QStringList fisiere;
    for (int f = 0; f < 5; ++f) {
        const QString firma = principal + QStringLiteral("/Firma %1").arg(f);
        foldereFirme << firma;
        for (int c = 0; c < 40; ++c) {
            const QString folder = firma + QStringLiteral("/Campanii/%1-campanie-%2").arg(c, 2, 10, QChar(u'0')).arg(f);
            QJsonArray postari;
            QJsonArray postate;
            for (int p = 0; p < 30; ++p) {
                postari.append(postare(p));
                if (p % 3 == 0)
                    postate.append(postari.last().toObject().value("id"));
            }
            scrieCampanieJson(QJsonObject{{"format", "campanie-corvalina"}, {"versiune", 1}, {"firma", "Firma"},
                                          {"nume", QStringLiteral("Campania %1").arg(c)}, {"inceput", "2025-06-01"},
                                          {"sfarsit", "2025-06-30"}, {"culoare", "verde"}, {"postari", postari}},
                              folder);
            Json::scrie(folder + QStringLiteral("/stare.json"), QJsonObject{{"postate", postate}});
            fisiere << folder + QStringLiteral("/campanie.json") << folder + QStringLiteral("/stare.json");
        }
    }
    Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
    Setari::instanta().seteaza(QStringLiteral("foldereFirme"), foldereFirme);

    const int runde = 15;
    QList<double> scanare, podea, cpuScanare, cpuPodea;
    qsizetype campanii = 0;
    for (int r = 0; r < runde; ++r) {
        QElapsedTimer t;
        double cpu = cpuMs();
        t.start();
        const auto rezultat = Campanii::citesteToate();
        scanare << t.nsecsElapsed() / 1e6;
        cpuScanare << cpuMs() - cpu;
        cpu = cpuMs();
        campanii = rezultat.first.size();

        t.restart();
        qsizetype obiecte = 0;
        for (const QString &cale : fisiere) {
            QFile f(cale);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            obiecte += QJsonDocument::fromJson(f.readAll()).object().size();
        }
        podea << t.nsecsElapsed() / 1e6;
        cpuPodea << cpuMs() - cpu;
        if (obiecte == 0)
            return 1;
    }
    const double s = mediana(scanare);
    const double p = mediana(podea);
    std::printf("campanii citite: %lld (5 firme x 40 campanii x 30 postari)\n", static_cast<long long>(campanii));
    std::printf("Campanii::citesteToate: %.1f ms (mediana din %d), timp CPU %.1f ms\n", s, runde, mediana(cpuScanare));
    std::printf("doar citire + QJsonDocument: %.1f ms, timp CPU %.1f ms\n", p, mediana(cpuPodea));
    std::printf("raport: %.2fx (tinta <= 1.5x); timp CPU: %.2fx\n", s / p, mediana(cpuScanare) / mediana(cpuPodea));
    return 0;
}
