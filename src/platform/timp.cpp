#include "platform/timp.h"

#include <QTimeZone>
#include <cmath>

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
    if (!moment.isValid())
        return std::nullopt;
    return moment;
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
