/*
 * Decodes the picture stream of a film into BGRA images, either one after another or the one shown
 * at a given moment. Packets go from the opened input to the decoder, and a picture that is to be
 * handed out then passes through a filter graph that turns and scales it. Both ways of reading
 * share one position in the film: asking for a moment moves it, and reading on continues from
 * there. The end of the film is an empty result, while a film with no picture stream is refused by
 * an exception at construction.
 */
#include "platform/media/ffmpeg.h"
#include "platform/media/intern.h"

#include <cmath>

namespace Film::Intern {

namespace {

using CadruFilm = DecodorFilm::CadruFilm;

struct DateDecodorAv {
    Intrare intrare;
    AVStream *flux = nullptr;
    Codec codec;
    Pachet pachet = pachetNou();
    Cadru brut = cadruNou();
    Cadru filtrat = cadruNou();
    GrafVideo graf;
    bool areGraf = false;
    // An invalid size means no limit.
    QSize maxim;
    int rotatie = 0;
    bool sfarsitIntrare = false;
    bool sfarsitDecodor = false;

    // Counts from the start of the stream, not from timestamp zero: with a time base of 1/90000
    // and a start of 9000, a timestamp of 99000 gives 1.0. A picture without any timestamp counts
    // as 0.
    double secunde(const AVFrame *cadru) const
    {
        const int64_t pts = cadru->best_effort_timestamp != AV_NOPTS_VALUE ? cadru->best_effort_timestamp : cadru->pts;
        if (pts == AV_NOPTS_VALUE)
            return 0;
        const int64_t inceput = flux->start_time != AV_NOPTS_VALUE ? flux->start_time : 0;
        return double(pts - inceput) * av_q2d(flux->time_base);
    }

    // The next decoded picture, as the decoder made it; null at the end. Valid until the next call.
    AVFrame *urmatorulBrut()
    {
        for (;;) {
            av_frame_unref(brut.get());
            const int primit = avcodec_receive_frame(codec.get(), brut.get());
            if (primit == 0)
                return brut.get();
            if (primit == AVERROR_EOF) {
                sfarsitDecodor = true;
                return nullptr;
            }
            // EAGAIN only means that the decoder wants another packet, so the loop goes on to read
            // one.
            if (primit != AVERROR(EAGAIN))
                verifica(primit, "Filmul nu poate fi decodat");
            if (sfarsitIntrare)
                return nullptr;

            const int citit = av_read_frame(intrare.get(), pachet.get());
            if (citit == AVERROR_EOF) {
                sfarsitIntrare = true;
                // The null packet announces the end of the input. The decoder then gives out the
                // pictures it still holds, and AVERROR_EOF only after the last of them.
                verifica(avcodec_send_packet(codec.get(), nullptr), "Filmul nu poate fi decodat");
                continue;
            }
            verifica(citit, "Filmul nu poate fi citit");
            if (pachet->stream_index == flux->index) {
                const int trimis = avcodec_send_packet(codec.get(), pachet.get());
                // A damaged packet costs one picture, not the whole film.
                if (trimis < 0 && trimis != AVERROR(EAGAIN) && trimis != AVERROR_INVALIDDATA) {
                    av_packet_unref(pachet.get());
                    verifica(trimis, "Filmul nu poate fi decodat");
                }
            }
            av_packet_unref(pachet.get());
        }
    }

    // Width and height are swapped for a quarter turn before the limit is applied. A film of
    // 1920x1080 turned by 90 is 1080x1920, and a limit of 540x960 halves it. A picture already
    // within the limit keeps its size: nothing is enlarged.
    QSize marimeIesire(const AVFrame *cadru) const
    {
        QSize marime(cadru->width, cadru->height);
        if (rotatie == 90 || rotatie == 270)
            marime.transpose();
        if (maxim.isValid() && (marime.width() > maxim.width() || marime.height() > maxim.height())) {
            const double factor = std::min(double(maxim.width()) / marime.width(),
                                           double(maxim.height()) / marime.height());
            // A very long, thin picture could round to a side of 0, which the scale filter does
            // not take as a size.
            marime = QSize(std::max(1, int(std::lround(marime.width() * factor))),
                           std::max(1, int(std::lround(marime.height() * factor))));
        }
        return marime;
    }

    QImage filtreaza(AVFrame *cadru)
    {
        // Size and pixel format are certain only once a picture is decoded, so the graph waits for
        // the first one and is then kept, also across seeks.
        if (!areGraf) {
            QString filtre = filtreDreapta(rotatie, cadru);
            const QSize marime = marimeIesire(cadru);
            if (!filtre.isEmpty())
                filtre += QLatin1Char(',');
            filtre += QStringLiteral("scale=w=%1:h=%2:flags=bilinear,format=bgra").arg(marime.width()).arg(marime.height());
            graf = grafVideo(cadru, flux->time_base, filtre);
            areGraf = true;
        }
        trimite(graf, cadru);
        av_frame_unref(filtrat.get());
        verifica(av_buffersink_get_frame(graf.iesire, filtrat.get()), "Filmul nu poate fi pregătit");
        return imagineDin(filtrat.get());
    }

