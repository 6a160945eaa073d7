#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkRequest>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// Sending the business's answers to a network: one POST that creates an object (a reply, a
// message) and hands back its id. The answer's text travels only in the body, never in an
// address or a log.
namespace Comentarii {

// The sentence every send refuses with in the demo build, before anything leaves the process.
QString textDemoFaraTrimitere();

// `text` with only letters, digits and combining marks kept; every other character (":", "(",
// ",", "/", "-", ...) percent-encoded as its UTF-8 bytes. LinkedIn's URNs go into paths this way.
QString codificaAlfanumeric(const QString &text);

// The body of a form POST: each name as it is, "=", the value in UTF-8 with everything but ASCII
// letters, digits and ! $ ' ( ) * , - . : ; @ _ ~ percent-encoded, the pairs joined by "&".
QByteArray corpFormular(const QMap<QString, QString> &campuri);

// A network id that goes into an address, read back from a cache file other tools can edit: none
// unless it has its network's shape (digits and "_" for "facebook" and "instagram", digits for
// "threads", YouTube's id alphabet, a "urn:li:" URN for "linkedin", an
// "accounts/…/locations/…/reviews/…" name of plain segments for "googleBusiness"); otherwise the
// id percent-encoded as one path segment (Google's name segment by segment), so it can never
// climb out of the path it is put in or name another object.
std::optional<QString> segmentId(const QString &retea, const QString &id);

// POST of a form to `adresa` with the bearer token; the created object's id.
// "Adresă greșită." for an address that does not parse.
QCoro::Task<QString> trimiteFormular(QString adresa, QMap<QString, QString> campuri, QString token);
// The same with a compact JSON body.
QCoro::Task<QString> trimiteJSON(QString adresa, QJsonObject corp, QString token);
// Sends a prepared POST and reads the created object's id: status 200 and a text "id" succeed;
// otherwise the reply's "error" → "message" (the reconnect sentence when it names a missing
// permission), or "Rețeaua nu a primit răspunsul.". A transport failure passes up unchanged.
QCoro::Task<QString> citesteIdRaspuns(QNetworkRequest cerere, QByteArray corp);

} // namespace Comentarii
