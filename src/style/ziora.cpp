#include "style/ziora.h"

#include "platform/timp.h"

#include <QtGlobal>
#include <algorithm>

const QStringList &ZiOra::sloturi()
{
    static const QStringList lista = [] {
        QStringList l;
        for (int i = 0; i < 96; ++i)
            l.append(QString::asprintf("%02d:%02d", i / 4, (i % 4) * 15));
        return l;
    }();
    return lista;
}

namespace {

// The wall-clock reading of an instant, counted in milliseconds as if it were UTC.
qint64 ceasLocal(qint64 ms)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    return ms + qint64(local.offsetFromUtc()) * 1000;
}

qint64 decalaj(qint64 ms)
{
    return qint64(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc()) * 1000;
}

} // namespace

std::optional<QDateTime> ZiOra::moment(const QDate &zi, const QTime &ora)
{
    if (!zi.isValid() || !ora.isValid())
        return std::nullopt;
    // Qt moves a skipped time forward by the gap's length and picks either occurrence of a repeated
    // one as it pleases; the picker wants the end of the gap and the earlier occurrence.
    const qint64 perete = QDateTime(zi, ora, Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 zi2 = 2 * 86400 * 1000LL;
    const qint64 inainte = decalaj(perete - zi2);
    const qint64 dupa = decalaj(perete + zi2);
    const qint64 aici = decalaj(perete);
    std::optional<qint64> primul;
    for (qint64 d : {inainte, aici, dupa}) {
        const qint64 m = perete - d;
        if (ceasLocal(m) == perete && (!primul || m < *primul))
            primul = m;
    }
    if (primul)
        return QDateTime::fromMSecsSinceEpoch(*primul, Qt::LocalTime);

    // In a gap: find the first instant whose wall clock lies past the wanted reading.
    qint64 jos = perete - std::max(inainte, dupa);
    qint64 sus = perete - std::min(inainte, dupa);
    if (ceasLocal(sus) <= perete || ceasLocal(jos) > perete) {
        jos = perete - zi2;
        sus = perete + zi2;
    }
    while (sus - jos > 1) {
        const qint64 mijloc = jos + (sus - jos) / 2;
        if (ceasLocal(mijloc) > perete)
            sus = mijloc;
        else
            jos = mijloc;
    }
    return QDateTime::fromMSecsSinceEpoch(sus, Qt::LocalTime);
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
