// How long the window stops answering while each screen opens, on the demo business's data grown
// 1x, 10x and 100x (its campaigns with their photos, comments, messages, publication log, post
// figures and followers history, and the notifications history at its cap): the demo build's real
// main window, a 10 ms timer ticking beside it, and every section, the help, the settings and the
// editor's flows opened one after another, each once the previous one has settled. The longest gap
// between two ticks is what a user feels as a freeze; a step that never holds the window up reads
// about 10 ms, the timer's own period. Beside each gap, the processor time the window's thread
// spent inside it: what the window itself did, whatever else the machine was doing (less what
// the kernel counts to it while it waits in poll() for events, where a virtual machine's host
// puts the time it took the processor away; that is shown apart). The statistics page is opened a
// second time as the normal build has it, matching the campaigns against the log, reading the
// networks (answering at once) and merging their figures into the business's file, which the
// demo build never does.
//
// A processor measure cannot see a window thread that sleeps (waiting, say, for the parts of a
// paint that Qt handed to its global pool), so each step also shows how late an event posted to
// the window from another thread every 5 ms is handled (the worst and the 99th percentile; input
// reaches the window that way), the most processor time the window's thread spent in any one gap
// between ticks, and the longest stall of a bare Qt ticker, a process of its own on the same
// processors, in the same moments: the machine's own stall, which the window cannot do better
// than. The aim, at every scale: no step delays input by more than 50 ms beyond the bare ticker's
// stall, and no gap holds more than 50 ms of the window thread's processor time.
//
// Each scale runs in a process of its own (this program started again with "--scara N"), so
// caches and the demo's answering service start fresh.

#include "aplicatiebanc.h"
#include "bench_comun.h"
#include "bench_media.h"
#include "campaniibanc.h"
#include "implicarebanc.h"
#include "procesorfereastra.h"

#include "app/views/contentview.h"
#include "app/views/corvalinasocialapp.h"
#include "app/views/paginafirma.h"
#include "calendar/starecalendar.h"
#include "calendar/views/calendarcampanii.h"
#include "editor/fluxurieditor.h"
#include "editor/schitapostare.h"
#include "editor/views/postarimacheta.h"
#include "engagement/comentarii.h"
#include "engagement/instantaneufisier.h"
#include "engagement/mesaje.h"
#include "engagement/views/comentariifirma.h"
#include "publishing/jurnalpublicari.h"
#include "notifications/istoricnotificari.h"
#include "model/campanii.h"
#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "model/navigare.h"
#include "platform/aplicatie.h"
#include "platform/fundal.h"
#include "platform/setari.h"
#include "server/demo.h"
#include "statistics/starestatisticifirma.h"
#include "statistics/statisticicont.h"
#include "statistics/views/statisticifirma.h"
#include "style/stilgrafit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <signal.h>
#include <sys/prctl.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// The grown campaigns are the shown business's past, the newest ending today: 40 campaigns of 30
// posts a year at 1x, and as a busy business makes them, 400 a year, at 10x and 100x, so that a
// month of the calendar holds what such a business's month holds. Every post has its photo; the
// first post of the newest campaign, the one the editor opens, has 20 photos of 12 MP.
constexpr int fotografiiMariBlocaje = 20;

QString numeFotoMareBlocaje(int k)
{
    return QStringLiteral("vitrina-%1-🥐.jpg").arg(k + 1, 2, 10, QChar(u'0'));
}

QJsonObject postareBancBlocaje(const QDate &sfarsit, int c, int i)
{
    QJsonArray fotografii{QStringLiteral("cafea-☕.jpg")};
    if (c == 0 && i == 0)
        for (int k = 0; k < fotografiiMariBlocaje; ++k)
            fotografii.append(numeFotoMareBlocaje(k));
    return QJsonObject{
        {"id", QStringLiteral("z%1").arg(i + 1, 2, 10, QChar(u'0'))},
        {"data", sfarsit.addDays(i - Banc::postariPeCampanie + 1).toString(Qt::ISODate)},
        {"ora", i % 2 ? "10:00" : "18:30"},
        {"retele", QJsonArray{"facebook", "instagram"}},
        {"titlu", QStringLiteral("Cafeaua zilei %1 ☕").arg(i)},
        {"text", QStringLiteral("Boabe proaspete din Etiopia, prăjite ieri 🇷🇴 #%1").arg(i)},
        {"hashtaguri", "#cafea #dimineata"},
        {"fotografii", fotografii},
    };
}

