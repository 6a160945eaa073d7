// Exporting a 30-second 1080p film to a 9:16 network variant (crop, scale, H.264/AAC), side by
// side with the ffmpeg command line doing the same crop, scale and encode with the same settings,
// after a warm-up and in alternation. Beside them, the encode-only floor: the same encoder with the
// same settings fed the very pictures the export encodes, decoded and scaled in advance and held
// in memory (the picture only, nothing written). Both outputs are then checked against each
// other: picture count, length, PSNR and SSIM, and whether the streams are bit-identical.

#include "bench_media.h"
#include "platform/media/ffmpeg.h"
#include "platform/film/film.h"
#include "publishing/videopregatit.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

using namespace Film::Intern;

// The fps filter and the time base in codeaza share this rate. The filter stamps its pictures in
// units of 1/30 s and the encoder takes those stamps unchanged, so two different values would give
// the floor wrong timings.
constexpr int rataFilm = 30;

// Every picture the export hands to its encoder: decoded, cropped, scaled and re-timed as it does.
std::vector<Cadru> cadreScalate(const QString &sursa, const QString &filtre)
{
    Intrare intrare = deschide(sursa);
    const int index = av_find_best_stream(intrare.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVStream *flux = intrare->streams[index];
    Codec dec = decodor(flux, 0);
    // The container's start is in microseconds and is converted to the stream's own units: 500000
    // at a time base of 1/15360 becomes 7680. An unknown start counts as 0.
    const int64_t inceput = av_rescale_q(intrare->start_time != AV_NOPTS_VALUE ? intrare->start_time : 0,
                                         AV_TIME_BASE_Q, flux->time_base);
    // Built only at the first decoded picture, because grafVideo takes its input's properties from
    // a real frame.
    GrafVideo graf;
    bool areGraf = false;
    int64_t sfarsit = AV_NOPTS_VALUE;
    std::vector<Cadru> cadre;
    Pachet pachet = pachetNou();
    Cadru decodat = cadruNou();
    // Takes out whatever the graph has ready. A negative result means either that it wants more
    // input or that it has ended, and both stop the loop.
    auto golesteGraf = [&] {
        for (;;) {
            Cadru cadru = cadruNou();
            if (av_buffersink_get_frame(graf.iesire, cadru.get()) < 0)
                return;
            // The decoder's I/P/B type travels with the frame through the filters, and libx264
            // would obey it as a forced type. Clearing it leaves the choice to the encoder.
            cadru->pict_type = AV_PICTURE_TYPE_NONE;
            // Everything stays in memory: 900 pictures of 1080x1920 in yuv420p, about 3.1 MB each,
            // come to some 2.8 GB.
            cadre.push_back(std::move(cadru));
        }
    };
    auto primeste = [&] {
        while (avcodec_receive_frame(dec.get(), decodat.get()) == 0) {
            // Shifted so that the film starts at zero even when its container does not.
            decodat->pts = decodat->best_effort_timestamp - inceput;
            // Overwritten at each picture, so after the last one it holds the end of the film,
            // which closing the graph needs.
            sfarsit = decodat->pts + decodat->pkt_duration;
            if (!areGraf) {
                graf = grafVideo(decodat.get(), flux->time_base, filtre);
                areGraf = true;
            }
            trimite(graf, decodat.get());
            av_frame_unref(decodat.get());
            golesteGraf();
        }
    };
    while (av_read_frame(intrare.get(), pachet.get()) >= 0) {
        if (pachet->stream_index == index) {
            // The decoder is emptied after every packet, so it has room to accept the next one.
            avcodec_send_packet(dec.get(), pachet.get());
            primeste();
        }
        av_packet_unref(pachet.get());
    }
    // A null packet starts the draining: pictures held back for reordering come out only now.
    avcodec_send_packet(dec.get(), nullptr);
    primeste();
    // The fps filter holds its last picture until it knows how long that lasts. Closing the input
    // with the end time tells it, so this must come before the final emptying.
    av_buffersrc_close(graf.intrare, sfarsit, AV_BUFFERSRC_FLAG_PUSH);
    golesteGraf();
    return cadre;
}

// The export's H.264 encoder, same settings, fed `cadre`; the number of packets it made.
int codeaza(const std::vector<Cadru> &cadre)
{
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    Codec codor(avcodec_alloc_context3(codec));
    AVCodecContext *c = codor.get();
    // The size comes from the first picture, so `cadre` must not be empty.
    c->width = cadre.front()->width;
    c->height = cadre.front()->height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->sample_aspect_ratio = AVRational{1, 1};
    c->time_base = AVRational{1, rataFilm};
    c->framerate = AVRational{rataFilm, 1};
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_range = AVCOL_RANGE_MPEG;
    // Parameter sets go to the codec's extradata instead of into the stream, as MP4 wants them.
    // Nothing is muxed here, but the encoder works under the same flag.
    c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    c->thread_count = firePeFilm().codare;
    AVDictionary *optiuni = nullptr;
    for (const OptiuneCodor &o : optiuniH264)
        av_dict_set(&optiuni, o.nume, o.valoare, 0);
    // Opening removes the options it recognises from the dictionary and leaves the others there
    // without an error, so what remains still has to be freed.
    verifica(avcodec_open2(c, codec, &optiuni), "encoder");
    av_dict_free(&optiuni);
    Pachet pachet = pachetNou();
    int pachete = 0;
    auto primeste = [&] {
        while (avcodec_receive_packet(c, pachet.get()) == 0) {
            ++pachete;
            av_packet_unref(pachet.get());
        }
    };
    // The encoder takes its own references and the pictures stay as they are, so the same list
    // serves the warm-up and every round.
    for (const Cadru &cadru : cadre) {
        verifica(avcodec_send_frame(c, cadru.get()), "encoder");
        primeste();
    }
    // Lookahead and B-frames keep pictures inside the encoder. Without this flush the last packets
    // would be missing from both the count and the time.
    avcodec_send_frame(c, nullptr);
    primeste();
    return pachete;
}

struct Flux {
    int cadre = 0;
    double durata = 0;
    QByteArray md5;
};

// `fel` is ffmpeg's stream letter, "v" or "a", and the first stream of that kind is used. Packets
// are counted by reading the file through, without decoding.
Flux fluxDin(const QString &cale, const char *fel)
{
    Flux flux;
    const QByteArray sonda = Banc::iesireProgram(
        QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", QStringLiteral("%1:0").arg(fel), "-count_packets",
                                    "-show_entries", "stream=nb_read_packets,duration", "-of", "default=nw=1", cale});
    flux.cadre = int(Banc::numarDin(sonda, QStringLiteral("nb_read_packets=(\\d+)")));
    flux.durata = Banc::numarDin(sonda, QStringLiteral("duration=([0-9.]+)"));
    // The coded packets are copied into the hash, so differences in the container alone do not
    // change it.
    const QByteArray md5 = Banc::iesireProgram(
        QStringLiteral("ffmpeg"), {"-hide_banner", "-nostdin", "-loglevel", "error", "-i", cale, "-map",
                                   QStringLiteral("0:%1:0").arg(fel), "-c", "copy", "-f", "md5", "-"});
    flux.md5 = md5.trimmed();
    return flux;
}

