#pragma once

#include <QList>
#include <QString>

// What start-up does, in order, for each build.
namespace Pornire {

enum class Pas {
    demo,               // demo folders and the local answering service
    setariBuildNormal,  // the work build also reads the normal build's settings
    depozit,            // the store of businesses; nothing goes on without it
    font,
    delegatNotificari,
    elementPornire,     // the login item, asked for once
    tastaAjutor,
    actualizator,       // started when the shared updater exists
    buclaPrincipala,
    buclaZilnica,
    buclaRaspunsuri,
};

QList<Pas> pasi(bool demo, bool lucru);

} // namespace Pornire
