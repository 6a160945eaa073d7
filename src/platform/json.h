#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <optional>
#include <utility>

// The one JSON writer of the application: pretty-printed, keys sorted at every level, "/" never
// escaped, integers kept exactly (64-bit included), text as UTF-8 of whole characters (emoji
// included); only half a surrogate pair, which has no UTF-8 form, is written as its \uXXXX escape.
namespace Json {

QByteArray text(const QJsonValue &valoare);

// The members of `obiect` in the order `text` writes them (QString's `<` of their names, members of
// one name in the object's own order), each with its own value. Walked rather than looked up by
// name: the parser drops a byte-order mark at the head of a name and keeps the member where the
// mark sorted it, where its name no longer finds it.
QList<std::pair<QString, QJsonValue>> membriInOrdine(const QJsonObject &obiect);

// A JSON whole number, exactly (identifiers past 2^53 included); none for anything else.
std::optional<qint64> intreg(const QJsonValue &valoare);

// The text of one large value written a piece at a time, byte for byte what `text` gives for the
// whole value: a file of years of records is written record by record, never held as one value
// and one text beside the records it comes from. Lists and objects are opened and closed around
// their elements; an object's members must come in the order `text` sorts them (QString's `<`),
// each name once. The text goes to `iesire` in pieces of about a megabyte, the last one at the
// close of the outermost value.
class InBucati
{
public:
    explicit InBucati(std::function<void(const QByteArray &)> iesire);

    void deschideLista();
    void deschideObiect();
    // The name of the next member of the open object; its value follows.
    void membru(const QString &cheie);
    // A whole value: an element of the open list, a member's value, or the whole text.
    void valoare(const QJsonValue &valoare);
    // A value given as its text, written as it stands: a record of the file that this version
    // cannot decode goes back exactly as it was read.
    void brut(const QByteArray &text);
    // Closes the innermost open list or object.
    void inchide();

private:
    void inainteDeValoare();
    void dupaValoare();

    std::function<void(const QByteArray &)> m_iesire;
    QByteArray m_tampon;
    // Per open list or object: what closes it and how many of its elements or members came.
    struct Deschis
    {
        char inchidere = ']';
        qsizetype scrise = 0;
    };
    QVarLengthArray<Deschis, 8> m_deschise;
    bool m_dupaCheie = false;
};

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
