/*
 * Puts FFmpeg's C calls behind owning pointers and turns the negative codes given to verifica into
 * EroareFilm. An opened film provides the streams that sondeazaAv describes and decodor prepares
 * for decoding. A decoded frame then serves as the model for filtreDreapta and grafVideo, because
 * its size, pixel format and colour transfer decide which filters are needed and how the graph's
 * source is set up. Frames enter that graph through trimite, and imagineDin wraps a finished one
 * as a QImage without copying its pixels.
 */
#include "platform/media/ffmpeg.h"
#include "platform/media/intern.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace Film::Intern {

// Allocates only the frame's shell; the picture buffers are attached later by whichever call fills
// it.
Cadru cadruNou()
{
    Cadru cadru(av_frame_alloc());
    if (!cadru)
        throw EroareFilm(QStringLiteral("Nu mai este memorie pentru film."));
    return cadru;
}

Pachet pachetNou()
{
    Pachet pachet(av_packet_alloc());
    if (!pachet)
        throw EroareFilm(QStringLiteral("Nu mai este memorie pentru film."));
    return pachet;
}

QString textAv(int cod)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // For a code it does not know, av_strerror still writes a generic text, so its own result
    // needs no check.
    av_strerror(cod, text, sizeof text);
    return QString::fromUtf8(text);
}

void verifica(int cod, const char *ce)
{
    // Zero and positive results pass, since FFmpeg also returns useful values there. With ENOENT
    // the user reads "Filmul nu poate fi deschis (No such file or directory)."
    if (cod < 0)
        throw EroareFilm(QStringLiteral("%1 (%2).").arg(QString::fromUtf8(ce), textAv(cod)));
}

