/*
 * Decodes the text of a campaign file in one forward pass, straight into a Campanie, without
 * building a JSON tree. The cursor class knows the JSON grammar, and the functions after it each
 * read one value and hand it up, from crops and variants to posts to the campaign. The cursor does
 * not go back, so every value must be read exactly once before the next key, even under an unknown
 * key. Whatever the decoder will not settle itself throws a private exception, which decodeaza()
 * turns into none so that the caller can use the general reader.
 */
#include "model/decodorcampanie.h"

#include "model/campanii.h"
#include "model/proportie.h"
#include "model/retea.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

// Thrown inside the decoder when the file is not one it takes; never leaves it.
struct LasaCititoruluiGeneral
{
};

// Marked noreturn so that functions with a result, such as text(), may end on this call without a
// return statement.
[[noreturn]] void lasaCititoruluiGeneral()
{
    throw LasaCititoruluiGeneral{};
}

// Campaign files nest four levels deep; anything far deeper is left to the general parser,
// which has its own limit.
constexpr int adancimeMaximaCampanie = 64;

// Compares with the ASCII digits directly, so neither the locale nor a negative char value plays a
// part.
bool cifraJsonCampanie(char c)
{
    return c >= '0' && c <= '9';
}

// The JSON text under a cursor. Every method either reads exactly what the general parser would
// read there or gives up.
class CursorCampanie
{
public:
    // Keeps only pointers into the byte array, and the keys handed out are views into it as well,
    // so the array must outlive the cursor and stay unchanged meanwhile.
    explicit CursorCampanie(const QByteArray &text)
        : m_p(text.constData())
        , m_sfarsit(text.constData() + text.size())
    {
    }

