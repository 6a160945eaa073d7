#include "statistics/statisticiconturi.h"

#include "platform/eroare.h"
#include "server/citireretea.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/statistici.h"
#include "statistics/serii.h"


namespace {

// The Instagram Graph base with the version, as address text.
QString bazaStatisticiInstagram()
{
    return Statistici::baza(Conturi::Interfata::instagram) + QStringLiteral("/v26.0");
}

struct MetricaInstagram
{
    const char *metrica;
    const char *eticheta;
};

const MetricaInstagram metriciStatisticiInstagram[] = {
    {"views", "Vizualizări"},
    {"reach", "Oameni ajunși"},
    {"total_interactions", "Interacțiuni"},
    {"accounts_engaged", "Conturi implicate"},
};

// The insights interface takes at most 30 days per request.
constexpr qint64 fereastraStatisticiInstagram = 2592000;

QString fereastraInstagram(const QDateTime &inceput, const QDateTime &sfarsit)
{
    return QStringLiteral("&since=") + QString::number(inceput.toSecsSinceEpoch()) + QStringLiteral("&until=")
           + QString::number(sfarsit.toSecsSinceEpoch());
}

QDateTime sfarsitFereastraInstagram(const QDateTime &cursor, const QDateTime &sfarsit)
{
    const QDateTime capat = cursor.addSecs(fereastraStatisticiInstagram);
    return capat < sfarsit ? capat : sfarsit;
}

} // namespace

QCoro::Task<StatisticiCont> Statistici::aduceInstagram(QUuid firma, QDateTime inceput, QDateTime sfarsit, qint64 zile)
{
    StatisticiCont c;
    c.id = QStringLiteral("instagram");
    c.retea = QStringLiteral("instagram");
    c.cont = Conturi::numeCont(firma, Retea::instagram).value_or(QStringLiteral("Instagram"));
    c.etichetaUrmaritori = QStringLiteral("urmăritori");

    QString cheie;
    QString idCont;
    try {
        cheie = Conturi::cheieDePublicare(firma, Retea::instagram);
        idCont = Conturi::idCont(firma, Retea::instagram);
    } catch (const std::exception &e) {
        c.eroare = textEroare(e);
        co_return c;
    }
    c.id = QStringLiteral("instagram/") + idCont;

    // The window walk is as long as the span asked for: a reading past its bounds stops there.
    CitireRetea citire;
    const QString baza = bazaStatisticiInstagram();
    try {
        const std::optional<QJsonObject> r = co_await aduceJSON(baza + QStringLiteral("/me?fields=followers_count,media_count"),
                                                                cheie, QStringLiteral("instagram.cont"), citire);
        c.urmaritori = numarDinJSON(r.value_or(QJsonObject()).value(u"followers_count"));
    } catch (const std::exception &e) {
        c.eroare = textEroare(e);
        co_return c;
    }

    // An account id from the vault stays one path segment, whatever it holds.
    const QString insights = baza + QLatin1Char('/') + Statistici::segment(idCont)
                             + QStringLiteral("/insights?metric=");
    // Reach and engaged accounts are counted once per window: past 30 days their sum would count
    // the same people twice, so only views and interactions are asked for.
    const QString metrici = zile < 31 ? QStringLiteral("views,reach,total_interactions,accounts_engaged")
                                      : QStringLiteral("views,total_interactions");
    QMap<QString, qint64> totale;
    for (QDateTime cursor = inceput; cursor < sfarsit;) {
        const QDateTime capat = sfarsitFereastraInstagram(cursor, sfarsit);
        try {
            const std::optional<QJsonObject> r = co_await aduceJSON(
                insights + metrici + QStringLiteral("&period=day&metric_type=total_value") + fereastraInstagram(cursor, capat),
                cheie, QStringLiteral("instagram.insights"), citire);
            if (!r) {
                // Part of a period is no total; the followers still show.
                c.eroare = citire.nota();
                co_return c;
            }
            const QMap<QString, qint64> fereastra = totaluri(*r);
            for (auto it = fereastra.begin(); it != fereastra.end(); ++it)
                totale[it.key()] += it.value();
        } catch (const std::exception &e) {
            // Part of a period is no total: the earlier windows' sums are dropped.
            c.eroare = textEroare(e);
            co_return c;
        }
        cursor = capat;
    }
    for (const MetricaInstagram &m : metriciStatisticiInstagram) {
        const auto gasit = totale.constFind(QString::fromLatin1(m.metrica));
        if (gasit != totale.constEnd())
            c.cifre.append({QString::fromUtf8(m.eticheta), *gasit});
    }

    QList<ValoareZi> serie;
    for (QDateTime cursor = inceput; cursor < sfarsit;) {
        const QDateTime capat = sfarsitFereastraInstagram(cursor, sfarsit);
        try {
            const std::optional<QJsonObject> r = co_await aduceJSON(
                insights + QStringLiteral("reach&period=day") + fereastraInstagram(cursor, capat), cheie,
                QStringLiteral("instagram.serie"), citire);
            if (!r) {
                // The days read so far stay on the chart.
                c.eroare = citire.nota();
                break;
            }
            if (const auto zileFereastra = seriaZilnica(*r))
                serie += *zileFereastra;
        } catch (const std::exception &) {
            // Those days are missing from the chart; the totals above still stand.
        }
        cursor = capat;
    }
    if (!serie.isEmpty()) {
        c.serie = serie;
        c.etichetaSerie = QStringLiteral("Oameni ajunși pe zi");
    }
    co_return c;
}
