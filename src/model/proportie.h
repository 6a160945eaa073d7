#pragma once

#include <QList>
#include <QString>
#include <optional>

// The eight aspect ratios a post can be framed for, narrowest first.
enum class Proportie {
    r9x16,
    r2x3,
    r4x5,
    r3x4,
    r1x1,
    r4x3,
    r191x1,
    r16x9,
};

// The label written into files and shown to the user ("9:16", "1,91:1", ...).
QString eticheta(Proportie proportie);
// Exact match against the labels; any other text gives none.
std::optional<Proportie> proportieDin(const QString &eticheta);
const QList<Proportie> &toateProportiile();

inline size_t qHash(Proportie proportie, size_t seed = 0)
{
    return ::qHash(int(proportie), seed);
}