QDate sfarsitCampanieBlocaje(int c, int scara)
{
    const qint64 peAn = qint64(Banc::campaniiPeFirma) * std::min(scara, 10);
    return QDate::currentDate().addDays(-qint64(c) * 365 / peAn);
}

void scrieFotoBlocaje(const QString &cale, int latime, int inaltime, int samanta)
{
    if (!Banc::fotografieBanc(latime, inaltime, samanta).save(cale, "JPEG", 90)) {
        std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(cale));
        std::exit(2);
    }
}

// Every campaign folder gets its photo (one file, linked into each folder: it has to lie inside the
// campaign's folder), the newest campaign its 20 photos of 12 MP.
void scrieFotografiiBlocaje(const QStringList &foldereCampanii, const QString &radacina)
{
    const QString model = radacina + QStringLiteral("/cafea-☕.jpg");
    scrieFotoBlocaje(model, 2048, 1536, 0);
    for (const QString &folder : foldereCampanii) {
        const QString cale = folder + QStringLiteral("/cafea-☕.jpg");
        if (::link(QFile::encodeName(model).constData(), QFile::encodeName(cale).constData()) != 0 && !QFile::copy(model, cale)) {
            std::fprintf(stderr, "nu pot scrie %s\n", qPrintable(cale));
            std::exit(2);
        }
    }
    for (int k = 0; k < fotografiiMariBlocaje; ++k)
        scrieFotoBlocaje(foldereCampanii.constFirst() + u'/' + numeFotoMareBlocaje(k), 4000, 3000, k);
}

qint64 acumNsBlocaje()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The bare ticker: a process of its own with nothing but a 5 ms timer, writing each tick's moment
// and the gap since the one before (nanoseconds on the monotonic clock, which both processes
// share). It ends with the process that started it.
int ticaitorGolBlocaje(int argc, char **argv)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication aplicatie(argc, argv);
    QTimer tic;
    tic.setTimerType(Qt::PreciseTimer);
    tic.setInterval(5);
    qint64 ultimul = acumNsBlocaje();
    QObject::connect(&tic, &QTimer::timeout, [&ultimul] {
        const qint64 acum = acumNsBlocaje();
        std::printf("%lld %lld\n", static_cast<long long>(acum), static_cast<long long>(acum - ultimul));
        std::fflush(stdout);
        ultimul = acum;
    });
    tic.start();
    return aplicatie.exec();
}

// Events posted to the window's thread from a thread of their own every 5 ms, the way the window
// system's reader hands input over; each one's delay, from its posting to its handling.
class SondaIntrariBlocaje : public QObject
{
public:
    static inline const QEvent::Type tip = QEvent::Type(QEvent::registerEventType());

    SondaIntrariBlocaje()
        : m_fir([this] { trimite(); })
    {
    }

    ~SondaIntrariBlocaje() override
    {
        m_oprit = true;
        m_fir.join();
        QCoreApplication::removePostedEvents(this, tip);
    }

    // Milliseconds, in the order handled, since the last `goleste`.
    const std::vector<double> &intarzieri() const { return m_intarzieri; }
    void goleste() { m_intarzieri.clear(); }

    bool event(QEvent *e) override
    {
        if (e->type() != tip)
            return QObject::event(e);
        m_intarzieri.push_back(double(acumNsBlocaje() - static_cast<Eveniment *>(e)->trimis) / 1e6);
        return true;
    }

private:
    struct Eveniment : QEvent
    {
        explicit Eveniment(qint64 momentul)
            : QEvent(tip)
            , trimis(momentul)
        {
        }
        qint64 trimis;
    };

