/*
 * Holds the aspect ratios for each network and picks the one nearest to a given picture or film.
 * The two list functions share one lookup, which selects the network's record, and then take its
 * photo or film half. The picker works on whichever list it is handed and knows nothing of
 * networks. The records are function statics, so the references handed out stay valid while the
 * program runs.
 */
#include "model/proportiiretele.h"

#include <cmath>

namespace {

using P = Proportie;

struct Preferinte {
    QList<Proportie> foto;
    QList<Proportie> video;
};

// Per network and kind of media: the ratios preferred, in order, and all those it takes.
struct ProportiiRetea {
    Preferinte preferate;
    Preferinte permise;
};

const ProportiiRetea &proportiiRetelei(Retea retea)
{
    // In each record the first pair is the preferred lists and the second the permitted ones;
    // inside a pair photos come before films. The first preferred entry is the default.
    static const ProportiiRetea facebook{
        {{P::r4x5}, {P::r4x5}},
        {{P::r4x5, P::r1x1, P::r191x1, P::r9x16}, {P::r4x5, P::r9x16, P::r1x1, P::r16x9}}};
    static const ProportiiRetea instagram{
        {{P::r4x5}, {P::r9x16}},
        {{P::r4x5, P::r1x1, P::r191x1}, {P::r9x16, P::r4x5, P::r1x1}}};
    static const ProportiiRetea tiktok{
        {{P::r9x16}, {P::r9x16}},
        {{P::r9x16, P::r1x1, P::r3x4}, {P::r9x16}}};
    static const ProportiiRetea youtube{
        {{P::r16x9}, {P::r9x16, P::r16x9}},
        {{P::r16x9}, {P::r9x16, P::r16x9}}};
    static const ProportiiRetea linkedin{
        {{P::r191x1, P::r1x1, P::r4x5}, {P::r4x5, P::r1x1, P::r16x9}},
        {{P::r191x1, P::r1x1, P::r4x5}, {P::r4x5, P::r1x1, P::r16x9, P::r9x16}}};
    static const ProportiiRetea googleBusiness{
        {{P::r4x3}, {P::r4x3}},
        {{P::r4x3, P::r1x1}, {P::r4x3, P::r16x9, P::r1x1}}};
    static const ProportiiRetea threads{
        {{P::r4x5}, {P::r9x16}},
        {{P::r4x5, P::r1x1, P::r191x1, P::r9x16}, {P::r9x16, P::r4x5, P::r1x1, P::r16x9}}};
    static const ProportiiRetea patrat{
        {{P::r1x1}, {P::r1x1}},
        {{P::r1x1}, {P::r1x1}}};
    static const ProportiiRetea pinterest{
        {{P::r2x3}, {P::r9x16}},
        {{P::r2x3, P::r1x1, P::r9x16}, {P::r9x16, P::r2x3, P::r1x1}}};
    static const ProportiiRetea telegram{
        {{P::r4x5, P::r1x1, P::r191x1, P::r9x16, P::r16x9}, {P::r9x16, P::r4x5, P::r1x1, P::r16x9}},
        {{P::r4x5, P::r1x1, P::r191x1, P::r9x16, P::r16x9}, {P::r9x16, P::r4x5, P::r1x1, P::r16x9}}};
    switch (retea) {
    case Retea::facebook:
        return facebook;
    case Retea::instagram:
        return instagram;
    case Retea::tiktok:
        return tiktok;
    case Retea::youtube:
        return youtube;
    case Retea::linkedin:
        return linkedin;
    case Retea::googleBusiness:
        return googleBusiness;
    case Retea::threads:
        return threads;
    // These three networks share the square-only record, which also serves a value outside the
    // enum.
    case Retea::x:
    case Retea::bluesky:
    case Retea::mastodon:
        return patrat;
    case Retea::pinterest:
        return pinterest;
    case Retea::telegram:
        return telegram;
    }
    return patrat;
}

} // namespace

const QList<Proportie> &proportiiPermise(Retea retea, TipMedia tip)
{
    const Preferinte &p = proportiiRetelei(retea).permise;
    return tip == TipMedia::foto ? p.foto : p.video;
}

const QList<Proportie> &proportiiPreferate(Retea retea, TipMedia tip)
{
    const Preferinte &p = proportiiRetelei(retea).preferate;
    return tip == TipMedia::foto ? p.foto : p.video;
}

Proportie proportiaCeaMaiApropiata(const QList<Proportie> &proportii, qint64 latime, qint64 inaltime)
{
    Q_ASSERT(!proportii.isEmpty());
    // Q_ASSERT vanishes in release builds, so an empty list still has to give an answer there.
    if (proportii.isEmpty())
        return Proportie::r1x1;
    Proportie candidat = proportii.first();
    if (inaltime <= 0)
        return candidat;
    // A width of zero gives -inf and a negative one NaN: every distance then compares false,
    // so the first entry stays.
    const double tinta = std::log(double(latime) / double(inaltime));
    for (qsizetype i = 1; i < proportii.size(); ++i) {
        const Proportie p = proportii.at(i);
        // Logarithms turn the distance into a factor. For 1450 x 1000 against 1:1 and 1.91:1 the
        // factors are 1.45 and about 1.32, so 1.91:1 wins, while plain differences of 0.45 and
        // 0.46 would pick 1:1. The strict comparison keeps the earlier entry on a tie.
        if (std::abs(std::log(raport(p)) - tinta) < std::abs(std::log(raport(candidat)) - tinta))
            candidat = p;
    }
    return candidat;
}