Intrare deschide(const QString &cale)
{
    // The application keeps no log; what the libraries have to say reaches the user through the
    // errors they return.
    static const bool tacut = [] {
        // The log level belongs to the whole process, and a static initialiser runs once even when
        // several threads open films together.
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    Q_UNUSED(tacut)
    AVFormatContext *context = nullptr;
    const QByteArray nume = QFile::encodeName(cale);
    // On failure avformat_open_input frees the context itself, so verifica may throw before an
    // owner exists. Once `intrare` holds it, a failure to read the stream information closes the
    // input as well.
    int cod = avformat_open_input(&context, nume.constData(), nullptr, nullptr);
    verifica(cod, "Filmul nu poate fi deschis");
    Intrare intrare(context);
    verifica(avformat_find_stream_info(context, nullptr), "Filmul nu poate fi citit");
    return intrare;
}

int rotatie(const AVStream *flux)
{
    // A stream without a display matrix gives null here and counts as upright.
    const auto *matrice = reinterpret_cast<const int32_t *>(
        av_stream_get_side_data(flux, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrice)
        return 0;
    // FFmpeg reports the angle counterclockwise, hence the minus sign; a matrix that cannot be
    // inverted gives NaN, which must be stopped before lround.
    const double grade = -av_display_rotation_get(matrice);
    if (!std::isfinite(grade))
        return 0;
    // Phones write exact quarter turns; anything else is shown at the nearest one.
    int sferturi = int(std::lround(grade / 90.0)) % 4;
    // The remainder keeps its sign in C++: a reported angle of 90 becomes -90, then -1 quarter,
    // then 3, and 270 is returned.
    if (sferturi < 0)
        sferturi += 4;
    return sferturi * 90;
}

Codec decodor(const AVStream *flux, int fire)
{
    const AVCodec *codec = avcodec_find_decoder(flux->codecpar->codec_id);
    if (!codec)
        throw EroareFilm(QStringLiteral("Formatul filmului nu este cunoscut (%1).")
                             .arg(QString::fromUtf8(avcodec_get_name(flux->codecpar->codec_id))));
    Codec context(avcodec_alloc_context3(codec));
    if (!context)
        throw EroareFilm(QStringLiteral("Nu mai este memorie pentru film."));
    verifica(avcodec_parameters_to_context(context.get(), flux->codecpar), "Filmul nu poate fi citit");
    // The codec parameters do not carry the stream's time base, and the decoder needs it to
    // interpret packet timestamps.
    context->pkt_timebase = flux->time_base;
    // The thread settings must be in place before avcodec_open2, which starts the threads.
    context->thread_count = fire > 0 ? fire : firePeFilm().decodare;
    // Both kinds are allowed and the codec uses what it supports. Frame threads delay the output,
    // so the last pictures come out only once the decoder is drained.
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    verifica(avcodec_open2(context.get(), codec, nullptr), "Filmul nu poate fi decodat");
    return context;
}

FireFilm firePeFilm()
{
    const int nuclee = std::max(QThread::idealThreadCount(), 1);
    FireFilm fire;
    // Eight cores give 2 decoding and 4 encoding threads, four give 1 and 2. With two cores the
    // first division yields 0, which the lower bound raises to 1.
    fire.decodare = std::clamp(nuclee / 4, 1, 2);
    fire.codare = std::clamp(nuclee / 2, 1, 4);
    fire.filtre = fire.decodare;
    return fire;
}

static bool esteHdr(AVColorTransferCharacteristic transfer)
{
    // PQ and HLG. The answer decides both whether filtreDreapta adds tone mapping and how many
    // threads grafVideo allows.
    return transfer == AVCOL_TRC_SMPTE2084 || transfer == AVCOL_TRC_ARIB_STD_B67;
}

QString filtreDreapta(int rotatie, const AVFrame *decodor)
{
    QStringList filtre;
    if (esteHdr(decodor->color_trc)) {
        // Phone HDR films (PQ or HLG, BT.2020) are mapped to ordinary BT.709 colours; without
        // the tone mapping they come out grey and washed out.
        const char *transfer = decodor->color_trc == AVCOL_TRC_SMPTE2084 ? "smpte2084" : "arib-std-b67";
        // A range that is not marked full, including an unspecified one, is read as limited.
        const char *gama = decodor->color_range == AVCOL_RANGE_JPEG ? "full" : "limited";
        // The order matters: tonemap works on linear light in floating point, so the curve is
        // undone first and the BT.709 curve, limited range and 8-bit format come back only after
        // it.
        filtre << QStringLiteral("zscale=tin=%1:min=2020_ncl:pin=2020:rin=%2:t=linear:npl=100")
                      .arg(QLatin1String(transfer), QLatin1String(gama))
               << QStringLiteral("format=gbrpf32le") << QStringLiteral("zscale=p=bt709")
               << QStringLiteral("tonemap=tonemap=hable:desat=0")
               << QStringLiteral("zscale=t=bt709:m=bt709:r=limited") << QStringLiteral("format=yuv420p");
    }
    // The turn comes after any colour mapping. An upright film without HDR leaves the list empty,
    // and grafVideo then uses the "null" filter, which passes frames through.
    switch (rotatie) {
    case 90:
        filtre << QStringLiteral("transpose=clock");
        break;
    case 180:
        filtre << QStringLiteral("hflip") << QStringLiteral("vflip");
        break;
    case 270:
        filtre << QStringLiteral("transpose=cclock");
        break;
    default:
        break;
    }
    return filtre.join(QLatin1Char(','));
}

GrafVideo grafVideo(const AVFrame *decodor, AVRational bazaTimp, const QString &filtre)
{
    GrafVideo rezultat;
    rezultat.graf.reset(avfilter_graph_alloc());
    if (!rezultat.graf)
        throw EroareFilm(QStringLiteral("Nu mai este memorie pentru film."));
    // Borrowed from `rezultat`, which frees the graph if a later step throws. The thread count
    // must be set before the first filter is added.
    AVFilterGraph *graf = rezultat.graf.get();
    // Left to itself a graph starts a thread per core, used only by the tone mapping's filters.
    graf->nb_threads = esteHdr(decodor->color_trc) ? firePeFilm().filtre : 1;

    // FFmpeg marks an unknown pixel aspect with a zero numerator; such pixels are taken as square.
    const AVRational aspect = decodor->sample_aspect_ratio.num > 0 ? decodor->sample_aspect_ratio : AVRational{1, 1};
    // The source must know the shape of its frames before any arrives. The pixel format goes in as
    // its number, and `bazaTimp` is the unit of the timestamps on the frames pushed later.
    const QByteArray argumente = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7")
                                     .arg(decodor->width)
                                     .arg(decodor->height)
                                     .arg(decodor->format)
                                     .arg(bazaTimp.num)
                                     .arg(bazaTimp.den)
                                     .arg(aspect.num)
                                     .arg(aspect.den)
                                     .toLatin1();
    verifica(avfilter_graph_create_filter(&rezultat.intrare, avfilter_get_by_name("buffer"), "in",
                                          argumente.constData(), nullptr, graf),
             "Filmul nu poate fi pregătit");
    verifica(avfilter_graph_create_filter(&rezultat.iesire, avfilter_get_by_name("buffersink"), "out",
                                          nullptr, nullptr, graf),
             "Filmul nu poate fi pregătit");

    // The names are seen from outside the parsed chain: the source "in" offers an open output that
    // feeds the chain's start, and the sink "out" offers an open input that takes its end.
    AVFilterInOut *iesiri = avfilter_inout_alloc();
    AVFilterInOut *intrari = avfilter_inout_alloc();
    iesiri->name = av_strdup("in");
    iesiri->filter_ctx = rezultat.intrare;
    intrari->name = av_strdup("out");
    intrari->filter_ctx = rezultat.iesire;
    const QByteArray descriere = (filtre.isEmpty() ? QStringLiteral("null") : filtre).toLatin1();
    const int cod = avfilter_graph_parse_ptr(graf, descriere.constData(), &intrari, &iesiri, nullptr);
    // Parsing may leave unlinked ends in both lists, so they are freed before verifica gets the
    // chance to throw.
    avfilter_inout_free(&intrari);
    avfilter_inout_free(&iesiri);
    verifica(cod, "Filmul nu poate fi pregătit");
    // Links the filters and settles their formats; frames can be pushed only after this.
    verifica(avfilter_graph_config(graf, nullptr), "Filmul nu poate fi pregătit");
    return rezultat;
}

void trimite(GrafVideo &graf, AVFrame *cadru)
{
    // With KEEP_REF the graph takes a reference of its own and the caller's frame stays usable;
    // without it the frame's contents would be moved out.
    verifica(av_buffersrc_add_frame_flags(graf.intrare, cadru, AV_BUFFERSRC_FLAG_KEEP_REF),
             "Filmul nu poate fi pregătit");
}

QImage imagineDin(const AVFrame *cadru)
{
    // The picture holds a reference to the frame's buffer instead of a copy of it: a film
    // playing hands over thirty pictures a second, and copying each into memory of its own cost
    // as much as scaling it. The buffer goes back to its pool when the last copy of the picture
    // goes; a picture written to gets a copy of its own first.
    AVFrame *referinta = av_frame_clone(cadru);
    if (!referinta)
        return {};
    const uchar *date = referinta->data[0];
    // Rows may be padded for alignment, so linesize is given as the row length instead of width
    // times four. The clone is freed by the cleanup function, which QImage calls with `referinta`.
    return QImage(
        date, referinta->width, referinta->height, referinta->linesize[0], QImage::Format_RGB32,
        [](void *f) {
            auto *frame = static_cast<AVFrame *>(f);
            av_frame_free(&frame);
        },
        referinta);
}

Sonda sondeazaAv(const QString &cale)
{
    Intrare intrare = deschide(cale);
    Sonda sonda;
    // The container counts in units of AV_TIME_BASE, a millionth of a second: 12500000 becomes
    // 12.5 s.
    if (intrare->duration != AV_NOPTS_VALUE && intrare->duration >= 0)
        sonda.durata = double(intrare->duration) / AV_TIME_BASE;

    // A negative index means no such stream, which is not an error here: a film without sound, or
    // a file without pictures, is still described.
    const int video = av_find_best_stream(intrare.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(intrare.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    sonda.areAudio = audio >= 0;
    if (audio >= 0)
        sonda.codecAudio = QString::fromLatin1(avcodec_get_name(intrare->streams[audio]->codecpar->codec_id));
    if (video >= 0) {
        const AVStream *flux = intrare->streams[video];
        sonda.areVideo = true;
        // These are the stored sides, before the turn; with a `rotatie` of 90 or 270 the shown
        // picture has them swapped.
        sonda.latimeCodata = flux->codecpar->width;
        sonda.inaltimeCodata = flux->codecpar->height;
        sonda.rotatie = rotatie(flux);
        sonda.codecVideo = QString::fromLatin1(avcodec_get_name(flux->codecpar->codec_id));
        if (const char *format = av_get_pix_fmt_name(AVPixelFormat(flux->codecpar->format)))
            sonda.formatPixeli = QString::fromLatin1(format);
        // The average rate is preferred and r_frame_rate, FFmpeg's estimate, stands in when it is
        // unset. 30000/1001 gives about 29.97.
        AVRational rata = flux->avg_frame_rate;
        if (rata.num <= 0 || rata.den <= 0)
            rata = flux->r_frame_rate;
        if (rata.num > 0 && rata.den > 0)
            sonda.rataNominala = av_q2d(rata);
        // The stream's own length counts only while `durata` is not finite: 450000 ticks of
        // 1/90000 s make 5 s.
        if (!std::isfinite(sonda.durata) && flux->duration != AV_NOPTS_VALUE)
            sonda.durata = double(flux->duration) * av_q2d(flux->time_base);
    }
    return sonda;
}

} // namespace Film::Intern
