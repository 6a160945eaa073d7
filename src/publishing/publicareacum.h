#pragma once

#include "model/campanie.h"
#include "model/retea.h"
#include "publishing/imaginepregatita.h"
#include "publishing/rezultatpublicare.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

class Firma;

// Publishes one post at once on every network that has photos in `imagini`, one network after
// another in their fixed order, and gives one outcome per such network in that order. It never
// throws: a network's failure is its outcome and the next network still goes.
// Photos are hosted on the own server for the networks that fetch them by address (each local
// file once per run); the copies are deleted at the end, except those Google Business Profile used.
QCoro::Task<QList<RezultatPublicare>> publicaAcum(QMap<Retea, QList<ImaginePregatita>> imagini,
                                                  QMap<Retea, QString> texte, Firma &firma,
                                                  std::optional<ButonGoogle> butonGoogle,
                                                  QMap<Retea, QString> titluri,
                                                  std::optional<QStringList> profilGoogle);
