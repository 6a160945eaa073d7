#include "help/pliere.h"

#include "platform/text.h"
#include "server/grafeme.h"

#include <QHash>

Pliere::TextPliat Pliere::pliazaCuPozitii(const QString &text)
{
    // The fold of one code point never depends on its neighbours (marks are dropped, not
    // combined), so each is folded alone and remembered.
    thread_local QHash<char32_t, QString> pliate;
    TextPliat rezultat;
    rezultat.text.reserve(text.size());
    rezultat.inceput.reserve(text.size());
    rezultat.sfarsit.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        const qsizetype lungime = c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        if (c.unicode() < 0x80) {
            // Romanian lower case of ASCII is ASCII's own; spaces and tabs are kept, not trimmed.
            rezultat.text.append(c.toLower());
            rezultat.inceput.append(i);
            rezultat.sfarsit.append(i + 1);
        } else {
            const char32_t punct = lungime == 2 ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
            auto gasit = pliate.constFind(punct);
            if (gasit == pliate.cend())
                gasit = pliate.insert(punct, Text::cheieComparare(text.mid(i, lungime)));
            // A dropped mark or selector stays with the letter before it, so a match ending
            // there keeps the whole character it shows.
            if (gasit->isEmpty() && !rezultat.sfarsit.isEmpty())
                rezultat.sfarsit.last() = i + lungime;
            for (qsizetype k = 0; k < gasit->size(); ++k) {
                rezultat.text.append(gasit->at(k));
                rezultat.inceput.append(i);
                rezultat.sfarsit.append(i + lungime);
            }
        }
        i += lungime;
    }
    return rezultat;
}

bool Pliere::incepeDupaCelMultDoua(const QString &text, const QString &marcaj)
{
    const qsizetype pozitie = text.indexOf(marcaj);
    if (pozitie < 0)
        return false;
    // Cheap for the usual case of plain letters and digits in front.
    if (pozitie <= 2)
        return true;
    return Grafeme::numar(text.left(pozitie)) <= 2;
}
