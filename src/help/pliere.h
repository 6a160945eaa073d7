#pragma once

#include <QList>
#include <QString>

// The guide's comparisons ignore case and diacritics the way the rest of the application does
// (Text::cheieComparare); these helpers add what the help window needs on top of that fold.
namespace Pliere {

// A folded text that still knows where each of its code units came from, so that a match found
// in the fold can be shown on the letters as written. Folding drops some code points (combining
// marks, variation selectors) and may turn one into several.
struct TextPliat
{
    QString text;
    // For each code unit of `text`: the range [inceput, sfarsit) of the source code point that
    // produced it, in code units of the source.
    QList<qsizetype> inceput;
    QList<qsizetype> sfarsit;
};

// The whole text folded code point by code point, without trimming.
TextPliat pliazaCuPozitii(const QString &text);

// True when `marcaj` occurs in `text` and its first occurrence begins at most two characters (as
// a reader counts them) after the start.
bool incepeDupaCelMultDoua(const QString &text, const QString &marcaj);

} // namespace Pliere
