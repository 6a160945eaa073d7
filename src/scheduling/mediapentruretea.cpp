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

std::optional<Programare::MediaFilmFeed> Programare::mediaPentruRetea(Retea retea, const QMap<Proportie, QString> &filme)
{
    const auto rand = proportiiFilmFeed().constFind(retea);
    if (rand == proportiiFilmFeed().cend() || filme.isEmpty())
        return std::nullopt;
    for (Proportie p : *rand) {
        const auto film = filme.constFind(p);
        if (film != filme.cend())
            return MediaFilmFeed{p, *film, false};
    }
    const Proportie prima = rand->first();
    const double tinta = raport(prima);
    auto distanta = [tinta](Proportie p) { return std::abs(std::log(raport(p) / tinta)); };
    auto cea = filme.cbegin();
    for (auto it = std::next(filme.cbegin()); it != filme.cend(); ++it) {
        if (distanta(it.key()) < distanta(cea.key()))
            cea = it;
    }
    return MediaFilmFeed{prima, cea.value(), true};
}
