/*
 * Arranges preview cards in rows within a given area and remembers the results. planPentru
 * truncates the size, looks in the shared hash and calls cautaPlan on a miss; that tries the
 * partition shortcut for up to fifteen cards and walks every candidate when the shortcut returns
 * nothing. Candidates travel as lists of card indices, or as an ordering plus a cut mask, and only
 * the chosen one becomes a Plan of elements and heights. The height and scoring routines repeat
 * the same arithmetic and must change together, because the shortcut accepts a candidate only on
 * exact score equality.
 */
#include "editor/planificatorgrila.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <tuple>
#include <unordered_set>
#include <vector>

// How the search stays quick. A candidate's score has four parts; all but the widening depend
// only on which cards share a row, not on the order of the rows or of the cards in them, and the
// widening is 0 at best (rows ordered by non-increasing width reach it). So the best score is
// found first over the set partitions of the cards (21,147 for nine instead of millions of
// candidates), and then the orderings are walked in the enumeration order only to find the first
// candidate that cuts into one of the winning partitions and scores that best score. Cards of
// exactly the same ratio are interchangeable in a partition, so partitions are compared as
// multisets of ratios. Whatever that shortcut cannot settle (more than fifteen cards, or a float
// rounding that makes no candidate match) goes through the plain exhaustive search.

