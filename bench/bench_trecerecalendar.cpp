// The shown calendar of a business with years of campaigns (4,000 of 30 posts), in two moments of
// its life:
// - a pass that finds 500 finished jobs of posts not yet ticked (a weekend of a busy business, or
//   the first opening after an import): the ticks are written and the cards follow;
// - an idle pass: nothing changed, not the jobs, not the campaigns, not the 35 MB log;
// - a pass after a post was ticked by hand: the campaigns read again, their posts as they were;
// - the calendar left open with nothing written, its two loops running on their own timers (the
//   pass every 30 seconds, the campaigns read again every 3), beside a log of the size a business
//   grown 10x and 100x has (BANC_SCARA picks one; run 100x under the shared lock).
// Reported: the window thread's CPU time in its longest gap between two 10 ms ticks while the pass
// runs (a stall the user feels; what the kernel counts to it in poll(), waiting for events, is
// left out: see ProcesorFereastra), the pass's wall time, for the idle passes the process's CPU time
// per pass, and for the open calendar the process's CPU as a share of one core beside the same
// process with the calendar hidden.
#include "bench_comun.h"
#include "campaniibanc.h"
#include "implicarebanc.h"
#include "procesorfereastra.h"

#include "calendar/starecalendar.h"
#include "calendar/views/calendarcampanii.h"
#include "calendar/views/casetacampanie.h"
#include "model/campanii.h"
#include "platform/fundal.h"
#include "platform/json.h"
#include "platform/timp.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr int campaniiTrecere = 4000;
constexpr int campaniiCuBife = 25; // 20 posts not yet ticked each: 500 ticks

double cpuMs(clockid_t ceas)
{
    timespec t{};
    clock_gettime(ceas, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Masura
{
    double golMaxMs = 0;  // the window thread's CPU in its longest gap, less its wait in poll()
    double peretiMs = 0;  // wall time of the pass
    double procesMs = 0;  // the process's CPU for the pass
};

// Runs `trecere` while a 10 ms timer reads the window thread's CPU at each tick.
Masura masoara(const std::function<QCoro::Task<>()> &trecere)
{
    Masura m;
    Banc::ProcesorFereastra::instaleaza();
    double ultim = Banc::ProcesorFereastra::ms();
    QTimer tic;
    tic.setTimerType(Qt::PreciseTimer);
    tic.setInterval(10);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const double acum = Banc::ProcesorFereastra::ms();
        m.golMaxMs = std::max(m.golMaxMs, acum - ultim);
        ultim = acum;
    });
    QElapsedTimer perete;
    const double proces = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    perete.start();
    tic.start();
    Banc::asteapta(trecere());
    // What the pass queued for later (a rebuild, a question) counts too. Waited for in an event
    // loop: polling for it would count the polling as the pass's cost.
    QEventLoop coada;
    QTimer::singleShot(300, &coada, &QEventLoop::quit);
    coada.exec();
    const double acum = Banc::ProcesorFereastra::ms();
    m.golMaxMs = std::max(m.golMaxMs, acum - ultim);
    m.peretiMs = double(perete.nsecsElapsed()) / 1e6 - 300;
    m.procesMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - proces;
    return m;
}

// A log of about `octeti` bytes: entries of the campaigns' posts and of posts made outside them,
// written a piece at a time so that the largest log needs no more memory than the smallest.
void scrieJurnal(const QString &folderFirma, const QStringList &foldere, qint64 octeti = 35'000'000)
{
    QFile f(JurnalPublicari::caleJurnal(folderFirma));
    QDir().mkpath(QFileInfo(f).absolutePath());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray text = "[";
    qint64 scrisi = 0;
    int n = 0;
    while (scrisi + text.size() < octeti) {
        const QString folder = foldere.at(n % foldere.size());
        const QString campanie = QFileInfo(folder).fileName();
        const QString postare = QStringLiteral("z%1").arg(n % 30 + 1, 2, 10, QChar(u'0'));
        const QJsonObject e{{"tinta", n % 2 ? "facebook" : "instagram"},
                            {"data", QStringLiteral("2024-05-%1T09:00:00Z").arg(n % 28 + 1, 2, 10, QChar(u'0'))},
                            {"sursa", QStringLiteral("programare:%1").arg(Programare::idProgramare(folder, postare))},
                            {"link", QStringLiteral("https://exemplu.ro/p/%1").arg(n)},
                            {"campanie", campanie},
                            {"postare", postare},
                            {"titlu", QStringLiteral("Cafeaua zilei ☕ 👩‍🍳 %1").arg(n)}};
        if (n)
            text += ',';
        text += QJsonDocument(e).toJson(QJsonDocument::Compact);
        ++n;
        if (text.size() > 4'000'000) {
            scrisi += f.write(text);
            text.clear();
        }
    }
    text += ']';
    f.write(text);
    f.close();
    // Written well in the past, so the calendar may trust its version.
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
}

