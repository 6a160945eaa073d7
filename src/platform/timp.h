#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

// Every date and time text of the application's files and protocols, in one place.
namespace Timp {

// "yyyy-MM-dd" and "HH:mm", always in the C locale (campaign files).
QString textZi(const QDate &zi);
QString textOra(const QTime &ora);
std::optional<QDate> ziDinText(const QString &text);
std::optional<QTime> oraDinText(const QString &text);

// ISO 8601 in UTC with whole seconds ("2025-03-01T08:00:00Z"), for caches. The reader also takes
// fractional seconds and explicit offsets. The readers give only moments `textIso` writes back
// (`scriibilIso`): an offset that carries the moment past year 9999 or before year 1 reads as none.
QString textIso(const QDateTime &moment);
std::optional<QDateTime> dinIso(const QString &text);
// The strict form of stored logs and network replies: "yyyy-MM-ddTHH:mm:ss" followed by "Z" or
// "+HH:MM"/"-HH:MM", nothing more (no fractions, no other offset form). Given back in UTC.
std::optional<QDateTime> dinIsoStrict(const QString &text);
// The same reading by the general parser alone, without the quick path for the file's usual
// form: what that path must always agree with.
std::optional<QDateTime> dinIsoStrictGeneral(const QString &text);

// Whether `textIso` writes the moment in the form `dinIsoStrict` reads back: a valid moment
// whose year in UTC has four digits (1 to 9999).
bool scriibilIso(const QDateTime &moment);

// Milliseconds since 1970 (moments sent to the server).
qint64 milisecunde(const QDateTime &moment);
QDateTime dinMilisecunde(qint64 ms);

// Seconds since 2001-01-01 00:00 UTC, where a stored value counts from there.
double secunde2001(const QDateTime &moment);
QDateTime dinSecunde2001(double secunde);

// The moment with this wall-clock day and time in the local zone. A time that the clocks skip
// becomes the first moment after the gap; a time that happens twice takes its first occurrence.
// None for an invalid day or time.
std::optional<QDateTime> momentLocal(const QDate &zi, const QTime &ora);

// The Romanian calendar: locale "ro_RO", weeks from Monday.
QLocale localeRomana();
QDate inceputulSaptamanii(const QDate &zi);

} // namespace Timp
