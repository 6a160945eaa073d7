#pragma once

// The demo business's comments, messages, statistics and notifications grown 1x, 10x or 100x and
// written in the files the application reads (not a benchmark itself: the name does not start with
// "bench_"). 1x is a year of a busy business (5,000 comments, 20,000 log entries, beside the 40
// campaigns of 30 posts of campaniibanc.h); 100x is what a large business reaches over the years.

#include "bench_comun.h"
#include "campaniibanc.h"

#include "engagement/comentarii.h"
#include "engagement/comentariu.h"
#include "engagement/instantaneufisier.h"
#include "engagement/mesaje.h"
#include "model/campanie.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/potrivirepostari.h"
#include "server/demo.h"
#include "notifications/istoricnotificari.h"
#include "statistics/cifrepostare.h"
#include "statistics/starestatisticifirma.h"
#include "statistics/statisticicont.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>
#include <malloc.h>
#include <time.h>

namespace Banc {

// Comments, conversations and log entries of the demo business at 1x.
inline constexpr int comentariiBaza = 5000, conversatiiBaza = 100, intrariBaza = 20000, zileIstoricBaza = 365;
// The scales measured; BANC_SCARA=100 (for one) narrows a run to it when profiling.
inline QList<int> scari()
{
    const int una = qEnvironmentVariableIntValue("BANC_SCARA");
    return una > 0 ? QList<int>{una} : QList<int>{1, 10, 100};
}

// The folder of the demo business as shipped.
inline QString folderDemoBanc()
{
    return QStringLiteral(":/demo/Folder principal/Cafeneaua Boabe Bune/");
}

inline QByteArray citesteResursaBanc(const QString &nume)
{
    QFile f(folderDemoBanc() + nume);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "lipseste %s\n", qPrintable(f.fileName()));
        std::exit(2);
    }
    return f.readAll();
}

// The demo's comments repeated until there are `comentariiBaza * scara`, each copy a comment of
// its own under a post of its own (four comments a post), spread over the past year.
inline InstantaneuComentarii comentariiCrescute(int scara)
{
    const InstantaneuComentarii demo = Comentarii::instantaneuDemo();
    const QList<Comentariu> modele = demo.comentarii.values();
    const QDateTime acum = demo.adus.value_or(QDateTime::currentDateTimeUtc());
    InstantaneuComentarii s;
    s.adus = acum;
    const int total = comentariiBaza * scara;
    QList<ComentariiAscunse> ascunse;
    for (int i = 0; i < total; ++i) {
        Comentariu c = modele.at(i % modele.size());
        c.idRetea += QStringLiteral("-%1").arg(i);
        c.idPostare = QStringLiteral("p%1").arg(i / 4);
        c.textPostare = *c.textPostare + QStringLiteral(" · %1").arg(i / 4);
        c.data = acum.addSecs(-qint64((i * 7919LL) % (365LL * 86400)));
        for (RaspunsComentariu &r : c.raspunsuri)
            r.data = c.data.addSecs(600);
        if (i % 5 == 1 && c.raspunsuri.isEmpty()) {
            c.raspunsuri.append(RaspunsComentariu{QStringLiteral("r%1").arg(i), QString::fromUtf8(Demo::numeFirma),
                                                  QStringLiteral("Mulțumim! Vă așteptăm cu drag ☕🇷🇴"), c.data.addSecs(900),
                                                  true});
            c.numarRaspunsuri = 1;
        }
        s.comentarii.insert(c.cheie(), c);
        if (i % 25 == 0 && demo.ascunse)
            for (ComentariiAscunse a : *demo.ascunse) {
                a.idPostare = QStringLiteral("h%1").arg(i);
                a.retea = i % 50 ? QStringLiteral("instagram") : QStringLiteral("facebook");
                a.data = c.data;
                ascunse.append(a);
            }
    }
    s.ascunse = ascunse;
    s.erori.insert(QStringLiteral("youtube"), QStringLiteral("Conectează din nou YouTube."));
    return s;
}

