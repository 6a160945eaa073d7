#pragma once

#include "model/campanie.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// Posts due too far ahead for the server wait on this computer, in the settings, each with a
// reminder a day before its moment that is withdrawn once the post reaches the server.
namespace PostariAmanate {

// One deferred post (with photos or a film).
struct Film
{
    QString id;       // the job identifier of the post
    QUuid firma;
    QString campanie; // the campaign folder's name
    QString postare;  // the post's id in its campaign
    QString titlu;
    QDateTime cand;   // the post's moment

    bool operator==(const Film &) const = default;
};

// The settings key of the list.
inline const QString cheie = QStringLiteral("postariAmanate");
// Where a stored value that is not a JSON array is kept before the list is first written over it.
inline const QString cheieNecitita = QStringLiteral("postariAmanateNecitite");

// The stored list decoded as a whole: empty when it is absent or anything in it does not decode.
QList<Film> citeste();
// Stores `lista`. Stored entries that do not decode keep their places; the decodable ones give
// way to the films of `lista`, in order.
void scrie(const QList<Film> &lista);
// The first stored film with this job identifier.
std::optional<Film> gaseste(const QString &id);
// Defers a campaign post: stored at the end of the list (in place of an earlier deferral of the
// same post) with a reminder for exactly 24 hours before its moment; no reminder in the demo
// build or when that moment has already come.
void amana(const PostareCampanie &postare, const Campanie &campanie, const QUuid &firma);
// Removes the post and withdraws its pending reminder; an unknown id changes nothing.
void scoate(const QString &id);

// The identifier of a deferred post's reminder.
QString idReminder(const QString &id);

// What the deferred-posts pass works with; tests give their own clock and scheduler.
struct Trecere
{
    std::function<QDateTime()> acum;
    // Called on a background thread.
    std::function<QList<Campanie>()> campanii;
    std::function<QCoro::Task<QStringList>(QUuid)> trimiteConturile;
    std::function<QCoro::Task<bool>(PostareCampanie, Campanie, QUuid, bool)> programeaza;
    bool demo = false;

    // The application's own: the scheduling clock, every campaign root, the server.
    static Trecere aplicatiei();
};

// Hands the deferred posts that came within the server's window to scheduling, one at a time,
// and drops those whose moment passed or whose campaign or post is gone or ticked as posted.
// A failed push or scheduling keeps the post for the next pass. Never throws; does nothing in
// the demo build.
QCoro::Task<> verifica();
QCoro::Task<> verifica(Trecere trecere);

} // namespace PostariAmanate
