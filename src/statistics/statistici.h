#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

// Reading figures and posts back from the networks' interfaces.
namespace Statistici {

// GET `adresa` with the token as bearer. Status 200 gives the reply's JSON object (empty when the
// body is not one); any other status throws EroareConexiune with the network's own message, or
// "Rețeaua nu a răspuns." without one; an address that does not parse throws "Adresă greșită.".
// `cheieInregistrare` names the reply for the raw-response recorder.
QCoro::Task<QJsonObject> aduceJSON(QString adresa, QString token, QString cheieInregistrare);

} // namespace Statistici
