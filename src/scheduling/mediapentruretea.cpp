/*
 * Picks a network's feed film by walking its row in the preference table and taking the first
 * proportion present in `filme`, or else the nearest shape, flagged for fitting.
 */
#include "scheduling/mediapentruretea.h"

#include <cmath>

const QMap<Retea, QList<Proportie>> &Programare::proportiiFilmFeed()
{
    using P = Proportie;
    static const QMap<Retea, QList<Proportie>> tabel{
        {Retea::facebook, {P::r4x5, P::r9x16, P::r1x1, P::r16x9}},
        {Retea::instagram, {P::r9x16, P::r4x5, P::r1x1}},
        {Retea::linkedin, {P::r4x5, P::r1x1, P::r16x9, P::r9x16}},
        {Retea::youtube, {P::r16x9, P::r9x16}},
        {Retea::threads, {P::r9x16, P::r4x5, P::r1x1, P::r16x9}},
        {Retea::telegram, {P::r9x16, P::r4x5, P::r1x1, P::r16x9}},
        {Retea::pinterest, {P::r9x16, P::r2x3, P::r1x1}},
    };
    return tabel;
}

std::optional<Programare::MediaRetea> Programare::mediaPentruRetea(Retea retea, const QMap<Proportie, QString> &filme)
{
    const auto rand = proportiiFilmFeed().constFind(retea);
    // Past this guard both the row and `filme` hold something, so `first()` and `constBegin()`
    // below are valid.
    if (rand == proportiiFilmFeed().constEnd() || rand->isEmpty() || filme.isEmpty())
        return std::nullopt;
    for (const Proportie p : *rand) {
        const auto film = filme.constFind(p);
        if (film != filme.constEnd())
            return MediaRetea{p, *film, false};
    }
    const Proportie prima = rand->first();
    const double tinta = raport(prima);
    auto cea = filme.constBegin();
    // The logarithm makes twice as wide and half as wide equally far. YouTube with just 4:5 and
    // 1:1 films: from 16:9 they lie about 0.80 and 0.58 away, so the 1:1 film is returned for
    // 16:9.
    double distantaCea = std::abs(std::log(raport(cea.key()) / tinta));
    for (auto it = std::next(filme.constBegin()); it != filme.constEnd(); ++it) {
        const double distanta = std::abs(std::log(raport(it.key()) / tinta));
        if (distanta < distantaCea) {
            cea = it;
            distantaCea = distanta;
        }
    }
    return MediaRetea{prima, cea.value(), true};
}