    void trimite()
    {
        constexpr qint64 perioada = 5000000;
        qint64 urmatorul = acumNsBlocaje() + perioada;
        while (!m_oprit) {
            const timespec t{time_t(urmatorul / 1000000000), long(urmatorul % 1000000000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
            QCoreApplication::postEvent(this, new Eveniment(acumNsBlocaje()));
            // A sender the machine held up goes on from now, not with a burst.
            urmatorul = std::max(urmatorul + perioada, acumNsBlocaje());
        }
    }

    std::vector<double> m_intarzieri;
    std::atomic<bool> m_oprit = false;
    std::thread m_fir;
};

double percentilaBlocaje(std::vector<double> valori, double p)
{
    if (valori.empty())
        return 0;
    const std::size_t k = std::min(valori.size() - 1, std::size_t(std::ceil(p * double(valori.size()))) - 1);
    std::nth_element(valori.begin(), valori.begin() + std::ptrdiff_t(k), valori.end());
    return valori[k];
}

void asteaptaBlocaje(int milisecunde)
{
    QEventLoop bucla;
    QTimer::singleShot(milisecunde, &bucla, &QEventLoop::quit);
    bucla.exec();
}

// Settled: no background work for 300 ms and what the step waits for is there, after at least
// half a second; at most a minute.
bool asteaptaLinisteBlocaje(const std::function<bool()> &gata)
{
    asteaptaBlocaje(500);
    QElapsedTimer ceas;
    ceas.start();
    int linistite = 0;
    while (ceas.elapsed() < 60000) {
        const bool liber = QThreadPool::globalInstance()->activeThreadCount() == 0
                           && Fundal::fire().activeThreadCount() == 0 && (!gata || gata());
        linistite = liber ? linistite + 1 : 0;
        if (linistite >= 6)
            return true;
        asteaptaBlocaje(50);
    }
    // What kept the step from settling, so that a step that never does can be looked into.
    std::fprintf(stderr, "  nu s-a asezat: fire active %d (Qt) si %d (fundal), asteptarea %s\n",
                 QThreadPool::globalInstance()->activeThreadCount(), Fundal::fire().activeThreadCount(),
                 !gata ? "-" : gata() ? "implinita" : "neimplinita");
    return false;
}

struct PasBlocaje
{
    const char *nume;
    std::function<void()> actiune;
    std::function<bool()> gata = {};
    // Run once the step is measured, outside the measure.
    std::function<void()> dupa = {};
};

int masoaraScara(int scara)
{
    QTemporaryDir radacina;
    Banc::mediuIzolat(radacina.path());
    Banc::AplicatieBanc aplicatie(radacina.path(), "bench_blocaje");

    CorvalinaSocialApp::conecteazaServiciile();
    Demo::porneste();
    Demo::instaleazaDate(QStringLiteral(":/demo"), QDateTime::currentDateTime());

    // The grown data beside the demo's own, all of it the demo business's: its campaigns, its
    // comments, messages and statistics files replaced by grown ones, and the notifications
    // history filled to its cap.
    const QString principal = Demo::folder() + QStringLiteral("/Folder principal");
    const QString folderFirma = principal + QStringLiteral("/") + QString::fromUtf8(Demo::numeFirma);
    const QStringList campaniiCrescute = Banc::scrieCampaniiFirma(
        folderFirma, [scara](int c, int p) { return postareBancBlocaje(sfarsitCampanieBlocaje(c, scara), c, p); },
        [scara](int c) {
            const QDate sfarsit = sfarsitCampanieBlocaje(c, scara);
            return Banc::PerioadaCampanie{sfarsit.addDays(1 - Banc::postariPeCampanie).toString(Qt::ISODate),
                                          sfarsit.toString(Qt::ISODate)};
        },
        Banc::campaniiPeFirma * scara, QStringLiteral("-crescuta"));
    scrieFotografiiBlocaje(campaniiCrescute, radacina.path());
    qsizetype numarComentarii = 0, numarConversatii = 0;
    {
        const InstantaneuComentarii comentarii = Banc::comentariiCrescute(scara);
        numarComentarii = comentarii.comentarii.size();
        InstantaneuFisier::scrie(QDir(folderFirma).filePath(QString::fromLatin1(Comentarii::numeFisier)), comentarii);
        const InstantaneuMesaje mesaje = Banc::mesajeCrescute(scara);
        numarConversatii = mesaje.conversatii.size();
        InstantaneuFisier::scrie(QDir(folderFirma).filePath(QString::fromLatin1(Mesaje::numeFisier)), mesaje);
    }
    const Banc::StatisticiCrescute statistici = Banc::statisticiCrescute(scara, folderFirma, false);
    const qsizetype notificari = Banc::scrieIstoricNotificariPlin(IstoricNotificari::caleFisier(), QDateTime::currentDateTime());
    // The normal build's statistics page reads the networks once the saved reading is a few hours
    // old: its clock moves on that much after each opening.
    const qint64 invechire = StareStatisticiFirma::vechimeMaximaSecunde + 3600;
    const std::optional<InstantaneuStatistici> salvat =
        Statistici::citesteInstantaneu(folderFirma, StareStatisticiFirma::perioadaImplicita);
    auto acumStatistici = std::make_shared<QDateTime>(
        std::max(QDateTime::currentDateTime(), (salvat ? salvat->data : QDateTime::currentDateTime()).addSecs(invechire)));
    const StareStatisticiFirma::Servicii serviciiStatistici =
        Banc::serviciiStatisticiCuReteleBanc(folderFirma, [acumStatistici] { return *acumStatistici; });
    // Files written in the last two seconds are read on every scan; a user's are older.
    QThread::msleep(2100);

    ServiciiRadacina servicii = CorvalinaSocialApp::serviciiRadacina();
    servicii.deschideAjutorul = CorvalinaSocialApp::serviciiPornire().deschideAjutorul;
    CorvalinaSocialApp app(std::make_unique<DepozitFirme>(Demo::caleDepozit()), CorvalinaSocialApp::cont(),
                           servicii, ContentView::Build{true, false}, false);

    // The watchdog: the longest gap between two ticks since the last reset, and the processor time
    // the window's thread spent inside it. The machine's load stretches a gap but not that time,
    // which is what the window itself did while it did not answer. What the kernel counts to the
    // thread while it waits in poll() for its next event is no work of the window's: a virtual
    // machine's host puts its own time there (see ProcesorFereastra). It is left out, and the most
    // of it in any step's longest gap is shown apart.
    Banc::ProcesorFereastra::instaleaza();
    QElapsedTimer ceas;
    ceas.start();
    qint64 ultimul = 0, celMaiLung = 0;
    double procesorUltim = Banc::ProcesorFereastra::ms(), procesorCelMaiLung = 0;
    // The most processor time in any one gap of the step, whichever gap was the longest.
    double procesorCelMaiIncarcat = 0;
    SondaIntrariBlocaje sonda;
    // The bare ticker's gaps, read as they come: moment (end of the gap) and length, in ns.
    QProcess ticaitor;
    ticaitor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ticaitor.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ticaitor")});
    ticaitor.waitForStarted(-1);
    std::vector<std::pair<qint64, qint64>> goluriTicaitor;
    QByteArray restTicaitor;
    // The ticker's longest stall that ended in [inceput, sfarsit], in milliseconds.
    const auto golTicaitor = [&](qint64 inceput, qint64 sfarsit) {
        ticaitor.waitForReadyRead(20);
        restTicaitor += ticaitor.readAllStandardOutput();
        const qsizetype capat = restTicaitor.lastIndexOf('\n');
        if (capat >= 0) {
            for (const QByteArray &linie : restTicaitor.left(capat).split('\n')) {
                const QList<QByteArray> parti = linie.split(' ');
                if (parti.size() == 2)
                    goluriTicaitor.emplace_back(parti[0].toLongLong(), parti[1].toLongLong());
            }
            restTicaitor.remove(0, capat + 1);
        }
        qint64 maxim = 0;
        for (const auto &[moment, gol] : goluriTicaitor)
            if (moment >= inceput && moment <= sfarsit)
                maxim = std::max(maxim, gol);
        return double(maxim) / 1e6;
    };
    double asteptareUltima = Banc::ProcesorFereastra::inAsteptareMs(), asteptareCelMaiLung = 0;
    const auto reseteaza = [&] {
        celMaiLung = 0;
        procesorCelMaiLung = 0;
        procesorCelMaiIncarcat = 0;
        asteptareCelMaiLung = 0;
        sonda.goleste();
        ultimul = ceas.elapsed();
        procesorUltim = Banc::ProcesorFereastra::ms();
        asteptareUltima = Banc::ProcesorFereastra::inAsteptareMs();
    };
    // With BANC_ORE set, every gap past 30 ms on the monotonic clock, for a profiler's time filter,
    // with the events the window's thread delivered in it: the step's own work told apart from a
    // background result landing in it.
    const bool ore = qEnvironmentVariableIsSet("BANC_ORE");
    struct GolLung
    {
        double inceput, sfarsit, procesor, asteptare;
    };
    std::vector<GolLung> goluriLungi;
    std::vector<Banc::EvenimentFereastra> evenimente;
    if (ore)
        Banc::observatorEvenimente() = [&evenimente](const Banc::EvenimentFereastra &e) { evenimente.push_back(e); };
    QTimer tic;
    tic.setTimerType(Qt::PreciseTimer);
    tic.setInterval(10);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 acum = ceas.elapsed();
        const double procesor = Banc::ProcesorFereastra::ms();
        const double asteptare = Banc::ProcesorFereastra::inAsteptareMs();
        procesorCelMaiIncarcat = std::max(procesorCelMaiIncarcat, procesor - procesorUltim);
        if (acum - ultimul > celMaiLung) {
            celMaiLung = acum - ultimul;
            procesorCelMaiLung = procesor - procesorUltim;
            asteptareCelMaiLung = asteptare - asteptareUltima;
        }
        if (ore && acum - ultimul > 30) {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            const double sfarsit = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
            goluriLungi.push_back({sfarsit - double(acum - ultimul) / 1000, sfarsit, procesor - procesorUltim,
                                   asteptare - asteptareUltima});
        }
        procesorUltim = procesor;
        asteptareUltima = asteptare;
        ultimul = acum;
    });
    tic.start();

