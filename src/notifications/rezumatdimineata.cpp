/*
 * Builds one daily notice about posts and comments across all businesses and hands it to the
 * notification history. A gate checks the settings, the hour window and the stored day key, then
 * stores today's key before the first suspension. Each business in turn then adds its waiting
 * jobs, its deferred posts, yesterday's finished jobs and its recent unresolved comments. Campaign
 * names are looked up once, after all departures are known, and the sorted list goes to a pure
 * text builder. Campaign files and comment caches are read through background tasks, while
 * settings are read directly.
 */
#include "notifications/rezumatdimineata.h"

#include "engagement/comentarii.h"
#include "model/campanii.h"
#include "notifications/istoricnotificari.h"
#include "platform/film/infundal.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programare.h"
#include "server/demo.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// The settings file keeps no types: a stored true or 9 reads back as text.
bool rezumatDorit()
{
    const QVariant v = Setari::instanta().valoare(RezumatDimineata::cheiePornit);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString && v.toString() == QLatin1String("false"))
        return false;
    // Only a stored false, as a bool or as the exact text "false", turns the summary off; a
    // missing value or one of another type leaves it on.
    return true;
}

int oraRezumat()
{
    const QVariant v = Setari::instanta().valoare(RezumatDimineata::cheieOra);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toInt();
    case QMetaType::QString: {
        bool ok = false;
        const int ora = v.toString().toInt(&ok);
        // Text that is not a whole number falls back to the default hour. The number is not
        // clamped: with 20 or more stored, the window never opens, because the closing hour stays
        // fixed.
        return ok ? ora : RezumatDimineata::oraImplicita;
    }
    default:
        return RezumatDimineata::oraImplicita;
    }
}

// The campaign's name by job identifier, for the identifiers asked for; a later post wins. Reads
// every campaign: run it off the GUI thread, where only the few names asked for come back.
QHash<QString, QString> numeCampaniiRezumat(const QSet<QString> &iduri)
{
    QHash<QString, QString> nume;
    for (const Campanie &campanie : Campanii::citesteToate().first) {
        for (const PostareCampanie &postare : campanie.postari) {
            const QString id = Programare::idProgramare(campanie.folder, postare.id);
            if (iduri.contains(id))
                nume.insert(id, campanie.nume);
        }
    }
    return nume;
}

std::optional<QString> numeCampanieRezumat(const QHash<QString, QString> &nume, const QString &idJob)
{
    if (const auto it = nume.constFind(idJob); it != nume.constEnd())
        return it.value();
    return std::nullopt;
}

// Comments and reviews of the last day that the user has not marked resolved.
int comentariiNoiRezumat(const QString &folder, const QDateTime &acum)
{
    const std::optional<InstantaneuComentarii> cache = Comentarii::citeste(folder);
    if (!cache)
        return 0;
    const QSet<QString> rezolvate = Comentarii::citesteRezolvate(folder);
    // A rolling 24 hours (86,400 seconds), not the calendar day: at 09:00 it counts comments dated
    // after 09:00 yesterday, and one dated exactly then is left out.
    const QDateTime prag = acum.addSecs(-86'400);
    int numar = 0;
    for (const Comentariu &c : cache->comentarii) {
        if (c.data > prag && !rezolvate.contains(c.cheie()))
            ++numar;
    }
    return numar;
}

QString oraRezumatText(const QDateTime &moment)
{
    return Timp::localeRomana().toString(moment.toLocalTime(), QStringLiteral("HH:mm"));
}

} // namespace

// An empty function for the clock or the refresh is replaced by the real one, so both members can
// be called without a check.
RezumatDimineata::RezumatDimineata(IstoricNotificari &istoric, bool demo, Ceas ceas, ReimprospatareComentarii comentarii)
    : m_istoric(istoric)
    , m_demo(demo)
    , m_ceas(ceas ? std::move(ceas) : Ceas([] { return QDateTime::currentDateTime(); }))
    , m_comentarii(comentarii ? std::move(comentarii) : ReimprospatareComentarii(&Comentarii::aduceSiSalveaza))
{
}

