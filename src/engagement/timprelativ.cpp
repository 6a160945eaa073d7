/*
 * Words a moment in Romanian: elapsed seconds decide under an hour, local calendar days after
 * that, while textActualizat skips the elapsed steps.
 */
#include "engagement/timprelativ.h"

#include "platform/timp.h"

namespace {

QString formatRomanTimpRelativ(const QDateTime &moment, const QString &tipar)
{
    return Timp::localeRomana().toString(moment.toLocalTime(), tipar);
}

} // namespace

QString TimpRelativ::text(const QDateTime &moment, const QDateTime &acum, bool cuAn)
{
    const qint64 secunde = moment.secsTo(acum);
    // A moment in the future gives a negative count and reads "acum" too.
    if (secunde < 60)
        return QStringLiteral("acum");
    if (secunde < 3600) {
        const qint64 minute = secunde / 60;
        if (minute == 1)
            return QStringLiteral("acum un minut");
        // Romanian puts "de" before the noun from 20 on: 1199 seconds give "acum 19 minute", 1200
        // give "acum 20 de minute".
        return QStringLiteral("acum %1 %2").arg(minute).arg(minute < 20 ? QStringLiteral("minute") : QStringLiteral("de minute"));
    }
    const QDate zi = moment.toLocalTime().date();
    const QDate azi = acum.toLocalTime().date();
    if (zi == azi)
        return formatRomanTimpRelativ(moment, QStringLiteral("'azi la' HH:mm"));
    // Tested before the year, so 31 December seen on 1 January still reads "ieri", even with cuAn.
    if (zi == azi.addDays(-1))
        return formatRomanTimpRelativ(moment, QStringLiteral("'ieri la' HH:mm"));
    if (cuAn && zi.year() != azi.year())
        return formatRomanTimpRelativ(moment, QStringLiteral("d MMMM yyyy"));
    return formatRomanTimpRelativ(moment, QStringLiteral("d MMMM 'la' HH:mm"));
}

QString TimpRelativ::textActualizat(const QDateTime &moment, const QDateTime &acum)
{
    if (moment.toLocalTime().date() == acum.toLocalTime().date())
        return formatRomanTimpRelativ(moment, QStringLiteral("'azi la' HH:mm"));
    return formatRomanTimpRelativ(moment, QStringLiteral("d MMMM 'la' HH:mm"));
}