// The demo's conversations repeated to `conversatiiBaza * scara`, each with its messages moved
// back so the copies spread over the past year.
inline InstantaneuMesaje mesajeCrescute(int scara)
{
    const InstantaneuMesaje demo = Mesaje::instantaneuDemo();
    const QList<ConversatiePrivata> modele = demo.conversatii.values();
    InstantaneuMesaje s;
    s.adus = demo.adus;
    const int total = conversatiiBaza * scara;
    for (int i = 0; i < total; ++i) {
        ConversatiePrivata c = modele.at(i % modele.size());
        c.idRetea += QStringLiteral("-%1").arg(i);
        c.interlocutor += QStringLiteral(" %1").arg(i);
        c.idInterlocutor = QStringLiteral("om-%1").arg(i);
        const qint64 inapoi = (i * 6007LL) % (365LL * 86400);
        for (MesajPrivat &m : c.mesaje) {
            m.id += QStringLiteral("-%1").arg(i);
            m.data = m.data.addSecs(-inapoi);
        }
        c.ultimulPrimit = Mesaje::ultimulPrimit(c.mesaje);
        s.conversatii.insert(c.cheie(), c);
    }
    s.erori.insert(QStringLiteral("instagram"), QStringLiteral("Conectează din nou Instagram."));
    return s;
}

// What the statistics page of the grown business reads, and the campaigns its log speaks of.
struct StatisticiCrescute
{
    QString folder;
    QList<Campanie> campanii;
    qint64 octeti = 0; // of every file the page reads
    qsizetype intrari = 0; // in the log
};

inline qint64 octetiFisierBanc(const QString &cale)
{
    return QFileInfo(cale).size();
}

// A JSON array or object written piece by piece: each piece is the text of a whole array or
// object whose brackets are dropped, the pieces joined by commas between `inceput` and `sfarsit`.
class BucatiJsonBanc
{
public:
    BucatiJsonBanc(const QString &cale, const char *inceput, const char *sfarsit)
        : m_fisier(cale)
        , m_sfarsit(sfarsit)
    {
        if (!m_fisier.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(cale));
            std::exit(2);
        }
        m_fisier.write(inceput);
    }
    void adauga(const QByteArray &bucata)
    {
        const QByteArray interior = bucata.trimmed().mid(1).chopped(1).trimmed();
        if (interior.isEmpty())
            return;
        if (!m_gol)
            m_fisier.write(",");
        m_fisier.write(interior);
        m_gol = false;
    }
    void inchide()
    {
        m_fisier.write(m_sfarsit);
        m_fisier.close();
    }

private:
    QFile m_fisier;
    const char *m_sfarsit;
    bool m_gol = true;
};

