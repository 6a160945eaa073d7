#pragma once

#include <QList>
#include <QString>

// The seven sections of a business page, in the order they are listed.
enum class Sectiune {
    postari,
    calendar,
    statistici,
    reviewuri,
    mesaje,
    notificari,
    setari,
};

inline const QList<Sectiune> &toateSectiunile()
{
    static const QList<Sectiune> toate{Sectiune::postari,  Sectiune::calendar,   Sectiune::statistici,
                                       Sectiune::reviewuri, Sectiune::mesaje,    Sectiune::notificari,
                                       Sectiune::setari};
    return toate;
}

inline size_t qHash(Sectiune sectiune, size_t seed = 0)
{
    return ::qHash(int(sectiune), seed);
}
