#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// A modal open dialog for exactly one file (no folders, no several at once) of the given MIME
// types; "image/*" stands for every image type the application reads. None when the user
// cancels.
std::optional<QString> alegeFisier(const QStringList &tipuri, QWidget *parinte = nullptr);

// What stands in for the dialog of `alegeFisier`; tests choose through it, none restores the dialog.
using DialogFisier = std::function<std::optional<QString>(const QStringList &tipuri)>;
void folosesteDialogFisier(DialogFisier dialog);

// The modal open dialog for several files (no folders) of the given MIME types, all offered in one
// filter; "image/*" stands for every image type the application reads and "video/*" for the films
// it takes. The chosen files come back sorted by file name; empty when the user cancels.
QStringList alegeFisiere(const QStringList &tipuri, QWidget *parinte = nullptr);

// What stands in for the dialog of `alegeFisiere`: the files as a dialog would return them,
// unsorted. Tests choose through it; none restores the dialog.
using DialogFisiere = std::function<QStringList(const QStringList &tipuri)>;
void folosesteDialogFisiere(DialogFisiere dialog);
