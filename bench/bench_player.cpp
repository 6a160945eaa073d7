// How fast the preview player's decoder turns a 1080p film into preview pictures when the
// process may use only two cores. Real time is 30 pictures a second.

#include "bench_comun.h"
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

    // Two cores for this thread and every thread it starts from here on.
    cpu_set_t nuclee;
    CPU_ZERO(&nuclee);
    CPU_SET(0, &nuclee);
    CPU_SET(1, &nuclee);
    const bool limitat = sched_setaffinity(0, sizeof nuclee, &nuclee) == 0;

    int cadre = 0;
    const double ms = Banc::mediana(3, [&] {
        Film::DecodorFilm decodor(sursa, QSize(960, 960), 2);
        cadre = 0;
        while (decodor.urmator())
            ++cadre;
    });
    const double pePecunda = cadre / (ms / 1000.0);
    std::printf("player decoding 1920x1080 30 fps -> 960x540 pictures%s, median of 3\n",
                limitat ? " on two cores" : " (could not limit to two cores)");
    std::printf("  %d pictures in %.1f ms: %.1f pictures/s, %.2fx real time (aim: at least 1)\n", cadre, ms, pePecunda,
                pePecunda / 30.0);
    return 0;
}