namespace {

using IndiciRandPlanificator = QList<QList<int>>;

double rotunjestePlanificator(double x)
{
    // Halves away from zero.
    return std::round(x);
}

// The fields of a score that do not depend on the order of the rows.
struct ScorPartitiePlanificator
{
    double mic = 0;
    double acoperire = 0;
    // Negated count, so fewer rows compare as greater.
    double randuri = 0;
};

// Heights of rows given as (sum of ratios, number of cards), in the given order.
void inaltimiDinSumePlanificator(const double *sume, const int *numere, int r, double latime, double inaltime,
                                 double spatiu, double rezerva, double *iesire)
{
    // Callers must keep r at 64 or less. The shortcut has at most fifteen cards, so at most
    // fifteen rows.
    double naturale[64];
    double suma = 0;
    double maxim = 0;
    for (int i = 0; i < r; ++i) {
        // The height at which the row exactly fills the width: ratios 0.8 and 1.2 with a gap of 12
        // in a width of 812 give (812 - 12) / 2 = 400.
        naturale[i] = (latime - (numere[i] - 1) * spatiu) / sume[i];
        suma += naturale[i];
        maxim = std::max(maxim, naturale[i]);
    }
    // What is left for the cards themselves: a height of 640 with two rows, a reserve of 36 and a
    // gap of 12 leaves 640 - 72 - 12 = 556.
    const double disponibil = inaltime - rezerva * r - spatiu * (r - 1);
    if (suma <= disponibil) {
        std::memcpy(iesire, naturale, sizeof(double) * size_t(r));
        return;
    }
    // Bisection for the ceiling. lo is either 0 or a ceiling that fits, hi is one that does not,
    // and the sum of capped heights grows with the ceiling. Natural heights 400 and 300 in 556
    // close in on 278 for both rows.
    double lo = 0, hi = maxim, ultimulPrea = hi;
    for (int pas = 0; pas < 24; ++pas) {
        const double mijloc = (lo + hi) / 2;
        double s = 0;
        for (int i = 0; i < r; ++i)
            s += std::min(mijloc, naturale[i]);
        if (s > disponibil) {
            hi = mijloc;
            ultimulPrea = mijloc;
        } else {
            lo = mijloc;
        }
    }
    // lo is still 0 when none of the midpoints fitted, for example with no room left after the
    // reserves. The last midpoint is then a tiny positive height (400 halved 24 times is about
    // 0.00002), which the scoring rejects as too low.
    const double plafon = lo == 0 ? ultimulPrea : lo;
    for (int i = 0; i < r; ++i)
        iesire[i] = std::min(plafon, naturale[i]);
}

// Scores a candidate given as index lists; h[r] belongs to randuri[r]. One row at or below the
// minimum height rules out the whole candidate.
std::optional<PlanificatorGrila::Scor> scorLiteralPlanificator(const IndiciRandPlanificator &randuri,
                                                                 const QList<PlanificatorGrila::Element> &elemente,
                                                                 double latime, double inaltime, double spatiu)
{
    const QList<double> h = PlanificatorGrila::inaltimiRanduri(randuri, elemente, latime, inaltime, spatiu);
    if (h.isEmpty() || *std::min_element(h.begin(), h.end()) <= PlanificatorGrila::inaltimeMinima)
        return std::nullopt;
    double aMin = std::numeric_limits<double>::infinity();
    double a = 0;
    double latire = 0;
    double latimeSus = 0;
    for (int r = 0; r < randuri.size(); ++r) {
        double s = 0;
        for (int i : randuri[r]) {
            s += elemente[i].raport;
            // A card is raport * h wide and h high, so its area is raport * h * h: ratio 0.8 at
            // height 200 is 160 by 200, or 32000.
            aMin = std::min(aMin, elemente[i].raport * h[r] * h[r]);
        }
        a += s * h[r] * h[r];
        const double w = s * h[r] + spatiu * (randuri[r].size() - 1);
        // Only growth over the row directly above counts. Widths 600, 400 and 500 add 100,
        // although the last row is narrower than the first.
        if (r > 0)
            latire += std::max(0.0, w - latimeSus);
        latimeSus = w;
    }
    const double arie = latime * inaltime;
    // The array compares from its first field on, and costs are negated so that greater is better
    // throughout. In an area of 800 by 600 a smallest card of 32000 gives 300 * 32000 / 480000 =
    // 20, and a widening of 100 gives -5.
    return PlanificatorGrila::Scor{rotunjestePlanificator(300 * aMin / arie), -rotunjestePlanificator(latire / 20),
                                   rotunjestePlanificator(100 * a / arie), -double(randuri.size())};
}

// Bit i - 1 of the mask starts a new row before position i: ordering 2, 0, 1 with mask 2 gives the
// rows {2, 0} and {1}. The ordering must hold at least one card.
IndiciRandPlanificator randuriDinTaiere(const std::vector<int> &ordine, quint64 taiere)
{
    IndiciRandPlanificator randuri{{ordine[0]}};
    for (size_t i = 1; i < ordine.size(); ++i) {
        if (taiere & (quint64(1) << (i - 1)))
            randuri.append(QList<int>{});
        randuri.last().append(ordine[i]);
    }
    return randuri;
}

// Replaces indices with copies of the elements, so the plan does not depend on the input list
// afterwards. The heights come from inaltimiRanduri with its default reserve, in the same row
// order.
PlanificatorGrila::Plan planDinRanduri(const IndiciRandPlanificator &randuri,
                                       const QList<PlanificatorGrila::Element> &elemente, double latime,
                                       double inaltime, double spatiu)
{
    PlanificatorGrila::Plan plan;
    for (const QList<int> &rand : randuri) {
        QList<PlanificatorGrila::Element> cu;
        for (int i : rand)
            cu.append(elemente[i]);
        plan.randuri.append(cu);
    }
    plan.inaltimi = PlanificatorGrila::inaltimiRanduri(randuri, elemente, latime, inaltime, spatiu);
    return plan;
}

// The width is not consulted, so this single row may be wider than the area.
PlanificatorGrila::Plan planRezervaPlanificator(const QList<PlanificatorGrila::Element> &elemente)
{
    return {{elemente}, {PlanificatorGrila::inaltimeRezerva}};
}

// Heap's method in its iterative form, from the identity ordering; `viziteaza` returns true to stop.
template <typename F>
void ordiniHeapPlanificator(int n, F &&viziteaza)
{
    std::vector<int> ordine(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ordine[size_t(i)] = i;
    std::vector<int> c(size_t(n), 0);
    if (viziteaza(ordine))
        return;
    int i = 0;
    while (i < n) {
        // c[i] counts the swaps already made at position i. Once it reaches i it is reset and the
        // next position takes a turn. Three cards come out as 012, 102, 201, 021, 120, 210; this
        // sequence decides which of several equal candidates is met first, so another swap rule
        // could change the resulting plans.
        if (c[size_t(i)] < i) {
            if (i % 2 == 0)
                std::swap(ordine[0], ordine[size_t(i)]);
            else
                std::swap(ordine[size_t(c[size_t(i)])], ordine[size_t(i)]);
            if (viziteaza(ordine))
                return;
            ++c[size_t(i)];
            i = 0;
        } else {
            c[size_t(i)] = 0;
            ++i;
        }
    }
}

// Ratios cut to thousandths: 1.9104 and 1.9109 both become 1910 and count as the same when
// orderings are compared.
std::vector<qint64> semnaturiPlanificator(const QList<PlanificatorGrila::Element> &elemente)
{
    std::vector<qint64> s;
    for (const auto &e : elemente)
        s.push_back(qint64(std::trunc(e.raport * 1000)));
    return s;
}

// The same score as scorLiteralPlanificator, same arithmetic in the same order, without building
// lists: the shortcut scores many cuts of the winning partitions before one has the best score.
std::optional<PlanificatorGrila::Scor> scorTaierePlanificator(const std::vector<int> &ordine, quint64 taiere,
                                                              const QList<PlanificatorGrila::Element> &elemente,
                                                              double latime, double inaltime, double spatiu)
{
    double sume[64], minim[64], h[64];
    int numere[64];
    const size_t n = ordine.size();
    int r = 0;
    sume[0] = 0;
    numere[0] = 0;
    // Infinity lets the first card of the row set the minimum.
    minim[0] = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i) {
        // Same bit convention as randuriDinTaiere, which later turns the winning mask into rows.
        if (i > 0 && (taiere & (quint64(1) << (i - 1)))) {
            ++r;
            sume[r] = 0;
            numere[r] = 0;
            minim[r] = std::numeric_limits<double>::infinity();
        }
        const double x = elemente[ordine[i]].raport;
        sume[r] += x;
        ++numere[r];
        minim[r] = std::min(minim[r], x);
    }
    const int randuri = r + 1;
    inaltimiDinSumePlanificator(sume, numere, randuri, latime, inaltime, spatiu, PlanificatorGrila::rezervaRand, h);
    double aMin = std::numeric_limits<double>::infinity(), a = 0, latire = 0, latimeSus = 0;
    for (int k = 0; k < randuri; ++k) {
        if (h[k] <= PlanificatorGrila::inaltimeMinima)
            return std::nullopt;
        // Cards in a row share one height, so the lowest ratio is also the smallest card and one
        // comparison per row is enough.
        aMin = std::min(aMin, minim[k] * h[k] * h[k]);
        a += sume[k] * h[k] * h[k];
        const double w = sume[k] * h[k] + spatiu * (numere[k] - 1);
        if (k > 0)
            latire += std::max(0.0, w - latimeSus);
        latimeSus = w;
    }
    const double arie = latime * inaltime;
    return PlanificatorGrila::Scor{rotunjestePlanificator(300 * aMin / arie), -rotunjestePlanificator(latire / 20),
                                   rotunjestePlanificator(100 * a / arie), -double(randuri)};
}

// The search exactly as the rules read: every new ordering, every cut.
PlanificatorGrila::Plan cautareExhaustivaPlanificator(const QList<PlanificatorGrila::Element> &elemente,
                                                      double latime, double inaltime, double spatiu)
{
    const int n = int(elemente.size());
    // With 64 cards there are 63 possible cuts and 2^63 masks, which still fit the counter; one
    // more card would need 2^64.
    if (n > 64)
        return planRezervaPlanificator(elemente);
    const std::vector<qint64> semn = semnaturiPlanificator(elemente);
    std::set<std::vector<qint64>> vazute;
    std::optional<std::pair<PlanificatorGrila::Scor, IndiciRandPlanificator>> cel;
    ordiniHeapPlanificator(n, [&](const std::vector<int> &ordine) {
        std::vector<qint64> s;
        for (int i : ordine)
            s.push_back(semn[size_t(i)]);
        // Orderings that read the same in truncated ratios are tried once, at their first
        // appearance.
        if (!vazute.insert(s).second)
            return false;
        // Each gap between neighbours is cut or not: four cards have 8 masks, from 0 (one row) to
        // 7 (a row per card).
        const quint64 taieri = n - 1 >= 64 ? 0 : (quint64(1) << (n - 1));
        for (quint64 m = 0; m < taieri; ++m) {
            IndiciRandPlanificator randuri = randuriDinTaiere(ordine, m);
            const auto sc = scorLiteralPlanificator(randuri, elemente, latime, inaltime, spatiu);
            // The strict comparison keeps the earlier candidate on equal scores. With <= the last
            // one met would win.
            if (sc && (!cel || cel->first < *sc))
                cel = std::make_pair(*sc, std::move(randuri));
        }
        return false;
    });
    if (!cel)
        return planRezervaPlanificator(elemente);
    return planDinRanduri(cel->second, elemente, latime, inaltime, spatiu);
}

// The shortcut described at the top of the file.
struct CautareRapidaPlanificator
{
    CautareRapidaPlanificator(const QList<PlanificatorGrila::Element> &e, double w, double h, double g)
        : elemente(e)
        , latime(w)
        , inaltime(h)
        , spatiu(g)
        , n(int(e.size()))
    {
    }

