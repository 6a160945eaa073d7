#pragma once

#include "model/campanie.h"
#include "model/retea.h"
#include "statistics/plecaricampanie.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// What the box of one campaign shows, decided from its rows alone: the header's texts, the
// posting hours, the per-network rows and the post rows with their chips.
namespace SectiuniCampanie {

// The four figures of the network rows, in column order; the header shows the first three.
const QStringList &eticheteCifre();
inline constexpr char vizualizari[] = "Vizualizări"; // UTF-8

// ---- the header ----

// "Începe pe 3 martie", "Încheiată" or "În derulare" (a campaign whose last day is `azi` runs).
QString textStare(const Campanie &campanie, const QDate &azi);
// "1 mar. – 31 mar. 2026".
QString textPerioada(const Campanie &campanie);
// Campaign posts gone out: every post counts once whatever its networks, a post added by its
// link once on its own. A post the campaign ticks as posted counts too, before the log has it, so
// the figure is the calendar's.
int postariPlecate(const QList<PlecareCampanie> &plecari, const Campanie &campanie);
// "2 din 5 postări plecate", or "Nicio postare plecată încă".
QString textPostari(int plecate, qsizetype total);
// A sum as shown: the number in full, "–" for none.
QString textSuma(const std::optional<qint64> &suma);

// ---- grouping ----

// The campaign post behind a row: its post id, else its source.
QString cheiePostare(const PlecareCampanie &plecare);
// The position of the row's network in the fixed order, 99 when its target names none.
int rangRetea(const PlecareCampanie &plecare);
// By network, each group in list order; rows that name no network are the caller's to leave out.
QMap<Retea, QList<PlecareCampanie>> grupeazaPeRetele(const QList<PlecareCampanie> &plecari);
// By post key, keys in the order first met, each group in list order.
QList<std::pair<QString, QList<PlecareCampanie>>> grupeazaPePostari(const QList<PlecareCampanie> &plecari);
// The rows that name a known network, by network in the fixed order.
QList<std::pair<Retea, QList<PlecareCampanie>>> peRetele(const QList<PlecareCampanie> &plecari);

// ---- "PE REȚELE" ----

// One network's row: four sums when any row has figures, else one note across the columns.
struct RandRetea
{
    bool cuCifre = false;
    QStringList celule; // four texts when `cuCifre`
    QString nota;       // otherwise
    bool operator==(const RandRetea &) const = default;
};
RandRetea randRetea(const QList<PlecareCampanie> &plecari);

// ---- "PE POSTĂRI" ----

struct RandPostare
{
    QString cheie;
    QDateTime data; // the earliest of its rows
    QString titlu;
    QList<PlecareCampanie> plecari; // by network rank, ties in list order
};
// Newest first.
QList<RandPostare> randuriPostari(const QList<PlecareCampanie> &plecari);

// ---- "ORA DE POSTARE" ----

struct OraPostare
{
    QString ora; // "HH:mm", local time
    qint64 medie = 0;
    qint64 numar = 0;
    bool operator==(const OraPostare &) const = default;
};
// Each post counts once, at its earliest time of day, with the one-day views of all its networks
// added; the average per time is whole-number division. Sorted by time of day.
QList<OraPostare> oreDePostare(const QList<PlecareCampanie> &plecari);
// What one hour's grid row draws besides its numbers.
struct DesenOra
{
    double latimeBara = 0; // of a 260-point track
    bool ceaMaiBuna = false;
};
QList<DesenOra> desenOre(const QList<OraPostare> &ore);
// "din 1 postare", "din 3 postări".
QString textDinPostari(qint64 numar);

// ---- the chips ----

// "1.234 viz.", the first figure alone without a views figure, "fără cifre", "…" without figures.
QString textVizualizari(const PlecareCampanie &plecare);
// The views of one age reading; none without a reading or a views figure in it.
std::optional<QString> vizualizariCitire(const std::optional<CitireLaVarsta> &citire);
// "24 h: 1.200  ·  48 h: 1.500", either part alone, or none.
std::optional<QString> linieVarste(const PlecareCampanie &plecare);
// Every figure read, one "label: value" per line; empty without figures.
QString indiciu(const PlecareCampanie &plecare);
// Columns of at least 270 points with 12 between them that fit `latime` (at least one).
int coloaneCipuri(double latime);

} // namespace SectiuniCampanie