    // Moves to the key picture at or before a moment given in 1/600 s; 300 units at a time base of
    // 1/90000 are 45000 ticks after the start. The pictures up to the moment itself still have to
    // be decoded, as cadruLa does.
    void cauta(qint64 unitati)
    {
        const int64_t inceput = flux->start_time != AV_NOPTS_VALUE ? flux->start_time : 0;
        const int64_t tinta = inceput + av_rescale_q(std::max<qint64>(0, unitati), AVRational{1, 600}, flux->time_base);
        if (av_seek_frame(intrare.get(), flux->index, tinta, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(intrare.get(), flux->index, inceput, AVSEEK_FLAG_BACKWARD);
        // Drops the pictures and references from before the jump. It also lets a decoder that has
        // reached its end take packets again.
        avcodec_flush_buffers(codec.get());
        sfarsitIntrare = false;
        sfarsitDecodor = false;
    }
};

class DecodorAv : public ModulMedia::Decodor
{
public:
    DecodorAv(const QString &cale, QSize maxim, int fire);
    std::optional<CadruFilm> urmator() override;
    void laInceput() override;
    std::optional<CadruFilm> cadruLa(qint64 unitati) override;
    double durata() const override;
    double durataCadru() const override;

private:
    std::unique_ptr<DateDecodorAv> d = std::make_unique<DateDecodorAv>();
};

DecodorAv::DecodorAv(const QString &cale, QSize maxim, int fire)
{
    d->intrare = deschide(cale);
    const int index = av_find_best_stream(d->intrare.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        throw EroareFilm(QStringLiteral("Filmul nu are imagine."));
    // Packets of the other streams are dropped while reading, so sound is not carried along for
    // nothing.
    for (unsigned i = 0; i < d->intrare->nb_streams; ++i)
        d->intrare->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    d->flux = d->intrare->streams[index];
    d->rotatie = Intern::rotatie(d->flux);
    d->codec = decodor(d->flux, fire);
    d->maxim = maxim;
}

std::optional<CadruFilm> DecodorAv::urmator()
{
    AVFrame *cadru = d->urmatorulBrut();
    if (!cadru)
        return std::nullopt;
    const double secunde = d->secunde(cadru);
    return CadruFilm{d->filtreaza(cadru), secunde};
}

void DecodorAv::laInceput()
{
    d->cauta(0);
}

// Gives the last picture that starts at or before the moment. With pictures at 0, 0.0333 and
// 0.0667, 30 units (0.05 s) keep 0.0333, because 0.0667 is already past. Before the first picture
// it gives the first, after the end the last. Only the chosen picture is converted to an image.
std::optional<CadruFilm> DecodorAv::cadruLa(qint64 unitati)
{
    const double tinta = double(unitati) / 600.0;
    d->cauta(unitati);
    // A moment that falls exactly on a picture's start must give that picture, whatever the
    // rounding of the two time bases.
    constexpr double toleranta = 1e-4;
    Cadru ales = cadruNou();
    bool areAles = false;
    double secundeAles = 0;
    while (AVFrame *cadru = d->urmatorulBrut()) {
        const double s = d->secunde(cadru);
        if (areAles && s > tinta + toleranta)
            break;
        av_frame_unref(ales.get());
        // A reference of its own keeps the pixels alive, since the next urmatorulBrut clears the
        // frame it returned.
        verifica(av_frame_ref(ales.get(), cadru), "Filmul nu poate fi decodat");
        areAles = true;
        secundeAles = s;
        if (s >= tinta - toleranta)
            break;
    }
    if (!areAles)
        return std::nullopt;
    return CadruFilm{d->filtreaza(ales.get()), secundeAles};
}

// The container's length comes first, then the stream's. NaN means that neither is known, so test
// with isnan: comparisons with it are false.
double DecodorAv::durata() const
{
    if (d->intrare->duration != AV_NOPTS_VALUE && d->intrare->duration > 0)
        return double(d->intrare->duration) / AV_TIME_BASE;
    if (d->flux->duration != AV_NOPTS_VALUE && d->flux->duration > 0)
        return double(d->flux->duration) * av_q2d(d->flux->time_base);
    return std::numeric_limits<double>::quiet_NaN();
}

// Seconds per picture, the inverse of the rate: 30000/1001 gives about 0.0334. A film that states
// no usable rate counts as 30 pictures a second.
double DecodorAv::durataCadru() const
{
    AVRational rata = d->flux->avg_frame_rate;
    if (rata.num <= 0 || rata.den <= 0)
        rata = d->flux->r_frame_rate;
    if (rata.num <= 0 || rata.den <= 0)
        return 1.0 / 30.0;
    return av_q2d(av_inv_q(rata));
}

} // namespace

std::unique_ptr<ModulMedia::Decodor> decodorAv(const QString &cale, QSize maxim, int fire)
{
    return std::make_unique<DecodorAv>(cale, maxim, fire);
}

} // namespace Film::Intern
