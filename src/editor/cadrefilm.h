#pragma once

#include "model/retea.h"
#include "publishing/videopregatit.h"

#include <QImage>
#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

// Up to `numar` small upright pictures (at most 240 x 240) at the middles of `numar` equal slices
// of the film, in time order. A picture that cannot be made is left out; a film that cannot be
// read gives none. Runs off the GUI thread.
QCoro::Task<QList<QImage>> extrageCadre(VideoPregatit film, int numar);

// The moments `extrageCadre` asks for. A length that is not a finite number counts as 0.
QList<double> momenteCadre(double durata, int numar);

// The still shown behind a film frame while its player has no picture: half the length, at most
// 1.5 s; 0 for a length that is zero, negative or not a number.
double secundaPoster(double durata);

// The short reason on a network's film icon; no network has one.
std::optional<QString> motivScurtFilm(Retea retea);
