#pragma once

// Owners of the media libraries' objects, shared by the film layer's units.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include "platform/film/film.h"

#include <QImage>
#include <QString>

#include <memory>

namespace Film::Intern {

struct StergeIntrare {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct StergeCodec {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct StergeCadru {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct StergePachet {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct StergeGraf {
    void operator()(AVFilterGraph *g) const { avfilter_graph_free(&g); }
};

using Intrare = std::unique_ptr<AVFormatContext, StergeIntrare>;
using Codec = std::unique_ptr<AVCodecContext, StergeCodec>;
using Cadru = std::unique_ptr<AVFrame, StergeCadru>;
using Pachet = std::unique_ptr<AVPacket, StergePachet>;
using Graf = std::unique_ptr<AVFilterGraph, StergeGraf>;

Cadru cadruNou();
Pachet pachetNou();

QString textAv(int cod);
// Throws EroareFilm with `ce` and the library's reason when `cod` is an error.
void verifica(int cod, const char *ce);

Intrare deschide(const QString &cale);
// Clockwise quarter turns from the stream's display matrix.
int rotatie(const AVStream *flux);
// `fire` decoding threads; 0 for firePeFilm().decodare.
Codec decodor(const AVStream *flux, int fire);

// Threads the codec libraries may start for one film, a share of the cores with a ceiling: each
// frame thread of the encoder holds pictures of its own (some 20 MB at 1080x1920), so a film
// costs about the same memory on a large machine as on a small one. Together with the film's own
// two threads (reading and encoding) they stay within the cores and a few more.
struct FireFilm {
    int decodare = 1;
    int codare = 1;
    // The slice threads of a graph that maps HDR colours; every other graph works on one thread.
    int filtre = 1;
};
FireFilm firePeFilm();

// The H.264 encoder's settings for every film the application makes, by the encoder's own option
// names. The encoder plans each picture's bits over the pictures ahead of it and holds each of
// them, with its half-pixel planes, until it is coded: some 7 MB apiece at 1080x1920. Its own
// look-ahead for this preset, 30 pictures, makes preparing a 1080x1920 film cost about 500 MB;
// 10 pictures keep it under 400 MB at the same speed, the same size within a fraction of a
// percent and a few hundredths of a dB from the longer look-ahead. Making the look-ahead run on
// the coding thread instead saves a little more memory but codes more slowly.
struct OptiuneCodor {
    const char *nume;
    const char *valoare;
};
inline constexpr OptiuneCodor optiuniH264[] = {
    {"preset", "fast"},
    {"crf", "18"},
    {"profile", "high"},
    {"rc-lookahead", "10"},
};

// Filters that turn a decoded picture like `model` upright and, for HDR, map it to ordinary
// 8-bit colours. Empty when nothing needs doing.
QString filtreDreapta(int rotatie, const AVFrame *model);

// A one-input, one-output graph for pictures shaped like `model`, with `filtre` between them.
struct GrafVideo {
    Graf graf;
    AVFilterContext *intrare = nullptr;
    AVFilterContext *iesire = nullptr;
};
GrafVideo grafVideo(const AVFrame *model, AVRational bazaTimp, const QString &filtre);
// Pushes `cadru` (or the end, when null) into the graph.
void trimite(GrafVideo &graf, AVFrame *cadru);

// An RGB picture from a frame of a graph that ends in format=bgra.
QImage imagineDin(const AVFrame *cadru);

} // namespace Film::Intern
