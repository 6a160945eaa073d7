#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

// The one JSON writer of the application: pretty-printed, keys sorted at every level, "/" never
// escaped, integers kept exactly (64-bit included), text as UTF-8 of whole characters (emoji
// included); only half a surrogate pair, which has no UTF-8 form, is written as its \uXXXX escape.
namespace Json {

QByteArray text(const QJsonValue &valoare);

// A JSON whole number, exactly (identifiers past 2^53 included); none for anything else.
std::optional<qint64> intreg(const QJsonValue &valoare);

// Writes `valoare` to `cale` through Fisiere::scrieAtomic.
void scrie(const QString &cale, const QJsonValue &valoare, int mod = 0644);
// The same for a file holding secrets: 0600 after every write (Fisiere::scrieAtomicSecret).
void scrieSecret(const QString &cale, const QJsonValue &valoare);

} // namespace Json
