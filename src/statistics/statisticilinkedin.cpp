/*
 * Reads follower and post statistics for the company page stored with the LinkedIn connection. The
 * page's URN comes out of the vault, is checked and encoded, and then goes into three requests in
 * turn: network size, follower breakdown and daily share statistics. The first two together give
 * the follower count and may fail without stopping the rest; without the third, the entry is
 * returned with no figures or chart. Raw answers are also noted in a shared record guarded by a
 * mutex.
 */
#include "statistics/statisticiconturi.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturigoogle.h"
#include "server/seif.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {

struct CifraLinkedIn
{
    const char *cheie;
    const char *eticheta;
};

// The keys are the field names in the answer's totalShareStatistics, and the order is the one
// shown. A count the answer carries but this table lacks is summed and then left out.
const CifraLinkedIn cifreStatisticiLinkedIn[] = {
    {"impressionCount", "Afișări"}, {"clickCount", "Clicuri"},     {"likeCount", "Aprecieri"},
    {"commentCount", "Comentarii"}, {"shareCount", "Redistribuiri"},
};

void noteazaBrutLinkedIn(const QString &cheie, const QJsonObject &raspuns)
{
    Statistici::Brut &brut = Statistici::Brut::comun();
    // The record is shared, so the lock is held while it is written and released on return.
    QMutexLocker blocare(&brut.lacat);
    brut.noteaza(cheie, raspuns);
}

// An organisation URN as the connection stored it ("urn:li:organization:123"); the page id is read
// from the vault, so anything else never reaches an address.
bool esteUrnLinkedIn(const QString &id)
{
    static const QRegularExpression forma(QStringLiteral("^urn:li:[A-Za-z]+:[A-Za-z0-9:_-]+$"));
    return forma.match(id).hasMatch();
}

