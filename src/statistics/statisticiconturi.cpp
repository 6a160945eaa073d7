/*
 * Gathers account statistics for a business by running one coroutine per connected network, then
 * joining and sorting their records for display. The reader table supplies the coroutines and the
 * vault decides which of them run. The daily pass goes through the businesses one after another:
 * it gathers, stores the result on a worker thread, reads the figures of recent posts and only
 * then stamps the day in the settings. A diagnostic request takes the same gathering path with
 * recording on. The reader table, the post operation and the raw-reply recorder are shared by the
 * whole process.
 */
#include "statistics/statisticiconturi.h"

#include "model/retea.h"
#include "platform/eroare.h"
#include "platform/fundal.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "server/demo.h"
#include "server/seif.h"
#include "server/statistici.h"
#include "statistics/cifrepostari.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <functional>
#include <qcoro/qcorofuture.h>
#include <vector>

namespace {

// The display order of the networks that have an account reader.
const QStringList &ordineReteleStatistici()
{
    // A name's position here is both its sort rank and its slot in the table that cititoriConturi
    // fills by index, so a name added or moved here means renumbering those assignments.
    static const QStringList ordine{QStringLiteral("facebook"),  QStringLiteral("instagram"),
                                    QStringLiteral("threads"),   QStringLiteral("youtube"),
                                    QStringLiteral("linkedin"),  QStringLiteral("googleBusiness"),
                                    QStringLiteral("telegram"),  QStringLiteral("tiktok")};
    return ordine;
}

// The rank is the position in the display list: "threads" gives 2. An unlisted network gives 99,
// which places it after the eight listed ones; several unlisted networks share that rank and are
// then ordered by account name alone.
int rangReteaStatistici(const QString &retea)
{
    const qsizetype rang = ordineReteleStatistici().indexOf(retea);
    return rang < 0 ? 99 : int(rang);
}

// Plain text order by Unicode code points: UTF-16 units alone would put characters beyond the
// basic plane before those from U+E000 up.
bool inainteDupaPuncteCod(const QString &a, const QString &b)
{
    const QList<uint> ua = a.toUcs4();
    const QList<uint> ub = b.toUcs4();
    // No language rules apply: "Z" (U+005A) comes before "a" (U+0061), and a name that is the
    // beginning of another comes first.
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

// The reader and the period are taken by value so that the coroutine owns them: it goes on after
// the caller's loop has moved to the next network, and a reader's captured state must live as long
// as its task.
QCoro::Task<QList<StatisticiCont>> ruleazaCititorStatistici(Statistici::CititorConturi cititor,
                                                            Statistici::PerioadaCitire perioada)
{
    // The block covers the call as well as the wait, so a reader that throws before giving a task
    // is caught too.
    try {
        co_return co_await cititor(perioada);
    } catch (...) {
        // Readers keep their failures in their records; one that breaks that promise brings
        // nothing rather than taking the whole gathering down.
        co_return QList<StatisticiCont>{};
    }
}

QCoro::Task<QList<StatisticiCont>> facebookCaListaStatistici(Statistici::PerioadaCitire p)
{
    co_return co_await Statistici::aduceFacebook(p.firma, p.inceput, p.sfarsit);
}

QCoro::Task<QList<StatisticiCont>> instagramCaListaStatistici(Statistici::PerioadaCitire p)
{
    StatisticiCont cont = co_await Statistici::aduceInstagram(p.firma, p.inceput, p.sfarsit, p.zile);
    QList<StatisticiCont> lista;
    lista.append(std::move(cont));
    co_return lista;
}

// Turns a one-record reader into the list form the table needs. The task handed in is already
// running, since QCoro tasks start when called; here it is only awaited.
QCoro::Task<QList<StatisticiCont>> unCititorStatistici(QCoro::Task<StatisticiCont> cititor)
{
    QList<StatisticiCont> lista;
    lista.append(co_await std::move(cititor));
    co_return lista;
}

QCoro::Task<QList<StatisticiCont>> threadsCaListaStatistici(Statistici::PerioadaCitire p)
{
    co_return co_await unCititorStatistici(Statistici::citesteThreads(p.firma, p.inceput, p.sfarsit));
}

QCoro::Task<QList<StatisticiCont>> youtubeCaListaStatistici(Statistici::PerioadaCitire p)
{
    co_return co_await unCititorStatistici(Statistici::citesteYouTube(p.firma, p.inceput, p.sfarsit));
}

QCoro::Task<QList<StatisticiCont>> linkedinCaListaStatistici(Statistici::PerioadaCitire p)
{
    co_return co_await unCititorStatistici(Statistici::citesteLinkedIn(p.firma, p.inceput, p.sfarsit));
}

QCoro::Task<QList<StatisticiCont>> googleCaListaStatistici(Statistici::PerioadaCitire p)
{
    co_return co_await Statistici::citesteGoogleBusiness(p.firma, p.inceput, p.sfarsit);
}

QCoro::Task<QList<StatisticiCont>> telegramCaListaStatistici(Statistici::PerioadaCitire p)
{
    co_return co_await unCititorStatistici(Statistici::citesteTelegram(p.firma));
}

QCoro::Task<QList<StatisticiCont>> tiktokCaListaStatistici(Statistici::PerioadaCitire p)
{
    co_return co_await Statistici::citesteTikTok(p.firma);
}

// Waits for the merge into the file as well as for the figures, so the daily pass stamps the day
// after both have ended.
QCoro::Task<> cifrePostariImpliciteStatistici(QList<PostarePublicata> postari, QUuid idSeif, QString folder)
{
    const QList<CifrePostare> cifre = co_await Statistici::citesteCifrePostari(postari, idSeif, false);
    QCoro::Task<> scriere = InstantaneuPostari::actualizeazaInFundal(cifre, folder);
    co_await std::move(scriere);
}

// The days of a diagnostic request: an optional sign and decimal digits, the whole text, that fit.
qint64 zileDiagnosticStatistici(const std::optional<QString> &text)
{
    if (!text)
        return 30;
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]+$"));
    if (!forma.match(*text).hasMatch())
        return 30;
    bool ok = false;
    // The plus sign is cut off before the conversion: "+7" gives 7 and "-7" stays -7. Twenty nines
    // match the pattern but overflow 64 bits, so ok is false and 30 is used.
    const qint64 zile = QLocale::c().toLongLong(text->startsWith(QLatin1Char('+')) ? text->mid(1) : *text, &ok);
    return ok ? zile : 30;
}

} // namespace

