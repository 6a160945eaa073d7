// The photos of a timed job: 20 twelve-megapixel photos for the six photo networks without
// framings, against only preparing the same 20 photos (each photo must be read once: the floor).
// One warm-up each, then alternating rounds, so a busy stretch of the machine falls on both.

#include "bench_media.h"
#include "platform/temporar.h"
#include "publishing/imaginepregatita.h"
#include "scheduling/imaginiprogramare.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QImage fotografieBanc(int latime, int inaltime, int samanta)
{
    QImage imagine(latime, inaltime, QImage::Format_RGB32);
    quint32 stare = quint32(samanta) * 7919u + 7u;
    for (int y = 0; y < inaltime; ++y) {
        auto *linie = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        for (int x = 0; x < latime; ++x) {
            stare = stare * 1664525u + 1013904223u;
            const int zgomot = int(stare >> 28);
            linie[x] = qRgb((x * 255 / latime + zgomot) & 255, (y * 255 / inaltime + zgomot) & 255, (x ^ y) & 255);
        }
    }
    QPainter pictor(&imagine);
    for (int i = 0; i < 40; ++i)
        pictor.fillRect(QRect((i * 97 + samanta * 31) % latime, i * 61 % inaltime, 300, 200),
                        QColor::fromHsv(i * 9 % 360, 200, 220));
    return imagine;
}

} // namespace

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
        fotografieBanc(4000, 3000, i).save(cale, "JPEG", 92);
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
