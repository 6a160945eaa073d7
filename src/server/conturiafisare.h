#pragma once

#include "model/retea.h"

#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

// What the rest of the application needs to know about a connected account: the key to call the
// network with, the account's id, a short label and its public address.
namespace Conturi {

QString cheieDePublicare(const QUuid &idSeif, Retea retea);
QString idCont(const QUuid &idSeif, Retea retea);
std::optional<QString> numeCont(const QUuid &idSeif, Retea retea);
std::optional<QUrl> adresaProfil(const QUuid &idSeif, Retea retea);

} // namespace Conturi
