// The photos of a timed job: 20 twelve-megapixel photos for the six photo networks without
// framings, against only preparing the same 20 photos (each photo must be read once: the floor).
// One warm-up each, then alternating rounds, so a busy stretch of the machine falls on both.

#include "bench_media.h"
#include "platform/temporar.h"
#include "publishing/imaginepregatita.h"
#include "scheduling/imaginiprogramare.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    QTemporaryDir dir;
    Campanie campanie;
    campanie.folder = dir.filePath(QStringLiteral("Campanie"));
    QDir().mkpath(campanie.folder);
    PostareCampanie postare;
    for (int i = 0; i < 20; ++i) {
        const QString cale = campanie.folder + QStringLiteral("/foto%1.jpg").arg(i);
        Banc::fotografieBanc(4000, 3000, i).save(cale, "JPEG", 92);
        postare.fotografii << cale;
    }
    const QList<Retea> retele{Retea::facebook,       Retea::instagram, Retea::linkedin,
                              Retea::googleBusiness, Retea::threads,   Retea::telegram};

    constexpr int runde = 3;
    std::vector<Banc::Concurent> concurenti{
        {"podea",
         [&] {
             for (const QString &cale : postare.fotografii) {
                 const ImaginePregatita p = ImaginePregatita::pregatesteFisier(cale);
                 QFile::remove(p.fisier);
             }
         }},
        // The same floor, each photo on a background task as imaginiDePublicat reads it: what
        // the thread costs by itself.
        {"podea in fundal",
         [&] {
             for (const QString &cale : postare.fotografii) {
                 const ImaginePregatita p = asteapta(Programare::pregatesteImaginea(cale));
                 QFile::remove(p.fisier);
             }
         }},
        {"imaginiDePublicat",
         [&] {
             const auto rezultat = asteapta(Programare::imaginiDePublicat(postare, campanie, retele));
             if (rezultat.size() != retele.size())
                 std::abort();
         }},
    };
    // One side alone, once, for profiling it: "--podea" or "--lucru".
    const QStringList argumente = aplicatie.arguments();
    if (argumente.size() >= 2 && (argumente.at(1) == QLatin1String("--podea") || argumente.at(1) == QLatin1String("--lucru"))) {
        concurenti[argumente.at(1) == QLatin1String("--podea") ? 0 : 2].lucru();
        return 0;
    }
    Banc::alterneaza(concurenti, runde);
    const Banc::Concurent &podea = concurenti[0];
    const Banc::Concurent &fundal = concurenti[1];
    const Banc::Concurent &lucru = concurenti[2];
    std::printf("20 fotografii de 12 MP, șase rețele fără încadrări; o încălzire, apoi mediana din %d runde alternate\n",
                runde);
    std::printf("  doar pregătite (podeaua): %8.0f ms, CPU %8.0f ms\n", podea.median(), podea.medianCpu());
    std::printf("  podeaua, pe un fir din fundal: %8.0f ms, CPU %8.0f ms\n", fundal.median(), fundal.medianCpu());
    std::printf("  imaginiDePublicat:        %8.0f ms, CPU %8.0f ms\n", lucru.median(), lucru.medianCpu());
    std::printf("  imaginiDePublicat / podea: %.2f (ținta: cel mult 1.3); CPU: %.2f\n", lucru.median() / podea.median(),
                lucru.medianCpu() / podea.medianCpu());
    std::printf("  imaginiDePublicat / podeaua pe un fir din fundal: %.2f; CPU: %.2f\n", lucru.median() / fundal.median(),
                lucru.medianCpu() / fundal.medianCpu());
    return 0;
}