    // Held by reference: the list must outlive this object.
    const QList<PlanificatorGrila::Element> &elemente;
    double latime, inaltime, spatiu;
    int n = 0;
    // Cards of bit-identical ratio share a class; a row is the sum of 1 << (4 x class).
    std::vector<int> clasa;
    // Four bits per class count its cards in a row, up to 15, so a sixteenth equal card would
    // carry into the next class. Two cards of class 0 and one of class 1 give 1 + 1 + 16 = 18.
    std::vector<quint64> bitClasa;
    // Winning partitions as sorted row keys, the keys any of them uses, their row count.
    std::vector<std::vector<quint64>> castigatoare;
    std::vector<quint64> randuriCastigatoare;
    // One number serves all winners, because the row count is part of the score they share.
    int numarRanduri = 0;
    // Longest row among the winners, which limits how far potriviri extends a row.
    int randMaxim = 0;
    PlanificatorGrila::Scor celMaiBun{};

    // Partition search state.
    std::vector<int> grup;
    // Empty until some partition has every row above the minimum height.
    std::optional<ScorPartitiePlanificator> best;

    // Scores the grouping held in grup. Cards are added in index order, while
    // scorTaierePlanificator adds them in the ordering's sequence, so the last bits of the sums
    // may differ.
    std::optional<ScorPartitiePlanificator> scorPartitie(int grupuri) const
    {
        double sume[64] = {};
        int numere[64] = {};
        double minRaport[64];
        for (int g = 0; g < grupuri; ++g)
            minRaport[g] = std::numeric_limits<double>::infinity();
        for (int i = 0; i < n; ++i) {
            const int g = grup[size_t(i)];
            sume[g] += elemente[i].raport;
            ++numere[g];
            minRaport[g] = std::min(minRaport[g], elemente[i].raport);
        }
        double h[64];
        inaltimiDinSumePlanificator(sume, numere, grupuri, latime, inaltime, spatiu, PlanificatorGrila::rezervaRand, h);
        double aMin = std::numeric_limits<double>::infinity(), a = 0;
        for (int g = 0; g < grupuri; ++g) {
            if (h[g] <= PlanificatorGrila::inaltimeMinima)
                return std::nullopt;
            aMin = std::min(aMin, minRaport[g] * h[g] * h[g]);
            a += sume[g] * h[g] * h[g];
        }
        const double arie = latime * inaltime;
        return ScorPartitiePlanificator{rotunjestePlanificator(300 * aMin / arie), rotunjestePlanificator(100 * a / arie),
                                        -double(grupuri)};
    }

