#pragma once

#include "engagement/mesaje.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

class IstoricNotificari;

// What a pass over a business's private conversations tells the user: the notice of newly
// received messages, kept in the notification history.
namespace Mesaje {

// A notice about newly received messages, as the notification history takes it.
struct Anunt
{
    QString id; // "mesaj-" followed by the newest message's id
    QDateTime data;
    QString titlu;
    QString corp;
    QUuid firma;
    QString deschide; // the business-page section: "mesaje"

    bool operator==(const Anunt &) const = default;
};

// What one pass announces: the conversations of the fresh gathering whose last message came from
// the other party within the day before `acum`, later than in the previous pass and later than
// their handled moment, grouped into one notice. None when there is nothing new.
std::optional<Anunt> anuntNou(const InstantaneuMesaje &vechi, const InstantaneuMesaje &proaspat,
                              const QMap<QString, QDateTime> &rezolvate, const QUuid &firma, const QDateTime &acum);

// Records the notice in the history, dated `acum`, and shows it on the desktop (never in the demo
// build).
void noteaza(const Anunt &anunt, IstoricNotificari &istoric, const QDateTime &acum);

// The background update of one business: gathers, merges into ".mesaje.json" and announces what
// arrived since the previous pass. Never throws; nothing in the demo build.
QCoro::Task<> actualizeaza(QUuid idSeif, QString folder);

} // namespace Mesaje
