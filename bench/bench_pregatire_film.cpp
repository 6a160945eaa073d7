// Preparing a 20-second 1080p film for TikTok, as the application does when a film is chosen and
// sent: the private copy with its measurements and cover, then the 9:16 variant at 1080x1920.
// Each run happens in a child process of its own, so what an earlier run left in the allocator
// does not count; a thread of the child reads /proc/self/status every 20 ms. Printed per run and
// as the worst of the runs: resident memory at the start and at its peak (the sampled peak and the
// kernel's high-water mark), the most threads seen beside the number of cores, and the wall time.

#include "bench_media.h"
#include "publishing/videopregatit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int secundeFilm = 20;
constexpr double raportTikTok = 0.5625;
const char argumentCopil[] = "--o-pregatire";

struct StareProces {
    double rssMb = 0;
    double hwmMb = 0;
    int fire = 0;
};

StareProces stareProces()
{
    StareProces stare;
    QFile fisier(QStringLiteral("/proc/self/status"));
    if (!fisier.open(QIODevice::ReadOnly))
        return stare;
    const QByteArray text = fisier.readAll();
    stare.rssMb = Banc::numarDin(text, QStringLiteral("VmRSS:\\s+(\\d+)")) / 1024.0;
    stare.hwmMb = Banc::numarDin(text, QStringLiteral("VmHWM:\\s+(\\d+)")) / 1024.0;
    stare.fire = int(Banc::numarDin(text, QStringLiteral("Threads:\\s+(\\d+)")));
    return stare;
}

// One preparation, measured from inside; prints one line the parent reads back.
int copil(const QString &sursa)
{
    const StareProces inceput = stareProces();
    std::atomic_bool gata = false;
    std::atomic<double> varfRss = inceput.rssMb;
    std::atomic<int> varfFire = inceput.fire;
    std::thread esantionare([&] {
        while (!gata.load()) {
            const StareProces s = stareProces();
            varfRss = std::max(varfRss.load(), s.rssMb);
            varfFire = std::max(varfFire.load(), s.fire);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    QElapsedTimer ceas;
    ceas.start();
    bool reusit = true;
    // With the film libraries loaded and the cover taken: what the export adds lies above it.
    StareProces inainteDeExport;
    try {
        const VideoPregatit::Pregatire pregatire = Banc::asteapta(VideoPregatit::pregateste(sursa));
        inainteDeExport = stareProces();
        const QString varianta =
            Banc::asteapta(VideoPregatit::incadreaza(pregatire.video.fisier, std::nullopt, raportTikTok));
        reusit = QFile::exists(varianta) && pregatire.coperta.has_value();
        VideoPregatit::stergeVariantele(pregatire.video.fisier);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "preparation failed: %s\n", e.what());
        reusit = false;
    }
    const double ms = double(ceas.nsecsElapsed()) / 1e6;
    gata = true;
    esantionare.join();
    const StareProces sfarsit = stareProces();
    // The sampling thread is the benchmark's, not the preparation's.
    std::printf("rezultat %.1f %.1f %.1f %.1f %d %.1f\n", inceput.rssMb, inainteDeExport.rssMb, varfRss.load(),
                sfarsit.hwmMb, varfFire.load() - 1, ms);
    return reusit ? 0 : 1;
}

struct Rulare {
    double rssInceput = 0;
    double rssInainteDeExport = 0;
    double rssVarf = 0;
    double hwm = 0;
    int fire = 0;
    double ms = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    const QStringList argumente = aplicatie.arguments();
    if (argumente.size() == 3 && argumente[1] == QLatin1String(argumentCopil))
        return copil(argumente[2]);

    QTemporaryDir dir;
    const QString sursa = dir.filePath("film1080.mp4");
    if (!Banc::ruleaza(QStringLiteral("ffmpeg"),
                       {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                        "testsrc2=size=1920x1080:rate=30", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
                        "-t", QString::number(secundeFilm), "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset",
                        "veryfast", "-crf", "20", "-c:a", "aac", sursa})) {
        std::printf("ffmpeg could not make the test film\n");
        return 1;
    }

    constexpr int runde = 3;
    std::vector<Rulare> rulari;
    for (int i = 0; i < runde; ++i) {
        QProcess proces;
        // The private temporary folder of each child lies inside the benchmark's own.
        QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
        mediu.insert(QStringLiteral("TMPDIR"), dir.path());
        proces.setProcessEnvironment(mediu);
        proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proces.start(aplicatie.applicationFilePath(), {QString::fromLatin1(argumentCopil), sursa});
        if (!proces.waitForFinished(-1) || proces.exitStatus() != QProcess::NormalExit || proces.exitCode() != 0) {
            std::printf("run %d failed\n", i + 1);
            return 1;
        }
        const QByteArray iesire = proces.readAllStandardOutput();
        Rulare r;
        if (std::sscanf(iesire.constData(), "rezultat %lf %lf %lf %lf %d %lf", &r.rssInceput, &r.rssInainteDeExport,
                        &r.rssVarf, &r.hwm, &r.fire, &r.ms)
            != 6) {
            std::printf("run %d printed nothing readable\n", i + 1);
            return 1;
        }
        std::printf("  run %d: RSS %.0f MB at start, %.0f MB before the export, peak %.0f MB (high-water %.0f MB); "
                    "%d threads at most; %.0f ms\n",
                    i + 1, r.rssInceput, r.rssInainteDeExport, r.rssVarf, r.hwm, r.fire, r.ms);
        rulari.push_back(r);
    }

    Rulare cel;
    std::vector<double> timpi;
    for (const Rulare &r : rulari) {
        cel.rssInceput = std::max(cel.rssInceput, r.rssInceput);
        cel.rssInainteDeExport = std::max(cel.rssInainteDeExport, r.rssInainteDeExport);
        cel.rssVarf = std::max({cel.rssVarf, r.rssVarf, r.hwm});
        cel.fire = std::max(cel.fire, r.fire);
        timpi.push_back(r.ms);
    }
    const int nuclee = QThread::idealThreadCount();
    std::printf("film 1920x1080 %d s 30 fps with sound -> TikTok 1080x1920; %d runs, each in a fresh process\n",
                secundeFilm, runde);
    std::printf("  RSS at start:   %6.0f MB\n", cel.rssInceput);
    std::printf("  before export:  %6.0f MB (film libraries loaded, cover taken)\n", cel.rssInainteDeExport);
    std::printf("  peak RSS:       %6.0f MB (growth %.0f MB; aim: at most 400 MB)\n", cel.rssVarf,
                cel.rssVarf - cel.rssInceput);
    std::printf("  peak threads:   %6d on %d cores (aim: at most %d)\n", cel.fire, nuclee, nuclee + 4);
    std::printf("  wall time:      %6.0f ms (median)\n", Banc::Concurent::mijloc(timpi));
    return 0;
}
