#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The twelve networks, in the fixed order in which they are listed, stored and iterated.
enum class Retea {
    facebook,
    instagram,
    tiktok,
    youtube,
    linkedin,
    googleBusiness,
    threads,
    x,
    pinterest,
    bluesky,
    mastodon,
    telegram,
};

// The raw value names keys, files, vault records and server paths.
QString rawValue(Retea retea);
// Display name, shown to the user.
QString nume(Retea retea);
// Exact, case-sensitive match against the raw values.
std::optional<Retea> reteaDin(const QString &rawValue);
// All twelve, in ordinal order.
const QList<Retea> &toateRetelele();

// True in the work build only; fixed for the life of the process. Lists of networks the system
// acts on append Pinterest only when this holds.
bool pinterestActiv();

// The networks the application serves, in the order the editor, its previews, the publish window
// and the film rules go through them: x, Bluesky and Mastodon are never among them, Pinterest
// comes last in the work build only.
const QList<Retea> &reteleDisponibile();

// Networks a film can be published to at once.
const QSet<Retea> &reteleFilmAcum();
// Networks photos can be published to at once.
const QSet<Retea> &reteleFotografiiAcum();
// Networks that take a single photo per post.
const QSet<Retea> &reteleOFotografie();

// A set of networks as their raw values, in ordinal order.
QStringList rawValues(const QSet<Retea> &retele);
// The networks named by raw values; unknown texts are skipped, repeats count once.
QSet<Retea> reteleDin(const QStringList &rawValues);
// A set in ordinal order.
QList<Retea> inOrdine(const QSet<Retea> &retele);

inline size_t qHash(Retea retea, size_t seed = 0)
{
    return ::qHash(rawValue(retea), seed);
}
