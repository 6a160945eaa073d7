#pragma once

#include "update/stareactualizare.h"

#include <QList>
#include <QString>
#include <optional>

// What the update window shows for a step, apart from any widget.
namespace PrezentareActualizare {

QString titlu(const StareActualizare::Pas &pas);
QString subtitlu(const StareActualizare::Pas &pas);

struct Bara
{
    std::optional<double> fractie; // none: the sliding capsule
    std::optional<QString> legenda;
};

struct Mijloc
{
    enum class Fel { nimic, noutati, bara };
    Fel fel = Fel::nimic;
    Bara bara;
};
Mijloc mijloc(const StareActualizare::Pas &pas);

// "4,3 MB din 8,8 MB": decimal megabytes with one decimal and a comma.
QString legendaMarime(quint64 primit, quint64 total);
// The width of the filled part of a bar `latime` wide: never under 8, the whole bar from 1 up.
double latimeUmplere(double latime, double fractie);

struct Buton
{
    enum class Actiune { alege, anuleaza, confirma };
    enum class Tasta { niciuna, escape, enter };

    QString eticheta;
    Actiune actiune = Actiune::alege;
    AlegereActualizare alegere = AlegereActualizare::amana;
    Tasta tasta = Tasta::niciuna;
    bool accent = false;

    bool operator==(const Buton &) const = default;
};
// The buttons from left to right.
QList<Buton> butoane(const StareActualizare::Pas &pas);

} // namespace PrezentareActualizare