    // Leaving out the widening does not change the winner. It ranks second in the full score, but
    // any partition can bring it to 0 by putting its wider rows first.
    static bool maiBunaPartitie(const ScorPartitiePlanificator &a, const ScorPartitiePlanificator &b)
    {
        return std::tie(a.mic, a.acoperire, a.randuri) > std::tie(b.mic, b.acoperire, b.randuri);
    }
    static bool egalaPartitie(const ScorPartitiePlanificator &a, const ScorPartitiePlanificator &b)
    {
        return std::tie(a.mic, a.acoperire, a.randuri) == std::tie(b.mic, b.acoperire, b.randuri);
    }

    // Sorting the row keys removes the order of the rows. Partitions that differ only by swapped
    // cards of equal ratio give the same list here, and cauta later drops the repeats.
    void noteazaCastigatoare(int grupuri)
    {
        std::vector<quint64> chei(size_t(grupuri), 0);
        std::vector<int> marimi(size_t(grupuri), 0);
        for (int i = 0; i < n; ++i) {
            chei[size_t(grup[size_t(i)])] += bitClasa[size_t(i)];
            ++marimi[size_t(grup[size_t(i)])];
        }
        std::sort(chei.begin(), chei.end());
        castigatoare.push_back(std::move(chei));
        randMaxim = std::max(randMaxim, *std::max_element(marimi.begin(), marimi.end()));
    }