    // Skips blanks; the next character, or '\0' at the end.
    char urmatorul()
    {
        while (m_p < m_sfarsit && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
        // A zero byte inside the text looks the same as the end here. Code that must tell them
        // apart compares the pointers, as laSfarsit() does.
        return m_p < m_sfarsit ? *m_p : '\0';
    }

    bool laSfarsit()
    {
        urmatorul();
        return m_p == m_sfarsit;
    }

    // Takes a null when one comes next.
    bool nul()
    {
        // A value starting with "n" has to be the whole word null; otherwise cuvant() gives up
        // instead of returning false.
        if (urmatorul() != 'n')
            return false;
        cuvant("null");
        return true;
    }

    // Walks the members of an object: `membru` gets each key's raw bytes and reads its value.
    template <typename Membru>
    void obiect(Membru &&membru)
    {
        // The callback must consume exactly one value, no more and no less, because the next thing
        // looked for is a comma or the closing brace.
        cere('{');
        intra();
        if (urmatorul() == '}') {
            ++m_p;
        } else {
            for (;;) {
                // Asking for a key right after a comma is what refuses a trailing comma: in
                // {"a":1,} the opening quote is missing.
                const std::string_view cheie = cheieSimpla();
                cere(':');
                membru(cheie);
                if (!dupaElement('}'))
                    break;
            }
        }
        // Lowered only on the normal way out. After a throw the cursor is abandoned, so the depth
        // need not be restored.
        --m_adancime;
    }

    // Works like obiect(), without keys: the callback reads one element per call, and is not
    // called for an empty list.
    template <typename Element>
    void lista(Element &&element)
    {
        cere('[');
        intra();
        if (urmatorul() == ']') {
            ++m_p;
        } else {
            do
                element();
            while (dupaElement(']'));
        }
        --m_adancime;
    }

    // Handles the common case of a text without escapes as one slice of the input, converted once
    // at the closing quote. The bytes are checked on the way, because fromUtf8() would replace
    // broken sequences silently instead of failing.
    QString text()
    {
        cere('"');
        const char *inceput = m_p;
        bool ascii = true;
        while (m_p < m_sfarsit) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                const qsizetype n = m_p - inceput;
                ++m_p;
                // Bytes below 0x80 mean the same in Latin-1 and UTF-8, so a pure ASCII text can
                // take the simpler conversion.
                return ascii ? QString::fromLatin1(inceput, n) : QString::fromUtf8(inceput, n);
            }
            // The cursor still stands on the backslash and `inceput` on the first character, so
            // the other method can take over the part already checked.
            if (c == '\\')
                return textCuEvadari(inceput);
            if (c < 0x20)
                lasaCititoruluiGeneral();
            if (c < 0x80) {
                ++m_p;
            } else {
                ascii = false;
                treciPesteUtf8();
            }
        }
        lasaCititoruluiGeneral();
    }

    // Walks the number by the JSON grammar first and converts afterwards, because from_chars alone
    // would accept forms that JSON forbids, such as "1." or "01".
    double numar()
    {
        urmatorul();
        const char *inceput = m_p;
        bool intreg = true;
        if (m_p < m_sfarsit && *m_p == '-')
            ++m_p;
        // After a leading zero no further digit is taken. For "01" the cursor stops before the
        // "1", and the caller then gives up because it expects a comma or a bracket.
        if (m_p < m_sfarsit && *m_p == '0')
            ++m_p;
        else if (m_p < m_sfarsit && *m_p >= '1' && *m_p <= '9')
            cifre();
        else
            lasaCititoruluiGeneral();
        if (m_p < m_sfarsit && *m_p == '.') {
            ++m_p;
            intreg = false;
            if (!cifre())
                lasaCititoruluiGeneral();
        }
        if (m_p < m_sfarsit && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            intreg = false;
            if (m_p < m_sfarsit && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!cifre())
                lasaCititoruluiGeneral();
        }
        // The general parser keeps a whole number that fits as an integer (so "-0" is 0).
        if (intreg) {
            long long n = 0;
            const auto [capat, eroare] = std::from_chars(inceput, m_p, n);
            // A whole number too large for long long, such as 12345678901234567890, fails here and
            // is converted as a double below.
            if (eroare == std::errc() && capat == m_p)
                return double(n);
        }
        double valoare = 0;
        const auto [capat, eroare] = std::from_chars(inceput, m_p, valoare);
        // Catches values outside the range of double, such as 1e999. What leaves this method is
        // therefore finite, which the clamping of crops relies on.
        if (eroare != std::errc() || capat != m_p || !std::isfinite(valoare))
            lasaCititoruluiGeneral();
        return valoare;
    }

    // Any value, checked and dropped.
    void sari()
    {
        // The value is dropped but still parsed in full, so broken JSON under an unknown key makes
        // the decoder give up too. The recursion is bounded by the depth count in intra(). Any
        // other character, the end included, goes to numar(), which refuses it.
        switch (urmatorul()) {
        case '"':
            text();
            return;
        case '{':
            obiect([this](std::string_view) { sari(); });
            return;
        case '[':
            lista([this] { sari(); });
            return;
        case 't':
            cuvant("true");
            return;
        case 'f':
            cuvant("false");
            return;
        case 'n':
            cuvant("null");
            return;
        default:
            numar();
            return;
        }
    }

