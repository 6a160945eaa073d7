#pragma once

#include "statistics/statisticicont.h"

#include <QCalendar>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// Daily series and date ranges of the networks' insights replies. Pure: no request, no state.
namespace Statistici {

// The daily values of one metric of an insights reply: the object named `metrica`, else the first
// one. Entries stay in reply order, repeats included; none when the reply holds no usable entry.
std::optional<QList<ValoareZi>> seriaZilnica(const QJsonObject &raspuns, const std::optional<QString> &metrica = std::nullopt);

// One "values" entry: its "end_time" (the networks write "+0000" for UTC) marks the end of the day
// it counts, so the day is taken twelve hours earlier, in the computer's time zone.
std::optional<ValoareZi> valoareZi(const QJsonObject &intrare);

// One end of a daily range as query parameters: "dailyRange.<prefix>.year=2025&...month=3&...day=5",
// the day of `moment` in the computer's time zone, told in `calendar`.
QString capatInterval(const QDateTime &moment, const QString &prefix, const QCalendar &calendar = QCalendar());

} // namespace Statistici