// PSNR (dB, average of the planes) and SSIM (all planes) of `a` measured against `b`.
std::pair<double, double> asemanare(const QString &a, const QString &b)
{
    // No "-loglevel error" here, unlike the other commands: both filters print their summary at
    // the info level.
    const QStringList comun{"-hide_banner", "-nostdin", "-i", a, "-i", b, "-lavfi"};
    const QByteArray psnr = Banc::iesireProgram(QStringLiteral("ffmpeg"),
                                                comun + QStringList{"[0:v][1:v]psnr", "-f", "null", "-"});
    const QByteArray ssim = Banc::iesireProgram(QStringLiteral("ffmpeg"),
                                                comun + QStringList{"[0:v][1:v]ssim", "-f", "null", "-"});
    // PSNR is printed as "inf" when the pictures are identical, so the pattern accepts that too.
    return {Banc::numarDin(psnr, QStringLiteral("PSNR .*average:(inf|[0-9.]+)")),
            Banc::numarDin(ssim, QStringLiteral("SSIM .*All:([0-9.]+)"))};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    QTemporaryDir dir;
    const QString sursa = dir.filePath("film1080.mp4");
    // Both generated sources are endless; "-t 30" cuts them to 30 s, which is 900 pictures.
    if (!Banc::ruleaza(QStringLiteral("ffmpeg"),
                       {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30",
                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "30", "-pix_fmt", "yuv420p",
                        "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-c:a", "aac", sursa})) {
        std::printf("ffmpeg could not make the test film\n");
        return 1;
    }
    constexpr int runde = 3;
    constexpr double raport = 0.5625;

    // The same crop as the export computes: the centred 9:16 crop, rounded at its edges.
    const QRectF decupaj = VideoPregatit::decupajCentrat(1920, 1080, raport);
    // The edges are rounded and the width follows from them. A centred crop 607.5 wide would run
    // from 656.25 to 1263.75, giving x = 656 and w = 608.
    const int x = int(std::lround(decupaj.left()));
    const int w = int(std::lround(decupaj.right())) - x;
    const QString filtre = QStringLiteral("crop=w=%1:h=1080:x=%2:y=0:exact=1,"
                                          "scale=w=1080:h=1920:flags=bicubic:out_color_matrix=bt709:out_range=tv,"
                                          "fps=fps=%3,format=yuv420p")
                               .arg(w)
                               .arg(x)
                               .arg(rataFilm);

    // The stream depends on the encoder's number of threads: the command line gets the export's.
    const QString fireCodor = QString::number(firePeFilm().codare);
    // The export's encoder settings, for the picture stream only (the sound's encoder has a
    // "profile" of its own).
    QStringList optiuniCli{"-c:v", "libx264", "-threads:v", fireCodor};
    for (const OptiuneCodor &o : optiuniH264)
        optiuniCli << QStringLiteral("-%1:v").arg(QLatin1String(o.nume)) << QString::fromLatin1(o.valoare);
    QString variant;
    const QString iesireCli = dir.filePath("cli.mp4");
    bool cliReusit = true;
    std::printf("preparing the floor's %d s of 1080x1920 pictures in memory...\n", 30);
    // Decoded and scaled before any timing starts, so the floor pays for encoding alone.
    const std::vector<Cadru> cadre = cadreScalate(sursa, filtre);
    int pacheteFloor = 0;

    // The results below are read by position, so this order must match indices 0, 1 and 2.
    // `variant` keeps the path from the latest run, and the checks use that file.
    std::vector<Banc::Concurent> concurenti{
        {"ours", [&] { variant = Banc::asteapta(VideoPregatit::incadreaza(sursa, std::nullopt, raport)); }},
        {"ffmpeg CLI",
         [&] {
             // One failure sticks: later rounds skip the command, which makes its times
             // meaningless, so the flag is tested before they are printed.
             cliReusit = cliReusit
                         && Banc::ruleaza(QStringLiteral("ffmpeg"),
                                          QStringList{"-y", "-hide_banner", "-loglevel", "error", "-nostdin", "-i",
                                                      sursa, "-vf", filtre}
                                              + optiuniCli
                                              + QStringList{"-color_primaries", "bt709", "-color_trc", "bt709",
                                                            "-colorspace", "bt709", "-c:a", "aac", "-b:a", "192k",
                                                            "-movflags", "+faststart", iesireCli});
         }},
        {"encode-only floor", [&] { pacheteFloor = codeaza(cadre); }},
    };
    Banc::alterneaza(concurenti, runde);
    const double noi = concurenti[0].median();
    const double cli = concurenti[1].median();
    const double podea = concurenti[2].median();

    const Film::Sonda sondaNoi = Film::sondeaza(variant);
    std::printf("film 1920x1080 30 s 30 fps -> %dx%d H.264/AAC, %s encoding threads; one warm-up each, then median of "
                "%d alternating rounds\n",
                sondaNoi.dreapta().width(), sondaNoi.dreapta().height(), qPrintable(fireCodor), runde);
    // Film length over time taken: 6000 ms for the 30 s film would read as 5.00x.
    std::printf("  ours:               %8.1f ms (%.2fx real time)\n", noi, 30000.0 / noi);
    if (!cliReusit) {
        std::printf("  ffmpeg CLI: failed\n");
        return 1;
    }
    std::printf("  ffmpeg CLI:         %8.1f ms\n", cli);
    std::printf("  encode-only floor:  %8.1f ms (%zu pictures in, %d packets out)\n", podea, cadre.size(), pacheteFloor);
    std::printf("  ours / CLI:         %.2f (aim: at most 1.05)\n", noi / cli);
    std::printf("  ours / floor:       %.2f   CLI / floor: %.2f\n", noi / podea, cli / podea);
    std::printf("  CPU time: ours %.0f ms, CLI %.0f ms, floor %.0f ms; ours / CLI: %.2f\n", concurenti[0].medianCpu(),
                concurenti[1].medianCpu(), concurenti[2].medianCpu(), concurenti[0].medianCpu() / concurenti[1].medianCpu());

    // Probing happens after all the rounds, so it weighs on no timing.
    const Flux videoNoi = fluxDin(variant, "v");
    const Flux videoCli = fluxDin(iesireCli, "v");
    const Flux audioNoi = fluxDin(variant, "a");
    const Flux audioCli = fluxDin(iesireCli, "a");
    const auto [psnr, ssim] = asemanare(variant, iesireCli);
    std::printf("  pictures: ours %d, CLI %d; picture length: ours %.3f s, CLI %.3f s\n", videoNoi.cadre,
                videoCli.cadre, videoNoi.durata, videoCli.durata);
    // Two failed hash commands would both give an empty hash and compare equal, so an empty one
    // counts as different.
    std::printf("  ours against CLI: PSNR %.2f dB, SSIM %.6f; picture stream %s, sound stream %s\n", psnr, ssim,
                videoNoi.md5 == videoCli.md5 && !videoNoi.md5.isEmpty() ? "bit-identical" : "differs",
                audioNoi.md5 == audioCli.md5 && !audioNoi.md5.isEmpty() ? "bit-identical" : "differs");
    // Missing the aim or differing streams do not change the exit code; they are only reported.
    return 0;
}
