#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <functional>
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

// What replaces parts of a JSON value (see `inlocuieste`).
struct Inlocuire
{
    // For a member name or a text value: what replaces it, or none to keep it.
    std::function<std::optional<QString>(const QString &text)> text;
    // For a member, by its name: what replaces its whole value, or none to look inside it.
    std::function<std::optional<QJsonValue>(const QString &cheie)> membru;
};

// `valoare` with the replacements of `schimba` made; none when nothing changed. Only the objects
// and arrays on the way to a change are copied, the rest stays shared with `valoare`: a large
// reply with nothing to replace costs no second copy.
std::optional<QJsonValue> inlocuieste(const QJsonValue &valoare, const Inlocuire &schimba);

} // namespace Json
