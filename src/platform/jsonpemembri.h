#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Reading a large JSON object one member at a time, or a large list one element at a time. A whole QJsonDocument of a file holds several
// times the file's bytes at once; walking the text and parsing each member's value alone keeps
// only one value's parsed form beside the records being built. What is accepted and refused is
// what QJsonDocument::fromJson accepts and refuses, a later member of the same key included.
namespace JsonPeMembri {

// One member of an object: its key and where its value's text lies in the bytes.
struct Membru
{
    QString cheie;
    qsizetype inceput = 0;
    qsizetype sfarsit = 0;
};

// The members of the object that fills bytes [inceput, sfarsit) (white space and, at the very
// start of the bytes, a UTF-8 byte-order mark allowed around it), in the order of the text. None
// when that text is not an object; the values' own text is checked by `valoare`, not here.
std::optional<QList<Membru>> membri(const QByteArray &text, qsizetype inceput, qsizetype sfarsit);
std::optional<QList<Membru>> membri(const QByteArray &text);
// The same a member at a time, none of them kept: `membru` may take each and says whether to go
// on. False when the text is not an object or `membru` stopped; members before the fault have been
// handed over by then.
bool pentruMembri(const QByteArray &text, qsizetype inceput, qsizetype sfarsit,
                  const std::function<bool(Membru &&membru)> &membru);

// The elements of the list that fills the whole of `text` (white space and a leading byte-order mark
// allowed around it), each handed to `element` as its value's range, in the order of the text, for
// `valoare` to parse; the same faults as `membri`.
bool pentruElemente(const QByteArray &text, const std::function<bool(qsizetype inceput, qsizetype sfarsit)> &element);

// The value whose text lies in bytes [inceput, sfarsit); none when it is not valid JSON.
std::optional<QJsonValue> valoare(const QByteArray &text, qsizetype inceput, qsizetype sfarsit);

} // namespace JsonPeMembri
