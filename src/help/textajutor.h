#pragma once

#include <QColor>
#include <QList>
#include <QString>

// How the help window writes the guide's text: chapter titles without their numbers, and block
// text read from its inline markup with the words of a search marked.
namespace TextAjutor {

// The help window's orange: the marked chapter, list dots, chapter labels and found words.
const QColor &accentAjutor();

// "3. Programări" gives "Programări": a ". " that begins at most two characters in cuts the
// title there; any other title is kept whole.
QString titluFaraNumar(const QString &titlu);

// One run of block text with its look. Runs follow each other; together they are the text shown.
struct Bucata
{
    QString text;
    bool aldin = false;
    bool cursiv = false;
    bool cod = false;
    QString legatura;        // the address of a link, shown as the link's text
    bool evidentiat = false; // a searched word: accent colour and bold
    bool operator==(const Bucata &) const = default;
};

// Inline markup: **bold** and __bold__, *italic* and _italic_, `code`, [text](address) and
// backslash escapes. Anything that does not close is shown as written; nothing is ever lost.
QList<Bucata> citesteMarkdown(const QString &text);

// The text as shown, runs joined.
QString textVizibil(const QList<Bucata> &bucati);

// The block text with the words of `cautare` marked where they begin a word. The whole phrase
// of a query of several words is tried first, then each word of at least 4 characters; a place
// is marked once. Case and diacritics are ignored.
QList<Bucata> textEvidentiat(const QString &text, const QString &cautare);

// Only web addresses that are safe to hand to the system browser.
bool legaturaDeschisa(const QString &adresa);

} // namespace TextAjutor
