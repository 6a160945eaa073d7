/*
 * Turns a post and the connected accounts into one answer per chosen network, then words those
 * answers for the screens. `dinPostare` sorts the networks into those with a usable feed film and
 * those the film rules out, and `decide` runs one of two rule chains depending on `cale`. The
 * first rule that applies gives the reason. The sentence builders work on the finished decisions
 * and check no connection themselves.
 */
#include "scheduling/plecareretele.h"

#include "scheduling/mediapentruretea.h"
#include "scheduling/reteleprogramare.h"

namespace {

using PlecareRetele::Motiv;

// Publishing now: photos from this computer, a film (and a photo post's feed films) through the
// server at once, TikTok only in its own window.
Motiv motivAcumPlecare(const PlecareRetele::Postare &p, Retea retea)
{
    if (p.film) {
        if (p.faraFilm.contains(retea))
            return Motiv::faraFilm;
        // Answered before the account check, because `conectate` leaves TikTok out and it would
        // otherwise come back as not connected. A TikTok listed in `faraFilm` has already been
        // turned away above.
        if (retea == Retea::tiktok)
            return Motiv::prinTikTok;
        if (!reteleFilmAcum().contains(retea))
            return Motiv::nuAcum;
    } else if (!reteleFotografiiAcum().contains(retea)
               && !(p.cuFilmFeed.contains(retea) && Programare::cheiFilmFeed().contains(retea))) {
        return Motiv::nuAcum;
    }
    // The account is checked last, so `neconectata` means that connecting one is all that is
    // needed.
    return p.conectate.contains(retea) ? Motiv::pleaca : Motiv::neconectata;
}

// At an hour, by the server: the photo networks it publishes itself, and the networks whose feed
// film it takes (a film post's, or a photo post's own).
Motiv motivProgramatPlecare(const PlecareRetele::Postare &p, Retea retea)
{
    // Both conditions are needed: a network with a feed-film key still counts as taking no film
    // while `reteaFilmPermisa` refuses it.
    const bool peFilm = Programare::cheiFilmFeed().contains(retea) && Programare::reteaFilmPermisa(retea);
    if (p.film) {
        // A photo network that takes no film is left out by the film, not by the server.
        if (p.faraFilm.contains(retea) || (!peFilm && Programare::reteleServerului().contains(retea)))
            return Motiv::faraFilm;
        if (!peFilm)
            return Motiv::neprogramabila;
    } else if (!Programare::reteleServerului().contains(retea) && !(p.cuFilmFeed.contains(retea) && peFilm)) {
        return Motiv::neprogramabila;
    }
    return p.conectate.contains(retea) ? Motiv::pleaca : Motiv::neconectata;
}

QString frazaPentruPlecare(const QList<PlecareRetele::Decizie> &decizii, Motiv motiv, const QString &inceput)
{
    // No network with this reason gives an empty text, so the sentences can be joined without
    // stray blanks or a bare heading. Each one brings its own leading blank.
    const QStringList nume = PlecareRetele::numeScurte(PlecareRetele::cu(decizii, motiv));
    if (nume.isEmpty())
        return {};
    return QLatin1Char(' ') + inceput + nume.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace

QList<PlecareRetele::Decizie> PlecareRetele::decide(const Postare &postare)
{
    QList<Decizie> decizii;
    // Walking the offered list instead of the set gives a stable order, as a QSet has none. A
    // chosen network that is not offered gets no decision at all.
    for (const Retea retea : reteleDisponibile()) {
        if (!postare.alese.contains(retea))
            continue;
        const Motiv motiv = postare.cale == Cale::acum ? motivAcumPlecare(postare, retea) : motivProgramatPlecare(postare, retea);
        decizii << Decizie{retea, motiv};
    }
    return decizii;
}

PlecareRetele::Postare PlecareRetele::dinPostare(const PostareCampanie &postare, const QSet<Retea> &conectate)
{
    // `cale` keeps its default, `programat`; a caller asking about publishing now has to set it
    // before `decide`.
    Postare p;
    p.alese = QSet<Retea>(postare.retele.cbegin(), postare.retele.cend());
    // A post with neither photos nor films counts as a photo post here.
    p.film = postare.fotografii.isEmpty() && !postare.filmFeed.isEmpty();
    for (const Retea retea : p.alese) {
        if (!Programare::cheiFilmFeed().contains(retea))
            continue;
        // A film of another shape is enough, since the nearest one is returned for fitting. For a
        // film post the map is not empty, so none here means that the network has no proportions
        // in the table.
        if (Programare::mediaPentruRetea(retea, postare.filmFeed))
            p.cuFilmFeed.insert(retea);
        else if (p.film)
            p.faraFilm.insert(retea);
    }
    p.conectate = conectate;
    return p;
}

QList<Retea> PlecareRetele::cu(const QList<Decizie> &decizii, Motiv motiv)
{
    QList<Retea> retele;
    for (const Decizie &d : decizii) {
        if (d.motiv == motiv)
            retele << d.retea;
    }
    return retele;
}

QSet<Retea> PlecareRetele::conectate(const QUuid &idSeif)
{
    QSet<Retea> retele;
    for (const Retea retea : reteleDisponibile()) {
        if (retea == Retea::tiktok)
            continue;
        // These two are judged by whether their record can be renewed, the others by having a
        // connection.
        const bool reinnoire = retea == Retea::youtube || retea == Retea::pinterest;
        if (reinnoire ? Programare::areReinnoire(retea, idSeif) : Programare::areConexiune(retea, idSeif))
            retele.insert(retea);
    }
    return retele;
}

QString PlecareRetele::numeScurt(Retea retea)
{
    return retea == Retea::googleBusiness ? QStringLiteral("Google") : nume(retea);
}

QStringList PlecareRetele::numeScurte(const QList<Retea> &retele)
{
    QStringList nume;
    for (const Retea retea : retele)
        nume << numeScurt(retea);
    return nume;
}

QString PlecareRetele::frazaNeconectate(const QList<Decizie> &decizii)
{
    return frazaPentruPlecare(decizii, Motiv::neconectata, QStringLiteral("Neconectate, deci nu pleacă: "));
}

QString PlecareRetele::frazaNuPleaca(const QList<Decizie> &decizii)
{
    // These are all the reasons, besides `pleaca`, that the scheduled rules can give. Decisions
    // made for `Cale::acum` may also hold `nuAcum` or `prinTikTok`, which get no sentence here.
    return frazaNeconectate(decizii)
           + frazaPentruPlecare(decizii, Motiv::neprogramabila, QStringLiteral("Nu se programează încă: "))
           + frazaPentruPlecare(decizii, Motiv::faraFilm, QStringLiteral("Filmul nu poate pleca pe: "));
}

QString PlecareRetele::frazaNuAcum(const QList<Decizie> &decizii, bool film)
{
    QList<Retea> retele;
    for (const Decizie &d : decizii) {
        // Networks without an account are not listed here; `frazaNeconectate` names them.
        if (d.motiv == Motiv::nuAcum || d.motiv == Motiv::faraFilm)
            retele << d.retea;
    }
    if (retele.isEmpty())
        return {};
    const QString lista = numeScurte(retele).join(QStringLiteral(", "));
    if (film)
        return QStringLiteral("Nu pleacă acum: ") + lista
               + QStringLiteral(" (TikTok se postează de mână până la verificarea TikTok).");
    return QStringLiteral("Nu pleacă acum (publicarea lor vine la pașii următori): ") + lista + QLatin1Char('.');
}
