#include "platform/timp.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace {
const QDateTime &epoca2001()
{
    static const QDateTime valoare(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return valoare;
}
} // namespace

QString Timp::textZi(const QDate &zi)
{
    return QLocale::c().toString(zi, QStringLiteral("yyyy-MM-dd"));
}

QString Timp::textOra(const QTime &ora)
{
    return QLocale::c().toString(ora, QStringLiteral("HH:mm"));
}

std::optional<QDate> Timp::ziDinText(const QString &text)
{
    if (text.size() != 10)
        return std::nullopt;
    const QDate zi = QLocale::c().toDate(text, QStringLiteral("yyyy-MM-dd"));
    if (!zi.isValid())
        return std::nullopt;
    return zi;
}

std::optional<QTime> Timp::oraDinText(const QString &text)
{
    if (text.size() != 5)
        return std::nullopt;
    const QTime ora = QLocale::c().toTime(text, QStringLiteral("HH:mm"));
    if (!ora.isValid())
        return std::nullopt;
    return ora;
}

QString Timp::textIso(const QDateTime &moment)
{
    QDateTime utc = moment.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(Qt::ISODate);
}

std::optional<QDateTime> Timp::dinIso(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    // A moment the writer cannot put back would be lost at the next write of its record.
    if (!scriibilIso(moment))
        return std::nullopt;
    return moment;
}

namespace {

// The digits of text[inceput, inceput + numar) as a number; -1 when any is not an ASCII digit.
int cifreTimp(const QString &text, qsizetype inceput, qsizetype numar)
{
    int valoare = 0;
    for (qsizetype i = inceput; i < inceput + numar; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        valoare = valoare * 10 + int(c - u'0');
    }
    return valoare;
}

// "yyyy-MM-ddTHH:mm:ssZ" read by hand: years of log entries and figures each carry a few of these,
// and the general parser takes several microseconds each. None for any other text, which then
// goes the general way.
std::optional<QDateTime> dinIsoUtcRapid(const QString &text)
{
    if (text.size() != 20 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T' || text.at(13) != u':'
        || text.at(16) != u':' || text.at(19) != u'Z')
        return std::nullopt;
    const int an = cifreTimp(text, 0, 4), luna = cifreTimp(text, 5, 2), zi = cifreTimp(text, 8, 2);
    const int ora = cifreTimp(text, 11, 2), minut = cifreTimp(text, 14, 2), secunda = cifreTimp(text, 17, 2);
    // The end of a day ("24:00:00") and leap seconds are the general parser's to judge.
    if (an < 0 || luna < 0 || zi < 0 || ora < 0 || ora > 23 || minut < 0 || secunda < 0 || secunda > 59)
        return std::nullopt;
    const QDate data(an, luna, zi);
    const QTime timp(ora, minut, secunda);
    if (!data.isValid() || !timp.isValid())
        return std::nullopt;
    return QDateTime(data, timp, Qt::UTC);
}

} // namespace

std::optional<QDateTime> Timp::dinIsoStrict(const QString &text)
{
    if (std::optional<QDateTime> rapid = dinIsoUtcRapid(text))
        return rapid;
    return dinIsoStrictGeneral(text);
}

std::optional<QDateTime> Timp::dinIsoStrictGeneral(const QString &text)
{
    static const QRegularExpression forma(
        QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(Z|[+-][0-9]{2}:[0-9]{2})$"));
    if (!forma.match(text).hasMatch())
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    // An offset may carry the moment out of the years the writer's four digits hold
    // ("9999-12-31T23:30:00-01:00"): the record would be written back without its date.
    if (!scriibilIso(moment))
        return std::nullopt;
    return moment.toUTC();
}

bool Timp::scriibilIso(const QDateTime &moment)
{
    if (!moment.isValid())
        return false;
    const int an = moment.toUTC().date().year();
    return an >= 1 && an <= 9999;
}

qint64 Timp::milisecunde(const QDateTime &moment)
{
    return moment.toMSecsSinceEpoch();
}

QDateTime Timp::dinMilisecunde(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms);
}

double Timp::secunde2001(const QDateTime &moment)
{
    return double(epoca2001().msecsTo(moment)) / 1000.0;
}

QDateTime Timp::dinSecunde2001(double secunde)
{
    if (!std::isfinite(secunde))
        return {};
    return epoca2001().addMSecs(qint64(std::llround(secunde * 1000.0))).toLocalTime();
}

QLocale Timp::localeRomana()
{
    return QLocale(QLocale::Romanian, QLocale::Romania);
}