// The demo business's log, post figures, 30-day snapshot and followers history grown `scara`
// times into `folder`: every copy of a log entry is another post of another campaign (30 posts a
// campaign), its figures under its own key, `intrariBaza` of them a year back from the newest; the
// snapshot holds `scara` times the accounts; the history `scara` years of days. The campaigns the
// log names are made in memory only with `cuCampanii`: at 100x they are two million posts.
inline StatisticiCrescute statisticiCrescute(int scara, const QString &folder, bool cuCampanii = true)
{
    QDir().mkpath(folder);
    StatisticiCrescute rezultat;
    rezultat.folder = folder;
    const QList<PostarePublicata> jurnalDemo =
        JurnalPublicari::decodeaza(citesteResursaBanc(QString::fromLatin1(JurnalPublicari::numeFisier))).value();
    const QMap<QString, CifrePostare> cifreDemo =
        InstantaneuPostari::decodeaza(citesteResursaBanc(QString::fromLatin1(Statistici::numeFisierCifrePostari)))
            .value()
            .postari;

    // Written a year at a time, so that the largest scale needs no more memory than the smallest.
    const QString caleJurnal = JurnalPublicari::caleJurnal(folder);
    const QString caleCifre = QDir(folder).filePath(QString::fromLatin1(Statistici::numeFisierCifrePostari));
    BucatiJsonBanc fisierJurnal(caleJurnal, "[", "]");
    BucatiJsonBanc fisierCifre(caleCifre, "{\"postari\":{", "}}");
    const int total = intrariBaza * scara;
    QList<PostarePublicata> jurnal;
    InstantaneuPostari cifre;
    const auto scrieBucata = [&] {
        fisierJurnal.adauga(JurnalPublicari::codeaza(jurnal));
        QJsonObject harta;
        for (const CifrePostare &c : std::as_const(cifre.postari))
            harta.insert(c.cheie, c.json());
        fisierCifre.adauga(Json::text(harta));
        jurnal.clear();
        cifre.postari.clear();
    };
    const int postariCampanie = 30;
    for (int i = 0; i < total; ++i) {
        PostarePublicata p = jurnalDemo.at(i % jurnalDemo.size());
        const QString vechi = Statistici::cheieCifrePostare(p);
        const int campanie = i / postariCampanie;
        const QString numeCampanie = QStringLiteral("%1 Campania %2 ☕").arg(2026 - i / intrariBaza).arg(campanie);
        p.sursa = p.sursa + QStringLiteral("-%1").arg(i);
        if (p.id)
            *p.id += QStringLiteral("_%1").arg(i);
        p.data = p.data.addSecs(-qint64(i) * 365 * 86400 / intrariBaza);
        if (!p.sursa.startsWith(QLatin1String("link:")) || p.campanie)
            p.campanie = numeCampanie;
        p.postare = QStringLiteral("z%1").arg(i % postariCampanie + 1, 2, 10, QChar(u'0'));
        jurnal.append(p);
        if (const auto c = cifreDemo.constFind(vechi); c != cifreDemo.cend()) {
            CifrePostare copie = *c;
            copie.cheie = Statistici::cheieCifrePostare(p);
            copie.publicat = p.data;
            cifre.postari.insert(copie.cheie, copie);
        }
        if (cuCampanii && i % postariCampanie == 0) {
            Campanie c;
            c.folder = folder + QStringLiteral("/Campanii/") + numeCampanie;
            c.nume = numeCampanie;
            c.sfarsit = p.data.date();
            c.inceput = c.sfarsit.addDays(-29);
            for (int k = 0; k < postariCampanie; ++k) {
                PostareCampanie pc;
                pc.id = QStringLiteral("z%1").arg(k + 1, 2, 10, QChar(u'0'));
                pc.data = c.inceput.addDays(k);
                c.postari.append(pc);
            }
            rezultat.campanii.append(c);
        }
        if (jurnal.size() == intrariBaza)
            scrieBucata();
    }
    scrieBucata();
    fisierJurnal.inchide();
    fisierCifre.inchide();
    rezultat.intrari = total;

    const QByteArray instantaneuDemo = citesteResursaBanc(Statistici::numeFisierInstantaneu(30));
    InstantaneuStatistici instantaneu = InstantaneuStatistici::dinJSON(QJsonDocument::fromJson(instantaneuDemo).object()).value();
    const QList<StatisticiCont> conturiDemo = instantaneu.conturi;
    instantaneu.conturi.clear();
    for (int k = 0; k < scara; ++k)
        for (StatisticiCont c : conturiDemo) {
            if (k > 0) {
                c.id += QStringLiteral("-%1").arg(k);
                c.cont += QStringLiteral(" %1").arg(k);
            }
            instantaneu.conturi.append(c);
        }
    const QString caleInstantaneu = QDir(folder).filePath(Statistici::numeFisierInstantaneu(30));
    Json::scrie(caleInstantaneu, instantaneu.json());

    QJsonObject istoric;
    const QDate azi(2026, 12, 16);
    for (int z = 0; z < zileIstoricBaza * scara; ++z) {
        QJsonObject zi;
        for (const StatisticiCont &c : conturiDemo)
            if (c.urmaritori)
                zi.insert(c.id, *c.urmaritori - z / 3);
        istoric.insert(azi.addDays(-z).toString(Qt::ISODate), zi);
    }
    const QString caleIstoric = QDir(folder).filePath(QString::fromLatin1(Statistici::numeFisierUrmaritori));
    Json::scrie(caleIstoric, istoric);

    for (const QString &cale : {caleJurnal, caleCifre, caleInstantaneu, caleIstoric})
        rezultat.octeti += octetiFisierBanc(cale);
    return rezultat;
}