QList<std::pair<QString, Statistici::CititorConturi>> &Statistici::cititoriConturi()
{
    // Built on the first call and then kept; callers get the table itself, so a reader replaced
    // through the reference stays replaced for later gatherings.
    static QList<std::pair<QString, CititorConturi>> tabel = [] {
        QList<std::pair<QString, CititorConturi>> t;
        for (const QString &retea : ordineReteleStatistici())
            t.append({retea, CititorConturi{}});
        // These indexes follow the order of ordineReteleStatistici; a mismatch would run one
        // network's reader under another's name.
        t[0].second = &facebookCaListaStatistici;
        t[1].second = &instagramCaListaStatistici;
        t[2].second = &threadsCaListaStatistici;
        t[3].second = &youtubeCaListaStatistici;
        t[4].second = &linkedinCaListaStatistici;
        t[5].second = &googleCaListaStatistici;
        t[6].second = &telegramCaListaStatistici;
        t[7].second = &tiktokCaListaStatistici;
        return t;
    }();
    return tabel;
}

QStringList Statistici::reteleCuCheie(const QUuid &idSeif)
{
    QStringList retele;
    for (const Retea r : toateRetelele()) {
        // The try block sits inside the loop so that an error on one vault item skips that network
        // alone.
        try {
            const std::optional<QByteArray> date = Seif::citeste(idSeif, r);
            if (!date)
                continue;
            const QJsonDocument doc = QJsonDocument::fromJson(*date);
            if (doc.isObject() && doc.object().contains(QStringLiteral("access_token")))
                retele.append(rawValue(r));
        } catch (const std::exception &) {
        }
    }
    return retele;
}

void Statistici::sorteazaConturi(QList<StatisticiCont> &conturi)
{
    // The sort is stable: records with the same network and name, such as two pages called alike,
    // keep the order their reader gave them.
    std::stable_sort(conturi.begin(), conturi.end(), [](const StatisticiCont &a, const StatisticiCont &b) {
        const int ra = rangReteaStatistici(a.retea);
        const int rb = rangReteaStatistici(b.retea);
        if (ra != rb)
            return ra < rb;
        return inainteDupaPuncteCod(a.cont, b.cont);
    });
}

QCoro::Task<QList<StatisticiCont>> Statistici::citesteConturile(QUuid idSeif, qint64 zile, bool inregistrare,
                                                                std::optional<QString> folder)
{
    if (Demo::esteDemo()) {
        if (!folder)
            co_return QList<StatisticiCont>{};
        QFuture<QList<StatisticiCont>> citire = QtConcurrent::run(&Fundal::fire(), [dosar = *folder, zile] { return conturiDemo(dosar, zile); });
        co_return co_await citire;
    }

    // Set before any reader is called, because each begins its work at once.
    Brut::comun().reseteaza(inregistrare);
    PerioadaCitire perioada;
    perioada.firma = idSeif;
    perioada.sfarsit = QDateTime::currentDateTime();
    // Counts calendar days back at the same local clock time: 30 days before 31 March at 10:00 is
    // 1 March at 10:00.
    perioada.inceput = perioada.sfarsit.addDays(-zile);
    perioada.zile = zile;

    // Every reader starts before any is awaited, so their requests overlap.
    const QStringList conectate = reteleCuCheie(idSeif);
    std::vector<QCoro::Task<QList<StatisticiCont>>> copii;
    const QList<std::pair<QString, CititorConturi>> tabel = cititoriConturi();
    for (const auto &[retea, cititor] : tabel) {
        if (cititor && conectate.contains(retea))
            copii.push_back(ruleazaCititorStatistici(cititor, perioada));
    }
    QList<StatisticiCont> conturi;
    // Results are joined in table order, whichever network answers first, so the list handed to
    // the stable sort does not depend on reply times.
    for (auto &copil : copii) {
        const QList<StatisticiCont> ale = co_await std::move(copil);
        conturi += ale;
    }
    sorteazaConturi(conturi);

    if (inregistrare) {
        QJsonArray casete;
        for (const StatisticiCont &c : conturi)
            casete.append(c.json());
        {
            // The inner scope releases the lock before the wait below; held across it, the mutex
            // would stay locked while other code runs on this thread.
            Brut &brut = Brut::comun();
            QMutexLocker blocare(&brut.lacat);
            brut.noteazaRezumat(QStringLiteral("CASETE ") + QString::number(zile) + QStringLiteral(" zile"),
                                QJsonObject{{QStringLiteral("casete"), casete}});
        }
        co_await scrieBrut(zile);
    }
    co_return conturi;
}

