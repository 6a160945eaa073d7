#pragma once

#include "platform/eroare.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Reading the networks' replies, which may leave out or retype any field: what does not have the
// expected type counts as absent, never as an error of the whole reply.
namespace JsonRetea {

// The text under `cheie`; none when absent or not a text.
inline std::optional<QString> text(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// The objects of an array; other elements are skipped, and anything but an array gives none.
inline QList<QJsonObject> obiecte(const QJsonValue &lista)
{
    QList<QJsonObject> rezultat;
    for (const QJsonValue &v : lista.toArray()) {
        if (v.isObject())
            rezultat.append(v.toObject());
    }
    return rezultat;
}

// The objects of the paged list under `cheie` ("cheie" → "data"); anything else gives none.
inline QList<QJsonObject> lista(const QJsonObject &o, const char *cheie)
{
    return obiecte(o.value(QLatin1String(cheie)).toObject().value(u"data"));
}

// A reply's list that holds elements of which `citibil` takes none (items without the fields every
// record needs, or no records at all) is no answer of the network's: it fails as a refused request
// does, so the gathering keeps what it had stored for that network instead of replacing it with
// nothing. An empty or absent list is an answer: the network has nothing there.
template<typename F>
void cereUnCitibil(const QJsonValue &lista, F citibil)
{
    const QJsonArray elemente = lista.toArray();
    if (elemente.isEmpty())
        return;
    for (const QJsonValue &v : elemente) {
        if (v.isObject() && citibil(v.toObject()))
            return;
    }
    throw EroareConexiune(QStringLiteral("Rețeaua nu a răspuns."));
}

} // namespace JsonRetea
