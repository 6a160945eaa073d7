#pragma once

#include "model/campanie.h"
#include "model/retea.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

// Which of a post's chosen networks it goes to, and why it does not go to the others. One answer
// for every screen that says so: the editor's schedule question and its outcome, the publish
// sheet, the calendar's campaign question. Pure: the connections are handed in.
namespace PlecareRetele {

// Published now from this computer (and the server for films), or by the server at its hour.
enum class Cale { acum, programat };

enum class Motiv {
    pleaca,
    // A film going to TikTok through the TikTok window, by the user's own hand.
    prinTikTok,
    // It could go, but the business has no account connected there.
    neconectata,
    // The server does not publish there at an hour.
    neprogramabila,
    // Publishing now does not reach it yet.
    nuAcum,
    // The film cannot go there (too long, too short, the wrong shape, a network without films).
    faraFilm,
};

struct Postare
{
    Cale cale = Cale::programat;
    QSet<Retea> alese;
    // A film post; otherwise photos, with some networks perhaps taking a feed film of their own.
    bool film = false;
    QSet<Retea> cuFilmFeed;
    // The networks the film cannot go to (a film post only).
    QSet<Retea> faraFilm;
    QSet<Retea> conectate;
};

struct Decizie
{
    Retea retea = Retea::facebook;
    Motiv motiv = Motiv::pleaca;
    bool operator==(const Decizie &) const = default;
};

// A campaign post as the server would take it at its hour: a post without photos is its feed
// films' post, and a network that takes films but none of these stays out with the film.
Postare dinPostare(const PostareCampanie &postare, const QSet<Retea> &conectate);

// Every chosen network of the offered ones, in their order, with its answer.
QList<Decizie> decide(const Postare &postare);
QList<Retea> cu(const QList<Decizie> &decizii, Motiv motiv);
inline QList<Retea> pleaca(const QList<Decizie> &decizii)
{
    return cu(decizii, Motiv::pleaca);
}

// Whether the business has the account a network publishes through: a ticked Facebook page or
// Google profile, a YouTube or Pinterest record the server can renew, any other record with its
// key. TikTok signs in in its own window and never counts here.
QSet<Retea> conectate(const QUuid &idSeif);

// The short names of the sentences: "Google" for Google Business Profile.
QString numeScurt(Retea retea);
QStringList numeScurte(const QList<Retea> &retele);

// " Neconectate, deci nu pleacă: LinkedIn, Threads.", or empty when every network that could go has
// its account.
QString frazaNeconectate(const QList<Decizie> &decizii);
// What does not go at an hour, in the outcome's words, each sentence after one blank: " Neconectate, deci nu
// pleacă: LinkedIn, Threads." for the networks without an account, " Nu se programează încă:
// TikTok." for those the server does not publish at an hour, " Filmul nu poate pleca pe: Google."
// for those the film does not fit. Empty when everything goes.
QString frazaNuPleaca(const QList<Decizie> &decizii);
// The publish sheet's line for what publishing now does not reach (the film's form always names
// the TikTok window); none when nothing is left out that way.
QString frazaNuAcum(const QList<Decizie> &decizii, bool film);

} // namespace PlecareRetele
