#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

// The one JSON writer of the application: pretty-printed, keys sorted at every level, "/" never
// escaped, integers kept exactly (64-bit included).
namespace Json {

QByteArray text(const QJsonValue &valoare);

// A JSON whole number, exactly (identifiers past 2^53 included); none for anything else.
std::optional<qint64> intreg(const QJsonValue &valoare);

// Writes `valoare` to `cale` through Fisiere::scrieAtomic.
void scrie(const QString &cale, const QJsonValue &valoare, int mod = 0644);

} // namespace Json
