#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

// A modal open dialog for exactly one file (no folders, no several at once) of the given MIME
// types; "image/*" stands for every image type the application reads. None when the user
// cancels.
std::optional<QString> alegeFisier(const QStringList &tipuri, QWidget *parinte = nullptr);