// The notifications history in `fisier` filled to its cap: the demo build's entries repeated,
// each copy an entry of its own, spread over the 90 days the history keeps before `acum`.
inline qsizetype scrieIstoricNotificariPlin(const QString &fisier, const QDateTime &acum)
{
    const QList<IstoricNotificari::Element> modele = IstoricNotificari::elementeDemo(acum);
    IstoricNotificari istoric(fisier, nullptr, false, [acum] { return acum; });
    const int total = IstoricNotificari::maximElemente;
    for (int i = 0; i < total; ++i) {
        IstoricNotificari::Element e = modele.at(i % modele.size());
        e.id += QStringLiteral("-%1").arg(i);
        e.titlu += QStringLiteral(" · %1").arg(i);
        e.data = acum.addSecs(-qint64(i) * (IstoricNotificari::secundePastrare - 86400) / total);
        e.citita = i > 20;
        // Every business's page shows every entry, however the demo's own are spread.
        e.firma.reset();
        istoric.adauga(e);
    }
    istoric.salveaza();
    istoric.asteaptaSalvarea();
    return istoric.elemente().size();
}

// The statistics page's services of the normal build on `folder`, the networks answering at once:
// every post asked for gets figures like the folder's first stored ones, the accounts are the
// saved reading's. Everything the page does with the answers (the figures merged into the folder's
// file, the reading saved, the log and history read again) is the application's own, and so is the
// matching of the campaigns against the log, whose networks list a post at each of the campaigns'
// two hours of every day of the last three months.
inline StareStatisticiFirma::Servicii serviciiStatisticiCuReteleBanc(const QString &folder,
                                                                     const std::function<QDateTime()> &acum)
{
    StareStatisticiFirma::Servicii s = StareStatisticiFirma::Servicii::reale();
    const QMap<QString, CifrePostare> stocate = InstantaneuPostari::citeste(folder);
    const QList<CifraStatistica> model = stocate.isEmpty() ? QList<CifraStatistica>{} : stocate.first().cifre;
    const std::optional<InstantaneuStatistici> salvat = Statistici::citesteInstantaneu(folder, StareStatisticiFirma::perioadaImplicita);
    const QList<StatisticiCont> conturi = salvat ? salvat->conturi : QList<StatisticiCont>{};
    s.potriveste = [acum](QUuid idSeif, QString nume, QString folderFirma) -> QCoro::Task<int> {
        const QDate azi = acum().date();
        auto retele = [azi](Retea retea, QUuid) -> QCoro::Task<QList<PotrivirePostari::Gasita>> {
            QList<PotrivirePostari::Gasita> gasite;
            const QString tinta = retea == Retea::facebook ? QStringLiteral("facebook/pagina-banc") : rawValue(retea);
            for (int z = 0; z < 90; ++z)
                for (const QTime ora : {QTime(18, 30), QTime(10, 0)}) {
                    const QDateTime moment(azi.addDays(-z), ora);
                    const QString id = QStringLiteral("%1-%2").arg(rawValue(retea)).arg(moment.toSecsSinceEpoch());
                    gasite.append({tinta, id, QStringLiteral("https://retea.invalid/%1").arg(id), moment});
                }
            co_return gasite;
        };
        co_return co_await PotrivirePostari::potrivesteCu(idSeif, std::move(nume), std::move(folderFirma), retele);
    };
    s.citesteConturile = [conturi](QUuid, qint64, bool, std::optional<QString>) -> QCoro::Task<QList<StatisticiCont>> { co_return conturi; };
    s.citesteCifrePostari = [model, acum](QList<PostarePublicata> postari, QUuid, bool) -> QCoro::Task<QList<CifrePostare>> {
        QList<CifrePostare> cifre;
        cifre.reserve(postari.size());
        for (const PostarePublicata &p : postari) {
            CifrePostare c;
            c.cheie = Statistici::cheieCifrePostare(p);
            c.cifre = model;
            c.adus = acum();
            c.publicat = p.data;
            cifre.append(c);
        }
        co_return cifre;
    };
    s.acum = acum;
    s.demo = false;
    return s;
}

