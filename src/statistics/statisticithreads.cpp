/*
 * Reads Threads profile statistics with a single request, whose answer supplies the followers, the
 * period totals and the daily chart. Failures pass through one classifier that separates a missing
 * right, mended by reconnecting, from other errors. The TikTok reader makes no request and returns
 * a fixed entry.
 */
#include "statistics/statisticiconturi.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/statistici.h"
#include "statistics/serii.h"

#include <QUrl>
#include <algorithm>

namespace {

struct MetricaThreads
{
    const char *metrica;
    const char *eticheta;
};

// The names must match those in the request's metric list, as they are looked up in its totals.
// followers_count is asked for too but goes to the follower count instead.
const MetricaThreads metriciStatisticiThreads[] = {
    {"views", "Vizite pe profil"},
    {"likes", "Aprecieri"},
    {"replies", "Răspunsuri"},
    {"reposts", "Redistribuiri"},
};

// The insights interface knows nothing from before 13 April 2024, 07:00 UTC.
constexpr qint64 inceputMinimThreads = 1712991600;

QString textReconectareThreads()
{
    return QStringLiteral("Conectează din nou Threads din Setări, ca aplicația să primească dreptul la statistici.");
}

// A missing right is mended only by connecting again; any other failure is shown as it came.
void clasificaEroareThreads(StatisticiCont &c, const QString &descriere)
{
    // Lower case makes the match ignore capitals. A text such as "(#10) Permission denied" sets
    // the note and the reconnect flag and leaves the error empty; "Timeout" goes into the error
    // unchanged.
    const QString mic = descriere.toLower();
    if (mic.contains(QStringLiteral("permission")) || mic.contains(QStringLiteral("scope"))
        || mic.contains(QStringLiteral("insights")) || mic.contains(QStringLiteral("(#10)"))) {
        c.nota = textReconectareThreads();
        c.reconectare = true;
    } else {
        c.eroare = descriere;
    }
}

} // namespace

QCoro::Task<StatisticiCont> Statistici::citesteThreads(QUuid firma, QDateTime inceput, QDateTime sfarsit)
{
    StatisticiCont c;
    c.id = QStringLiteral("threads");
    c.retea = QStringLiteral("threads");
    c.cont = Conturi::numeCont(firma, Retea::threads).value_or(QStringLiteral("Threads"));
    c.etichetaUrmaritori = QStringLiteral("urmăritori");

    QString cheie;
    try {
        cheie = Conturi::cheieDePublicare(firma, Retea::threads);
    } catch (const std::exception &e) {
        clasificaEroareThreads(c, textEroare(e));
        co_return c;
    }

    QString baza = Statistici::baza(Conturi::Interfata::threads);
    // An earlier start is raised to the limit: a period from 1 April 2024 is asked for from
    // 1712991600 on. The end is left as given.
    const qint64 de = std::max(inceput.toSecsSinceEpoch(), inceputMinimThreads);
    const QString adresa = baza + QStringLiteral("/v1.0/me/threads_insights?metric=views,likes,replies,reposts,followers_count")
                           + QStringLiteral("&since=") + QString::number(de) + QStringLiteral("&until=")
                           + QString::number(sfarsit.toSecsSinceEpoch());
    QJsonObject raspuns;
    try {
        // Both uses below depend on this answer, so a failure returns the entry with its name and
        // no figures.
        raspuns = co_await aduceJSON(adresa, cheie, QStringLiteral("threads.insights"));
    } catch (const std::exception &e) {
        clasificaEroareThreads(c, textEroare(e));
        co_return c;
    }

    const QMap<QString, qint64> totale = totaluri(raspuns);
    const auto urmaritori = totale.constFind(QStringLiteral("followers_count"));
    if (urmaritori != totale.constEnd())
        c.urmaritori = *urmaritori;
    // The views metric serves twice: its days make the chart here and its total is listed below.
    if (auto serie = seriaZilnica(raspuns, QStringLiteral("views"))) {
        c.serie = std::move(serie);
        c.etichetaSerie = QStringLiteral("Vizite pe profil pe zi");
    }
    for (const MetricaThreads &m : metriciStatisticiThreads) {
        const auto gasit = totale.constFind(QString::fromLatin1(m.metrica));
        // A metric absent from the answer is left out, not shown as 0.
        if (gasit != totale.constEnd())
            c.cifre.append({QString::fromUtf8(m.eticheta), *gasit});
    }
    co_return c;
}

// Returns one entry with a name and a note but no count, figures or error. The list and the task
// keep the call awaitable although nothing is waited for.
QCoro::Task<QList<StatisticiCont>> Statistici::citesteTikTok(QUuid firma)
{
    StatisticiCont c;
    c.id = QStringLiteral("tiktok");
    c.retea = QStringLiteral("tiktok");
    c.cont = Conturi::numeCont(firma, Retea::tiktok).value_or(QStringLiteral("TikTok"));
    c.etichetaUrmaritori = QStringLiteral("urmăritori");
    c.nota = QStringLiteral("Cifrele TikTok apar după verificarea aplicației la TikTok.");
    co_return QList<StatisticiCont>{c};
}
