#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Where the application's file dialogs open: the folder in which the user last chose something
// (in any of them, kept across starts), else the user's pictures folder. Never the program's
// working directory, which means nothing to the user.
namespace FolderDialog {

QString inceput();
// Remembers the folder that holds `ales`, a chosen file or folder; an empty choice changes nothing.
void noteaza(const QString &ales);
// Opens `dialog` at `inceput()` and remembers where the user accepts it.
void pregateste(QFileDialog &dialog);
// One existing file chosen through the application's file dialog there; empty when cancelled.
QString alegeUnFisier(QWidget *parinte, const QString &titlu, const QString &filtru);

} // namespace FolderDialog
