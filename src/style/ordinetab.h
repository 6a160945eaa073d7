#pragma once

#include <QList>

class QWidget;

// A widget joins its window's Tab order at the end, whenever it is made. Controls made after the
// rest of their window (a part of a page built once its first frame is on screen) are put back
// where they would have been had they been made with it.
namespace OrdineTab {

// The last control Tab reaches inside `radacina` (itself included), or null when there is none.
QWidget *ultimulDin(QWidget *radacina);

// Moves the controls inside `radacini` (each with whatever is inside it, in the order Tab reaches
// them now) to come right after `dupa`. Nothing moves when `dupa` is null.
void aseazaDupa(QWidget *dupa, const QList<QWidget *> &radacini);

} // namespace OrdineTab