QDate Timp::inceputulSaptamanii(const QDate &zi)
{
    return zi.addDays(1 - zi.dayOfWeek());
}

namespace {

// The wall-clock reading of an instant, counted in milliseconds as if it were UTC.
qint64 ceasLocalMs(qint64 ms)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    return ms + qint64(local.offsetFromUtc()) * 1000;
}

qint64 decalajLocalMs(qint64 ms)
{
    return qint64(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc()) * 1000;
}

} // namespace

namespace {

// The wall-clock rule worked out in full: several conversions to local time, each asking the C
// library to look at the zone again.
qint64 momentLocalCalculat(const QDate &zi, const QTime &ora)
{
    // Qt moves a skipped time forward by the gap's length and picks either occurrence of a repeated
    // one as it pleases; the picker wants the end of the gap and the earlier occurrence.
    const qint64 perete = QDateTime(zi, ora, Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 zi2 = 2 * 86400 * 1000LL;
    const qint64 inainte = decalajLocalMs(perete - zi2);
    const qint64 dupa = decalajLocalMs(perete + zi2);
    const qint64 aici = decalajLocalMs(perete);
    std::optional<qint64> primul;
    for (qint64 d : {inainte, aici, dupa}) {
        const qint64 m = perete - d;
        if (ceasLocalMs(m) == perete && (!primul || m < *primul))
            primul = m;
    }
    if (primul)
        return *primul;

    // In a gap: find the first instant whose wall clock lies past the wanted reading.
    qint64 jos = perete - std::max(inainte, dupa);
    qint64 sus = perete - std::min(inainte, dupa);
    if (ceasLocalMs(sus) <= perete || ceasLocalMs(jos) > perete) {
        jos = perete - zi2;
        sus = perete + zi2;
    }
    while (sus - jos > 1) {
        const qint64 mijloc = jos + (sus - jos) / 2;
        if (ceasLocalMs(mijloc) > perete)
            sus = mijloc;
        else
            jos = mijloc;
    }
    return sus;
}

// What tells one local zone from another: the TZ variable and the identity of the zone file it
// names (or of /etc/localtime), as the C library itself looks at them before it reads a zone again.
QByteArray amprentaZoneiLocale()
{
    const QByteArray tz = qgetenv("TZ");
    QByteArray fisier;
    if (!qEnvironmentVariableIsSet("TZ")) {
        fisier = "/etc/localtime";
    } else if (!tz.isEmpty()) {
        const QByteArray nume = tz.startsWith(':') ? tz.mid(1) : tz;
        const QByteArray dosar = qEnvironmentVariableIsSet("TZDIR") ? qgetenv("TZDIR") : QByteArray("/usr/share/zoneinfo");
        fisier = nume.startsWith('/') ? nume : dosar + '/' + nume;
    }
    QByteArray amprenta = qEnvironmentVariableIsSet("TZ") ? '=' + tz : QByteArray("-");
    struct stat st {};
    if (!fisier.isEmpty() && ::stat(fisier.constData(), &st) == 0)
        amprenta += '|' + QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino))
                    + ':' + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec))
                    + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
    return amprenta;
}

// Every post of every shown campaign asks for its moment at each redraw, mostly the same few
// thousand: the answers are kept while the zone stays the same.
struct MemorieMomenteLocale
{
    QMutex mutex;
    QByteArray zona;
    QHash<qint64, QDateTime> momente;
};

} // namespace

std::optional<QDateTime> Timp::momentLocal(const QDate &zi, const QTime &ora)
{
    if (!zi.isValid() || !ora.isValid())
        return std::nullopt;
    static MemorieMomenteLocale memorie;
    constexpr qint64 msZi = 86400 * 1000LL;
    const qint64 cheie = zi.toJulianDay() * msZi + ora.msecsSinceStartOfDay();
    const QByteArray zona = amprentaZoneiLocale();
    {
        QMutexLocker blocare(&memorie.mutex);
        if (memorie.zona != zona) {
            memorie.zona = zona;
            memorie.momente.clear();
        }
        const auto it = memorie.momente.constFind(cheie);
        if (it != memorie.momente.cend())
            return *it;
    }
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(momentLocalCalculat(zi, ora), Qt::LocalTime);
    QMutexLocker blocare(&memorie.mutex);
    if (memorie.zona == zona) {
        if (memorie.momente.size() >= (1 << 18))
            memorie.momente.clear();
        memorie.momente.insert(cheie, moment);
    }
    return moment;
}
