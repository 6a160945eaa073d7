#pragma once

#include "model/sectiune.h"

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <optional>

// The section menu's texts and measures, apart from its widget.
namespace GeometrieMeniu {

QString titlu(Sectiune sectiune);

// "" for no badge (0 or less), the number below 100, else "99+".
QString textInsigna(qint64 numar);

inline constexpr double inaltimeIntrare = 36;
inline constexpr double spatiuIntrari = 2;
inline constexpr double margineInterioara = 4;
inline constexpr double spatiuLateral = 18;
inline constexpr double spatiuInsigna = 7;

// Room left around the menu's capsule for its shadow and for the magnifier.
QMarginsF margini();

// Width of a badge whose text is `latimeText` wide.
double latimeInsigna(double latimeText);
// Width of an entry: its title, the badge when there is one, and the side padding.
double latimeIntrare(double latimeTitlu, std::optional<double> latimeInsigna);

// Frames of the entries inside a capsule whose top-left corner is `origine`.
QList<QRectF> cadre(const QList<double> &latimi, const QPointF &origine);
// The capsule around those entries.
QRectF capsula(const QList<double> &latimi, const QPointF &origine);

// The hovered entry after the pointer left `iesita`: a late leave of an entry the pointer has
// already left for a neighbour changes nothing.
std::optional<Sectiune> dupaIesire(std::optional<Sectiune> peste, Sectiune iesita);

// The entry the keyboard moves to from `focalizata`: Left and Up the previous one, Right and Down
// the next one (the row does not wrap), Home and End the ends. None for any other key.
std::optional<Sectiune> dupaTasta(Sectiune focalizata, int tasta);

} // namespace GeometrieMeniu