RezumatDimineata &RezumatDimineata::comun()
{
    static RezumatDimineata *rezumat = new RezumatDimineata(IstoricNotificari::comun(), Demo::esteDemo());
    return *rezumat;
}

QString RezumatDimineata::cheieZi(const QDateTime &moment)
{
    return moment.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<RezumatDimineata::Rezumat> RezumatDimineata::compune(const QList<Plecare> &azi, int ieri, int comentarii)
{
    // Zero adds no piece, and one has its own wording. With ieri 2 and comentarii 1 the line reads
    // "Ieri: au plecat 2 postări, un comentariu nou."
    QStringList bucati;
    if (ieri == 1)
        bucati << QStringLiteral("a plecat o postare");
    else if (ieri >= 2)
        bucati << QStringLiteral("au plecat %1 postări").arg(ieri);
    if (comentarii == 1)
        bucati << QStringLiteral("un comentariu nou");
    else if (comentarii >= 2)
        bucati << QStringLiteral("%1 comentarii noi").arg(comentarii);
    std::optional<QString> linieIeri;
    if (!bucati.isEmpty())
        linieIeri = QStringLiteral("Ieri: ") + bucati.join(QStringLiteral(", ")) + QLatin1Char('.');

    if (azi.isEmpty()) {
        if (!linieIeri)
            return std::nullopt;
        return Rezumat{QStringLiteral("Ce s-a întâmplat ieri"), *linieIeri};
    }

    const qsizetype n = azi.size();
    Rezumat r;
    r.titlu = n == 1 ? QStringLiteral("Azi pleacă o postare") : QStringLiteral("Azi pleacă %1 postări").arg(n);
    // Takes the first element as the earliest departure, so the caller must pass the list sorted
    // by time.
    const QString t1 = oraRezumatText(azi.at(0).first);
    QString timp;
    if (n == 1)
        timp = QStringLiteral("la ") + t1;
    else if (n == 2)
        timp = QStringLiteral("la ") + t1 + QStringLiteral(" și ") + oraRezumatText(azi.at(1).first);
    else
        timp = QStringLiteral("prima la ") + t1;

    // Counts distinct names and skips departures without one. Three posts, two from campaign A and
    // one unnamed, the first at 10:00, give "Din „A”, prima la 10:00".
    QStringList campanii;
    for (const Plecare &p : azi) {
        if (p.second && !campanii.contains(*p.second))
            campanii << *p.second;
    }
    QString sentinta;
    if (campanii.size() == 1)
        sentinta = QStringLiteral("Din „") + campanii.constFirst() + QStringLiteral("”, ") + timp;
    else if (campanii.size() >= 2)
        sentinta = QStringLiteral("Din %1 campanii, ").arg(campanii.size()) + timp;
    else
        sentinta = timp.at(0).toUpper() + timp.mid(1);
    r.corp = sentinta + QLatin1Char('.');
    if (linieIeri)
        r.corp += QLatin1Char('\n') + *linieIeri;
    return r;
}

QCoro::Task<> RezumatDimineata::trimiteDacaEsteOra(QList<FirmaNotificari> firme)
{
    // The gate runs every ten seconds: three settings and one date, nothing more.
    if (m_demo || !rezumatDorit() || firme.isEmpty())
        co_return;
    const QDateTime acum = m_ceas().toLocalTime();
    const int ora = acum.time().hour();
    // With the default hour 9, 08:59 returns, 09:00 to 19:59 goes on and 20:00 returns.
    if (ora < oraRezumat() || ora >= oraInchidere)
        co_return;
    const QString zi = cheieZi(acum);
    const QVariant trimis = Setari::instanta().valoare(cheieTrimis);
    if (trimis.typeId() == QMetaType::QString && trimis.toString() == zi)
        co_return;
    // Nothing suspends between the check above and this write, so a call that arrives while this
    // one awaits the network finds the key and returns.
    Setari::instanta().seteaza(cheieTrimis, zi);

    const QDate azi = acum.date();
    const QDate ieri = azi.addDays(-1);
    // Today's departures by job identifier; their campaigns' names are looked up once all are known.
    QList<std::pair<QDateTime, QString>> plecariDupaId;
    int plecateIeri = 0;
    int comentariiNoi = 0;
    for (const FirmaNotificari &firma : std::as_const(firme)) {
        // Stays empty when the read fails, which differs from a business with no jobs: deferred
        // posts are counted only when the job identifiers are there to compare with.
        std::optional<QList<ProgramareServer>> programari;
        try {
            programari = co_await Programare::citesteProgramari(firma.id);
        } catch (...) {
            // Nothing of this business leaves or left as far as the summary knows; its comments
            // still count.
        }
        if (programari) {
            QSet<QString> iduri;
            for (const ProgramareServer &job : std::as_const(*programari)) {
                // Recorded whatever the job's state, so a deferred post whose job has already
                // finished is not counted as a departure.
                iduri.insert(job.id);
                const QDateTime moment = Timp::dinMilisecunde(qint64(std::llround(job.cand))).toLocalTime();
                // At 09:30 a waiting job set for 09:15 today is left out and one set for 11:00 is
                // counted. Finished jobs count by their scheduled day, not by when they went out.
                if (job.stare == QLatin1String("asteapta") && moment.date() == azi && moment > acum)
                    plecariDupaId.append({moment, job.id});
                else if (job.stare == QLatin1String("gata") && moment.date() == ieri)
                    ++plecateIeri;
            }
            // A deferred post the server already has is counted through its job, while it waits.
            for (const PostariAmanate::Film &film : PostariAmanate::citeste()) {
                const QDateTime cand = film.cand.toLocalTime();
                if (film.firma == firma.id && !iduri.contains(film.id) && cand.date() == azi && cand > acum)
                    plecariDupaId.append({cand, film.id});
            }
        }
        if (firma.folder) {
            try {
                // Awaited before the count below, so that the count reads the refreshed cache.
                co_await m_comentarii(firma.id, *firma.folder);
            } catch (...) {
                // The cache as it was still counts.
            }
            // The comments cache of a busy business takes a while to decode.
            auto numara = [folder = *firma.folder, acum] { return comentariiNoiRezumat(folder, acum); };
            // The task holds its own copies of the folder and the moment, since it runs on another
            // thread.
            comentariiNoi += co_await Film::inFundal(std::move(numara));
        }
    }

    QSet<QString> iduri;
    for (const auto &plecare : std::as_const(plecariDupaId))
        iduri.insert(plecare.second);
    QHash<QString, QString> numeCampanii;
    // Without departures no name is needed, so the reading of every campaign is skipped.
    if (!iduri.isEmpty()) {
        try {
            auto citesteNume = [iduri] { return numeCampaniiRezumat(iduri); };
            numeCampanii = co_await Film::inFundal(std::move(citesteNume));
        } catch (...) {
            // Departures then carry no campaign name.
        }
    }
    QList<Plecare> plecari;
    for (const auto &[moment, id] : std::as_const(plecariDupaId))
        plecari.append({moment, numeCampanieRezumat(numeCampanii, id)});
    // Departures were gathered business by business, so they are not yet in time order; equal
    // times keep the order in which they were gathered.
    std::stable_sort(plecari.begin(), plecari.end(),
                     [](const Plecare &a, const Plecare &b) { return a.first < b.first; });
    const std::optional<Rezumat> rezumat = compune(plecari, plecateIeri, comentariiNoi);
    // The day stays marked even with nothing to say, so later passes today do not look again.
    if (!rezumat)
        co_return;
    IstoricNotificari::Element e;
    e.id = QStringLiteral("rezumat-") + zi;
    // The clock is read again because the awaits above take time; the identifier keeps the day on
    // which the run began.
    e.data = m_ceas();
    e.tip = IstoricNotificari::Tip::rezumat;
    e.titlu = rezumat->titlu;
    e.corp = rezumat->corp;
    // New comments decide where the notice leads: one or more choose "reviewuri", none chooses
    // "statistici", even when posts leave today.
    e.deschide = comentariiNoi >= 1 ? QStringLiteral("reviewuri") : QStringLiteral("statistici");
    co_await m_istoric.noteaza(e, true);
}
