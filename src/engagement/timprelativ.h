#pragma once

#include <QDateTime>
#include <QString>
#include <limits>

// How the engagement pages tell a moment relative to now: "acum", minutes up to an hour, then a
// clock time today or yesterday, then a date. Days are the local calendar's.
namespace TimpRelativ {

// `cuAn`: a moment of another year than `acum` shows its year instead of its clock time (the
// messages page); without it every date reads "d MMMM 'la' HH:mm".
QString text(const QDateTime &moment, const QDateTime &acum, bool cuAn = false);

// "'azi la' HH:mm" for a moment of today, else "d MMMM 'la' HH:mm": when the last read happened.
QString textActualizat(const QDateTime &moment, const QDateTime &acum);

// The number the engagement lists sort moments by, taken once per item so that a sort compares no
// date objects: an invalid moment counts as the distant past, as it does for QDateTime.
inline qint64 deOrdonat(const QDateTime &moment)
{
    return moment.isValid() ? moment.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace TimpRelativ
