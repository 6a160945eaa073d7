#pragma once

#include "model/retea.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One extra field that only some networks show in their editing panel. The name is the label,
// the field's identity and the key under which the panel holds its value.
struct CampRetea
{
    enum class Tip { alegere, text, textLung, comutator, coperta, colaboratori };

    QString nume;
    QSet<Retea> retele;
    Tip tip = Tip::text;
    QStringList optiuni; // only for `alegere`, in display order; the first is the default
};

// The catalogue, built once with Pinterest in "Text" when `pinterestActiv()` holds.
const QList<CampRetea> &campuriRetea();
// The same catalogue for a given build; `campuriRetea` is this with `pinterestActiv()`.
QList<CampRetea> construiesteCampuriRetea(bool pinterest);
// The rows of the catalogue a network's panel shows, in catalogue order; "Copertă" only for a film.
QList<CampRetea> campuriPentru(const QList<CampRetea> &catalog, Retea retea, bool film);

// A collaborator name as typed, reduced to what is stored: no "@", no spaces, lower case.
QString normalizeazaColaborator(const QString &text);
// Adds the normalised input to the list unless it is empty or already there. True when added.
bool adaugaColaborator(QStringList &colaboratori, const QString &text);