    // Restricted growth strings: every set partition once.
    void partitii(int i, int grupuri)
    {
        if (i == n) {
            const auto sc = scorPartitie(grupuri);
            if (!sc)
                return;
            if (!best || maiBunaPartitie(*sc, *best)) {
                // A better score makes all winners collected so far worthless, and randMaxim with
                // them.
                best = sc;
                castigatoare.clear();
                randuriCastigatoare.clear();
                randMaxim = 0;
                noteazaCastigatoare(grupuri);
            } else if (egalaPartitie(*sc, *best)) {
                noteazaCastigatoare(grupuri);
            }
            return;
        }
        // A card joins an existing group or, at g == grupuri, opens the next one. Numbering groups
        // by first appearance avoids repeats: three cards give 000, 001, 010, 011 and 012.
        for (int g = 0; g <= grupuri && g < 64; ++g) {
            grup[size_t(i)] = g;
            partitii(i + 1, std::max(grupuri, g + 1));
        }
    }

    // Cuts of one ordering whose rows form a winning partition, as bit masks.
    void potriviri(const std::vector<int> &ordine, int inceput, std::vector<quint64> &chei, quint64 taiere,
                   std::vector<quint64> &gasite) const
    {
        // Each row alone belongs to some winner, but together they may mix rows of different
        // winners, so the whole sorted set is looked up.
        if (inceput == n) {
            std::vector<quint64> sortate = chei;
            std::sort(sortate.begin(), sortate.end());
            if (std::binary_search(castigatoare.begin(), castigatoare.end(), sortate))
                gasite.push_back(taiere);
            return;
        }
        // Cards remain but the row count is used up, so no winner can match.
        if (int(chei.size()) == numarRanduri)
            return;
        quint64 cheie = 0;
        for (int sfarsit = inceput; sfarsit < n && sfarsit - inceput < randMaxim; ++sfarsit) {
            cheie += bitClasa[size_t(ordine[size_t(sfarsit)])];
            // Goes on instead of stopping, since a longer row may still match: with a winning row
            // {0, 1}, card 0 alone is no key but both together are.
            if (!std::binary_search(randuriCastigatoare.begin(), randuriCastigatoare.end(), cheie))
                continue;
            chei.push_back(cheie);
            // A new row starting before position p sets bit p - 1.
            const quint64 bit = sfarsit + 1 < n ? (quint64(1) << sfarsit) : 0;
            potriviri(ordine, sfarsit + 1, chei, taiere | bit, gasite);
            // Undoes the push, so the shared vector is empty again when the outermost call
            // returns.
            chei.pop_back();
        }
    }

    // Groups equal ratios, scores the partitions, then walks the orderings until one reaches the
    // best score. An empty result means no ordering did, and the caller must search exhaustively;
    // when no partition passes the minimum height, the reserve plan is returned instead.
    std::optional<PlanificatorGrila::Plan> cauta()
    {
        clasa.assign(size_t(n), 0);
        bitClasa.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            int c = i;
            for (int j = 0; j < i; ++j) {
                // Compares the bytes of the numbers, so 0.0 and -0.0 would fall into separate
                // classes.
                if (std::memcmp(&elemente[i].raport, &elemente[j].raport, sizeof(double)) == 0) {
                    c = clasa[size_t(j)];
                    break;
                }
            }
            clasa[size_t(i)] = c;
            bitClasa[size_t(i)] = quint64(1) << (4 * c);
        }
        grup.assign(size_t(n), 0);
        partitii(0, 0);
        if (!best)
            return planRezervaPlanificator(elemente);
        numarRanduri = int(-best->randuri);
        // Many partitions can tie (the score's steps are coarse): looked up by halving from here on.
        std::sort(castigatoare.begin(), castigatoare.end());
        // Only neighbours are compared, so the sort has to come first. The binary searches in
        // potriviri rely on it too.
        castigatoare.erase(std::unique(castigatoare.begin(), castigatoare.end()), castigatoare.end());
        for (const auto &chei : castigatoare)
            randuriCastigatoare.insert(randuriCastigatoare.end(), chei.begin(), chei.end());
        std::sort(randuriCastigatoare.begin(), randuriCastigatoare.end());
        randuriCastigatoare.erase(std::unique(randuriCastigatoare.begin(), randuriCastigatoare.end()),
                                  randuriCastigatoare.end());
        // The score a candidate must reach, with a widening of 0. A candidate's negated zero,
        // -0.0, compares equal to it, and a widening under 10 points also passes because it rounds
        // to 0.
        celMaiBun = {best->mic, 0, best->acoperire, best->randuri};

