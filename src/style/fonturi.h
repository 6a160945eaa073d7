#pragma once

#include <QFont>

// The widget's font `baza` at `pixeli` pixels and of weight `greutate`, its letters `spatiere`
// pixels further apart.
QFont fontDin(const QFont &baza, int pixeli, QFont::Weight greutate, double spatiere);
