#pragma once

#include "model/proportie.h"
#include "model/retea.h"
#include "model/tipmedia.h"

#include <QList>

// The proportions each network prefers, first the default, for photos and for films.
const QList<Proportie> &proportiiPreferate(Retea retea, TipMedia tip);

// The proportions a network lets the user choose, for photos and for films. Each list begins
// with the preferred list of the same kind.
const QList<Proportie> &proportiiPermise(Retea retea, TipMedia tip);

// The entry of `proportii` nearest to the shape `latime` x `inaltime`, measured as the factor
// between the shapes; on a tie the earlier entry wins. A height of zero or less, a width of zero
// or a negative width gives the first entry. `proportii` must not be empty.
Proportie proportiaCeaMaiApropiata(const QList<Proportie> &proportii, qint64 latime, qint64 inaltime);
