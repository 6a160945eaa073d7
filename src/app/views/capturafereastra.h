#pragma once

#include <QString>

class QWidget;

namespace Demo {

// Among the top-level windows, the first visible one with this title; else, searching from the
// last backwards, the first with this title that has content; else none.
QWidget *fereastraCuTitlul(const QString &titlu);

// Demo build only: renders a window (the one titled `titlu`, else the first suitable one) with its
// title bar where the platform allows, and writes it as PNG to `cale`. Only ".png" files inside
// the demo folder are written; anything else, and every failure, writes nothing.
void capturaFereastra(const QString &cale, const QString &titlu = {});

} // namespace Demo
