#include "model/proportiiretele.h"

#include <cmath>

namespace {

using P = Proportie;

struct Preferinte {
    QList<Proportie> foto;
    QList<Proportie> video;
};

const Preferinte &preferinte(Retea retea)
{
    static const Preferinte facebook{{P::r4x5}, {P::r4x5}};
    static const Preferinte instagram{{P::r4x5}, {P::r9x16}};
    static const Preferinte tiktok{{P::r9x16}, {P::r9x16}};
    static const Preferinte youtube{{P::r16x9}, {P::r9x16, P::r16x9}};
    static const Preferinte linkedin{{P::r191x1, P::r1x1, P::r4x5}, {P::r4x5, P::r1x1, P::r16x9}};
    static const Preferinte googleBusiness{{P::r4x3}, {P::r4x3}};
    static const Preferinte threads{{P::r4x5}, {P::r9x16}};
    static const Preferinte patrat{{P::r1x1}, {P::r1x1}};
    static const Preferinte pinterest{{P::r2x3}, {P::r9x16}};
    static const Preferinte telegram{{P::r4x5, P::r1x1, P::r191x1, P::r9x16, P::r16x9},
                                     {P::r9x16, P::r4x5, P::r1x1, P::r16x9}};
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

const Preferinte &tabelProportiiPermise(Retea retea)
{
    static const Preferinte facebook{{P::r4x5, P::r1x1, P::r191x1, P::r9x16}, {P::r4x5, P::r9x16, P::r1x1, P::r16x9}};
    static const Preferinte instagram{{P::r4x5, P::r1x1, P::r191x1}, {P::r9x16, P::r4x5, P::r1x1}};
    static const Preferinte tiktok{{P::r9x16, P::r1x1, P::r3x4}, {P::r9x16}};
    static const Preferinte youtube{{P::r16x9}, {P::r9x16, P::r16x9}};
    static const Preferinte linkedin{{P::r191x1, P::r1x1, P::r4x5}, {P::r4x5, P::r1x1, P::r16x9, P::r9x16}};
    static const Preferinte googleBusiness{{P::r4x3, P::r1x1}, {P::r4x3, P::r16x9, P::r1x1}};
    static const Preferinte threads{{P::r4x5, P::r1x1, P::r191x1, P::r9x16}, {P::r9x16, P::r4x5, P::r1x1, P::r16x9}};
    static const Preferinte patrat{{P::r1x1}, {P::r1x1}};
    static const Preferinte pinterest{{P::r2x3, P::r1x1, P::r9x16}, {P::r9x16, P::r2x3, P::r1x1}};
    static const Preferinte telegram{{P::r4x5, P::r1x1, P::r191x1, P::r9x16, P::r16x9},
                                     {P::r9x16, P::r4x5, P::r1x1, P::r16x9}};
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
    const Preferinte &p = tabelProportiiPermise(retea);
    return tip == TipMedia::foto ? p.foto : p.video;
}

const QList<Proportie> &proportiiPreferate(Retea retea, TipMedia tip)
{
    const Preferinte &p = preferinte(retea);
    return tip == TipMedia::foto ? p.foto : p.video;
}

Proportie proportiaCeaMaiApropiata(const QList<Proportie> &proportii, qint64 latime, qint64 inaltime)
{
    Q_ASSERT(!proportii.isEmpty());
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
        if (std::abs(std::log(raport(p)) - tinta) < std::abs(std::log(raport(candidat)) - tinta))
            candidat = p;
    }
    return candidat;
}
