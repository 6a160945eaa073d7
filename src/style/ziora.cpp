/*
 * Turns days, times and slot texts into local moments, and moments into Romanian text. cuZiua and
 * cuSlotul each keep one half of the current moment, replace the other and pass the pair to
 * moment, which leaves the clock rules to Timp. Nothing is kept between calls except the slot
 * list.
 */
#include "style/ziora.h"

#include "platform/timp.h"

#include <QtGlobal>
#include <algorithm>

const QStringList &ZiOra::sloturi()
{
    // Built once, at the first call. i counts quarter hours: 37 gives 37 / 4 = 9 and (37 % 4) * 15
    // = 15, so "09:15".
    static const QStringList lista = [] {
        QStringList l;
        for (int i = 0; i < 96; ++i)
            l.append(QString::asprintf("%02d:%02d", i / 4, (i % 4) * 15));
        return l;
    }();
    return lista;
}

std::optional<QDateTime> ZiOra::moment(const QDate &zi, const QTime &ora)
{
    return Timp::momentLocal(zi, ora);
}

QDateTime ZiOra::cuZiua(const QDateTime &cand, const QDate &zi)
{
    const QTime ora = cand.isValid() ? QTime(cand.time().hour(), cand.time().minute()) : QTime(10, 0);
    if (const auto m = moment(zi, ora))
        return *m;
    return zi.startOfDay();
}

std::optional<QDateTime> ZiOra::cuSlotul(const QDateTime &cand, const QString &slot)
{
    QList<int> numere;
    for (const QString &bucata : slot.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = bucata.toInt(&ok, 10);
        if (ok)
            numere.append(n);
    }
    // Empty and non-numeric pieces were dropped above, so only their number is checked, not their
    // range: "25:00" goes on to moment as an invalid QTime.
    if (numere.size() != 2 || !cand.isValid())
        return std::nullopt;
    return moment(cand.date(), QTime(numere[0], numere[1]));
}

QString ZiOra::textZi(const QDateTime &cand, const QDateTime &acum)
{
    const bool acelasiAn = cand.date().year() == acum.date().year();
    return Timp::localeRomana().toString(cand.date(), acelasiAn ? QStringLiteral("dddd, d MMMM")
                                                                 : QStringLiteral("dddd, d MMMM yyyy"));
}

QString ZiOra::textOra(const QDateTime &cand)
{
    const QTime t = cand.isValid() ? cand.time() : QTime(0, 0);
    return QString::asprintf("%02d:%02d", t.hour(), t.minute());
}

QDate ZiOra::primaZi(const std::optional<QDateTime> &minim)
{
    if (minim && minim->isValid())
        return minim->date();
    return QDate(100, 1, 1);
}
