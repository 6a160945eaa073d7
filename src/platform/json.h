#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// The one JSON writer of the application: pretty-printed, keys sorted at every level, "/" never
// escaped, integers kept exactly (64-bit included).
namespace Json {

QByteArray text(const QJsonValue &valoare);

// Writes `valoare` to `cale` through Fisiere::scrieAtomic.
void scrie(const QString &cale, const QJsonValue &valoare, int mod = 0644);

} // namespace Json
