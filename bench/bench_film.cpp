// Exporting a 30-second 1080p film to a 9:16 network variant (crop, scale, H.264/AAC), side by
// side with the ffmpeg command line doing the same crop, scale and encode with the same settings.

#include "bench_comun.h"
#include "platform/film/film.h"
#include "publishing/videopregatit.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    QTemporaryDir dir;
    const QString sursa = dir.filePath("film1080.mp4");
    if (!Banc::ruleaza(QStringLiteral("ffmpeg"),
                       {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30",
                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "30", "-pix_fmt", "yuv420p",
                        "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-c:a", "aac", sursa})) {
        std::printf("ffmpeg could not make the test film\n");
        return 1;
    }
    constexpr int runde = 3;
    constexpr double raport = 0.5625;

    QString variant;
    const double noi = Banc::mediana(runde, [&] {
        variant = Banc::asteapta(VideoPregatit::incadreaza(sursa, std::nullopt, raport));
    });
    const Film::Sonda sondaNoi = Film::sondeaza(variant);

    // The same crop as the export computes: the centred 9:16 crop, rounded at its edges.
    const QRectF decupaj = VideoPregatit::decupajCentrat(1920, 1080, raport);
    const int x = int(std::lround(decupaj.left()));
    const int w = int(std::lround(decupaj.right())) - x;
    const QString filtre = QStringLiteral("crop=w=%1:h=1080:x=%2:y=0:exact=1,"
                                          "scale=w=1080:h=1920:flags=bicubic:out_color_matrix=bt709:out_range=tv,"
                                          "fps=fps=30,format=yuv420p")
                               .arg(w)
                               .arg(x);
    const QString iesire = dir.filePath("cli.mp4");
    bool reusit = true;
    const double cli = Banc::mediana(runde, [&] {
        reusit = reusit
                 && Banc::ruleaza(QStringLiteral("ffmpeg"),
                                  {"-y", "-hide_banner", "-loglevel", "error", "-nostdin", "-i", sursa, "-vf", filtre,
                                   "-c:v", "libx264", "-preset", "fast", "-crf", "18", "-profile:v", "high",
                                   "-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace", "bt709", "-c:a",
                                   "aac", "-b:a", "192k", "-movflags", "+faststart", iesire});
    });

    std::printf("film 1920x1080 30 s 30 fps -> %dx%d H.264/AAC, median of %d\n", sondaNoi.dreapta().width(),
                sondaNoi.dreapta().height(), runde);
    std::printf("  ours:        %8.1f ms (%.2fx real time)\n", noi, 30000.0 / noi);
    if (reusit) {
        std::printf("  ffmpeg CLI:  %8.1f ms\n", cli);
        std::printf("  ours / CLI:  %.2f (aim: at most 1.10)\n", noi / cli);
    } else {
        std::printf("  ffmpeg CLI: failed\n");
    }
    return 0;
}