private:
    void cere(char c)
    {
        if (urmatorul() != c)
            lasaCititoruluiGeneral();
        ++m_p;
    }

    void intra()
    {
        // Counts objects and lists together: 64 levels pass and the 65th gives up, before deep
        // nesting can use up the stack.
        if (++m_adancime > adancimeMaximaCampanie)
            lasaCititoruluiGeneral();
    }

    // After an element: true when another follows the comma, false at the closing bracket.
    bool dupaElement(char inchidere)
    {
        const char c = urmatorul();
        if (c == ',') {
            ++m_p;
            return true;
        }
        if (c != inchidere || m_p == m_sfarsit)
            lasaCititoruluiGeneral();
        ++m_p;
        return false;
    }

    // Does not look at what follows the word. In "nullx" the null is taken and the "x" fails at
    // the next check for a comma or bracket.
    void cuvant(const char *cuvant)
    {
        const size_t n = std::strlen(cuvant);
        if (size_t(m_sfarsit - m_p) < n || std::memcmp(m_p, cuvant, n) != 0)
            lasaCititoruluiGeneral();
        m_p += n;
    }

    // Returns whether at least one digit was read, which lets numar() refuse "1." and "1e".
    bool cifre()
    {
        const char *inceput = m_p;
        while (m_p < m_sfarsit && cifraJsonCampanie(*m_p))
            ++m_p;
        return m_p != inceput;
    }

    // A key as it stands in the file; keys with escapes are left to the general parser.
    std::string_view cheieSimpla()
    {
        cere('"');
        const char *inceput = m_p;
        while (m_p < m_sfarsit && *m_p != '"') {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '\\' || c < 0x20)
                lasaCititoruluiGeneral();
            if (c < 0x80)
                ++m_p;
            else
                treciPesteUtf8();
        }
        if (m_p == m_sfarsit)
            lasaCititoruluiGeneral();
        // The view ends before the closing quote, while the increment moves the cursor past it.
        return std::string_view(inceput, size_t(m_p++ - inceput));
    }

    // One character of strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF,
    // and no noncharacters, which are the general parser's to judge.
    void treciPesteUtf8()
    {
        const auto *u = reinterpret_cast<const unsigned char *>(m_p);
        const auto *capat = reinterpret_cast<const unsigned char *>(m_sfarsit);
        // Checks the end before reading the byte, so a character cut off by the end of the text is
        // refused and not read past.
        auto continuare = [&](int i) { return u + i < capat && (u[i] & 0xC0) == 0x80; };
        char32_t cod = 0;
        int lungime = 0;
        // C0 and C1 could only start overlong forms, and bytes above F4 only values past U+10FFFF,
        // so none of them is a valid first byte.
        if (u[0] >= 0xC2 && u[0] <= 0xDF) {
            lungime = 2;
            cod = u[0] & 0x1F;
        } else if (u[0] >= 0xE0 && u[0] <= 0xEF) {
            lungime = 3;
            cod = u[0] & 0x0F;
        } else if (u[0] >= 0xF0 && u[0] <= 0xF4) {
            lungime = 4;
            cod = u[0] & 0x07;
        } else {
            lasaCititoruluiGeneral();
        }
        for (int i = 1; i < lungime; ++i) {
            if (!continuare(i))
                lasaCititoruluiGeneral();
            // Each further byte adds its low six bits. For "ă", the bytes C4 83, the start value
            // is 4 and the result is 4 * 64 + 3 = 0x103.
            cod = (cod << 6) | (u[i] & 0x3F);
        }
        // The smallest value that needs this many bytes. E0 80 80 gives 0, which is below 0x800
        // and so is an overlong form.
        const char32_t minim = lungime == 2 ? 0x80 : lungime == 3 ? 0x800 : 0x10000;
        // The last test catches the two final values of each plane: 0x1FFFE and 0x1FFFF both leave
        // 0xFFFE under the mask.
        if (cod < minim || cod > 0x10FFFF || (cod >= 0xD800 && cod <= 0xDFFF) || (cod >= 0xFDD0 && cod <= 0xFDEF)
            || (cod & 0xFFFE) == 0xFFFE)
            lasaCititoruluiGeneral();
        m_p += lungime;
    }

    char16_t patruHexa()
    {
        if (m_sfarsit - m_p < 4)
            lasaCititoruluiGeneral();
        char16_t valoare = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_p++;
            int cifra = 0;
            if (c >= '0' && c <= '9')
                cifra = c - '0';
            else if (c >= 'a' && c <= 'f')
                cifra = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                cifra = c - 'A' + 10;
            else
                lasaCititoruluiGeneral();
            valoare = char16_t(valoare * 16 + cifra);
        }
        return valoare;
    }

    // Builds the text piece by piece once a backslash is met. In "a\nb" the "a" comes from the
    // part text() had already checked, then the escape adds a line break, and "b" follows as a
    // plain run.
    QString textCuEvadari(const char *inceput)
    {
        QString rezultat = QString::fromUtf8(inceput, m_p - inceput);
        for (;;) {
            if (m_p >= m_sfarsit)
                lasaCititoruluiGeneral();
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return rezultat;
            }
            if (c == '\\') {
                if (++m_p >= m_sfarsit)
                    lasaCititoruluiGeneral();
                switch (*m_p++) {
                case '"': rezultat += u'"'; break;
                case '\\': rezultat += u'\\'; break;
                case '/': rezultat += u'/'; break;
                case 'b': rezultat += u'\b'; break;
                case 'f': rezultat += u'\f'; break;
                case 'n': rezultat += u'\n'; break;
                case 'r': rezultat += u'\r'; break;
                case 't': rezultat += u'\t'; break;
                case 'u': {
                    const char16_t unitate = patruHexa();
                    // A low surrogate may only come as the second half of a pair, which is read
                    // below; alone it is not a character.
                    if (QChar::isLowSurrogate(unitate))
                        lasaCititoruluiGeneral();
                    rezultat += QChar(unitate);
                    if (QChar::isHighSurrogate(unitate)) {
                        if (m_sfarsit - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                            lasaCititoruluiGeneral();
                        m_p += 2;
                        const char16_t jos = patruHexa();
                        if (!QChar::isLowSurrogate(jos))
                            lasaCititoruluiGeneral();
                        rezultat += QChar(jos);
                    }
                    break;
                }
                default:
                    lasaCititoruluiGeneral();
                }
                continue;
            }
            // Takes everything up to the next quote or backslash in one go. Both are ASCII, so the
            // run cannot end in the middle of a longer character.
            const char *bucata = m_p;
            while (m_p < m_sfarsit && *m_p != '"' && *m_p != '\\') {
                const auto b = static_cast<unsigned char>(*m_p);
                if (b < 0x20)
                    lasaCititoruluiGeneral();
                if (b < 0x80)
                    ++m_p;
                else
                    treciPesteUtf8();
            }
            rezultat += QString::fromUtf8(bucata, m_p - bucata);
        }
    }

    // The cursor's next unread byte. It may equal m_sfarsit, where nothing may be read, so each
    // direct read is preceded by a check against the end.
    const char *m_p;
    const char *m_sfarsit;
    int m_adancime = 0;
};

