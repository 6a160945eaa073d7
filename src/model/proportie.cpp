/*
 * Keeps the label and the numeric ratio of each proportion in one table and answers lookups from
 * it both ways. From a proportion, date() goes straight to its row; from a text, proportieDin()
 * compares the labels row by row.
 */
#include "model/proportie.h"

namespace {

struct Date {
    Proportie proportie;
    const char *eticheta;
    double raport;
};

// Row order must follow the enum: date() uses the enumerator's number as the index, so a swapped
// row would give r4x5 the label and ratio of r3x4.
constexpr Date tabel[] = {
    {Proportie::r9x16, "9:16", 9.0 / 16.0},
    {Proportie::r2x3, "2:3", 2.0 / 3.0},
    {Proportie::r4x5, "4:5", 4.0 / 5.0},
    {Proportie::r3x4, "3:4", 3.0 / 4.0},
    {Proportie::r1x1, "1:1", 1.0},
    {Proportie::r4x3, "4:3", 4.0 / 3.0},
    {Proportie::r191x1, "1,91:1", 1.91},
    {Proportie::r16x9, "16:9", 16.0 / 9.0},
};

const Date &date(Proportie proportie)
{
    return tabel[static_cast<int>(proportie)];
}

} // namespace

QString eticheta(Proportie proportie)
{
    return QString::fromLatin1(date(proportie).eticheta);
}

QString rawValue(Proportie proportie)
{
    return eticheta(proportie);
}

QString nume(Proportie proportie)
{
    return eticheta(proportie);
}

std::optional<Proportie> proportieDin(const QString &text)
{
    for (const Date &d : tabel) {
        if (text == QLatin1String(d.eticheta))
            return d.proportie;
    }
    return std::nullopt;
}

double raport(Proportie proportie)
{
    return date(proportie).raport;
}

const QList<Proportie> &toateProportiile()
{
    static const QList<Proportie> toate = [] {
        QList<Proportie> lista;
        for (const Date &d : tabel)
            lista.append(d.proportie);
        return lista;
    }();
    return toate;
}
