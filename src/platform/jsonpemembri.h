#pragma once

#include <QByteArray>
#include <QIODevice>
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
// The same walk with each member's name handed over as the range of its text, quotes included,
// neither decoded nor checked: a reader after a few known names compares bytes instead of making
// a string of every name of years of records.
bool pentruMembriBruti(const QByteArray &text, qsizetype inceput, qsizetype sfarsit,
                       const std::function<bool(qsizetype inceputNume, qsizetype sfarsitNume, qsizetype inceput,
                                                qsizetype sfarsit)> &membru);

// The elements of the list that fills the whole of `text` (white space and a leading byte-order mark
// allowed around it), each handed to `element` as its value's range, in the order of the text, for
// `valoare` to parse; the same faults as `membri`.
bool pentruElemente(const QByteArray &text, const std::function<bool(qsizetype inceput, qsizetype sfarsit)> &element);

// The value whose text lies in bytes [inceput, sfarsit); none when it is not valid JSON.
std::optional<QJsonValue> valoare(const QByteArray &text, qsizetype inceput, qsizetype sfarsit);

// The same walk over a file read a piece at a time: years of records are never held as bytes
// beside the records made from them, only the piece that holds the current value. Lists and
// objects are entered with `deschide`, their elements or members taken with `urmator`, each value
// either taken whole with `valoare` or entered in turn.
class Flux
{
public:
    explicit Flux(QIODevice &sursa);

    // Enters the list ('[') or object ('{') that comes next; false when something else comes.
    bool deschide(char deschidere);
    enum class Pas { element, sfarsit, gresit };
    // Inside the innermost open list or object: `element` when another element or member follows
    // (a member's name in `cheie`, its value next), `sfarsit` when it has closed, `gresit` when the
    // text is not such a value.
    Pas urmator(QString *cheie = nullptr);
    // The next value taken whole: its text lies in `text()` at [inceput, sfarsit) until the next
    // call. False when no value can be delimited there.
    bool valoare(qsizetype &inceput, qsizetype &sfarsit);
    // `urmator` and `valoare` at once: the next element or member taken whole, `gresit` also when
    // its value cannot be delimited.
    Pas urmatorIntreg(qsizetype &inceput, qsizetype &sfarsit, QString *cheie = nullptr);
    const QByteArray &text() const { return m_tampon; }
    // Where `text()` begins in the file, and where the walk stands in it, in bytes from the start.
    // The few bytes before the position stay in `text()` (at least `pastrate`): a reader that
    // checks the exact text between two values finds it there.
    static constexpr qsizetype pastrate = 16;
    qint64 inceputText() const { return m_scos; }
    qint64 pozitie() const { return m_scos + m_poz; }
    // Nothing but white space is left.
    bool terminat();
    // The file could not be read to its end.
    bool eroareCitire() const { return m_eroare; }

private:
    // At least `numar` bytes from the position, unless the file ends first.
    bool asigura(qsizetype numar);
    // Reads on; false when the file has already ended.
    bool maiMult();
    // The position on the next byte that is not white space; false at the end.
    bool saraSpatii();

    QIODevice &m_sursa;
    QByteArray m_tampon;
    qsizetype m_poz = 0;
    qint64 m_scos = 0; // bytes of the file already dropped from the front of m_tampon
    bool m_gata = false;
    bool m_eroare = false;
    bool m_inceput = true;
    struct Nivel
    {
        char inchidere;
        bool primul;
    };
    QList<Nivel> m_niveluri;
};

} // namespace JsonPeMembri
