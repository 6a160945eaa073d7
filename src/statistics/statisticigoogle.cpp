/*
 * Reads Google Business performance figures for a company's chosen locations. The query of metrics
 * and dates is built once and shared; each location then gets its own access key, address check
 * and request, and its answer is folded into four totals and a daily chart. Whatever fails for one
 * location is written on that location's entry, and the loop goes on to the next.
 */
#include "statistics/statisticiconturi.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturigoogle.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"
#include "statistics/serii.h"

#include <QCalendar>
#include <QJsonArray>
#include <QUrl>
#include <algorithm>

namespace {

// The order matters: the first four entries are the impression metrics, and
// citestePerformantaGoogle adds them up by index. A new metric belongs after them, unless that
// loop is changed too.
const char *const metriciPerformantaGoogle[] = {
    "BUSINESS_IMPRESSIONS_DESKTOP_MAPS", "BUSINESS_IMPRESSIONS_DESKTOP_SEARCH", "BUSINESS_IMPRESSIONS_MOBILE_MAPS",
    "BUSINESS_IMPRESSIONS_MOBILE_SEARCH", "WEBSITE_CLICKS",                     "CALL_CLICKS",
    "BUSINESS_DIRECTION_REQUESTS",
};

// Each metric is its own parameter: the interface reads a repeated name as a list.
QString interogareMetriciGoogle()
{
    // Gives "dailyMetrics=WEBSITE_CLICKS&dailyMetrics=CALL_CLICKS" and so on, with no leading or
    // trailing "&", so the caller adds the one before the dates.
    QStringList parti;
    for (const char *m : metriciPerformantaGoogle)
        parti << QStringLiteral("dailyMetrics=") + QString::fromLatin1(m);
    return parti.join(QLatin1Char('&'));
}

// Padding with zeros makes the order of the text the order of the dates: 2025, 3, 9 gives
// "2025-03-09", which sorts before "2025-03-10". The daily map below depends on it.
QString ziGoogle(qint64 an, qint64 luna, qint64 zi)
{
    return QStringLiteral("%1-%2-%3")
        .arg(an, 4, 10, QLatin1Char('0'))
        .arg(luna, 2, 10, QLatin1Char('0'))
        .arg(zi, 2, 10, QLatin1Char('0'));
}

// Walks the nested lists once, filling two maps: totals by metric, and impressions by day across
// the impression metrics. Missing or oddly shaped JSON parts read as empty objects or lists, so
// such an answer ends in zero totals and no chart, not in an error.
void citestePerformantaGoogle(const QJsonObject &raspuns, StatisticiCont &c)
{
    QMap<QString, qint64> totale;
    QMap<QString, qint64> zile;
    for (const QJsonValue &serii : raspuns.value(u"multiDailyMetricTimeSeries").toArray()) {
        for (const QJsonValue &v : serii.toObject().value(u"dailyMetricTimeSeries").toArray()) {
            const QJsonObject intrare = v.toObject();
            if (!intrare.value(u"dailyMetric").isString())
                continue;
            const QString metrica = intrare.value(u"dailyMetric").toString();
            const QJsonArray valori = intrare.value(u"timeSeries").toObject().value(u"datedValues").toArray();
            qint64 &total = totale[metrica];
            for (const QJsonValue &d : valori) {
                const QJsonObject datat = d.toObject();
                const std::optional<qint64> valoare = Statistici::numarDinJSON(datat.value(u"value"));
                // A day whose value is absent or unreadable counts as 0.
                total += valoare.value_or(0);
                // Clicks, calls and direction requests have a total but no place in the chart.
                if (!metrica.startsWith(QStringLiteral("BUSINESS_IMPRESSIONS")))
                    continue;
                const QJsonObject data = datat.value(u"date").toObject();
                const auto an = Statistici::numarDinJSON(data.value(u"year"));
                const auto luna = Statistici::numarDinJSON(data.value(u"month"));
                const auto zi = Statistici::numarDinJSON(data.value(u"day"));
                // A value without a full date stays in the total but can't be placed on a day. The
                // impression metrics meet under the same key: 10, 20, 5 and 15 for one day make a
                // single point of 50.
                if (an && luna && zi)
                    zile[ziGoogle(*an, *luna, *zi)] += valoare.value_or(0);
            }
        }
    }

    qint64 afisari = 0;
    for (int i = 0; i < 4; ++i)
        afisari += totale.value(QString::fromLatin1(metriciPerformantaGoogle[i]));
    // A metric absent from the answer reads as 0 here, so these four figures are listed after any
    // answer.
    c.cifre = {{QStringLiteral("Afișări în Căutare și Hărți"), afisari},
               {QStringLiteral("Clicuri spre site"), totale.value(QStringLiteral("WEBSITE_CLICKS"))},
               {QStringLiteral("Apeluri"), totale.value(QStringLiteral("CALL_CLICKS"))},
               {QStringLiteral("Cereri de traseu"), totale.value(QStringLiteral("BUSINESS_DIRECTION_REQUESTS"))}};
    if (!zile.isEmpty()) {
        // The map is already in day order.
        QList<ValoareZi> serie;
        for (auto it = zile.begin(); it != zile.end(); ++it)
            serie.append({it.key(), it.value()});
        c.serie = serie;
        c.etichetaSerie = QStringLiteral("Afișări pe zi");
    }
}

} // namespace