// The position of `cheie` in `chei`, or -1.
int pozitieCheieCampanie(std::string_view cheie, std::initializer_list<std::string_view> chei)
{
    // The position found is also the case label in the switches below, so a key must keep its
    // place in the list or the labels must change with it.
    int i = 0;
    for (const std::string_view c : chei) {
        if (c == cheie)
            return i;
        ++i;
    }
    return -1;
}

// Marks key `i` as seen; a key given twice is the general parser's to settle.
void marcheazaCheieCampanie(quint32 &vazute, int i)
{
    // One bit per key, so the position must lie between 0 and 31. The longest list, that of a
    // post, has 21 keys. Callers do not pass the -1 of an unknown key.
    if (vazute & (1u << i))
        lasaCititoruluiGeneral();
    vazute |= 1u << i;
}

// Compares the raw bytes of the key with each known name. An unknown name gives none, and the
// callers then drop the value they have read.
std::optional<Retea> reteaDinCheie(std::string_view cheie)
{
    for (Retea r : toateRetelele()) {
        const QString nume = rawValue(r);
        if (qsizetype(cheie.size()) == nume.size() && QLatin1StringView(cheie.data(), cheie.size()) == nume)
            return r;
    }
    return std::nullopt;
}

// An aspect-ratio key, a "." read as ",".
std::optional<Proportie> proportieDinCheie(std::string_view cheie)
{
    QString text = QString::fromUtf8(cheie.data(), qsizetype(cheie.size()));
    text.replace(u'.', u',');
    return proportieDin(text);
}

