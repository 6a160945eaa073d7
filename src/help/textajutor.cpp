/*
 * Turns the guide's inline markdown into runs of text that share one look, and marks in them what
 * a search matched. citesteInline scans the source and calls itself for the inside of links and
 * emphasis, passing the look down, while adaugaBucata merges neighbours that look alike.
 * textEvidentiat searches a folded copy of the visible text, maps the matches back to the letters
 * as written and cuts the runs at their edges. Titles and link addresses have their own small
 * checks, which do not touch the runs.
 */
#include "help/textajutor.h"

#include "help/pliere.h"
#include "server/grafeme.h"

#include <QUrl>

namespace {

using TextAjutor::Bucata;

// Adds `text` with `stil`'s look, joining it to the last run when the look is the same.
void adaugaBucata(QList<Bucata> &bucati, const QString &text, const Bucata &stil)
{
    if (text.isEmpty())
        return;
    if (!bucati.isEmpty()) {
        Bucata &ultima = bucati.last();
        Bucata fara = ultima;
        // With the texts made equal, the comparison below is decided by the look alone.
        fara.text = stil.text;
        if (fara == stil) {
            ultima.text += text;
            return;
        }
    }
    Bucata noua = stil;
    noua.text = text;
    bucati.append(noua);
}

// Any ASCII punctuation or symbol can be written literally after a backslash.
bool esteScapabil(QChar c)
{
    return c.unicode() < 0x80 && QStringView(u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").contains(c);
}

bool esteSpatiuMarkdown(QChar c)
{
    return c.isSpace();
}

// Where a closing run of `delimitator` for an emphasis opened before `de` ends its content, or -1.
qsizetype inchidereaAccentului(QStringView s, qsizetype de, QStringView delimitator)
{
    for (qsizetype i = de; i + delimitator.size() <= s.size(); ++i) {
        if (s.at(i) == u'\\') {
            // Together with the loop's own step this passes both the backslash and the character
            // it escapes.
            ++i;
            continue;
        }
        if (s.at(i) == u'`') {
            // Emphasis never closes inside a code span.
            qsizetype n = 0;
            while (i + n < s.size() && s.at(i + n) == u'`')
                ++n;
            const qsizetype sfarsit = s.indexOf(s.mid(i, n), i + n);
            // A closed span is jumped whole, up to its last backtick. An unclosed one passes only
            // its opening backticks, so emphasis may still close after them.
            if (sfarsit >= 0)
                i = sfarsit + n - 1;
            else
                i += n - 1;
            continue;
        }
        // The content must be non-empty and must not end in a space, so the second star in "*a *"
        // closes nothing.
        if (s.mid(i, delimitator.size()) == delimitator && i > de && !esteSpatiuMarkdown(s.at(i - 1))) {
            // "_" inside a word (snake_case) is not a delimiter.
            if (delimitator.front() == u'_' && i + delimitator.size() < s.size()
                && s.at(i + delimitator.size()).isLetterOrNumber())
                continue;
            return i;
        }
    }
    return -1;
}

// Walks `s` once, gathering plain characters in `literal` and flushing them before a run of
// another look, which keeps the runs in text order. Markup nested in a link or in emphasis starts
// from a copy of the outer look, so bold inside a link keeps the address. Markers that open
// nothing valid stay in the text as typed.
void citesteInline(QStringView s, const Bucata &stil, QList<Bucata> &bucati)
{
    QString literal;
    auto golesteLiteral = [&] {
        adaugaBucata(bucati, literal, stil);
        literal.clear();
    };
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (c == u'\\' && i + 1 < s.size() && esteScapabil(s.at(i + 1))) {
            literal += s.at(i + 1);
            i += 2;
            continue;
        }
        if (c == u'`') {
            qsizetype n = 0;
            while (i + n < s.size() && s.at(i + n) == u'`')
                ++n;
            // The span ends at the next stretch of as many backticks as opened it, and its content
            // is taken literally, backslashes included.
            const qsizetype sfarsit = s.indexOf(s.mid(i, n), i + n);
            if (sfarsit < 0) {
                literal += s.mid(i, n);
                i += n;
                continue;
            }
            QStringView continut = s.mid(i + n, sfarsit - i - n);
            // One space is dropped from each side only when both are there, so a span can begin or
            // end with a backtick: "`` `a` ``" shows `a` with its backticks.
            if (continut.size() >= 2 && continut.front() == u' ' && continut.back() == u' ')
                continut = continut.mid(1, continut.size() - 2);
            golesteLiteral();
            Bucata cod = stil;
            cod.cod = true;
            adaugaBucata(bucati, continut.toString(), cod);
            i = sfarsit + n;
            continue;
        }
        if (c == u'[') {
            // [text](address): the text shown, the address kept apart.
            qsizetype adancime = 0;
            qsizetype inchis = -1;
            for (qsizetype k = i; k < s.size(); ++k) {
                if (s.at(k) == u'\\') {
                    ++k;
                    continue;
                }
                // Counting depth lets the shown text hold bracket pairs of its own; the link text
                // ends where the count returns to 0.
                if (s.at(k) == u'[')
                    ++adancime;
                else if (s.at(k) == u']' && --adancime == 0) {
                    inchis = k;
                    break;
                }
            }
            const qsizetype paranteza = inchis >= 0 && inchis + 1 < s.size() && s.at(inchis + 1) == u'('
                                            ? s.indexOf(u')', inchis + 2)
                                            : -1;
            // For "[a](b)", inchis is 2 and paranteza 5, so the address is the one character at 4
            // and reading resumes at 6. If no link forms, the "[" falls through and is kept as
            // plain text.
            if (paranteza >= 0) {
                golesteLiteral();
                Bucata legatura = stil;
                legatura.legatura = s.mid(inchis + 2, paranteza - inchis - 2).trimmed().toString();
                citesteInline(s.mid(i + 1, inchis - i - 1), legatura, bucati);
                i = paranteza + 1;
                continue;
            }
        }
        if (c == u'*' || c == u'_') {
            qsizetype n = 0;
            while (i + n < s.size() && s.at(i + n) == c)
                ++n;
            const qsizetype lungime = n >= 2 ? 2 : 1;
            // An underscore after a letter or digit opens nothing, so snake_case stays whole;
            // stars have no such limit.
            const bool inCuvant = c == u'_' && i > 0 && s.at(i - 1).isLetterOrNumber();
            const qsizetype inceput = i + lungime;
            if (!inCuvant && inceput < s.size() && !esteSpatiuMarkdown(s.at(inceput))) {
                const qsizetype sfarsit = inchidereaAccentului(s, inceput, s.mid(i, lungime));
                if (sfarsit > inceput) {
                    golesteLiteral();
                    Bucata accent = stil;
                    (lungime == 2 ? accent.aldin : accent.cursiv) = true;
                    citesteInline(s.mid(inceput, sfarsit - inceput), accent, bucati);
                    i = sfarsit + lungime;
                    continue;
                }
            }
            // The whole run is consumed at once, so its second marker is not tried again as an
            // opener.
            literal += s.mid(i, n);
            i += n;
            continue;
        }
        literal += c;
        ++i;
    }
    golesteLiteral();
}

bool esteSpatiuOrizontal(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Needs `pozitie` of at least 1. A surrogate pair is joined, because half of one would not be
// recognised as a letter.
char32_t punctInainte(const QString &text, qsizetype pozitie)
{
    const QChar c = text.at(pozitie - 1);
    if (c.isLowSurrogate() && pozitie >= 2 && text.at(pozitie - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(pozitie - 2), c);
    return c.unicode();
}

// The whole phrase comes first, then its words of at least four characters: "cont nou" gives "cont
// nou" and "cont". The order matters, since textEvidentiat keeps the earlier of two overlapping
// marks. A lone short word gives no terms, hence no highlight.
QStringList termeniCautare(const QString &cautare)
{
    QString q = Pliere::pliazaCuPozitii(cautare).text;
    qsizetype inceput = 0;
    qsizetype sfarsit = q.size();
    while (inceput < sfarsit && esteSpatiuOrizontal(q.at(inceput)))
        ++inceput;
    while (sfarsit > inceput && esteSpatiuOrizontal(q.at(sfarsit - 1)))
        --sfarsit;
    q = q.mid(inceput, sfarsit - inceput);
    QStringList termeni;
    if (q.contains(u' '))
        termeni.append(q);
    for (const QString &cuvant : q.split(u' ', Qt::SkipEmptyParts)) {
        if (Grafeme::numar(cuvant) >= 4)
            termeni.append(cuvant);
    }
    return termeni;
}

} // namespace

const QColor &TextAjutor::accentAjutor()
{
    static const QColor culoare(243, 161, 73);
    return culoare;
}

// "3. Conturi" becomes "Conturi". Only the place of ". " is checked, so any prefix of up to two
// characters is removed, not just digits.
QString TextAjutor::titluFaraNumar(const QString &titlu)
{
    if (!Pliere::incepeDupaCelMultDoua(titlu, QStringLiteral(". ")))
        return titlu;
    return titlu.mid(titlu.indexOf(QLatin1String(". ")) + 2);
}

QList<TextAjutor::Bucata> TextAjutor::citesteMarkdown(const QString &text)
{
    QList<Bucata> bucati;
    citesteInline(text, Bucata{}, bucati);
    return bucati;
}

QString TextAjutor::textVizibil(const QList<Bucata> &bucati)
{
    QString text;
    for (const Bucata &b : bucati)
        text += b.text;
    return text;
}

QList<TextAjutor::Bucata> TextAjutor::textEvidentiat(const QString &text, const QString &cautare)
{
    QList<Bucata> bucati = citesteMarkdown(text);
    const QStringList termeni = termeniCautare(cautare);
    if (termeni.isEmpty())
        return bucati;

    // Searching the joined text lets a match run across a change of look, as in "**con**turi".
    const Pliere::TextPliat pliat = Pliere::pliazaCuPozitii(textVizibil(bucati));
    const QString &f = pliat.text;
    QList<std::pair<qsizetype, qsizetype>> marcate; // [start, end) in the fold
    for (const QString &termen : termeni) {
        qsizetype de = 0;
        while (true) {
            const qsizetype gasit = f.indexOf(termen, de);
            if (gasit < 0)
                break;
            const qsizetype sfarsit = gasit + termen.size();
            // Moved on before the checks, so that a rejected match cannot be found again forever.
            de = sfarsit;
            // A match must not follow a letter: "cont" is marked in "conturi" but not in
            // "discont".
            if (gasit > 0 && QChar::isLetter(punctInainte(f, gasit)))
                continue;
            bool suprapus = false;
            for (const auto &[a, b] : std::as_const(marcate)) {
                if (a < sfarsit && gasit < b) {
                    suprapus = true;
                    break;
                }
            }
            if (!suprapus)
                marcate.append({gasit, sfarsit});
        }
    }
    if (marcate.isEmpty())
        return bucati;

    // Marks move from the fold back to the text as written, then cut the runs they cross.
    QList<bool> marcat(textVizibil(bucati).size(), false);
    for (const auto &[a, b] : std::as_const(marcate)) {
        // Going through the source ranges marks a character whole even when the match covers only
        // part of what it folds to.
        for (qsizetype k = pliat.inceput.at(a); k < pliat.sfarsit.at(b - 1); ++k)
            marcat[k] = true;
    }
    QList<Bucata> rezultat;
    qsizetype pozitie = 0;
    for (const Bucata &b : std::as_const(bucati)) {
        for (qsizetype k = 0; k < b.text.size();) {
            // `pozitie` is where this run starts in the visible text, the text that `marcat` is
            // indexed by. With "cont" marked, the run "contul" is cut into "cont" and "ul".
            const bool evidentiat = marcat.at(pozitie + k);
            qsizetype l = k;
            while (l < b.text.size() && marcat.at(pozitie + l) == evidentiat)
                ++l;
            Bucata bucata = b;
            bucata.text = b.text.mid(k, l - k);
            if (evidentiat) {
                // The mark replaces whatever look the stretch had; a link stays a link.
                bucata.evidentiat = true;
                bucata.aldin = true;
                bucata.cursiv = false;
                bucata.cod = false;
            }
            // Marked pieces that now look the same are joined again, even when they came from runs
            // of different looks.
            adaugaBucata(rezultat, bucata.text, bucata);
            k = l;
        }
        pozitie += b.text.size();
    }
    return rezultat;
}

bool TextAjutor::legaturaDeschisa(const QString &adresa)
{
    const QUrl url(adresa, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}