// The whole file, whatever its size (empty when it cannot be read): what a floor reads.
inline QByteArray citesteIntregBanc(const QString &cale)
{
    return Fisiere::citeste(cale, std::numeric_limits<qint64>::max()).value_or(QByteArray());
}

// The peak resident memory of this process so far and its resident memory now, in bytes.
inline qint64 memorieProcesBanc(const char *camp)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linie : f.readAll().split('\n'))
        if (linie.startsWith(camp))
            return linie.mid(qsizetype(std::strlen(camp))).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Reads through a buffer larger than any processor cache, so that what a measured pass reads next
// comes from memory.
inline void golesteCacheBanc()
{
    static std::vector<unsigned char> tampon(size_t(256) << 20, 1);
    unsigned suma = 0;
    for (size_t i = 0; i < tampon.size(); i += 64)
        suma += tampon[i];
    static volatile unsigned scurgere;
    scurgere = suma;
}

// The processor time `lucru` takes on this thread, in milliseconds: the machine is shared, and
// time spent waiting for a core would otherwise count as work. Free memory goes back to the system
// first, so that every pass pays for the pages it touches, as a page opened once does: otherwise
// the allocator keeps a small scale's pages from one pass to the next but hands a large one's
// back, and the large scale alone would pay. For the same reason every pass starts with the caches
// emptied, as on a page not touched for a while: a small scale's data would otherwise still be in
// the processor's cache from the pass before while a large one's is not, and the growth from one
// scale to the next would measure the cache rather than the work.
inline double timpProcesorBanc(const std::function<void()> &lucru)
{
    malloc_trim(0);
    golesteCacheBanc();
    timespec inceput{}, sfarsit{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &inceput);
    lucru();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &sfarsit);
    return double(sfarsit.tv_sec - inceput.tv_sec) * 1e3 + double(sfarsit.tv_nsec - inceput.tv_nsec) / 1e6;
}

// The longest wait between two ticks of a 10 ms timer of the event loop, in milliseconds, from
// `porneste` (run from the loop) until `gata` holds and the loop has run for a while longer, so
// that what a page defers after its data arrived counts too. A loop that is never held up reads
// about 10 ms; a page that blocks it for 300 ms reads about 300.
inline double golMaximBucla(const std::function<void()> &porneste, const std::function<bool()> &gata,
                            int dupaMs = 300)
{
    QElapsedTimer ceas;
    ceas.start();
    qint64 ultim = ceas.nsecsElapsed(), maxim = 0;
    QTimer tic;
    tic.setTimerType(Qt::PreciseTimer);
    tic.setInterval(10);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 t = ceas.nsecsElapsed();
        maxim = std::max(maxim, t - ultim);
        ultim = t;
    });
    tic.start();
    bool pornit = false;
    QTimer::singleShot(30, [&] {
        porneste();
        pornit = true;
    });
    const auto ruleazaPana = [](const std::function<bool()> &oprire) {
        while (!oprire())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    };
    QElapsedTimer limita;
    limita.start();
    ruleazaPana([&] { return (pornit && gata()) || limita.elapsed() > 300000; });
    if (!gata())
        std::printf("EROARE: pagina nu s-a incarcat in 300 s\n");
    const qint64 sfarsit = ceas.elapsed() + dupaMs;
    ruleazaPana([&] { return ceas.elapsed() >= sfarsit; });
    // The last tick up to now counts too: a stall at the very end has no tick after it.
    maxim = std::max(maxim, ceas.nsecsElapsed() - ultim);
    return double(maxim) / 1e6;
}

// "10x → 100x: 9.8x (tinta <= 12x)".
inline void cresterePrintBanc(const char *ce, double la10, double la100)
{
    std::printf("%s: 10x -> 100x de %.1fx (tinta <= 12x)\n", ce, la10 > 0 ? la100 / la10 : 0.0);
}

} // namespace Banc
