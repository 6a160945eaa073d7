/*
 * Holds one process-wide lock flag and emits its change signal only when the value really differs.
 */
#include "app/stareblocare.h"

StareBlocare &StareBlocare::instanta()
{
    static StareBlocare *stare = new StareBlocare;
    return *stare;
}

void StareBlocare::setBlocat(bool blocat)
{
    if (blocat == m_blocat)
        return;
    m_blocat = blocat;
    emit blocatChanged(blocat);
}

#include "moc_stareblocare.cpp"
