#pragma once

#include "model/retea.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The layout planner of the preview grid: cuts a list of cards into rows, gives every row one
// height and keeps each card at its own ratio. Of every ordering of the cards and every cut into
// rows it keeps the best-scoring candidate; on equal scores the one met first when the orderings
// are enumerated by Heap's method (an ordering whose truncated ratios were already met is not
// tried again) and the cuts by increasing bit mask. Pure geometry, GUI thread only.
class PlanificatorGrila
{
public:
    struct Element
    {
        Retea retea = Retea::facebook;
        double raport = 1; // width over height
        bool operator==(const Element &) const = default;
    };

    struct Plan
    {
        // Top to bottom, each row left to right.
        QList<QList<Element>> randuri;
        // The cards' height in each row.
        QList<double> inaltimi;
        bool operator==(const Plan &) const = default;
    };

    // Most important first: smallest card in 1/300 of the area, minus the widening in steps of
    // 20 points, the share of the area covered in percent, minus the number of rows.
    using Scor = std::array<double, 4>;

    // Room above every row for the card's header strip (26) and its gap (10).
    static constexpr double rezervaRand = 36;
    // A row that would be this low or lower is no candidate.
    static constexpr double inaltimeMinima = 30;
    // When no candidate passes: every card in one row at this height.
    static constexpr double inaltimeRezerva = 40;
    // The memory of plans is emptied before it would hold more than this many plus one.
    static constexpr int limitaMemorie = 200;

    // The plan for that list at the size truncated to whole points, remembered by the cards and
    // that whole size (the gap is always the same where the grid is used).
    static Plan planPentru(const QList<Element> &elemente, double latime, double inaltime, double spatiu);
    // The plan itself, searched with the size as given.
    static Plan cautaPlan(const QList<Element> &elemente, double latime, double inaltime, double spatiu);
    // Height of each row of index lists: the height at which it fills the width, or, when those do
    // not fit under each other, a common ceiling found by 24 halvings.
    static QList<double> inaltimiRanduri(const QList<QList<int>> &randuri, const QList<Element> &elemente,
                                         double latime, double inaltime, double spatiu,
                                         double rezerva = rezervaRand);
    // The score of one candidate, none when a row is 30 points high or lower.
    static std::optional<Scor> scor(const QList<QList<int>> &randuri, const QList<Element> &elemente, double latime,
                                    double inaltime, double spatiu);

    // "facebook:0.8,linkedin:1.91|812x640".
    static QString cheie(const QList<Element> &elemente, double latime, double inaltime);
    // Rows of "retea:ratio" joined with "," and rows with "|": changes with the arrangement.
    static QString identitate(const Plan &plan);
    // The shortest decimal text that reads back as the same number.
    static QString textRaport(double raport);

    static QHash<QString, Plan> &planuriMemorate();
};
