/*
 * Reads daily values out of insights replies and writes the query parameters of a date range.
 * seriaZilnica picks one metric object and passes its entries one by one to valoareZi, which
 * refuses an entry without a text end time, a readable number or a parsable moment. Refused
 * entries are skipped, so a partly usable reply still gives a series.
 */
#include "statistics/serii.h"

#include "platform/timp.h"
#include "server/statistici.h"

#include <QJsonArray>

std::optional<QList<ValoareZi>> Statistici::seriaZilnica(const QJsonObject &raspuns, const std::optional<QString> &metrica)
{
    QList<QJsonObject> metrici;
    for (const QJsonValue &v : raspuns.value(u"data").toArray()) {
        if (v.isObject())
            metrici.append(v.toObject());
    }
    if (metrici.isEmpty())
        return std::nullopt;
    // The first metric stands until a name matches, so asking for a name the reply lacks still
    // returns the first one's values.
    QJsonObject aleasa = metrici.first();
    if (metrica) {
        for (const QJsonObject &m : metrici) {
            const QJsonValue nume = m.value(u"name");
            if (nume.isString() && nume.toString() == *metrica) {
                aleasa = m;
                break;
            }
        }
    }
    const QJsonValue valori = aleasa.value(u"values");
    if (!valori.isArray())
        return std::nullopt;
    QList<ValoareZi> serie;
    for (const QJsonValue &v : valori.toArray()) {
        if (!v.isObject())
            continue;
        if (auto zi = valoareZi(v.toObject()))
            serie.append(std::move(*zi));
    }
    // An empty series is reported as none, so a returned list has at least one day.
    if (serie.isEmpty())
        return std::nullopt;
    return serie;
}

std::optional<ValoareZi> Statistici::valoareZi(const QJsonObject &intrare)
{
    const QJsonValue sfarsit = intrare.value(u"end_time");
    if (!sfarsit.isString())
        return std::nullopt;
    const std::optional<qint64> valoare = numarDinJSON(intrare.value(u"value"));
    if (!valoare)
        return std::nullopt;
    const auto moment = Timp::dinIsoStrict(sfarsit.toString().replace(QStringLiteral("+0000"), QStringLiteral("Z")));
    if (!moment)
        return std::nullopt;
    // 43200 seconds are twelve hours: an end at 08:00 UTC on 5 March becomes 20:00 UTC on 4 March,
    // inside the day that was counted.
    return ValoareZi{textZi(moment->addSecs(-43200)), *valoare};
}

QString Statistici::capatInterval(const QDateTime &moment, const QString &prefix, const QCalendar &calendar)
{
    const QCalendar::YearMonthDay parti = calendar.partsFromDate(moment.toLocalTime().date());
    const QString inceput = QStringLiteral("dailyRange.") + prefix;
    return inceput + QStringLiteral(".year=") + QString::number(parti.year) + QLatin1Char('&') + inceput
           + QStringLiteral(".month=") + QString::number(parti.month) + QLatin1Char('&') + inceput
           + QStringLiteral(".day=") + QString::number(parti.day);
}
