/*
 * Reads YouTube channel statistics in three steps after getting an access key: the channel itself,
 * the period's totals, then views by day. Each step fills the same entry, and a failure returns
 * what the earlier ones gave. An error in the key, channel or totals step is shown on the entry,
 * while a missing chart is passed over in silence.
 */
#include "statistics/statisticiconturi.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>

namespace {

// Matched by position to the metrics list of the totals request, so the labels and that list must
// keep the same order and length.
const char *const eticheteStatisticiYouTube[] = {"Vizualizări", "Minute vizionate", "Aprecieri", "Abonați noi"};

} // namespace

QCoro::Task<StatisticiCont> Statistici::citesteYouTube(QUuid firma, QDateTime inceput, QDateTime sfarsit)
{
    StatisticiCont c;
    c.id = QStringLiteral("youtube");
    c.retea = QStringLiteral("youtube");
    c.cont = Conturi::numeCont(firma, Retea::youtube).value_or(QStringLiteral("YouTube"));
    c.etichetaUrmaritori = QStringLiteral("abonați");
    c.nota = QStringLiteral("YouTube dă cifrele cu 2–3 zile întârziere.");

    QString cheie;
    try {
        cheie = co_await Conturi::cheieDeAcces(firma, Retea::youtube);
    } catch (const std::exception &e) {
        c.eroare = textEroare(e);
        co_return c;
    }

    try {
        const QJsonObject canal = co_await aduceJSON(Statistici::baza(Conturi::Interfata::youtube)
                                                         + QStringLiteral("/youtube/v3/channels?part=statistics&mine=true"),
                                                     cheie, QStringLiteral("youtube.canal"));
        // With no channel in the answer, the id stays plain "youtube" and the subscriber count
        // stays empty.
        const QJsonObject primul = canal.value(u"items").toArray().first().toObject();
        if (primul.value(u"id").isString())
            c.id = QStringLiteral("youtube/") + primul.value(u"id").toString();
        if (primul.value(u"statistics").isObject())
            c.urmaritori = numarDinJSON(primul.value(u"statistics").toObject().value(u"subscriberCount"));
    } catch (const std::exception &e) {
        c.eroare = textEroare(e);
        co_return c;
    }

    // Shared by the two reports below, which append their own metrics and dimensions.
    const QString rapoarte = Statistici::baza(Conturi::Interfata::youtubeAnalytics)
                             + QStringLiteral("/v2/reports?ids=channel==MINE&startDate=") + textZi(inceput)
                             + QStringLiteral("&endDate=") + textZi(sfarsit);
    try {
        const QJsonObject perioada = co_await aduceJSON(
            rapoarte + QStringLiteral("&metrics=views,estimatedMinutesWatched,likes,subscribersGained"), cheie,
            QStringLiteral("youtube.analytics"));
        const QJsonValue randuri = perioada.value(u"rows");
        // Without a dimension the report holds its totals in one row, in the order asked for:
        // [1200, 340, 25, 3] gives 1200 views and 3 new subscribers.
        const QJsonValue primul = randuri.toArray().first();
        if (randuri.isArray() && primul.isArray()) {
            const QJsonArray rand = primul.toArray();
            for (qsizetype i = 0; i < 4; ++i) {
                // A shorter row gives fewer figures instead of reading past its end.
                if (i >= rand.size())
                    break;
                // An unreadable value is skipped without shifting the rest, as the label follows
                // the index.
                if (const auto valoare = numarDinJSON(rand.at(i)))
                    c.cifre.append({QString::fromUtf8(eticheteStatisticiYouTube[i]), *valoare});
            }
        }
    } catch (const std::exception &e) {
        c.eroare = textEroare(e);
        co_return c;
    }

    QJsonObject zilnic;
    try {
        zilnic = co_await aduceJSON(rapoarte + QStringLiteral("&metrics=views&dimensions=day&sort=day"), cheie,
                                    QStringLiteral("youtube.serie"));
    } catch (const std::exception &) {
        // The chart is missing for now; the figures already read still stand.
        co_return c;
    }
    const QJsonValue randuri = zilnic.value(u"rows");
    if (randuri.isArray() && !randuri.toArray().isEmpty()) {
        QList<ValoareZi> serie;
        for (const QJsonValue &v : randuri.toArray()) {
            const QJsonArray rand = v.toArray();
            // With the day as dimension, a row such as ["2025-03-09", 41] starts with the day and
            // ends with its views. A row without a day in text can't be placed on the chart.
            if (rand.isEmpty() || !rand.first().isString())
                continue;
            if (const auto valoare = numarDinJSON(rand.last()))
                serie.append({rand.first().toString(), *valoare});
        }
        c.serie = serie;
        c.etichetaSerie = QStringLiteral("Vizualizări pe zi");
    }
    co_return c;
}
