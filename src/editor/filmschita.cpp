/*
 * Decides which networks can take the draft's film and gathers what the departure decision needs
 * to know about the draft. motivFaraFilm gives the reason for one network; reteleFaraFilm collects
 * the networks that have one, and the TikTok check and plecareaSchitei build on that set. The
 * signature of a photo's framings is made here too.
 */
#include "model/ordine.h"
#include "editor/schitapostare.h"

// Where the draft's film may go, and the photo part of the draft's signature.

namespace {

// Limits compare strictly: a film of exactly the limit passes.
std::optional<QString> motivDupaDurata(Retea retea, double durata)
{
    switch (retea) {
    case Retea::instagram:
        if (durata > 900)
            return QStringLiteral("Reel de cel mult 15 min");
        break;
    case Retea::tiktok:
        if (durata > 600)
            return QStringLiteral("cel mult 10 min");
        break;
    case Retea::linkedin:
        if (durata > 1800)
            return QStringLiteral("cel mult 30 min");
        break;
    case Retea::googleBusiness:
        return QStringLiteral("postările Google nu primesc filme");
    case Retea::threads:
        if (durata > 300)
            return QStringLiteral("cel mult 5 min");
        break;
    case Retea::pinterest:
        // motivFaraFilm has already turned away films under 3 s, so this catches those from 3 up
        // to 4: a film of 3.5 s is refused here but may pass elsewhere.
        if (durata < 4)
            return QStringLiteral("filmul are sub 4 s");
        if (durata > 900)
            return QStringLiteral("cel mult 15 min");
        break;
    case Retea::telegram:
        if (durata > 40)
            return QStringLiteral("cel mult 40 s (50 MB)");
        break;
    case Retea::facebook:
    case Retea::youtube:
    case Retea::x:
    case Retea::bluesky:
    case Retea::mastodon:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> SchitaPostare::motivFaraFilm(Retea retea) const
{
    // A photo post is refused only by YouTube, and only while it has no feed film there. This
    // branch comes first, so m_video plays no part for photos.
    if (m_tip == TipMedia::foto) {
        if (retea == Retea::youtube && !areFilmFeed(Retea::youtube))
            return QStringLiteral("doar filme");
        return std::nullopt;
    }
    // A video draft without its film yet gives no reason, so an empty result does not prove that a
    // film exists; filmulPleacaPeTikTok tests m_video itself for that.
    if (!m_video)
        return std::nullopt;
    if (m_video->durata < 3)
        return QStringLiteral("filmul are sub 3 s");
    return motivDupaDurata(retea, m_video->durata);
}

QSet<Retea> SchitaPostare::reteleFaraFilm() const
{
    QSet<Retea> retele;
    for (Retea retea : reteleDisponibile()) {
        if (motivFaraFilm(retea))
            retele.insert(retea);
    }
    return retele;
}

bool SchitaPostare::esteShortYouTube() const
{
    // The negated comparison also turns away a duration that is NaN. Exactly 180 s still counts as
    // a Short.
    if (m_tip != TipMedia::video || !m_video || !(m_video->durata <= 180))
        return false;
    // Up to the square: 9:16, 2:3, 4:5, 3:4 and 1:1.
    return int(proportiaRetelei(Retea::youtube)) <= int(Proportie::r1x1);
}

bool SchitaPostare::filmulPleacaPeTikTok() const
{
    return m_tip == TipMedia::video && m_video && m_alese.contains(Retea::tiktok)
           && !reteleFaraFilm().contains(Retea::tiktok);
}

QString FotoSchita::semnatura() const
{
    QList<Retea> retele = incadrari.keys();
    // Sorting gives equal framings the same text whatever order the keys come in.
    std::sort(retele.begin(), retele.end(), reteaVineInainte);
    QStringList elemente;
    for (Retea retea : retele) {
        const Incadrare &incadrare = incadrari[retea];
        // asprintf writes a decimal point whatever the user's locale.
        elemente << rawValue(retea) + QLatin1Char(':')
                        + QString::asprintf("%.4f-%.4f-%.3f", incadrare.centru.x(), incadrare.centru.y(), incadrare.marire);
    }
    // The form is source#network:x-y-scale, with commas between networks. Values are rounded, so a
    // centre moved from 0.50001 to 0.50002 leaves the signature unchanged. A photo without a
    // source starts directly with "#".
    return sursa.value_or(QString()) + QLatin1Char('#') + elemente.join(QLatin1Char(','));
}

bool areFilmFeedPentru(const SchitaPostare &schita, Retea retea)
{
    return schita.areFilmFeed(retea);
}

QSet<Retea> reteleCuFilmFeed(const QSet<Retea> &retele, const SchitaPostare &schita)
{
    QSet<Retea> cuFilm;
    for (Retea retea : retele) {
        if (areFilmFeedPentru(schita, retea))
            cuFilm.insert(retea);
    }
    return cuFilm;
}

PlecareRetele::Postare plecareaSchitei(const SchitaPostare &schita, PlecareRetele::Cale cale, const QSet<Retea> &conectate)
{
    PlecareRetele::Postare postare;
    postare.cale = cale;
    postare.alese = schita.alese();
    postare.film = schita.tip() == TipMedia::video;
    // Only one of the two sets is filled: a film post lists the networks that refuse it, a photo
    // post the chosen networks with a feed film of their own.
    if (postare.film)
        postare.faraFilm = schita.reteleFaraFilm();
    else
        postare.cuFilmFeed = reteleCuFilmFeed(postare.alese, schita);
    postare.conectate = conectate;
    return postare;
}