QString Statistici::cheieZilnic(const QUuid &idSeif)
{
    // The text form of the identifier is part of the key: changing its case or braces would orphan
    // the stored stamps and cause a second read on the same day.
    return QStringLiteral("statisticiZilnic-") + idSeif.toString(QUuid::WithoutBraces).toUpper();
}

Statistici::CifrePostariZilnic &Statistici::cifrePostariZilnic()
{
    // An empty function is accepted: the daily pass then skips the post figures and still stamps
    // the day.
    static CifrePostariZilnic operatie = &cifrePostariImpliciteStatistici;
    return operatie;
}

QCoro::Task<> Statistici::citesteZilnic(QList<QPair<QUuid, std::optional<QString>>> firme)
{
    if (Demo::esteDemo())
        co_return;
    // Taken once for the whole pass. A pass begun at 23:59 stamps that day even when it ends after
    // midnight, so the next pass reads again for the new day.
    const QString azi = textZi(QDateTime::currentDateTime());

    for (qsizetype i = 0; i < firme.size(); ++i) {
        // Copies: the list may not be touched across the waits below.
        const QUuid idSeif = firme.at(i).first;
        const std::optional<QString> folderOptional = firme.at(i).second;
        if (!folderOptional || !QFileInfo::exists(*folderOptional))
            continue;
        const QString folder = *folderOptional;
        const QString cheie = cheieZilnic(idSeif);
        if (Setari::instanta().text(cheie) == azi)
            continue;

        const QList<StatisticiCont> conturi = co_await citesteConturile(idSeif, 30, false);
        if (conturi.isEmpty())
            continue;

        // Taken after the gathering: it dates the snapshot and the history entry, and the age of
        // posts is counted back from it.
        const QDateTime acum = QDateTime::currentDateTime();
        const bool toateCitite = std::none_of(conturi.begin(), conturi.end(), std::mem_fn(&StatisticiCont::esuat));
        // The files are read and written away from the interface's thread.
        QFuture<void> scriere = QtConcurrent::run(&Fundal::fire(), [conturi, acum, folder, toateCitite] {
            // The snapshot call also updates the followers history, so either branch does that
            // once. With a failed account, the earlier snapshot stays in place instead of giving
            // way to a partial one.
            if (toateCitite)
                salveazaInstantaneu(InstantaneuStatistici{acum, 30, conturi}, folder);
            else
                actualizeazaUrmaritori(conturi, acum, folder);
        });
        co_await scriere;

        // Years of log are read and let go off the window's thread; only the recent posts come back.
        QFuture<QList<PostarePublicata>> citire = QtConcurrent::run(&Fundal::fire(), [folder, acum] {
            QList<PostarePublicata> recente;
            for (const PostarePublicata &p : JurnalPublicari::citeste(folder)) {
                // The limit is 5,184,000,000 ms, beyond 32 bits, hence the qint64 factor. A post
                // exactly 60 days old is left out; one dated in the future gives a negative age
                // and is kept.
                if (p.data.msecsTo(acum) < qint64(60) * 86400 * 1000)
                    recente.append(p);
            }
            return recente;
        });
        const QList<PostarePublicata> recente = co_await citire;
        if (!recente.isEmpty()) {
            // A copy, so replacing the shared operation during the wait does not destroy the one
            // that is running.
            const CifrePostariZilnic operatie = cifrePostariZilnic();
            if (operatie)
                co_await operatie(recente, idSeif, folder);
        }

        // Stamped last: a pass cut short before this point leaves the day open and the business is
        // read again. A business without recent posts is stamped too.
        Setari::instanta().seteaza(cheie, azi);
    }
}

QCoro::Task<> Statistici::diagnostic(QUuid idSeif, std::optional<QString> folder, std::optional<QString> zile)
{
    Q_UNUSED(folder);
    // The returned records are dropped, as the recording is the result. No folder is passed on, so
    // in the demo build the gathering returns an empty list and records nothing.
    co_await citesteConturile(idSeif, zileDiagnosticStatistici(zile), true);
}
