#pragma once

#include "model/campanie.h"
#include "model/ordine.h"
#include "model/retea.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// Which networks a timed job can reach through the server, and under which result key.
namespace Programare {

// The networks whose photos the server publishes, in their fixed order; pinterest is last and
// only in the work build.
QList<Retea> reteleServerului();
// Result keys of a story film and of a feed film per network.
const QMap<Retea, QString> &cheiFilm();
const QMap<Retea, QString> &cheiFilmFeed();

// A ticked Facebook page, a ticked Google profile, or else a key record that is a JSON object with
// "access_token". Anything unreadable (vault failure included) is no connection.
bool areConexiune(Retea retea, const QUuid &idSeif);
// A key record the server can renew by itself ("refresh_token"): what YouTube and Pinterest need.
bool areReinnoire(Retea retea, const QUuid &idSeif);
QList<Retea> reteleConectate(const QUuid &idSeif);
std::optional<QString> cheieFilm(Retea retea, const QUuid &idSeif, const QList<Retea> &conectate);
// The story-film keys of a post's job; none when the story file is gone.
QStringList reteleDeProgramat(const PostareCampanie &postare, const QUuid &idSeif);
// The networks that take one of the feed films, each with its feed-film key.
QMap<Retea, QString> reteleProgramabile(const QMap<Proportie, QString> &filme, const QList<Retea> &retele,
                                        const QUuid &idSeif);
bool reteaFilmPermisa(Retea retea);

} // namespace Programare

