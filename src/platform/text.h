#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

// Comparing what people type in Romanian: "Brașov", "BRASOV" and " brasov " name the same thing.
namespace Text {

// The text folded to lower case under the Romanian locale with every diacritic removed (ă, â, î,
// ș, ț and their cedilla forms included), trimmed of spaces and tabs at both ends.
QString cheieComparare(const QString &text);

// True when both texts have the same comparison key.
bool egaleIgnorandDiacritice(const QString &a, const QString &b);

// Plain text order by Unicode code point, no locale rules. QString's own comparison orders UTF-16
// units, which puts U+E000–U+FFFF after the characters beyond U+FFFF (stored as surrogates).
// Negative, zero or positive, as a comparison gives.
int comparaPuncteCod(const QString &a, const QString &b);
void sorteazaPuncteCod(QStringList &texte);

// The Romanian alphabetical order of names shown in lists. One collator per thread, made on first
// use: opening one costs far more than the comparisons of a whole list.
const QCollator &colatorRomanesc();
// Loads the language data behind the collator on a pool thread, where it is kept for the whole
// process: the window thread's first collator then opens at once. For a launch.
void pregatesteColatorulInFundal();

// The word that agrees with a count: the singular for exactly one, the plural for every other
// number, zero included ("1 programată", "0 programate", "2 au").
QString acord(qint64 numar, const QString &unu, const QString &maiMulte);
// The count followed by that word.
QString numarSi(qint64 numar, const QString &unu, const QString &maiMulte);

} // namespace Text
