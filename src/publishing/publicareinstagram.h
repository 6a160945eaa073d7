#pragma once

#include "publishing/rezultatpublicare.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <qcoro/qcorotask.h>

// One photo as an image post on the business's Instagram account: its container is read at most
// 30 times, 2 seconds apart, and then published whatever it reports; Instagram's answer to the
// publishing decides.
QCoro::Task<PostarePlecata> publicaInstagram(QUrl fotografie, QString text, QUuid idSeif);

// Two or more photos as one carousel: one item container per photo, each waited on, then the
// carousel container with the caption, waited on and published.
QCoro::Task<PostarePlecata> publicaCaruselInstagram(QList<QUrl> fotografii, QString text, QUuid idSeif);

// Returns once the container reports "FINISHED"; fails for "ERROR" or "EXPIRED", and after 45
// reads (each followed by a 2-second pause) without it. `radacina` includes the version path.
QCoro::Task<> asteaptaContainerInstagram(QString idContainer, QUrl radacina, QString cheie);
