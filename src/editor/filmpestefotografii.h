#pragma once

#include <QString>
#include <optional>

class SchitaPostare;

// A post holds photos or one film, so a film taken into a draft with photos drops them.

// Whether the draft takes the file as a film (by its extension).
bool esteFisierFilm(const QString &cale);

// The question asked before the film at `cale` takes the place of the draft's photos; none when
// the file is no film or the draft holds no photos.
std::optional<QString> intrebareFilmPesteFotografii(const SchitaPostare &schita, const QString &cale);
