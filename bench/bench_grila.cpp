// The preview grid plans its rows during layout, on every resize that changes the whole-point
// size. This times the planner beside the plain exhaustive search on nine cards (the work
// build's preview order on a photo post: eight different proportions and one repeat) at four
// column sizes, checks that both keep the same plan, and reports both times and their ratio.
#include "bench_comun.h"
#include "grilaliterala.h"

#include "editor/planificatorgrila.h"

#include <QSize>
#include <cstdio>

int main()
{
    using E = PlanificatorGrila::Element;
    const QList<E> elemente{{Retea::facebook, 0.8},         {Retea::instagram, 1.0},   {Retea::tiktok, 9.0 / 16.0},
                            {Retea::youtube, 16.0 / 9.0},   {Retea::linkedin, 1.91},   {Retea::googleBusiness, 4.0 / 3.0},
                            {Retea::threads, 0.75},         {Retea::telegram, 0.8},    {Retea::pinterest, 2.0 / 3.0}};
    const QList<QSize> marimi{{1200, 800}, {812, 640}, {640, 900}, {1600, 500}};

    std::printf("9 carti, spatiu 26; planificatorul (mediana din 9 runde) fata de cautarea completa (o runda)\n");
    double sumaRapid = 0, sumaComplet = 0;
    bool identic = true;
    for (const QSize &m : marimi) {
        PlanificatorGrila::Plan rapid, complet;
        const double tRapid =
            Banc::mediana(9, [&] { rapid = PlanificatorGrila::cautaPlan(elemente, m.width(), m.height(), 26); });
        const double tComplet =
            Banc::mediana(1, [&] { complet = GrilaLiterala::cautaPlan(elemente, m.width(), m.height(), 26); });
        const bool acelasi = rapid == complet;
        identic &= acelasi;
        sumaRapid += tRapid;
        sumaComplet += tComplet;
        std::printf("%4dx%-4d planificator %8.2f ms, complet %9.1f ms, raport %7.0fx, plan %s: %s\n", m.width(),
                    m.height(), tRapid, tComplet, tComplet / tRapid, acelasi ? "identic" : "DIFERIT",
                    qPrintable(PlanificatorGrila::identitate(rapid)));
    }
    std::printf("total: planificator %.2f ms, complet %.1f ms, raport %.0fx (tinta >= 100x, plan identic)\n",
                sumaRapid, sumaComplet, sumaComplet / sumaRapid);
    if (!identic) {
        std::printf("EROARE: planificatorul nu a ales planul cautarii complete\n");
        return 1;
    }
    return 0;
}
