#pragma once

#include "model/retea.h"

#include <QString>
#include <QStringList>

// Plain, case-sensitive text order, never a localised or numeric-aware one: capitals before small
// letters, "10" before "9".

// True when the file name (last path component) of `a` comes strictly before that of `b`,
// comparing the code points of their canonical composed forms.
bool comparaNumeFisiere(const QString &a, const QString &b);

// Sorts files by name; files of the same name keep the order they came in.
void sorteazaFisiereDupaNume(QStringList &fisiere);

// Network entries are ordered by raw value: bluesky, facebook, googleBusiness, instagram, ...
bool reteaVineInainte(Retea a, Retea b);