QCoro::Task<QList<StatisticiCont>> Statistici::citesteGoogleBusiness(QUuid firma, QDateTime inceput, QDateTime sfarsit)
{
    QList<ProfilGoogle> alese;
    for (const ProfilGoogle &p : Conturi::profiluriGoogle(firma)) {
        if (p.ales)
            alese.append(p);
    }
    QList<StatisticiCont> rezultat;
    if (alese.isEmpty())
        co_return rezultat;

    const QCalendar calendar;
    QString baza = Statistici::baza(Conturi::Interfata::googlePerformanta);
    const QString interogare = interogareMetriciGoogle() + QLatin1Char('&')
                               + capatInterval(inceput, QStringLiteral("startDate"), calendar) + QLatin1Char('&')
                               + capatInterval(sfarsit, QStringLiteral("endDate"), calendar);

    for (const ProfilGoogle &profil : alese) {
        StatisticiCont c;
        c.id = QStringLiteral("googleBusiness/") + profil.id;
        c.retea = QStringLiteral("googleBusiness");
        c.cont = profil.nume;
        c.nota = QStringLiteral("Google dă cifrele cu câteva zile întârziere.");

        QString cheie;
        try {
            // A failure here ends this location alone: its entry is added with the error before
            // moving on.
            cheie = co_await Conturi::cheieDeAcces(firma, Retea::googleBusiness);
        } catch (const std::exception &e) {
            c.eroare = textEroare(e);
            rezultat.append(c);
            continue;
        }
        // The location's name comes from the vault: only "locations/<plain id>" goes into an address.
        const std::optional<QString> cale = Conturi::caleDinNumeResursa(profil.id, QStringLiteral("locations"));
        if (!cale) {
            c.eroare = QStringLiteral("Locația Google nu e recunoscută. Alege-o din nou din Setări → Rețele.");
            rezultat.append(c);
            continue;
        }
        try {
            const QJsonObject raspuns = co_await aduceJSON(
                baza + QStringLiteral("/v1/") + *cale + QStringLiteral(":fetchMultiDailyMetricsTimeSeries?") + interogare, cheie,
                QStringLiteral("google.performanta"));
            // Reached after a successful request; on an error the entry keeps its name and note
            // but has no figures.
            citestePerformantaGoogle(raspuns, c);
        } catch (const std::exception &e) {
            c.eroare = textEroare(e);
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