        // Orderings whose truncated ratios were met before are not tried again. When cards share a
        // truncated ratio only if they share the exact ratio, such an ordering scores exactly as the
        // earlier one, which did not win, so no record is needed.
        const std::vector<qint64> semn = semnaturiPlanificator(elemente);
        // Becomes true for ratios such as 1.9104 and 1.9109, which share a truncated value but not
        // a class. The walk must then skip the same orderings as the exhaustive search.
        bool trebuieVazute = false;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j)
                trebuieVazute |= semn[size_t(i)] == semn[size_t(j)] && clasa[size_t(i)] != clasa[size_t(j)];
        std::vector<qint64> valoriSemn = semn;
        std::sort(valoriSemn.begin(), valoriSemn.end());
        valoriSemn.erase(std::unique(valoriSemn.begin(), valoriSemn.end()), valoriSemn.end());
        // Rank of each card's truncated ratio among the distinct ones. With fifteen cards at most,
        // a rank fits one base-16 digit.
        std::vector<int> indexSemn(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            indexSemn[size_t(i)] = int(std::lower_bound(valoriSemn.begin(), valoriSemn.end(), semn[size_t(i)]) -
                                       valoriSemn.begin());
        std::unordered_set<quint64> vazute;

        std::optional<PlanificatorGrila::Plan> rezultat;
        std::vector<quint64> chei, gasite;
        ordiniHeapPlanificator(n, [&](const std::vector<int> &ordine) {
            if (trebuieVazute) {
                // Packs the ordering into one number, a digit per card: ranks 2, 0, 1 give 2 * 256
                // + 0 * 16 + 1 = 513. Fifteen digits take 60 bits, so different sequences cannot
                // collide.
                quint64 s = 0;
                for (int i : ordine)
                    s = s * 16 + quint64(indexSemn[size_t(i)]);
                if (!vazute.insert(s).second)
                    return false;
            }
            gasite.clear();
            potriviri(ordine, 0, chei, 0, gasite);
            if (gasite.empty())
                return false;
            // potriviri finds short first rows first, not small masks first: with five cards in
            // three rows, mask 9 can come before mask 6. Sorting restores the order in which the
            // exhaustive search meets them.
            std::sort(gasite.begin(), gasite.end());
            for (quint64 m : gasite) {
                const auto sc = scorTaierePlanificator(ordine, m, elemente, latime, inaltime, spatiu);
                // No candidate should beat this score, so the first one to equal it ends the walk.
                if (sc && *sc == celMaiBun) {
                    rezultat = planDinRanduri(randuriDinTaiere(ordine, m), elemente, latime, inaltime, spatiu);
                    return true;
                }
            }
            return false;
        });
        return rezultat;
    }
};

} // namespace

