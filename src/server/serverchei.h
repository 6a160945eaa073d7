#pragma once

#include "model/retea.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

// One group of networks whose connections share one developer application, as the own server
// lists it. There is no field for the secret: no reply ever carries it.
struct GrupChei
{
    QString grup; // "google", or a network's raw value
    QString nume;
    QStringList intoarcere; // redirect addresses, in server order
    std::optional<QString> clientId; // none: the group runs on the application's own keys
    std::optional<bool> verificat;

    // The networks the group covers: "google" is YouTube then Google Business Profile, any other
    // key the one network of that raw value, and nothing for a key that names none.
    QList<Retea> retele() const;

    bool operator==(const GrupChei &) const = default;
};

// The user's own developer keys on the application's server. They belong to the signed-in
// account, not to a business: no business header is sent, and a 401 keeps the session.
namespace ServerChei {

struct Raspuns
{
    QList<GrupChei> chei;
};

// Decodes a list reply strictly: a missing required field or any field of the wrong type fails
// the whole reply with EroareConexiune.
Raspuns decodeaza(const QByteArray &corp);

// "cont/chei/" and the group key as a single path segment: whatever the server called the
// group, it cannot reach another path.
QString caleGrup(const QString &grup);

// A request to the own server at `cale` (relative to the base address, percent-encoded) with
// the session when one is stored, a compact JSON body when given, the 60-second timeout. 2xx
// gives the body; any other reply throws EroareConexiune with the server's "eroare" text or
// "Serverul nu a răspuns. Încearcă din nou.".
QCoro::Task<QByteArray> cerere(QString cale, QByteArray metoda, std::optional<QJsonObject> corp = std::nullopt);

// The groups to show, in server order, without those that cover no network.
QCoro::Task<QList<GrupChei>> aduce();

// Stores or replaces the keys of a group. The ID and secret arrive already trimmed.
QCoro::Task<> salveaza(QString grup, QString clientId, QString secret);

} // namespace ServerChei