// Null gives none, as if the key were missing, while an empty text stays a text. Any other type
// gives up.
std::optional<QString> textSauNimicCursor(CursorCampanie &c)
{
    if (c.nul())
        return std::nullopt;
    if (c.urmatorul() != '"')
        lasaCititoruluiGeneral();
    return c.text();
}

QStringList listaTexteCursor(CursorCampanie &c)
{
    QStringList texte;
    c.lista([&] {
        if (c.urmatorul() != '"')
            lasaCititoruluiGeneral();
        texte.append(c.text());
    });
    return texte;
}

// Keeps null and an empty list apart: the first is none, the second a list without elements.
std::optional<QStringList> listaTexteSauNimicCursor(CursorCampanie &c)
{
    if (c.nul())
        return std::nullopt;
    if (c.urmatorul() != '[')
        lasaCititoruluiGeneral();
    return listaTexteCursor(c);
}

QList<Retea> listaReteleCursor(CursorCampanie &c)
{
    QList<Retea> retele;
    for (const QString &nume : listaTexteCursor(c)) {
        // Names that are not a known network are dropped without an error; the order and any
        // repetitions of the others are kept.
        if (const auto r = reteaDin(nume))
            retele.append(*r);
    }
    return retele;
}

// "profil_google": a non-empty text or a non-empty list of texts; anything else is none, never
// an error.
std::optional<QStringList> profilGoogleDinCursor(CursorCampanie &c)
{
    switch (c.urmatorul()) {
    case '"': {
        QString text = c.text();
        if (text.isEmpty())
            return std::nullopt;
        return QStringList{text};
    }
    case '[': {
        QStringList texte;
        bool doarTexte = true;
        c.lista([&] {
            // After the first element that is not a text, the rest are only skipped. They must
            // still be read, so that the cursor reaches the end of the list.
            if (doarTexte && c.urmatorul() == '"') {
                texte.append(c.text());
            } else {
                doarTexte = false;
                c.sari();
            }
        });
        if (!doarTexte || texte.isEmpty())
            return std::nullopt;
        return texte;
    }
    default:
        c.sari();
        return std::nullopt;
    }
}

// A framing entry, read leniently: anything but an object with numbers "x" and "y" is none.
std::optional<Incadrare> incadrareDinCursor(CursorCampanie &c)
{
    // A value of another kind counts as no crop, but it is still read through sari(), so broken
    // JSON is not forgiven here.
    if (c.urmatorul() != '{') {
        c.sari();
        return std::nullopt;
    }
    std::optional<double> x, y, marire;
    std::optional<QString> proportie;
    quint32 vazute = 0;
    c.obiect([&](std::string_view cheie) {
        const int k = pozitieCheieCampanie(cheie, {"x", "y", "marire", "proportie"});
        // The leniency covers types, not repetition: a known key given twice still gives up.
        if (k >= 0)
            marcheazaCheieCampanie(vazute, k);
        const char urmeaza = c.urmatorul();
        const bool numar = urmeaza == '-' || cifraJsonCampanie(urmeaza);
        // A number is read only when one really comes next. For "x": "left" the text is skipped, x
        // stays unset and the whole crop becomes none.
        if (k >= 0 && k < 3 && numar)
            (k == 0 ? x : k == 1 ? y : marire) = c.numar();
        else if (k == 3 && urmeaza == '"')
            proportie = c.text();
        else
            c.sari();
    });
    if (!x || !y)
        return std::nullopt;
    Incadrare inc;
    // Out-of-range values are pulled in, not refused: an x of 1.4 becomes 1.0, a "marire" of 5
    // becomes 3, and a missing one is 1.
    inc.centru = QPointF(std::clamp(*x, 0.0, 1.0), std::clamp(*y, 0.0, 1.0));
    inc.marire = std::clamp(marire.value_or(1.0), 1.0, 3.0);
    inc.proportie = proportie;
    return inc;
}

