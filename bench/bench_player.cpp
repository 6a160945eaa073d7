// How fast the preview player's decoder turns a 1080p film into preview pictures when the
// process may use only two cores, side by side with the ffmpeg command line doing the same decode
// and scale on the same two cores to a null output. Real time is 30 pictures a second.

#include "bench_media.h"
#include "platform/film/decodorfilm.h"

#include <QTemporaryDir>

#include <sched.h>

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    QTemporaryDir dir;
    const QString sursa = dir.filePath("film1080.mp4");
    if (!Banc::ruleaza(QStringLiteral("ffmpeg"),
                       {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30",
                        "-t", "10", "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", sursa})) {
        std::printf("ffmpeg could not make the test film\n");
        return 1;
    }

    // Two cores for this thread and every thread and process it starts from here on.
    cpu_set_t nuclee;
    CPU_ZERO(&nuclee);
    CPU_SET(0, &nuclee);
    CPU_SET(1, &nuclee);
    const bool limitat = sched_setaffinity(0, sizeof nuclee, &nuclee) == 0;

    constexpr int runde = 3;
    int cadre = 0;
    QByteArray statistici;
    std::vector<Banc::Concurent> concurenti{
        {"ours",
         [&] {
             Film::DecodorFilm decodor(sursa, QSize(960, 960), 2);
             cadre = 0;
             while (decodor.urmator())
                 ++cadre;
         }},
        // The player's decoder: two decoding threads, bilinear scaling to the 960x540 box, 32-bit
        // pictures.
        {"ffmpeg CLI",
         [&] {
             statistici = Banc::iesireProgram(QStringLiteral("ffmpeg"),
                                              {"-hide_banner", "-nostdin", "-threads", "2", "-i", sursa, "-an", "-vf",
                                               "scale=w=960:h=540:flags=bilinear,format=bgra", "-f", "null", "-"});
         }},
        // What the command line costs before it reads a single picture.
        {"ffmpeg start", [&] { Banc::iesireProgram(QStringLiteral("ffmpeg"), {"-hide_banner", "-version"}); }},
    };
    Banc::alterneaza(concurenti, runde);
    const double noi = concurenti[0].median();
    const double cli = concurenti[1].median();
    const int cadreCli = int(Banc::numarDin(statistici, QStringLiteral("frame=\\s*(\\d+)")));

    std::printf("player decoding 1920x1080 30 fps -> 960x540 pictures%s; one warm-up each, then median of %d "
                "alternating rounds\n",
                limitat ? " on two cores" : " (could not limit to two cores)", runde);
    std::printf("  ours:        %d pictures in %8.1f ms: %6.1f pictures/s, %.2fx real time (aim: at least 1)\n", cadre,
                noi, cadre / (noi / 1000.0), cadre / (noi / 1000.0) / 30.0);
    if (statistici.isEmpty()) {
        std::printf("  ffmpeg CLI: failed\n");
        return 1;
    }
    std::printf("  ffmpeg CLI:  %d pictures in %8.1f ms: %6.1f pictures/s\n", cadreCli, cli, cadreCli / (cli / 1000.0));
    const double pornire = concurenti[2].median();
    std::printf("  ffmpeg start alone (-version): %.1f ms\n", pornire);
    std::printf("  ours / CLI:  %.2f; against the CLI less its start: %.2f\n", noi / cli, noi / (cli - pornire));
    std::printf("  CPU time: ours %.0f ms, CLI %.0f ms (start alone %.0f ms); ours / CLI: %.2f\n", concurenti[0].medianCpu(),
                concurenti[1].medianCpu(), concurenti[2].medianCpu(), concurenti[0].medianCpu() / concurenti[1].medianCpu());
    return 0;
}