    ContentView *radacinaVedere = nullptr;
    auto pagina = [&]() -> PaginaFirma * {
        return radacinaVedere ? qobject_cast<PaginaFirma *>(radacinaVedere->paginaAratata()) : nullptr;
    };
    auto calendar = [&]() -> CalendarCampanii * {
        PaginaFirma *p = pagina();
        return p ? p->findChild<CalendarCampanii *>() : nullptr;
    };
    auto macheta = [&]() -> PostariMacheta * {
        PaginaFirma *p = pagina();
        return p ? p->findChild<PostariMacheta *>() : nullptr;
    };
    auto firmaDemo = [&]() -> Firma * {
        for (Firma *f : radacinaVedere->firme())
            if (f->nume() == QString::fromUtf8(Demo::numeFirma))
                return f;
        return nullptr;
    };
    auto sectiune = [&](Sectiune s) { return [&radacinaVedere, s] { radacinaVedere->setSectiune(s); }; };
    auto vedere = [&](const char *v) {
        return [&calendar, v] {
            if (CalendarCampanii *c = calendar())
                c->stare()->setVedere(QString::fromLatin1(v));
        };
    };
    // The post with 20 photos of 12 MP: the editor opens it as the calendar does.
    const QString folderCampanie = campaniiCrescute.constFirst();
    const QString idPostare = QStringLiteral("z01");

