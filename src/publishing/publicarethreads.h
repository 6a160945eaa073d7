#pragma once

#include "publishing/rezultatpublicare.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <qcoro/qcorotask.h>

// The most characters (as a reader counts them) a Threads post may have, and the most photos of
// a carousel.
inline constexpr qsizetype limitaTextThreads = 500;
inline constexpr qsizetype limitaFotografiiThreads = 20;

// The post on the business's Threads account: one photo as an image post, several as a carousel
// of the first 20. A text over 500 characters fails before any request.
QCoro::Task<PostarePlecata> publicaThreads(QUuid idSeif, QList<QUrl> fotografii, QString text);

// Returns once the container reports "FINISHED" or "PUBLISHED"; fails for "ERROR" or "EXPIRED"
// (with Threads' own reason when it gives one) and after 30 reads, each followed by a 2-second
// pause. `radacina` includes the version path.
QCoro::Task<> asteaptaContainerThreads(QString idContainer, QUrl radacina, QString cheie);
