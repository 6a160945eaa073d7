/*
 * Reads follower counts and period figures for a company's chosen Facebook pages. Each chosen page
 * gets one entry, filled by a request for its followers and then one for each metric in the table,
 * awaited one after another. A failed request costs just its own figure, so the entry is added
 * even when nothing could be read.
 */
#include "statistics/statisticiconturi.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"
#include "statistics/serii.h"


namespace {

struct MetricaFacebook
{
    const char *metrica;
    const char *eticheta;
};

// Entries are asked for and shown in this order. The first name is compared again below to pick
// the chart's metric, so the two must change together.
const MetricaFacebook metriciStatisticiFacebook[] = {
    {"page_media_view", "Vizualizări"},
    {"page_post_engagements", "Interacțiuni"},
    {"page_daily_follows_unique", "Urmăritori noi"},
};

} // namespace

QCoro::Task<QList<StatisticiCont>> Statistici::aduceFacebook(QUuid firma, QDateTime inceput, QDateTime sfarsit)
{
    QList<StatisticiCont> rezultat;
    QList<PaginaPublicare> bifate;
    for (const PaginaPublicare &p : Conturi::paginiFacebook(firma)) {
        if (p.aleasa)
            bifate.append(p);
    }
    if (bifate.isEmpty())
        co_return rezultat;

    const QString baza = Statistici::bazaGraph(Conturi::Interfata::facebook);
    for (const PaginaPublicare &pagina : bifate) {
        StatisticiCont c;
        c.id = QStringLiteral("facebook/") + pagina.id;
        c.retea = QStringLiteral("facebook");
        c.cont = pagina.nume;
        c.etichetaUrmaritori = QStringLiteral("urmăritori");

        // A page id from the vault stays one path segment, whatever it holds.
        const QString segment = Statistici::segment(pagina.id);
        try {
            const QJsonObject r = co_await aduceJSON(baza + segment + QStringLiteral("?fields=followers_count,fan_count"),
                                                     pagina.cheie, QStringLiteral("facebook.pagina"));
            c.urmaritori = numarDinJSON(r.value(u"followers_count"));
            // A page without a readable followers_count falls back to its fan_count; with neither,
            // the count stays empty rather than 0.
            if (!c.urmaritori)
                c.urmaritori = numarDinJSON(r.value(u"fan_count"));
        } catch (const std::exception &e) {
            // The error is kept on the entry, but the metrics below are still asked for.
            c.eroare = textEroare(e);
        }

        const QString perioada = QStringLiteral("period=day&since=") + QString::number(inceput.toSecsSinceEpoch())
                                 + QStringLiteral("&until=") + QString::number(sfarsit.toSecsSinceEpoch());
        for (const MetricaFacebook &m : metriciStatisticiFacebook) {
            const QString metrica = QString::fromLatin1(m.metrica);
            QJsonObject r;
            try {
                r = co_await aduceJSON(baza + segment + QStringLiteral("/insights?metric=") + metrica + QLatin1Char('&') + perioada,
                                       pagina.cheie, QStringLiteral("facebook.") + metrica);
            } catch (const std::exception &) {
                // A metric the page cannot give is left out; the page's other figures still show.
                continue;
            }
            // No total means there is nothing to show for this metric, which differs from a total
            // of 0: that one is listed.
            const std::optional<qint64> total = sumaSerie(r);
            if (!total)
                continue;
            c.cifre.append({QString::fromUtf8(m.eticheta), *total});
            if (metrica == QLatin1String("page_media_view")) {
                // The chart comes from the answer already read for the total, so it costs no
                // further request.
                c.serie = seriaZilnica(r);
                c.etichetaSerie = QStringLiteral("Vizualizări pe zi");
            }
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
