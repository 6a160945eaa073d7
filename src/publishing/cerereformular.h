#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

// The form fields of a call to a Graph-style interface: no name repeats, order does not matter.
using CampuriFormular = QMap<QString, QString>;

// The fields as (name, value) query items, in the map's order.
QList<QPair<QString, QString>> elementeFormular(const CampuriFormular &campuri);

// The form body: name=value pairs joined by "&", each name and value written as its UTF-8 bytes
// with every byte but letters, digits, "-", ".", "_" and "~" as "%XX" in upper case. The Graph
// reads a bare "+" as a space, so "+" always goes as "%2B" (and a space as "%20", "&" as "%26").
QByteArray corpFormular(const CampuriFormular &campuri);

// One call to a network's Graph-style interface with `cheie` as bearer credential: a form POST
// when `campuri` is given, else a GET. Returns the reply's JSON object, every text in it clean of
// the key (the empty object when the body is not one). Any status but 200 throws EroareConexiune
// with the reply's "error"."message" (the network's own words, clean of the key) or "Rețeaua nu a
// răspuns. Încearcă din nou."; transport failures pass up as Http::EroareTransport.
QCoro::Task<QJsonObject> cerereFormular(QUrl adresa, std::optional<CampuriFormular> campuri, QString cheie);

// Addresses of the networks' interfaces and sites built from identifiers that come from replies
// and from the vault. Each identifier is one percent-encoded path segment, so no identifier can
// change which path a key is sent to.
namespace CaleRetea {

// The identifier encoded as one path segment; none for "", "." and "..", which stay dot segments
// whatever their encoding.
std::optional<QString> segment(const QString &id);

// `radacina` with the identifiers appended as path segments and `interogare` (already encoded)
// as query. Throws EroareConexiune "Rețeaua nu a răspuns. Încearcă din nou." for an identifier
// that cannot be a segment.
QUrl adresa(const QUrl &radacina, const QStringList &segmente, const QString &interogare = {});

// The reply's text under `cheie` when it can be an identifier in a path.
std::optional<QString> id(const QJsonObject &raspuns, const QString &cheie);

// The reply's text under `cheie` as a link to show and log: only an https address (or a loopback
// one that a test override named).
std::optional<QUrl> link(const QJsonObject &raspuns, const QString &cheie);

} // namespace CaleRetea
