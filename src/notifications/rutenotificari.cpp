/*
 * Creates the single relay for notification routes on first use and never deletes it.
 */
#include "notifications/rutenotificari.h"

RuteNotificari &RuteNotificari::comun()
{
    static RuteNotificari *instanta = new RuteNotificari;
    return *instanta;
}

#include "moc_rutenotificari.cpp"