// The size of the log of the demo business grown to `scara`, as the other benchmarks write it.
qint64 octetiJurnalLaScara(int scara)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Firma");
    Banc::statisticiCrescute(1, folder, false);
    return QFileInfo(JurnalPublicari::caleJurnal(folder)).size() * scara;
}

// The process's CPU as a share of one core while the event loop runs for `secunde`.
double procentNucleu(int secunde)
{
    QEventLoop bucla;
    QTimer::singleShot(std::chrono::seconds(secunde), &bucla, &QEventLoop::quit);
    QElapsedTimer perete;
    const double proces = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    perete.start();
    bucla.exec();
    return (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - proces) / double(perete.elapsed()) * 100.0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir mediu;
    Banc::mediuIzolat(mediu.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication aplicatie(argc, argv);
    // The demo business's log, grown to the scales measured.
    Q_INIT_RESOURCE(demo);

    // The newest campaigns run around today; the 4,000 before them reach years back.
    const QDate azi = QDate::currentDate();
    const QString principal = mediu.path() + QStringLiteral("/Principal");
    const QString firma = principal + QStringLiteral("/Cafeneaua Ștefan");
    const int inceputUltimei = campaniiTrecere - 5;
    const auto inceput = [&](int c) { return azi.addDays(c - inceputUltimei); };
    const QStringList foldere = Banc::scrieCampaniiFirma(
        firma,
        [&](int c, int p) {
            return QJsonObject{{"id", QStringLiteral("z%1").arg(p + 1, 2, 10, QChar(u'0'))},
                               {"data", Timp::textZi(inceput(c).addDays(p % 7))},
                               {"ora", p % 2 ? "10:00" : "18:30"},
                               {"retele", QJsonArray{"facebook", "instagram"}},
                               {"titlu", QStringLiteral("Cafeaua zilei ☕ %1").arg(p)},
                               {"text", QStringLiteral("Vă așteptăm la o cafea 👍🏽🇷🇴 👩‍🍳")}};
        },
        [&](int c) { return Banc::PerioadaCampanie{Timp::textZi(inceput(c)), Timp::textZi(inceput(c).addDays(6))}; },
        campaniiTrecere);
    Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
    Setari::instanta().seteaza(QStringLiteral("foldereFirme"), QStringList{firma});

    // The jobs of 500 posts that went out while nobody looked: those of the 25 campaigns ended
    // most recently that are not ticked yet.
    QList<ProgramareServer> gata;
    for (int c = inceputUltimei - 8 - campaniiCuBife; c < inceputUltimei - 8; ++c)
        for (int p = 0; p < 30; ++p) {
            if (p % 3 == 0)
                continue;
            ProgramareServer j;
            j.id = Programare::idProgramare(foldere.at(c), QStringLiteral("z%1").arg(p + 1, 2, 10, QChar(u'0')));
            j.stare = QStringLiteral("gata");
            j.cand = double(QDateTime(inceput(c), QTime(10, 0)).toMSecsSinceEpoch());
            gata << j;
        }
    QList<ProgramareServer> joburi;

    Navigare navigare;
    CalendarCampanii vedere(QUuid::createUuid(), QStringLiteral("Cafeneaua Ștefan"), {}, {}, nullptr, nullptr,
                            &navigare);
    StareCalendar *stare = vedere.stare();
    StareCalendar::ServerProgramare server;
    server.citesteProgramari = [&joburi](QUuid) -> QCoro::Task<QList<ProgramareServer>> { co_return joburi; };
    stare->setServerProgramare(server);
    vedere.resize(1280, 800);
    vedere.show();
    stare->opresteBuclele();
    Banc::asteapta(stare->reincarca());
    QCoreApplication::processEvents();
    std::printf("%lld campanii, %d casete\n", qlonglong(stare->stare()->campanii().size()),
                int(vedere.casete().size()));

    joburi = gata;
    const Masura bife = masoara([stare] { return stare->sincronizeaza(); });
    qsizetype bifate = 0;
    for (const Campanie &c : stare->stare()->campanii())
        bifate += c.postate.size();
    std::printf("trecere cu 500 de bife: fereastra %.1f ms CPU în cel mai lung gol, %.0f ms de la început la "
                "sfârșit (%lld postări bifate în total)\n",
                bife.golMaxMs, bife.peretiMs, qlonglong(bifate));

    // Idle: the log written long ago, nothing new. The first pass matches it; the rest find all as it was.
    vedere.setFolderFirma([firma] { return std::optional<QString>(firma); });
    scrieJurnal(firma, foldere);
    Banc::asteapta(stare->sincronizeaza());
    QList<double> gol, proces;
    for (int i = 0; i < 5; ++i) {
        Banc::asteapta(stare->reincarca());
        const Masura m = masoara([stare] { return stare->sincronizeaza(); });
        gol << m.golMaxMs;
        proces << m.procesMs;
    }
    std::printf("trecere fără schimbări, jurnal de 35 MB: fereastra %.1f ms CPU în cel mai lung gol, procesul "
                "%.1f ms CPU pe trecere (%.2f%% dintr-un nucleu la o trecere la 30 s)\n",
                Banc::medianaDin(gol), Banc::medianaDin(proces), Banc::medianaDin(proces) / 30000.0 * 100.0);

    // The reload every 3 seconds that finds every campaign file as it was.
    {
        constexpr int reincarcari = 20;
        const double inainte = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < reincarcari; ++i)
            Banc::asteapta(stare->reincarca());
        const double pe = (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - inainte) / reincarcari;
        std::printf("reîncărcare fără schimbări: procesul %.1f ms CPU (%.2f%% dintr-un nucleu la una la 3 s)\n", pe,
                    pe / 3000.0 * 100.0);
    }

    // A post ticked by hand between two passes: the campaigns are read again, their posts stay.
    gol.clear();
    proces.clear();
    for (int i = 0; i < 3; ++i) {
        Campanii::scrieStare(QStringLiteral("z02"), i % 2 == 0, foldere.at(inceputUltimei + 1));
        Banc::asteapta(stare->reincarca());
        const Masura m = masoara([stare] { return stare->sincronizeaza(); });
        gol << m.golMaxMs;
        proces << m.procesMs;
    }
    std::printf("trecere după o bifă de mână, jurnal de 35 MB: fereastra %.1f ms CPU în cel mai lung gol, procesul "
                "%.1f ms CPU pe trecere\n",
                Banc::medianaDin(gol), Banc::medianaDin(proces));

    // Left open with nothing written: the loops run on their own timers, as in the application.
    // The same process with the calendar hidden (its loops stopped) is the floor.
    constexpr int secundeDeschis = 90, secundeAscuns = 30;
    for (const int scara : Banc::scari()) {
        if (scara < 10)
            continue;
        vedere.hide();
        QCoreApplication::processEvents();
        const qint64 octeti = octetiJurnalLaScara(scara);
        scrieJurnal(firma, foldere, octeti);
        // A version is trusted once its times lie two seconds back: the open calendar would
        // otherwise read the log again at its first passes for a reason no user meets.
        QThread::sleep(3);
        Banc::asteapta(stare->reincarca());
        Banc::asteapta(stare->sincronizeaza());
        Banc::asteapta(stare->sincronizeaza());
        // What the warm-up let go is freed on the pools: the floor is taken once they are done.
        Fundal::fire().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        procentNucleu(3);
        const double ascuns = procentNucleu(secundeAscuns);
        vedere.show();
        // Drawn once as it comes into view; what is measured is the calendar left open after.
        procentNucleu(5);
        const double deschis = procentNucleu(secundeDeschis);
        std::printf("calendar deschis %d s fără schimbări, %d campanii, jurnal %dx (%.0f MB): procesul %.2f%% dintr-un "
                    "nucleu; cu calendarul ascuns %.2f%%\n",
                    secundeDeschis, int(stare->stare()->campanii().size()), scara, double(octeti) / 1e6, deschis, ascuns);
        std::fflush(stdout);
    }
    return 0;
}