// Stricter than a crop: a variant that is not an object, or a field that is neither text nor null,
// gives up. Missing and null fields stay none.
VariantaText variantaDinCursor(CursorCampanie &c)
{
    if (c.urmatorul() != '{')
        lasaCititoruluiGeneral();
    VariantaText varianta;
    quint32 vazute = 0;
    c.obiect([&](std::string_view cheie) {
        const int k = pozitieCheieCampanie(cheie, {"titlu", "text", "hashtaguri"});
        if (k < 0) {
            c.sari();
            return;
        }
        marcheazaCheieCampanie(vazute, k);
        (k == 0 ? varianta.titlu : k == 1 ? varianta.text : varianta.hashtaguri) = textSauNimicCursor(c);
    });
    return varianta;
}

// An object keyed by network or ratio: `valoare` reads every value (all are checked, known key
// or not) and gets the key's raw bytes.
template <typename Valoare>
void hartaCursor(CursorCampanie &c, Valoare &&valoare)
{
    if (c.nul())
        return;
    if (c.urmatorul() != '{')
        lasaCititoruluiGeneral();
    // These keys are open-ended, so the seen ones are kept in a list and not as bits. The views
    // remain valid because they point into the input.
    QList<std::string_view> chei;
    c.obiect([&](std::string_view cheie) {
        if (chei.contains(cheie))
            lasaCititoruluiGeneral();
        chei.append(cheie);
        valoare(cheie);
    });
}

// "film_feed" and "film_feed_coperta".
QMap<Proportie, QString> hartaMediaDinCursor(CursorCampanie &c, const QString &folder)
{
    QMap<Proportie, QString> rezultat;
    hartaCursor(c, [&](std::string_view cheie) {
        if (c.urmatorul() != '"')
            lasaCititoruluiGeneral();
        const QString cale = c.text();
        // An empty path is left out before its ratio is looked at, so it cannot clash with another
        // key for the same ratio.
        if (cale.isEmpty())
            return;
        const auto proportie = proportieDinCheie(cheie);
        if (!proportie)
            return;
        // Two keys naming one ratio ("1.91:1", "1,91:1"): the general reader settles which wins.
        if (rezultat.contains(*proportie))
            lasaCititoruluiGeneral();
        // A reference that caleMedia() refuses still makes an entry, with an empty path.
        rezultat.insert(*proportie, Campanii::caleMedia(folder, cale).value_or(QString()));
    });
    return rezultat;
}

