#pragma once

#include "model/retea.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <optional>

// How the connections screen orders its twelve cards, per business: the connected networks on
// top, or the user's own order arranged by dragging. Kept in the user defaults under the
// business's vault identifier.
namespace OrdineRetele {

enum class Mod { conectateSus, manual };

QString rawValue(Mod mod);
// "Conectate sus", "Manual".
QString titlu(Mod mod);

// Spacing between rows of the list, and the height a row not yet measured stands for (with its
// spacing).
inline constexpr double spatiuRanduri = 12;
inline constexpr double inaltimeNemasurata = 76;

// Whether the screen offers a connection for the network at all; the others are "coming soon".
bool esteConectabila(Retea retea, bool lucru);
// 0 connected, 1 connectable, 2 coming soon.
int clasa(Retea retea, const QSet<Retea> &conectate, bool lucru);

// The keys: "ordineRetele.mod." / "ordineRetele.lista." and the upper-case vault identifier.
QString cheieMod(const QUuid &idSeif);
QString cheieLista(const QUuid &idSeif);

// `manual` only for the exact text "manual".
Mod modDin(const QVariant &stocat);
// The stored texts turned into networks: unknown texts and repeats are skipped (a network shows
// one card, so it is kept where it first appears), then every missing network in `Retea` order.
QList<Retea> listaDin(const QVariant &stocat);

Mod modSalvat(const QUuid &idSeif);
QList<Retea> listaSalvata(const QUuid &idSeif);
void salveazaLista(const QList<Retea> &lista, const QUuid &idSeif);
void salveazaMod(Mod mod, const QUuid &idSeif);

// The display order: the manual order as it is, or sorted by class keeping the manual order
// within each class.
QList<Retea> ordonate(Mod mod, const QList<Retea> &manuala, const QSet<Retea> &conectate, bool lucru);

// A drag of one card in progress.
struct Tragere
{
    std::optional<Retea> trasa;
    double deplasare = 0;  // offset drawn on the dragged card
    double compensare = 0; // pointer travel already turned into swaps
};

// One change of the drag of `retea`'s card with vertical translation `t`: at most one swap with
// the neighbour whose half height (plus spacing) the card passed. `inaltimi` holds the measured
// heights of the rows.
void trage(Tragere &tragere, QList<Retea> &ordine, Retea retea, double t, const QHash<Retea, double> &inaltimi);
// The end of a drag: the card returns to its slot.
void lasa(Tragere &tragere);

// Moves the network one place up (-1) or down (+1); false when it is already at that end.
bool muta(QList<Retea> &ordine, Retea retea, int pas);

} // namespace OrdineRetele