// Turns a failed request into an empty result plus a text in eroare, which lets the caller carry
// on with the next request. On success eroare is left untouched. It is a reference held across a
// suspension, so the variable must outlive the task; the callers here await at once on their own
// locals.
QCoro::Task<std::optional<QJsonObject>> cerereStatisticiLinkedIn(QString adresa, QUuid firma, QString cheieBrut,
                                                                std::optional<QString> &eroare)
{
    try {
        // Strict parsing keeps the address as written, including the "%3A" already put into the
        // URN.
        const QJsonObject r = co_await Conturi::cerereLinkedIn(QUrl(adresa, QUrl::StrictMode), firma);
        noteazaBrutLinkedIn(cheieBrut, r);
        co_return r;
    } catch (const std::exception &e) {
        eroare = textEroare(e);
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<StatisticiCont> Statistici::citesteLinkedIn(QUuid firma, QDateTime inceput, QDateTime sfarsit)
{
    StatisticiCont c;
    c.id = QStringLiteral("linkedin");
    c.retea = QStringLiteral("linkedin");
    c.cont = QStringLiteral("LinkedIn");
    c.etichetaUrmaritori = QStringLiteral("urmăritori");

    std::optional<QString> idPagina;
    try {
        // Missing data, broken JSON and a vault error all leave idPagina empty and meet in the
        // single message below, which asks for the page to be chosen.
        const std::optional<QByteArray> date = Seif::citeste(firma, Retea::linkedin);
        const QJsonValue pagina = QJsonDocument::fromJson(date.value_or(QByteArray())).object().value(u"pagina");
        if (pagina.isObject()) {
            const QJsonObject p = pagina.toObject();
            if (p.value(u"nume").isString())
                c.cont = p.value(u"nume").toString();
            if (p.value(u"id").isString())
                idPagina = p.value(u"id").toString();
        }
    } catch (const std::exception &) {
    }
    if (!idPagina || !esteUrnLinkedIn(*idPagina)) {
        c.eroare = QStringLiteral("Pagina de firmă LinkedIn nu e aleasă. Deschide Setări.");
        co_return c;
    }
    c.id = QStringLiteral("linkedin/") + *idPagina;
    // Works on a copy, since replace changes the string in place and c.id shows the plain form.
    // "urn:li:organization:123" becomes "urn%3Ali%3Aorganization%3A123".
    const QString codificat = QString(*idPagina).replace(QLatin1Char(':'), QStringLiteral("%3A"));

    QString baza = Statistici::baza(Conturi::Interfata::linkedin);

    // Holds the network size error until the end, where it is shown even if the other figures were
    // read.
    std::optional<QString> primaEroare;
    std::optional<qint64> marimeRetea;
    const auto retea = co_await cerereStatisticiLinkedIn(
        baza + QStringLiteral("/rest/networkSizes/") + codificat + QStringLiteral("?edgeType=COMPANY_FOLLOWED_BY_MEMBER"), firma,
        QStringLiteral("linkedin.urmaritori"), primaEroare);
    if (retea)
        marimeRetea = numarDinJSON(retea->value(u"firstDegreeSize"));

    std::optional<QString> eroareUrmaritori;
    const auto urmaritori = co_await cerereStatisticiLinkedIn(
        baza + QStringLiteral("/rest/organizationalEntityFollowerStatistics?q=organizationalEntity&organizationalEntity=") + codificat,
        firma, QStringLiteral("linkedin.urmaritori2"), eroareUrmaritori);
    if (urmaritori) {
        // Adds organic and paid followers over the association types: 900 + 50 and 200 + 0 give
        // 1150. An answer with no elements leaves the sum at 0.
        qint64 total = 0;
        const QJsonValue asocieri = urmaritori->value(u"elements").toArray().first().toObject().value(u"followerCountsByAssociationType");
        for (const QJsonValue &v : asocieri.toArray()) {
            const QJsonValue cifre = v.toObject().value(u"followerCounts");
            if (!cifre.isObject())
                continue;
            total += numarDinJSON(cifre.toObject().value(u"organicFollowerCount")).value_or(0)
                     + numarDinJSON(cifre.toObject().value(u"paidFollowerCount")).value_or(0);
        }
        // The larger of the two counts wins: a size of 1200 against a sum of 1150 gives 1200. With
        // no size, a sum of 0 is taken as unknown and the count stays empty.
        if (marimeRetea)
            c.urmaritori = std::max(*marimeRetea, total);
        else if (total > 0)
            c.urmaritori = total;
    } else {
        c.urmaritori = marimeRetea;
    }

    // Milliseconds since 1970, the fraction cut toward zero.
    const QString interval = QStringLiteral("&timeIntervals=(timeRange:(start:") + QString::number(inceput.toMSecsSinceEpoch())
                             + QStringLiteral(",end:") + QString::number(sfarsit.toMSecsSinceEpoch())
                             + QStringLiteral("),timeGranularityType:DAY)");
    std::optional<QString> eroarePostari;
    const auto postari = co_await cerereStatisticiLinkedIn(
        baza + QStringLiteral("/rest/organizationalEntityShareStatistics?q=organizationalEntity&organizationalEntity=") + codificat
            + interval,
        firma, QStringLiteral("linkedin.postari"), eroarePostari);
    if (!postari) {
        // The earlier error takes precedence over this one. The followers read above stay on the
        // entry.
        c.eroare = primaEroare ? primaEroare : eroarePostari;
        co_return c;
    }

    QMap<QString, qint64> totale;
    QList<ValoareZi> serie;
    for (const QJsonValue &v : postari->value(u"elements").toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject element = v.toObject();
        const QJsonObject statistici = element.value(u"totalShareStatistics").toObject();
        for (auto it = statistici.begin(); it != statistici.end(); ++it) {
            // Sums each numeric field under its own name; values that don't read as numbers are
            // skipped.
            if (const auto n = numarDinJSON(it.value()))
                totale[it.key()] += *n;
        }
        const QJsonValue interval = element.value(u"timeRange");
        const auto start = interval.isObject() ? numarDinJSON(interval.toObject().value(u"start")) : std::nullopt;
        if (start) {
            // The start is in milliseconds, so 1735689600000 becomes 1735689600 seconds, midnight
            // UTC on 1 January 2025. An element without a start still counts in the totals but has
            // no point on the chart.
            const QDateTime zi = QDateTime::fromSecsSinceEpoch(*start / 1000, Qt::UTC);
            serie.append({textZi(zi), numarDinJSON(statistici.value(u"impressionCount")).value_or(0)});
        }
    }
    if (!serie.isEmpty()) {
        // The chart needs day order, which is set here rather than expected from the answer.
        // Points for the same day keep the order they came in.
        std::stable_sort(serie.begin(), serie.end(), [](const ValoareZi &a, const ValoareZi &b) { return a.zi < b.zi; });
        c.serie = serie;
        c.etichetaSerie = QStringLiteral("Afișări pe zi");
    }
    for (const CifraLinkedIn &f : cifreStatisticiLinkedIn) {
        const auto gasit = totale.constFind(QString::fromLatin1(f.cheie));
        // A count that never came is left out, while one that came as 0 is shown.
        if (gasit != totale.constEnd())
            c.cifre.append({QString::fromUtf8(f.eticheta), *gasit});
    }
    c.eroare = primaEroare;
    co_return c;
}
