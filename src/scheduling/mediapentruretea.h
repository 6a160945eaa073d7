#pragma once

#include "model/proportie.h"
#include "model/retea.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace Programare {

// The feed-film proportions each network accepts, most preferred first. Networks without a row
// never take a feed film. Not the editor's film lists: those steer framing, these steer publishing.
const QMap<Retea, QList<Proportie>> &proportiiFilmFeed();

// The feed film a network receives and in which proportion.
struct MediaRetea
{
    Proportie proportie;
    QString fisier;
    // True when none of the network's proportions has a film and `fisier` is the nearest other
    // one, which has to be fitted to `proportie`.
    bool ceaMaiApropiata = false;

    bool operator==(const MediaRetea &) const = default;
};

// The first of the network's proportions that has a film; else its first proportion with the film
// whose shape is nearest (by the factor between the ratios; the first met wins a tie). Pure: the
// files are not looked at.
std::optional<MediaRetea> mediaPentruRetea(Retea retea, const QMap<Proportie, QString> &filme);

} // namespace Programare
