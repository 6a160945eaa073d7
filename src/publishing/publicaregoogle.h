#pragma once

#include "model/campanie.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

// The most characters (as a reader counts them) a Business Profile post may have.
inline constexpr qsizetype limitaTextGoogle = 1500;

// One local post with the hosted photo (and the button, when there is one) on every ticked
// Business Profile location the post asks for, one after another. The first "searchUrl" Google
// gives back, or none. When only some locations took the post it throws PublicarePartiala.
QCoro::Task<std::optional<QUrl>> publicaGoogle(QUuid idSeif, QUrl fotografie, QString text,
                                               std::optional<ButonGoogle> buton, std::optional<QStringList> profiluri);
