#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>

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

// The raw value names the section in settings, navigation steps and notifications.
QString rawValue(Sectiune sectiune);
// By raw value only; any other text names no section.
std::optional<Sectiune> sectiuneDin(const QString &text);
