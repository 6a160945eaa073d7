/*
 * Re-encodes a film as an MP4 with H.264 pictures, cropped and scaled at a fixed frame rate, and
 * AAC sound where the source has any. One thread reads, decodes and filters; the calling thread
 * encodes and writes, and a short bounded queue joins the two. End marks travel through the same
 * queue as the frames, so each encoder is drained at its proper place. Failures on the decoding
 * thread cross the queue and are thrown again on the calling one, while a failure there stops the
 * queue and so the decoding. The output file survives only if every step up to its closing
 * succeeds.
 */
#include "platform/media/ffmpeg.h"
#include "platform/media/intern.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <QFile>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace Film {

using namespace Intern;

namespace {

// Owns the output context and, until terminat is set, the unfinished file. A failure before the
// file is opened leaves whatever already stands at that path untouched, because deschis is still
// false.
struct Iesire {
    AVFormatContext *context = nullptr;
    QString cale;
    bool deschis = false;
    bool terminat = false;

    ~Iesire()
    {
        // The file is closed by hand because avformat_free_context does not close pb.
        if (deschis)
            avio_closep(&context->pb);
        avformat_free_context(context);
        // Half a film under the variant's name would pass for a finished one.
        if (!terminat && deschis)
            QFile::remove(cale);
    }
};

// The graph owns both filters, so the two pointers are good only as long as graf lives.
struct GrafAudio {
    Graf graf;
    AVFilterContext *intrare = nullptr;
    AVFilterContext *iesire = nullptr;
};

QString descriereCanale(const AVChannelLayout &canale)
{
    char text[128] = {};
    av_channel_layout_describe(&canale, text, sizeof text);
    return QString::fromLatin1(text);
}

// Builds the chain from decoded sound to what the encoder takes: source, resampling, format, sink.
// The encoder must already be open, since its frame size is read here.
GrafAudio grafAudio(const AVCodecContext *decodor, const AVCodecContext *codor)
{
    GrafAudio rezultat;
    rezultat.graf.reset(avfilter_graph_alloc());
    if (!rezultat.graf)
        throw EroareFilm(QStringLiteral("Nu mai este memorie pentru film."));
    AVFilterGraph *graf = rezultat.graf.get();
    // None of the sound's filters works in slices: a pool of threads would only wait.
    graf->nb_threads = 1;

    AVChannelLayout canale{};
    // Some sources give only a number of channels and no order. The usual layout for that number
    // is taken then, for example stereo for 2, because the filter's arguments need a definite
    // layout.
    if (decodor->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&canale, decodor->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&canale, &decodor->ch_layout);
    // The time base is one tick per sample, so timestamps must be turned into samples before a
    // frame is sent in.
    const QByteArray argumente = QStringLiteral("time_base=1/%1:sample_rate=%1:sample_fmt=%2:channel_layout=%3")
                                     .arg(decodor->sample_rate)
                                     .arg(QString::fromLatin1(av_get_sample_fmt_name(decodor->sample_fmt)),
                                          descriereCanale(canale))
                                     .toLatin1();
    av_channel_layout_uninit(&canale);
    verifica(avfilter_graph_create_filter(&rezultat.intrare, avfilter_get_by_name("abuffer"), "in",
                                          argumente.constData(), nullptr, graf),
             "Sunetul filmului nu poate fi pregătit");
    verifica(avfilter_graph_create_filter(&rezultat.iesire, avfilter_get_by_name("abuffersink"), "out",
                                          nullptr, nullptr, graf),
             "Sunetul filmului nu poate fi pregătit");

    // Gaps and overlaps in the source's sound are evened out so the sound stays with the picture.
    const QByteArray filtre = QStringLiteral("aresample=%1:async=1,aformat=sample_fmts=fltp:sample_rates=%1:channel_layouts=%2")
                                  .arg(codor->sample_rate)
                                  .arg(descriereCanale(codor->ch_layout))
                                  .toLatin1();
    // The names look crossed but are seen from the chain being parsed: the source's open output
    // feeds the chain's input "in", and the chain's "out" goes to the sink's open input.
    AVFilterInOut *iesiri = avfilter_inout_alloc();
    AVFilterInOut *intrari = avfilter_inout_alloc();
    iesiri->name = av_strdup("in");
    iesiri->filter_ctx = rezultat.intrare;
    intrari->name = av_strdup("out");
    intrari->filter_ctx = rezultat.iesire;
    const int cod = avfilter_graph_parse_ptr(graf, filtre.constData(), &intrari, &iesiri, nullptr);
    // Both lists are freed before the result is checked, so that a failed parse does not leak
    // them.
    avfilter_inout_free(&intrari);
    avfilter_inout_free(&iesiri);
    verifica(cod, "Sunetul filmului nu poate fi pregătit");
    verifica(avfilter_graph_config(graf, nullptr), "Sunetul filmului nu poate fi pregătit");
    // The AAC encoder takes frames of exactly this many samples, and only the last may be shorter.
    // The sink regroups the sound into such blocks.
    av_buffersink_set_frame_size(rezultat.iesire, codor->frame_size);
    return rezultat;
}

// A rate from the list is kept, so 44100 stays 44100. Any other, such as 37800, becomes 48000 and
// the sound is resampled to it by the graph.
int rataAac(int rata)
{
    static const int rate[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
    for (int r : rate) {
        if (r == rata)
            return rata;
    }
    return 48000;
}

// One encoded stream of the output: takes pictures or sound, writes packets.
struct Codare {
    Codec codor;
    AVStream *flux = nullptr;
    Pachet pachet = pachetNou();

    // Sends one frame and writes every packet that is ready, which leaves room in the encoder for
    // the next frame. A null frame ends the stream and brings out what the encoder still held;
    // nothing may be sent after it.
    void scrie(AVFormatContext *iesire, const AVFrame *cadru)
    {
        verifica(avcodec_send_frame(codor.get(), cadru), "Filmul nu poate fi codat");
        for (;;) {
            const int cod = avcodec_receive_packet(codor.get(), pachet.get());
            if (cod == AVERROR(EAGAIN) || cod == AVERROR_EOF)
                return;
            verifica(cod, "Filmul nu poate fi codat");
            // The muxer may replace the stream's time base when it writes the header. If 1/30
            // became 1/15360, tick 1 must be written as 512.
            av_packet_rescale_ts(pachet.get(), codor->time_base, flux->time_base);
            pachet->stream_index = flux->index;
            // The call takes over the packet's data and leaves the packet blank, so it can be
            // filled again without an unref.
            verifica(av_interleaved_write_frame(iesire, pachet.get()), "Filmul nu poate fi scris");
        }
    }
};

// What the decoding thread hands to the encoder, in the order a single thread would have encoded
// it, so the file comes out the same byte for byte.
struct PasExport {
    enum Fel { Video, Audio, SfarsitVideo, SfarsitAudio } fel = Video;
    // Null for the two end marks, which is also what the encoder expects as its end.
    Cadru cadru;
};

// A few frames between the decoding thread and the encoder: enough that the encoder never waits
// on a picture that is being scaled, few enough that 1080p pictures do not pile up in memory.
class CoadaExport
{
public:
    // Counts pictures and blocks of sound together.
    static constexpr std::size_t capacitate = 6;

    // False once the encoder has given up: the decoding thread then stops.
    bool pune(PasExport pas)
    {
        std::unique_lock blocare(m_mutex);
        // A full queue holds the decoding thread back here. The wait also ends on m_oprit, since
        // after that nobody takes steps any more and room would never come.
        m_loc.wait(blocare, [this] { return m_oprit || m_pasi.size() < capacitate; });
        if (m_oprit)
            return false;
        m_pasi.push_back(std::move(pas));
        m_disponibil.notify_one();
        return true;
    }

    // The next step; none once the decoding thread has finished and everything was taken.
    // Rethrows what ended the decoding thread.
    std::optional<PasExport> ia()
    {
        std::unique_lock blocare(m_mutex);
        m_disponibil.wait(blocare, [this] { return m_terminat || !m_pasi.empty(); });
        // Steps still queued go out before the end or an error is reported, so a failure in
        // decoding shows only after the frames before it were taken.
        if (!m_pasi.empty()) {
            PasExport pas = std::move(m_pasi.front());
            m_pasi.pop_front();
            m_loc.notify_one();
            return pas;
        }
        if (m_eroare)
            std::rethrow_exception(m_eroare);
        return std::nullopt;
    }

    // The decoding thread's last call on the queue; a null pointer means that it finished without
    // an error. Without this call ia would wait forever on an empty queue.
    void termina(std::exception_ptr eroare)
    {
        std::lock_guard blocare(m_mutex);
        m_terminat = true;
        m_eroare = std::move(eroare);
        m_disponibil.notify_all();
    }

    // Also wakes a pune that is waiting for room. Steps already queued stay there, unused.
    void opreste()
    {
        std::lock_guard blocare(m_mutex);
        m_oprit = true;
        m_loc.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_loc;
    std::condition_variable m_disponibil;
    std::deque<PasExport> m_pasi;
    bool m_terminat = false;
    bool m_oprit = false;
    std::exception_ptr m_eroare;
};

// Joins the decoding thread on every way out, after telling it to stop.
struct FirDecodare {
    CoadaExport &coada;
    std::thread fir;

    ~FirDecodare()
    {
        // The stop must come before the join: a decoding thread blocked on a full queue would
        // otherwise never end. After a normal finish the stop changes nothing.
        coada.opreste();
        if (fir.joinable())
            fir.join();
    }
};

// Hands every frame waiting at a graph's end to the encoder's queue. False once the encoder has
// given up.
bool golesteGrafInCoada(AVFilterContext *iesire, PasExport::Fel fel, CoadaExport &coada)
{
    for (;;) {
        // A new frame on each turn, because the previous one was moved into the queue.
        Cadru cadru = cadruNou();
        const int cod = av_buffersink_get_frame(iesire, cadru.get());
        if (cod == AVERROR(EAGAIN) || cod == AVERROR_EOF)
            return true;
        verifica(cod, "Filmul nu poate fi pregătit");
        // The picture type left over from the source would force the encoder to repeat it;
        // cleared, the encoder chooses its own key pictures.
        cadru->pict_type = AV_PICTURE_TYPE_NONE;
        if (!coada.pune(PasExport{fel, std::move(cadru)}))
            return false;
    }
}

// One export at a time in the whole process: the encoder alone holds several hundred MB of
// pictures for a 1080x1920 film, and two films prepared at once (a send and a timed job) would
// hold twice that for little gain in speed. A waiting export still ends at once when cancelled.
std::unique_lock<std::timed_mutex> randulLaExport(const std::atomic_bool *anulat)
{
    static std::timed_mutex exportInCurs;
    std::unique_lock<std::timed_mutex> rand(exportInCurs, std::defer_lock);
    // Waiting in slices of 50 ms lets the cancel flag be looked at between them; a plain lock
    // would not return until the other export ended.
    while (!rand.try_lock_for(std::chrono::milliseconds(50))) {
        if (anulat && anulat->load())
            throw Anulare();
    }
    return rand;
}

} // namespace

// Opens the source, then both encoders, then the output file, and only then starts the decoding
// thread. Cancelling throws Anulare, either while waiting for the turn or at the next decoded
// picture.
void Intern::exportaAv(const QString &sursa, const QString &destinatie, const ParametriExport &p)
{
    // A rate below 1 would also make the encoder's time base, 1/rataCadre, meaningless.
    if (p.iesire.width() < 2 || p.iesire.height() < 2 || p.decupaj.width() <= 0 || p.decupaj.height() <= 0
        || p.rataCadre < 1)
        throw EroareFilm(QStringLiteral("Filmul nu poate fi pregătit pentru rețele."));

    // Declared before everything else, so it is released last, once the encoders and their
    // pictures are freed.
    const std::unique_lock<std::timed_mutex> rand = randulLaExport(p.anulat);
    Intrare intrare = deschide(sursa);
    const int indexVideo = av_find_best_stream(intrare.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (indexVideo < 0)
        throw EroareFilm(QStringLiteral("Filmul nu are imagine."));
    // Sound that belongs with the chosen picture stream is preferred. A negative index means a
    // film without sound, which is exported with pictures only.
    const int indexAudio = av_find_best_stream(intrare.get(), AVMEDIA_TYPE_AUDIO, -1, indexVideo, nullptr, 0);
    for (unsigned i = 0; i < intrare->nb_streams; ++i) {
        if (int(i) != indexVideo && int(i) != indexAudio)
            intrare->streams[i]->discard = AVDISCARD_ALL;
    }
    AVStream *fluxVideo = intrare->streams[indexVideo];
    AVStream *fluxAudio = indexAudio >= 0 ? intrare->streams[indexAudio] : nullptr;
    const int rotatieVideo = rotatie(fluxVideo);
    Codec decodorVideo = decodor(fluxVideo, 0);
    Codec decodorAudio = fluxAudio ? decodor(fluxAudio, 0) : Codec();
    // One start for both streams, in microseconds, keeps their offset. With a start of 1.00 s,
    // pictures from 1.00 and sound from 1.02 become 0 and 0.02; subtracting each stream's own
    // start would shift the sound.
    const int64_t inceput = intrare->start_time != AV_NOPTS_VALUE ? intrare->start_time : 0;

    Iesire iesire;
    iesire.cale = destinatie;
    const QByteArray numeIesire = QFile::encodeName(destinatie);
    verifica(avformat_alloc_output_context2(&iesire.context, nullptr, "mp4", numeIesire.constData()),
             "Filmul nu poate fi scris");

    Codare video;
    {
        const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
        if (!codec)
            throw EroareFilm(QStringLiteral("Codorul H.264 lipsește."));
        video.codor.reset(avcodec_alloc_context3(codec));
        AVCodecContext *c = video.codor.get();
        c->width = p.iesire.width();
        c->height = p.iesire.height();
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->sample_aspect_ratio = AVRational{1, 1};
        c->time_base = AVRational{1, p.rataCadre};
        c->framerate = AVRational{p.rataCadre, 1};
        c->color_primaries = AVCOL_PRI_BT709;
        c->color_trc = AVCOL_TRC_BT709;
        c->colorspace = AVCOL_SPC_BT709;
        c->color_range = AVCOL_RANGE_MPEG;
        // MP4 keeps the codec's headers in the file header instead of in the packets. The flag has
        // to be set before the encoder is opened.
        if (iesire.context->oformat->flags & AVFMT_GLOBALHEADER)
            c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The encoder's own choice, one and a half threads per core, holds some 170 MB more than
        // four threads for a 1080x1920 film on eight cores. The stream depends on the number of
        // threads, not only the speed.
        c->thread_count = firePeFilm().codare;
        AVDictionary *optiuni = nullptr;
        for (const OptiuneCodor &o : optiuniH264)
            av_dict_set(&optiuni, o.nume, o.valoare, 0);
        const int cod = avcodec_open2(c, codec, &optiuni);
        av_dict_free(&optiuni);
        verifica(cod, "Codorul H.264 nu pornește");
        video.flux = avformat_new_stream(iesire.context, nullptr);
        verifica(avcodec_parameters_from_context(video.flux->codecpar, c), "Filmul nu poate fi scris");
        video.flux->time_base = c->time_base;
        video.flux->avg_frame_rate = c->framerate;
    }

    Codare audio;
    if (decodorAudio) {
        const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec)
            throw EroareFilm(QStringLiteral("Codorul AAC lipsește."));
        audio.codor.reset(avcodec_alloc_context3(codec));
        AVCodecContext *c = audio.codor.get();
        c->sample_fmt = AV_SAMPLE_FMT_FLTP;
        c->sample_rate = rataAac(decodorAudio->sample_rate);
        // Mono stays mono; any other number of channels, such as 5.1, is mixed to stereo by the
        // sound graph.
        av_channel_layout_default(&c->ch_layout, decodorAudio->ch_layout.nb_channels == 1 ? 1 : 2);
        c->bit_rate = 192000;
        c->time_base = AVRational{1, c->sample_rate};
        if (iesire.context->oformat->flags & AVFMT_GLOBALHEADER)
            c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        verifica(avcodec_open2(c, codec, nullptr), "Codorul AAC nu pornește");
        audio.flux = avformat_new_stream(iesire.context, nullptr);
        verifica(avcodec_parameters_from_context(audio.flux->codecpar, c), "Filmul nu poate fi scris");
        audio.flux->time_base = c->time_base;
    }

    // Opening empties a file already at this path, so it waits until both encoders have started.
    verifica(avio_open(&iesire.context->pb, numeIesire.constData(), AVIO_FLAG_WRITE), "Filmul nu poate fi scris");
    iesire.deschis = true;
    {
        AVDictionary *optiuni = nullptr;
        // The index goes before the media, so networks can start reading the film at once.
        av_dict_set(&optiuni, "movflags", "+faststart", 0);
        const int cod = avformat_write_header(iesire.context, &optiuni);
        av_dict_free(&optiuni);
        verifica(cod, "Filmul nu poate fi scris");
    }

    // The edges are rounded, not the size, and QRect's second corner is inclusive, hence the -1. A
    // left of 10.4 and a width of 100.3 give edges 10 and 111, so the crop is 101 wide.
    const QRect decupaj(QPoint(int(std::lround(p.decupaj.left())), int(std::lround(p.decupaj.top()))),
                        QPoint(int(std::lround(p.decupaj.left() + p.decupaj.width())) - 1,
                               int(std::lround(p.decupaj.top() + p.decupaj.height())) - 1));
    GrafAudio grafA;
    if (decodorAudio)
        grafA = grafAudio(decodorAudio.get(), audio.codor.get());

    // Reading, decoding, cropping and scaling run on a thread of their own; this one encodes and
    // writes. Each stage has its own objects: the input side belongs to the decoding thread, the
    // output side to this one.
    CoadaExport coada;
    // Runs on the decoding thread. A plain return before the end means the encoder has given up;
    // errors leave as exceptions.
    auto decodeaza = [&] {
        GrafVideo grafV;
        bool areGrafV = false;
        // Where the last picture ends: the frame-rate filter needs it to give the last picture
        // its full time, instead of dropping it.
        int64_t sfarsitVideo = AV_NOPTS_VALUE;
        // The length of one picture in stream ticks, for pictures that state none: 25 a second at
        // 1/90000 give 3600. It is 0 when the rate is unknown.
        const int64_t durataImplicita =
            fluxVideo->avg_frame_rate.num > 0 && fluxVideo->avg_frame_rate.den > 0
                ? std::max<int64_t>(av_rescale_q(1, av_inv_q(fluxVideo->avg_frame_rate), fluxVideo->time_base), 1)
                : 0;
        Pachet pachet = pachetNou();
        Cadru decodat = cadruNou();

        // Takes every picture the decoder has ready and passes it through the graph. False means
        // only that the queue was stopped.
        auto primesteVideo = [&](bool sfarsit) {
            for (;;) {
                const int cod = avcodec_receive_frame(decodorVideo.get(), decodat.get());
                if (cod == AVERROR(EAGAIN) || cod == AVERROR_EOF)
                    break;
                verifica(cod, "Filmul nu poate fi decodat");
                if (p.anulat && p.anulat->load())
                    throw Anulare();
                const int64_t pts = decodat->best_effort_timestamp;
                decodat->pts = pts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE
                                                     : pts - av_rescale_q(inceput, AV_TIME_BASE_Q, fluxVideo->time_base);
                if (decodat->pts != AV_NOPTS_VALUE) {
                    const int64_t durata = decodat->pkt_duration > 0 ? decodat->pkt_duration : durataImplicita;
                    // Keeps the furthest end seen: pictures at 0, 3600 and 7200, each 3600 long,
                    // give 10800.
                    sfarsitVideo = std::max(sfarsitVideo == AV_NOPTS_VALUE ? decodat->pts : sfarsitVideo,
                                            decodat->pts + durata);
                }
                if (!areGrafV) {
                    QString filtre = filtreDreapta(rotatieVideo, decodat.get());
                    if (!filtre.isEmpty())
                        filtre += QLatin1Char(',');
                    // The crop comes after the filters of filtreDreapta, so its rectangle is
                    // counted on the picture they give. exact=1 keeps odd offsets, which crop
                    // would otherwise round to fit the subsampled colour.
                    filtre += QStringLiteral("crop=w=%1:h=%2:x=%3:y=%4:exact=1,"
                                             "scale=w=%5:h=%6:flags=bicubic:out_color_matrix=bt709:out_range=tv,"
                                             "fps=fps=%7,format=yuv420p")
                                  .arg(decupaj.width())
                                  .arg(decupaj.height())
                                  .arg(decupaj.x())
                                  .arg(decupaj.y())
                                  .arg(p.iesire.width())
                                  .arg(p.iesire.height())
                                  .arg(p.rataCadre);
                    grafV = grafVideo(decodat.get(), fluxVideo->time_base, filtre);
                    areGrafV = true;
                }
                trimite(grafV, decodat.get());
                av_frame_unref(decodat.get());
                if (!golesteGrafInCoada(grafV.iesire, PasExport::Video, coada))
                    return false;
            }
            if (sfarsit && areGrafV) {
                // A bare end (a null frame) carries no time, and the frame-rate filter then
                // drops the last picture.
                verifica(av_buffersrc_close(grafV.intrare, sfarsitVideo, AV_BUFFERSRC_FLAG_PUSH),
                         "Filmul nu poate fi pregătit");
                if (!golesteGrafInCoada(grafV.iesire, PasExport::Video, coada))
                    return false;
            }
            return true;
        };
        auto primesteAudio = [&](bool sfarsit) {
            for (;;) {
                const int cod = avcodec_receive_frame(decodorAudio.get(), decodat.get());
                if (cod == AVERROR(EAGAIN) || cod == AVERROR_EOF)
                    break;
                verifica(cod, "Sunetul filmului nu poate fi decodat");
                const int64_t pts = decodat->best_effort_timestamp;
                // The common start is first put in the stream's ticks and subtracted, and the rest
                // becomes samples. At 1/90000 and 48000 Hz, with a start of 1 s, 180000 becomes
                // 90000 and then 48000.
                decodat->pts = pts == AV_NOPTS_VALUE
                                   ? AV_NOPTS_VALUE
                                   : av_rescale_q(pts - av_rescale_q(inceput, AV_TIME_BASE_Q, fluxAudio->time_base),
                                                  fluxAudio->time_base, AVRational{1, decodorAudio->sample_rate});
                // Without the keep-reference flag the source takes over the frame's data, so
                // decodat comes back blank and ready for the next one.
                verifica(av_buffersrc_add_frame_flags(grafA.intrare, decodat.get(), 0),
                         "Sunetul filmului nu poate fi pregătit");
                if (!golesteGrafInCoada(grafA.iesire, PasExport::Audio, coada))
                    return false;
            }
            if (sfarsit) {
                // The null frame makes the graph release the sound it still holds, including a
                // last block shorter than the encoder's frame.
                verifica(av_buffersrc_add_frame_flags(grafA.intrare, nullptr, 0), "Sunetul filmului nu poate fi pregătit");
                if (!golesteGrafInCoada(grafA.iesire, PasExport::Audio, coada))
                    return false;
            }
            return true;
        };

        for (;;) {
            const int citit = av_read_frame(intrare.get(), pachet.get());
            if (citit == AVERROR_EOF)
                break;
            verifica(citit, "Filmul nu poate fi citit");
            bool continua = true;
            if (pachet->stream_index == indexVideo) {
                // The decoder was emptied after the previous packet, so it has room for this one.
                // A damaged packet is passed over and the film goes on.
                const int cod = avcodec_send_packet(decodorVideo.get(), pachet.get());
                if (cod < 0 && cod != AVERROR_INVALIDDATA)
                    verifica(cod, "Filmul nu poate fi decodat");
                continua = primesteVideo(false);
            } else if (pachet->stream_index == indexAudio) {
                const int cod = avcodec_send_packet(decodorAudio.get(), pachet.get());
                if (cod < 0 && cod != AVERROR_INVALIDDATA)
                    verifica(cod, "Sunetul filmului nu poate fi decodat");
                continua = primesteAudio(false);
            }
            av_packet_unref(pachet.get());
            if (!continua)
                return;
        }

        // Brings out the pictures the decoder still held back. The sound's remainder is drained
        // only after the end of the pictures is queued.
        avcodec_send_packet(decodorVideo.get(), nullptr);
        if (!primesteVideo(true))
            return;
        // The graph is built at the first decoded picture, so having none means that nothing could
        // be decoded.
        if (!areGrafV)
            throw EroareFilm(QStringLiteral("Filmul nu are imagine."));
        if (!coada.pune(PasExport{PasExport::SfarsitVideo, {}}))
            return;
        if (decodorAudio) {
            avcodec_send_packet(decodorAudio.get(), nullptr);
            if (!primesteAudio(true))
                return;
            coada.pune(PasExport{PasExport::SfarsitAudio, {}});
        }
    };

    {
        // An exception that left the thread's function would end the whole process, so each one is
        // caught and handed to the queue. The inner block makes the join happen before the trailer
        // is written.
        FirDecodare fir{coada, std::thread([&] {
                            try {
                                decodeaza();
                                coada.termina(nullptr);
                            } catch (...) {
                                coada.termina(std::current_exception());
                            }
                        })};
        // If ia or an encoder throws, unwinding first stops and joins the decoding thread, then
        // closes and removes the unfinished file.
        while (std::optional<PasExport> pas = coada.ia()) {
            switch (pas->fel) {
            case PasExport::Video:
                video.scrie(iesire.context, pas->cadru.get());
                break;
            case PasExport::Audio:
                audio.scrie(iesire.context, pas->cadru.get());
                break;
            case PasExport::SfarsitVideo:
                video.scrie(iesire.context, nullptr);
                break;
            case PasExport::SfarsitAudio:
                audio.scrie(iesire.context, nullptr);
                break;
            }
        }
    }
    // Both encoders must be drained by now, since the trailer writes the index of all packets and
    // with faststart moves it to the front.
    verifica(av_write_trailer(iesire.context), "Filmul nu poate fi scris");
    // Closing writes out the last buffered bytes, so a full disk may show only here. Until it
    // succeeds the file still counts as unfinished and is removed.
    verifica(avio_closep(&iesire.context->pb), "Filmul nu poate fi scris");
    iesire.deschis = false;
    iesire.terminat = true;
}

} // namespace Film