// Same steps as inaltimiDinSumePlanificator, but from index lists and without a limit on rows.
// Plans take their heights from here while the shortcut scores with the other, so both must give
// the same numbers. Each row needs at least one card, as the width is divided by its sum of
// ratios.
QList<double> PlanificatorGrila::inaltimiRanduri(const QList<QList<int>> &randuri, const QList<Element> &elemente,
                                                 double latime, double inaltime, double spatiu, double rezerva)
{
    const int r = int(randuri.size());
    if (r == 0)
        return {};
    QList<double> naturale;
    for (const QList<int> &rand : randuri) {
        double s = 0;
        for (int i : rand)
            s += elemente[i].raport;
        naturale.append((latime - (rand.size() - 1) * spatiu) / s);
    }
    const double disponibil = inaltime - rezerva * r - spatiu * (r - 1);
    double suma = 0;
    for (double x : naturale)
        suma += x;
    // Rows that fit keep their full width, and any height left over stays unused.
    if (suma <= disponibil)
        return naturale;
    // At the greatest natural height nothing is capped, and that total was just found too tall, so
    // it is a valid upper end.
    double lo = 0, hi = *std::max_element(naturale.begin(), naturale.end()), ultimulPrea = hi;
    for (int pas = 0; pas < 24; ++pas) {
        const double mijloc = (lo + hi) / 2;
        double s = 0;
        for (double x : naturale)
            s += std::min(mijloc, x);
        if (s > disponibil) {
            hi = mijloc;
            ultimulPrea = mijloc;
        } else {
            lo = mijloc;
        }
    }
    const double plafon = lo == 0 ? ultimulPrea : lo;
    QList<double> h;
    for (double x : naturale)
        h.append(std::min(plafon, x));
    return h;
}

std::optional<PlanificatorGrila::Scor> PlanificatorGrila::scor(const QList<QList<int>> &randuri,
                                                               const QList<Element> &elemente, double latime,
                                                               double inaltime, double spatiu)
{
    return scorLiteralPlanificator(randuri, elemente, latime, inaltime, spatiu);
}

PlanificatorGrila::Plan PlanificatorGrila::cautaPlan(const QList<Element> &elemente, double latime, double inaltime,
                                                     double spatiu)
{
    // Written as negations so that a NaN size is caught too. The result has neither rows nor
    // heights.
    if (elemente.isEmpty() || !(latime > 0) || !(inaltime > 0))
        return {};
    // Fifteen is the limit of the four-bit counters in the row keys and of the packed orderings;
    // raising it means widening both.
    if (elemente.size() <= 15) {
        CautareRapidaPlanificator cautare(elemente, latime, inaltime, spatiu);
        if (auto plan = cautare.cauta())
            return *plan;
    }
    return cautareExhaustivaPlanificator(elemente, latime, inaltime, spatiu);
}

PlanificatorGrila::Plan PlanificatorGrila::planPentru(const QList<Element> &elemente, double latime, double inaltime,
                                                      double spatiu)
{
    // The search runs on the truncated size as well, so 812.7 and 812.2 share one plan whichever
    // is asked for first.
    const double w = std::trunc(latime);
    const double h = std::trunc(inaltime);
    const QString k = cheie(elemente, w, h);
    QHash<QString, Plan> &memorie = planuriMemorate();
    const auto gasit = memorie.constFind(k);
    if (gasit != memorie.constEnd())
        return *gasit;
    Plan plan = cautaPlan(elemente, w, h, spatiu);
    // Drops all plans at once, not the oldest: with 201 stored, the next new one ends up alone.
    if (memorie.size() > limitaMemorie)
        memorie.clear();
    memorie.insert(k, plan);
    return plan;
}

QString PlanificatorGrila::textRaport(double raport)
{
    return QString::number(raport, 'g', QLocale::FloatingPointShortest);
}

// The order of the cards is part of the key, so the same cards in another order are searched
// afresh.
QString PlanificatorGrila::cheie(const QList<Element> &elemente, double latime, double inaltime)
{
    QStringList parti;
    for (const Element &e : elemente)
        parti << rawValue(e.retea) + u':' + textRaport(e.raport);
    return parti.join(u',') + u'|' + QString::number(qint64(std::trunc(latime))) + u'x' +
           QString::number(qint64(std::trunc(inaltime)));
}

// Heights are left out: two plans with the same rows give the same text even at different sizes.
QString PlanificatorGrila::identitate(const Plan &plan)
{
    QStringList randuri;
    for (const QList<Element> &rand : plan.randuri) {
        QStringList carduri;
        for (const Element &e : rand)
            carduri << rawValue(e.retea) + u':' + textRaport(e.raport);
        randuri << carduri.join(u',');
    }
    return randuri.join(u'|');
}

QHash<QString, PlanificatorGrila::Plan> &PlanificatorGrila::planuriMemorate()
{
    // Created on the first call and kept until the program ends. Callers get the shared hash
    // itself, so what they change is seen by planPentru.
    static QHash<QString, Plan> memorie;
    return memorie;
}