// Reads one post, its keys in any order. The required "id" and "data" are collected first and
// checked after the closing brace, when it is known that they did not come.
PostareCampanie postareDinCursor(CursorCampanie &c, const QString &folder)
{
    if (c.urmatorul() != '{')
        lasaCititoruluiGeneral();
    PostareCampanie postare;
    std::optional<QString> id, data;
    quint32 vazute = 0;
    // A refused reference becomes an empty path and not an error, so one bad path does not cost
    // the whole campaign.
    auto cale = [&folder](const QString &referinta) {
        return Campanii::caleMedia(folder, referinta).value_or(QString());
    };
    c.obiect([&](std::string_view cheie) {
        const int k = pozitieCheieCampanie(cheie, {"id", "data", "ora", "retele", "titlu", "text", "hashtaguri", "fotografii",
                                           "pe_retea", "incadrare", "ancora", "buton", "link", "story", "story_coperta",
                                           "incadrari", "film", "profil_google", "film_feed", "film_feed_coperta",
                                           "fotografii_format"});
        if (k < 0) {
            c.sari();
            return;
        }
        marcheazaCheieCampanie(vazute, k);
        switch (k) {
        case 0: id = textSauNimicCursor(c); break;
        case 1: data = textSauNimicCursor(c); break;
        case 2: postare.ora = textSauNimicCursor(c); break;
        case 3:
            if (!c.nul()) {
                if (c.urmatorul() != '[')
                    lasaCititoruluiGeneral();
                postare.retele = listaReteleCursor(c);
            }
            break;
        case 4: postare.titlu = textSauNimicCursor(c).value_or(QString()); break;
        case 5: postare.text = textSauNimicCursor(c).value_or(QString()); break;
        case 6: postare.hashtaguri = textSauNimicCursor(c).value_or(QString()); break;
        case 7:
            if (const auto fotografii = listaTexteSauNimicCursor(c)) {
                postare.fotografii.reserve(fotografii->size());
                // Each reference gives one entry, an empty path included, so the list keeps the
                // length and order of the file.
                for (const QString &f : *fotografii)
                    postare.fotografii.append(cale(f));
            }
            break;
        case 8:
            hartaCursor(c, [&](std::string_view retea) {
                // Read before the network name is looked up, because the cursor must pass the
                // value even when the name is unknown.
                const VariantaText varianta = variantaDinCursor(c);
                if (const auto r = reteaDinCheie(retea))
                    postare.peRetea.insert(*r, varianta);
            });
            break;
        case 9: postare.incadrare = textSauNimicCursor(c); break;
        case 10: postare.ancora = textSauNimicCursor(c); break;
        case 11: postare.buton = textSauNimicCursor(c); break;
        case 12: postare.link = textSauNimicCursor(c); break;
        case 13:
            // An empty text leaves the story unset, as null does; only a text with content goes
            // through the path check.
            if (const auto story = textSauNimicCursor(c); story && !story->isEmpty())
                postare.story = cale(*story);
            break;
        case 14:
            if (const auto coperta = textSauNimicCursor(c); coperta && !coperta->isEmpty())
                postare.storyCoperta = cale(*coperta);
            break;
        case 15:
            hartaCursor(c, [&](std::string_view retea) {
                if (c.urmatorul() != '[')
                    lasaCititoruluiGeneral();
                const auto r = reteaDinCheie(retea);
                QList<std::optional<Incadrare>> incadrari;
                c.lista([&] {
                    // A crop that reads as none is still appended, so the later ones keep their
                    // position in the list.
                    if (r)
                        incadrari.append(incadrareDinCursor(c));
                    else
                        c.sari();
                });
                if (r)
                    postare.incadrari.insert(*r, incadrari);
            });
            break;
        case 16:
            if (!c.nul()) {
                if (c.urmatorul() != '[')
                    lasaCititoruluiGeneral();
                postare.film = listaReteleCursor(c);
            }
            break;
        case 17:
            postare.profilGoogle = profilGoogleDinCursor(c);
            break;
        case 18: postare.filmFeed = hartaMediaDinCursor(c, folder); break;
        case 19: postare.filmFeedCoperta = hartaMediaDinCursor(c, folder); break;
        case 20:
            hartaCursor(c, [&](std::string_view cheieProportie) {
                if (c.urmatorul() != '[')
                    lasaCititoruluiGeneral();
                const QStringList texte = listaTexteCursor(c);
                const auto proportie = proportieDinCheie(cheieProportie);
                if (!proportie)
                    return;
                QStringList cai;
                for (const QString &t : texte) {
                    // Unlike in "fotografii", empty references are dropped here, so positions may
                    // shift against the file.
                    if (!t.isEmpty())
                        cai.append(cale(t));
                }
                // A ratio left without paths gets no entry, and so does not count as a repetition
                // of one in the check below.
                if (cai.isEmpty())
                    return;
                if (postare.fotografiiFormat.contains(*proportie))
                    lasaCititoruluiGeneral();
                postare.fotografiiFormat.insert(*proportie, cai);
            });
            break;
        }
    });
    // Null counts as missing here. The failure ends the decoding of the whole campaign, not just
    // of this post.
    if (!id || !data)
        lasaCititoruluiGeneral();
    const auto ziua = DecodorCampanie::zi(*data);
    if (!ziua)
        lasaCititoruluiGeneral();
    postare.id = *id;
    postare.data = *ziua;
    return postare;
}

