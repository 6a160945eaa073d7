#pragma once

#include <QList>
#include <QString>
#include <optional>

// The eight aspect ratios a post can be framed for, in the fixed order in which every proportion
// is worked through.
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

// The label written into files and shown to the user ("9:16", "1,91:1", ...). It is also the
// stored form and the identity of a proportion.
QString eticheta(Proportie proportie);
QString rawValue(Proportie proportie);
QString nume(Proportie proportie);
// Exact match against the labels (case, spaces and the decimal comma included); any other text
// gives none.
std::optional<Proportie> proportieDin(const QString &eticheta);
// Width divided by height.
double raport(Proportie proportie);
const QList<Proportie> &toateProportiile();

inline size_t qHash(Proportie proportie, size_t seed = 0)
{
    return ::qHash(int(proportie), seed);
}
