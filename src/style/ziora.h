#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

// The decisions of the day-and-time picker, apart from its widgets. Every moment is local time in
// the system's zone.
namespace ZiOra {

// "00:00", "00:15", … "23:45".
const QStringList &sloturi();

// The moment with this wall-clock day and time. A time that the clocks skip becomes the first
// moment after the gap; a time that happens twice takes its first occurrence. None for an invalid
// day or time.
std::optional<QDateTime> moment(const QDate &zi, const QTime &ora);

// The picked day with the hour and minute of `cand` (10:00 when `cand` has none).
QDateTime cuZiua(const QDateTime &cand, const QDate &zi);

// The day of `cand` at the slot's time; none when the text is not exactly two integers or the
// moment cannot be made.
std::optional<QDateTime> cuSlotul(const QDateTime &cand, const QString &slot);

// "luni, 10 martie", with the year when `cand` is not in the year of `acum`.
QString textZi(const QDateTime &cand, const QDateTime &acum);
// "HH:mm" of `cand`; a missing moment counts as 00:00.
QString textOra(const QDateTime &cand);

// The first day the calendar offers.
QDate primaZi(const std::optional<QDateTime> &minim);

} // namespace ZiOra