Campanie campanieDinCursor(CursorCampanie &c, const QString &folder)
{
    if (c.urmatorul() != '{')
        lasaCititoruluiGeneral();
    Campanie campanie;
    campanie.folder = folder;
    std::optional<QString> nume, inceput, sfarsit;
    // Tells an empty "postari" list, which is accepted, from a missing or null one, which is not;
    // the length of the list alone could not.
    bool arePostari = false;
    quint32 vazute = 0;
    c.obiect([&](std::string_view cheie) {
        const int k = pozitieCheieCampanie(cheie, {"firma", "nume", "descriere", "pentru", "culoare", "incadrare", "ancora",
                                           "buton", "link", "profil_google", "inceput", "sfarsit", "postari"});
        if (k < 0) {
            c.sari();
            return;
        }
        marcheazaCheieCampanie(vazute, k);
        switch (k) {
        case 0: campanie.firma = textSauNimicCursor(c).value_or(QString()); break;
        case 1: nume = textSauNimicCursor(c); break;
        case 2: campanie.descriere = textSauNimicCursor(c).value_or(QString()); break;
        case 3: campanie.pentru = textSauNimicCursor(c); break;
        case 4: campanie.culoare = textSauNimicCursor(c); break;
        case 5: campanie.incadrare = textSauNimicCursor(c); break;
        case 6: campanie.ancora = textSauNimicCursor(c); break;
        case 7: campanie.buton = textSauNimicCursor(c); break;
        case 8: campanie.link = textSauNimicCursor(c); break;
        case 9: campanie.profilGoogle = profilGoogleDinCursor(c); break;
        case 10: inceput = textSauNimicCursor(c); break;
        case 11: sfarsit = textSauNimicCursor(c); break;
        case 12:
            if (c.nul())
                break;
            arePostari = true;
            // Posts are appended in file order; no sorting takes place here.
            c.lista([&] { campanie.postari.append(postareDinCursor(c, folder)); });
            break;
        }
    });
    if (!nume || !inceput || !sfarsit || !arePostari)
        lasaCititoruluiGeneral();
    const auto ziInceput = DecodorCampanie::zi(*inceput);
    const auto ziSfarsit = DecodorCampanie::zi(*sfarsit);
    if (!ziInceput || !ziSfarsit)
        lasaCititoruluiGeneral();
    campanie.nume = *nume;
    campanie.inceput = *ziInceput;
    // A last day before the first is moved up to it: a campaign running from the 10th to the 3rd
    // of one month ends on the 10th, so the range is never reversed.
    campanie.sfarsit = std::max(*ziInceput, *ziSfarsit);
    return campanie;
}

} // namespace

// Gives none, without saying why, for any text the decoder does not take. Empty input and a byte
// order mark in front are among these, because the first character must be "{" or a blank before
// it.
std::optional<Campanie> DecodorCampanie::decodeaza(const QByteArray &json, const QString &folder)
{
    try {
        CursorCampanie c(json);
        Campanie campanie = campanieDinCursor(c, folder);
        // Only blanks may follow the closing brace. Anything else means the text is not one single
        // JSON value, even though a campaign was read.
        if (!c.laSfarsit())
            return std::nullopt;
        return campanie;
    } catch (const LasaCititoruluiGeneral &) {
        return std::nullopt;
    }
}

// Takes exactly four, two and two digits with "-" between them, and no blanks, signs or shorter
// forms.
std::optional<QDate> DecodorCampanie::zi(const QString &text)
{
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    int parti[3] = {0, 0, 0};
    const int inceput[3] = {0, 5, 8};
    const int lungime[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < lungime[p]; ++i) {
            // Only ASCII digits count; QChar::isDigit() would also let in digits of other scripts,
            // for which the subtraction below gives wrong numbers.
            const char16_t c = text.at(inceput[p] + i).unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            parti[p] = parti[p] * 10 + (c - u'0');
        }
    }
    const QDate rezultat(parti[0], parti[1], parti[2]);
    // The digits alone do not make a day: QDate refuses a month 13, a 30 February and the year 0.
    if (!rezultat.isValid())
        return std::nullopt;
    return rezultat;
}
