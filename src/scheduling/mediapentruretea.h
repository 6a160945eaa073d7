#pragma once

#include "model/proportie.h"
#include "model/retea.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace Programare {

// The feed-film proportions each network accepts, most preferred first. Networks without an
// entry never get a feed film. Not the same lists as the editor's preferred film proportions:
// these say which of a post's ready-made films a network can take as it is.
const QMap<Retea, QList<Proportie>> &proportiiFilmFeed();

// The feed film a network receives and the proportion it receives it in.
struct MediaFilmFeed
{
    Proportie proportie;
    QString fisier;
    // The file is another proportion's film, to be fitted to `proportie`.
    bool ceaMaiApropiata = false;

    bool operator==(const MediaFilmFeed &) const = default;
};

// Of a post's feed films (one file per proportion), the one the network gets: the first of its
// proportions that has a film, else the film whose shape is nearest to its first proportion. None
// when the network takes no feed film or there is none. Does not look at the files.
std::optional<MediaFilmFeed> mediaPentruRetea(Retea retea, const QMap<Proportie, QString> &filme);

} // namespace Programare
