/*
 * Compares text in three separate ways: by a folded key that ignores case, diacritics and outer
 * blanks, by raw code points, where only identical strings tie, and by a Romanian collator held
 * per thread. The key is computed anew on each call. The count helpers choose a word form, with
 * numarSi() taking its word from acord().
 */
#include "platform/text.h"

#include "platform/fundal.h"

#include <QLocale>

#include <algorithm>

QString Text::cheieComparare(const QString &text)
{
    static const QLocale romana(QLocale::Romanian, QLocale::Romania);
    const QString descompus = text.normalized(QString::NormalizationForm_D);
    QString fara;
    fara.reserve(descompus.size());
    // Decomposed, "ă" is "a" plus the combining breve U+0306, a non-spacing mark, so only "a" is
    // kept.
    for (const QChar c : descompus) {
        if (c.category() != QChar::Mark_NonSpacing)
            fara.append(c);
    }
    // Recomposes what was split into parts other than marks, such as Hangul syllables.
    QString plat = romana.toLower(fara.normalized(QString::NormalizationForm_C));
    qsizetype inceput = 0;
    qsizetype sfarsit = plat.size();
    while (inceput < sfarsit && (plat.at(inceput) == QLatin1Char(' ') || plat.at(inceput) == QLatin1Char('\t')))
        ++inceput;
    while (sfarsit > inceput && (plat.at(sfarsit - 1) == QLatin1Char(' ') || plat.at(sfarsit - 1) == QLatin1Char('\t')))
        --sfarsit;
    return plat.mid(inceput, sfarsit - inceput);
}

bool Text::egaleIgnorandDiacritice(const QString &a, const QString &b)
{
    return cheieComparare(a) == cheieComparare(b);
}

int Text::comparaPuncteCod(const QString &a, const QString &b)
{
    // Surrogates move above the rest of the BMP, which keeps its order; two surrogates compare as
    // their code points do.
    const auto rang = [](char16_t u) -> int {
        if (u < 0xD800)
            return u;
        // U+E000 ranks 0xD800 and U+FFFF 0xF7FF, while surrogates D800 to DFFF rank 0xF800 to
        // 0xFFFF, so the two ranges swap places without overlapping.
        return u < 0xE000 ? u + 0x2000 : u - 0x800;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x != y)
            return rang(x) < rang(y) ? -1 : 1;
    }
    // With no difference in the shared length, the shorter text comes first: "ab" before "abc".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void Text::sorteazaPuncteCod(QStringList &texte)
{
    std::stable_sort(texte.begin(), texte.end(),
                     [](const QString &a, const QString &b) { return comparaPuncteCod(a, b) < 0; });
}

const QCollator &Text::colatorRomanesc()
{
    // The returned reference belongs to the calling thread and dies with it.
    thread_local const QCollator colator(QLocale(QLocale::Romanian, QLocale::Romania));
    return colator;
}

void Text::pregatesteColatorulInFundal()
{
    // A collator opens on its first comparison.
    Fundal::fire().start([] { colatorRomanesc().compare(QStringLiteral("a"), QStringLiteral("ă")); });
}

QString Text::acord(qint64 numar, const QString &unu, const QString &maiMulte)
{
    return numar == 1 ? unu : maiMulte;
}

QString Text::numarSi(qint64 numar, const QString &unu, const QString &maiMulte)
{
    return QString::number(numar) + QLatin1Char(' ') + acord(numar, unu, maiMulte);
}