    std::unique_ptr<StatisticiFirma> statisticiNormale;
    const std::vector<PasBlocaje> pasi{
        {"pagina firmei", [&] { radacinaVedere->setSelectata(firmaDemo()); }, [&] { return pagina() != nullptr; }},
        {"calendar: luna", [&] {
             sectiune(Sectiune::calendar)();
             vedere("luna")();
         }, [&] { return calendar() != nullptr; }},
        {"calendar: saptamana", vedere("saptamana")},
        {"calendar: zi", vedere("zi")},
        {"calendar: Toate postarile", [&] {
             vedere("luna")();
             if (CalendarCampanii *c = calendar())
                 if (auto *b = c->findChild<QAbstractButton *>(QStringLiteral("toatePostarile")))
                     b->click();
         }},
        // Settled once the grown comments are on the page, not on an empty page.
        {"comentarii", sectiune(Sectiune::reviewuri), [&] {
             PaginaFirma *p = pagina();
             ComentariiFirma *c = p ? p->findChild<ComentariiFirma *>() : nullptr;
             return c && !c->stare()->instantaneu().comentarii.isEmpty();
         }},
        {"mesaje", sectiune(Sectiune::mesaje)},
        {"statistici", sectiune(Sectiune::statistici)},
        {"statistici normale + imbinare", [&] {
             if (Firma *f = firmaDemo()) {
                 statisticiNormale = std::make_unique<StatisticiFirma>(
                     *f, [folderFirma] { return std::optional(folderFirma); }, serviciiStatistici);
                 statisticiNormale->resize(1280, 900);
                 statisticiNormale->show();
             }
         }, [&] {
             return statisticiNormale && statisticiNormale->stare()->actualizat() && !statisticiNormale->stare()->seAduc();
         }, [&] {
             statisticiNormale.reset();
             *acumStatistici = acumStatistici->addSecs(invechire);
         }},
        {"notificari", sectiune(Sectiune::notificari)},
        {"setarile firmei", sectiune(Sectiune::setari)},
        {"fereastra Setari", [] { CorvalinaSocialApp::fereastraSetari()->show(); }},
        {"ajutor", [] { CorvalinaSocialApp::serviciiPornire().deschideAjutorul(); }},
        {"editor: postare noua", [&] {
             sectiune(Sectiune::postari)();
             if (PostariMacheta *m = macheta())
                 m->incepePostareNoua();
         }, [&] { return macheta() != nullptr; }},
        {"editor: mod campanie", [&] {
             if (PaginaFirma *p = pagina())
                 p->schita().setMod(ModPublicare::campanie);
         }},
        {"editor: postare din campanie", [&] {
             // As the calendar does: the post looked up off the window's thread, then opened.
             if (PaginaFirma *p = pagina())
                 [](QPointer<PaginaFirma> pagina, QString folder, QString id) -> QCoro::Task<> {
                     auto cautare = FluxuriEditor::cautaPostareInFundal(folder, id);
                     const auto gasita = co_await std::move(cautare);
                     if (gasita && pagina)
                         pagina->deschide(gasita->second, gasita->first);
                 }(QPointer<PaginaFirma>(p), folderCampanie, idPostare);
         }},
        {"editor: redeschide din campanie", [&] {
             if (PostariMacheta *m = macheta())
                 m->redeschideDinCampanie();
         }},
        {"editor: pune in campanie", [&] {
             PostariMacheta *m = macheta();
             if (!m)
                 return;
             m->incepePostareNoua();
             m->schita().schimbaText(QStringLiteral("Azi avem cornulețe cu nucă 🥐"));
             m->schita().setMod(ModPublicare::campanie);
             const QList<Campanie> alese = m->campaniiDeAles();
             if (!alese.isEmpty()) {
                 m->alegeCampania(alese.constFirst());
                 m->puneInCampanie();
             }
         }, [&] { return macheta() && !macheta()->seProgrameaza(); }},
        {"editor: programeaza", [&] {
             PostariMacheta *m = macheta();
             if (!m)
                 return;
             m->incepePostareNoua();
             m->schita().schimbaText(QStringLiteral("Program de sărbători: deschis și pe 2 ianuarie ☕"));
             m->schita().setAlese({Retea::facebook});
             m->schita().setMod(ModPublicare::programat);
             m->schita().setCand(QDateTime::currentDateTime().addDays(3));
             m->programeaza();
         }, [&] { return macheta() && !macheta()->seProgrameaza(); }},
    };

