#include "platform/film/film.h"

#include "platform/film/decodorfilm.h"
#include "platform/film/ffmpeg.h"

#include <cmath>

namespace Film {

using namespace Intern;

QSize Sonda::dreapta() const
{
    if (rotatie == 90 || rotatie == 270)
        return QSize(inaltimeCodata, latimeCodata);
    return QSize(latimeCodata, inaltimeCodata);
}

Sonda sondeaza(const QString &cale)
{
    Intrare intrare = deschide(cale);
    Sonda sonda;
    if (intrare->duration != AV_NOPTS_VALUE && intrare->duration >= 0)
        sonda.durata = double(intrare->duration) / AV_TIME_BASE;

    const int video = av_find_best_stream(intrare.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(intrare.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    sonda.areAudio = audio >= 0;
    if (audio >= 0)
        sonda.codecAudio = QString::fromLatin1(avcodec_get_name(intrare->streams[audio]->codecpar->codec_id));
    if (video >= 0) {
        const AVStream *flux = intrare->streams[video];
        sonda.areVideo = true;
        sonda.latimeCodata = flux->codecpar->width;
        sonda.inaltimeCodata = flux->codecpar->height;
        sonda.rotatie = rotatie(flux);
        sonda.codecVideo = QString::fromLatin1(avcodec_get_name(flux->codecpar->codec_id));
        if (const char *format = av_get_pix_fmt_name(AVPixelFormat(flux->codecpar->format)))
            sonda.formatPixeli = QString::fromLatin1(format);
        AVRational rata = flux->avg_frame_rate;
        if (rata.num <= 0 || rata.den <= 0)
            rata = flux->r_frame_rate;
        if (rata.num > 0 && rata.den > 0)
            sonda.rataNominala = av_q2d(rata);
        if (!std::isfinite(sonda.durata) && flux->duration != AV_NOPTS_VALUE)
            sonda.durata = double(flux->duration) * av_q2d(flux->time_base);
    }
    return sonda;
}

QImage cadruLa(const QString &cale, double secunde, QSize maxim)
{
    DecodorFilm decodor(cale, maxim);
    auto cadru = decodor.cadruLa(secunde);
    if (!cadru)
        throw EroareFilm(QStringLiteral("Filmul nu are imagine la %1 s.").arg(double(unitati600(secunde)) / 600.0));
    return cadru->imagine;
}

qint64 unitati600(double secunde)
{
    if (!std::isfinite(secunde))
        return 0;
    // Far beyond any film, and safely inside a 64-bit integer.
    constexpr double limita = 1e12;
    return qint64(std::llround(std::clamp(secunde * 600.0, -limita, limita)));
}

} // namespace Film