    const qsizetype postariCrescute = campaniiCrescute.size() * Banc::postariPeCampanie;
    std::printf("\n%dx, firma aratata: %lld campanii crescute (%lld postari), %lld comentarii, %lld conversatii, "
                "%lld intrari in jurnal, statistici %.1f MB, %lld notificari\n",
                scara, static_cast<long long>(campaniiCrescute.size()), static_cast<long long>(postariCrescute),
                static_cast<long long>(numarComentarii), static_cast<long long>(numarConversatii),
                static_cast<long long>(statistici.intrari), double(statistici.octeti) / 1e6,
                static_cast<long long>(notificari));
    std::printf("  cel mai lung gol intre ticuri de 10 ms si timpul de procesor al firului ferestrei in el, fara ce i se "
                "socoteste in poll(), asteptand evenimente; podeaua: ~10 ms, perioada ticului, un pas care nu tine "
                "fereastra\n");
    // The window's first showing loads the fonts, the style and the first screen whatever the
    // data; the start-up benchmark measures it. Shown beside the rest, not counted in the aim.
    reseteaza();
    const qint64 inceputPornire = acumNsBlocaje();
    QTimer::singleShot(0, qApp, [&] {
        radacinaVedere = qobject_cast<ContentView *>(app.aduFereastraPrincipala()->centralWidget());
    });
    asteaptaLinisteBlocaje({});
    std::printf("  %-34s %6lld ms, procesor %6.1f ms (cel mai mult intr-un gol %.1f ms), intarzierea intrarii %.1f ms, "
                "ticaitorul gol %.1f ms  (pornirea, in afara tintei)\n",
                "fereastra principala", static_cast<long long>(celMaiLung), procesorCelMaiLung, procesorCelMaiIncarcat,
                percentilaBlocaje(sonda.intarzieri(), 1.0), golTicaitor(inceputPornire, acumNsBlocaje()));
    // Twice: the first pass also pays for what any launch loads once (code pages, fonts, the
    // first screen of a kind); the second shows what the data alone costs.
    std::vector<std::array<qint64, 2>> goluri(pasi.size());
    std::vector<std::array<double, 2>> procesor(pasi.size());
    std::vector<std::array<double, 2>> asteptari(pasi.size());
    // What the user feels: the input's worst and 99th-percentile delay, the most processor time in
    // any gap, and the bare ticker's longest stall in the same moments.
    struct IntrareBlocaje
    {
        double maxim = 0, p99 = 0, procesorGol = 0, ticaitor = 0;
        double pesteTicaitor() const { return maxim - ticaitor; }
    };
    std::vector<std::array<IntrareBlocaje, 2>> intrari(pasi.size());
    std::vector<bool> asezate(pasi.size(), true);
    for (int trecere = 0; trecere < 2; ++trecere) {
        for (std::size_t i = 0; i < pasi.size(); ++i) {
            reseteaza();
            goluriLungi.clear();
            evenimente.clear();
            timespec inceput{}, sfarsit{};
            clock_gettime(CLOCK_MONOTONIC, &inceput);
            const qint64 inceputPas = acumNsBlocaje();
            QTimer::singleShot(0, qApp, pasi[i].actiune);
            asezate[i] = asteaptaLinisteBlocaje(pasi[i].gata) && asezate[i];
            goluri[i][std::size_t(trecere)] = celMaiLung;
            procesor[i][std::size_t(trecere)] = procesorCelMaiLung;
            asteptari[i][std::size_t(trecere)] = asteptareCelMaiLung;
            intrari[i][std::size_t(trecere)] = {percentilaBlocaje(sonda.intarzieri(), 1.0),
                                                percentilaBlocaje(sonda.intarzieri(), 0.99), procesorCelMaiIncarcat,
                                                golTicaitor(inceputPas, acumNsBlocaje())};
            if (pasi[i].dupa) {
                pasi[i].dupa();
                asteaptaLinisteBlocaje({});
            }
            clock_gettime(CLOCK_MONOTONIC, &sfarsit);
            // With BANC_ORE set, each step's span on the monotonic clock and the window's thread,
            // for a profiler's time filter (perf record -k CLOCK_MONOTONIC; perf report --time).
            if (ore) {
                std::fprintf(stderr, "pas %d %s: %ld.%09ld,%ld.%09ld fir %d\n", trecere + 1, pasi[i].nume,
                             long(inceput.tv_sec), inceput.tv_nsec, long(sfarsit.tv_sec), sfarsit.tv_nsec, int(gettid()));
                for (const auto &[a, b, procesorGol, asteptareGol] : goluriLungi) {
                    double inEvenimente = 0;
                    int numar = 0;
                    for (const Banc::EvenimentFereastra &e : evenimente)
                        if (e.inceput + e.procesor / 1000 > a && e.inceput < b) {
                            inEvenimente += e.procesor;
                            ++numar;
                        }
                    std::fprintf(stderr, "  gol %.0f ms: %.6f,%.6f; procesor %.1f ms (%.1f ms in %d evenimente), in poll %.1f ms\n",
                                 (b - a) * 1000, a, b, procesorGol, inEvenimente, numar, asteptareGol);
                    for (const Banc::EvenimentFereastra &e : evenimente)
                        if (e.inceput + e.procesor / 1000 > a && e.inceput < b && e.procesor > 2)
                            std::fprintf(stderr, "    +%.1f ms: eveniment %d la %s \"%s\" (in %s), procesor %.1f ms\n",
                                         (e.inceput - a) * 1000, e.tip, e.clasa, qPrintable(e.nume), e.clasaParinte,
                                         e.procesor);
                }
            }
        }
    }
    // Per pass: the longest gap, then the window thread's processor time inside it.
    std::printf("  %-34s %25s %25s\n", "", "trecerea 1: gol, procesor", "trecerea 2: gol, procesor");
    std::array<double, 2> celMaiRau{0, 0};
    std::array<qint64, 2> golCelMaiRau{0, 0};
    std::array<const char *, 2> numeCelMaiRau{"", ""};
    for (std::size_t i = 0; i < pasi.size(); ++i) {
        std::printf("  %-34s %9lld ms, %7.1f ms %9lld ms, %7.1f ms%s\n", pasi[i].nume, static_cast<long long>(goluri[i][0]),
                    procesor[i][0], static_cast<long long>(goluri[i][1]), procesor[i][1],
                    asezate[i] ? "" : "  (nu s-a asezat intr-un minut)");
        for (std::size_t t = 0; t < 2; ++t)
            if (procesor[i][t] > celMaiRau[t]) {
                celMaiRau[t] = procesor[i][t];
                golCelMaiRau[t] = goluri[i][t];
                numeCelMaiRau[t] = pasi[i].nume;
            }
    }
    for (std::size_t t = 0; t < 2; ++t)
        std::printf("  cel mai rau, trecerea %zu: procesor %.1f ms in golul de %lld ms (%s); tinta: procesor <= 50 ms\n",
                    t + 1, celMaiRau[t], static_cast<long long>(golCelMaiRau[t]), numeCelMaiRau[t]);
    std::printf("\n  intarzierea unui eveniment trimis ferestrei din alt fir la 5 ms (cea mai mare, percentila 99), cel mai "
                "mult procesor al firului ferestrei intr-un gol, cel mai lung gol al ticaitorului gol (alt proces) in "
                "aceleasi momente\n");
    std::printf("  %-34s %41s %41s\n", "", "trecerea 1: intarziere, p99, procesor, ticaitor",
                "trecerea 2: intarziere, p99, procesor, ticaitor");
    for (std::size_t i = 0; i < pasi.size(); ++i) {
        std::printf("  %-34s", pasi[i].nume);
        for (std::size_t t = 0; t < 2; ++t) {
            const IntrareBlocaje &r = intrari[i][t];
            std::printf(" %7.1f ms, %6.1f ms, %6.1f ms, %6.1f ms", r.maxim, r.p99, r.procesorGol, r.ticaitor);
        }
        std::printf("\n");
    }
    for (std::size_t t = 0; t < 2; ++t) {
        std::size_t intarziere = 0, peste = 0, incarcat = 0;
        for (std::size_t i = 1; i < pasi.size(); ++i) {
            if (intrari[i][t].maxim > intrari[intarziere][t].maxim)
                intarziere = i;
            if (intrari[i][t].pesteTicaitor() > intrari[peste][t].pesteTicaitor())
                peste = i;
            if (intrari[i][t].procesorGol > intrari[incarcat][t].procesorGol)
                incarcat = i;
        }
        const IntrareBlocaje &r = intrari[intarziere][t];
        std::printf("  cel mai rau dupa intarzierea intrarii, trecerea %zu: %s, %.1f ms (p99 %.1f ms), ticaitorul gol "
                    "%.1f ms, peste el %.1f ms\n",
                    t + 1, pasi[intarziere].nume, r.maxim, r.p99, r.ticaitor, r.pesteTicaitor());
        std::printf("    cel mai mult peste ticaitor: %.1f ms (%s); tinta: <= 50 ms. cel mai mult procesor intr-un gol: "
                    "%.1f ms (%s); tinta: <= 50 ms\n",
                    intrari[peste][t].pesteTicaitor(), pasi[peste].nume, intrari[incarcat][t].procesorGol,
                    pasi[incarcat].nume);
    }
    for (std::size_t t = 0; t < 2; ++t) {
        std::size_t cel = 0;
        for (std::size_t i = 1; i < pasi.size(); ++i)
            if (asteptari[i][t] > asteptari[cel][t])
                cel = i;
        std::printf("  lasat deoparte, trecerea %zu: cel mult %.1f ms socotite firului in poll, in golul cel mai lung "
                    "al unui pas (%s)\n",
                    t + 1, asteptari[cel][t], pasi[cel].nume);
    }
    std::fflush(stdout);
    tic.stop();
    ticaitor.kill();
    ticaitor.waitForFinished(-1);
    Banc::observatorEvenimente() = {};
    // Windows and their tasks go before the application object.
    QApplication::closeAllWindows();
    asteaptaBlocaje(200);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--ticaitor")
        return ticaitorGolBlocaje(argc, argv);
    Q_INIT_RESOURCE(demo);
    return Banc::masoaraFiecareScara(argc, argv, masoaraScara);
}
