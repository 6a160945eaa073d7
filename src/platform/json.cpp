/*
 * Turns JSON values into indented UTF-8 text, picks exact integers out of them and makes edited
 * copies. A single recursive writer does the formatting both for whole values and for the
 * piecewise writer, which is why their bytes agree. The piecewise writer keeps a stack of open
 * lists and objects, whose size is the current indent level, and a flag saying that a member name
 * has just been written. Every value passes through a step before it (separator and indent) and a
 * step after it (flushing the buffer). Replacement works recursively and returns nothing for
 * unchanged parts, so only changed branches are rebuilt.
 */
#include "platform/json.h"

#include "platform/fisiere.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The number of leading bits in the first byte tells the length, and each following byte carries
// six bits. For U+20AC the third branch gives 0xE2, 0x82, 0xAC. A lone surrogate must not come
// here: that same branch would turn it into invalid UTF-8.
void adaugaUtf8Json(QByteArray &iesire, char32_t c)
{
    if (c < 0x80) {
        iesire += char(c);
    } else if (c < 0x800) {
        iesire += char(0xC0 | (c >> 6));
        iesire += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        iesire += char(0xE0 | (c >> 12));
        iesire += char(0x80 | ((c >> 6) & 0x3F));
        iesire += char(0x80 | (c & 0x3F));
    } else {
        iesire += char(0xF0 | (c >> 18));
        iesire += char(0x80 | ((c >> 12) & 0x3F));
        iesire += char(0x80 | ((c >> 6) & 0x3F));
        iesire += char(0x80 | (c & 0x3F));
    }
}

void scrieSir(QByteArray &iesire, const QString &sir)
{
    iesire += '"';
    const qsizetype lungime = sir.size();
    for (qsizetype i = 0; i < lungime; ++i) {
        const char16_t u = sir.at(i).unicode();
        switch (u) {
        case '"': iesire += "\\\""; break;
        case '\\': iesire += "\\\\"; break;
        case '\n': iesire += "\\n"; break;
        case '\r': iesire += "\\r"; break;
        case '\t': iesire += "\\t"; break;
        case '\b': iesire += "\\b"; break;
        case '\f': iesire += "\\f"; break;
        default:
            if (u < 0x20) {
                iesire += "\\u00";
                iesire += QByteArray::number(u, 16).rightJustified(2, '0');
            } else if (QChar::isHighSurrogate(u) && i + 1 < lungime && QChar::isLowSurrogate(sir.at(i + 1).unicode())) {
                // Emoji and every other character past the first 65,536 take two UTF-16 units; they
                // are written as the four UTF-8 bytes of the one character they make.
                adaugaUtf8Json(iesire, QChar::surrogateToUcs4(u, sir.at(i + 1).unicode()));
                // The low half was consumed with the high one; without this step it would be met
                // again as a lone surrogate and escaped.
                ++i;
            } else if (QChar::isSurrogate(u)) {
                // Half a pair has no UTF-8 form; the escape keeps it, and the reader gives it back.
                iesire += "\\u";
                // No padding is needed, since surrogates lie in 0xD800 to 0xDFFF and have four
                // digits already.
                iesire += QByteArray::number(u, 16);
            } else {
                adaugaUtf8Json(iesire, u);
            }
        }
    }
    iesire += '"';
}

void indent(QByteArray &iesire, int nivel)
{
    iesire += QByteArray(nivel * 2, ' ');
}

// `nivel` is the depth of the line the value starts on. The caller has already indented that line,
// so only the children (at `nivel + 1`) and the closing bracket (at `nivel`) are indented here,
// and no newline follows the value.
void scrieValoare(QByteArray &iesire, const QJsonValue &v, int nivel)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        iesire += "null";
        break;
    case QJsonValue::Bool:
        iesire += v.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        const QCborValue cbor = QCborValue::fromJsonValue(v);
        if (cbor.isInteger()) {
            iesire += QByteArray::number(cbor.toInteger());
        } else {
            // JSON has no form for infinity or NaN, so they become null. Other doubles get the
            // fewest digits that read back to the same number.
            const double d = v.toDouble();
            if (!std::isfinite(d))
                iesire += "null";
            else
                iesire += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        }
        break;
    }
    case QJsonValue::String:
        scrieSir(iesire, v.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray lista = v.toArray();
        if (lista.isEmpty()) {
            iesire += "[]";
            break;
        }
        iesire += "[\n";
        for (qsizetype i = 0; i < lista.size(); ++i) {
            indent(iesire, nivel + 1);
            scrieValoare(iesire, lista.at(i), nivel + 1);
            iesire += i + 1 < lista.size() ? ",\n" : "\n";
        }
        indent(iesire, nivel);
        iesire += ']';
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject obiect = v.toObject();
        if (obiect.isEmpty()) {
            iesire += "{}";
            break;
        }
        const QList<std::pair<QString, QJsonValue>> membri = Json::membriInOrdine(obiect);
        iesire += "{\n";
        for (qsizetype i = 0; i < membri.size(); ++i) {
            indent(iesire, nivel + 1);
            scrieSir(iesire, membri.at(i).first);
            iesire += " : ";
            scrieValoare(iesire, membri.at(i).second, nivel + 1);
            iesire += i + 1 < membri.size() ? ",\n" : "\n";
        }
        indent(iesire, nivel);
        iesire += '}';
        break;
    }
    }
}

} // namespace

Json::InBucati::InBucati(std::function<void(const QByteArray &)> iesire)
    : m_iesire(std::move(iesire))
{
}

// After a member name the separator and indent are already written, so only the flag is cleared.
// It must be cleared before a nested list is pushed, or that list's first element would pass for
// the member's value and lose its separator.
void Json::InBucati::inainteDeValoare()
{
    if (m_dupaCheie) {
        m_dupaCheie = false;
        return;
    }
    if (m_deschise.isEmpty())
        return;
    // An element of a list: the object's members went through `membru`.
    m_tampon += m_deschise.last().scrise++ > 0 ? ",\n" : "\n";
    indent(m_tampon, int(m_deschise.size()));
}

// An empty stack means the outermost value is complete, so the final newline and the remaining
// bytes go out. Otherwise the size is checked only between values, so one large value can make a
// piece longer than the threshold.
void Json::InBucati::dupaValoare()
{
    if (m_deschise.isEmpty()) {
        m_tampon += '\n';
        m_iesire(m_tampon);
        m_tampon.clear();
    } else if (m_tampon.size() >= 1024 * 1024) {
        m_iesire(m_tampon);
        m_tampon.clear();
    }
}

void Json::InBucati::deschideLista()
{
    inainteDeValoare();
    m_tampon += '[';
    // Pushed only after `inainteDeValoare`, because the list itself counts as an element of its
    // parent and is indented at the parent's depth.
    m_deschise.append({']', 0});
}

void Json::InBucati::deschideObiect()
{
    inainteDeValoare();
    m_tampon += '{';
    m_deschise.append({'}', 0});
}

void Json::InBucati::membru(const QString &cheie)
{
    // Needs an open object, since `last()` requires a non-empty stack.
    m_tampon += m_deschise.last().scrise++ > 0 ? ",\n" : "\n";
    indent(m_tampon, int(m_deschise.size()));
    scrieSir(m_tampon, cheie);
    m_tampon += " : ";
    m_dupaCheie = true;
}

void Json::InBucati::valoare(const QJsonValue &valoare)
{
    inainteDeValoare();
    scrieValoare(m_tampon, valoare, int(m_deschise.size()));
    dupaValoare();
}

void Json::InBucati::brut(const QByteArray &text)
{
    inainteDeValoare();
    // The text is neither checked nor indented again, so it matches the surrounding layout only if
    // it was written for this same depth.
    m_tampon += text;
    dupaValoare();
}

void Json::InBucati::inchide()
{
    // Copied because the entry is removed before its closing character is used. Removing it first
    // also makes the indent below that of the parent. With nothing written inside, the bracket
    // follows directly, giving [] or {} as `scrieValoare` does.
    const Deschis deschis = m_deschise.last();
    m_deschise.removeLast();
    if (deschis.scrise > 0) {
        m_tampon += '\n';
        indent(m_tampon, int(m_deschise.size()));
    }
    m_tampon += deschis.inchidere;
    dupaValoare();
}

QList<std::pair<QString, QJsonValue>> Json::membriInOrdine(const QJsonObject &obiect)
{
    QList<std::pair<QString, QJsonValue>> membri;
    membri.reserve(obiect.size());
    for (auto it = obiect.constBegin(); it != obiect.constEnd(); ++it)
        membri.append({it.key(), it.value()});
    // The comparison goes by UTF-16 units, so "Z" (0x5A) comes before "a" (0x61).
    std::stable_sort(membri.begin(), membri.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return membri;
}

QByteArray Json::text(const QJsonValue &valoare)
{
    QByteArray iesire;
    scrieValoare(iesire, valoare, 0);
    iesire += '\n';
    return iesire;
}

void Json::scrie(const QString &cale, const QJsonValue &valoare, int mod)
{
    Fisiere::scrieAtomic(cale, text(valoare), mod);
}

void Json::scrieSecret(const QString &cale, const QJsonValue &valoare)
{
    Fisiere::scrieAtomicSecret(cale, text(valoare));
}

std::optional<qint64> Json::intreg(const QJsonValue &valoare)
{
    if (!valoare.isDouble())
        return std::nullopt;
    // Two different fallbacks agree only when the value really is an integer.
    const qint64 a = valoare.toInteger(0);
    // For 2.5 the calls return 0 and 1, so it is refused; a real 0 returns 0 both times and
    // passes.
    if (a != valoare.toInteger(1))
        return std::nullopt;
    return a;
}

std::optional<QJsonValue> Json::inlocuieste(const QJsonValue &valoare, const Inlocuire &schimba)
{
    if (valoare.isString()) {
        if (!schimba.text)
            return std::nullopt;
        const std::optional<QString> nou = schimba.text(valoare.toString());
        // Any text returned counts as a change, even one equal to the original.
        return nou ? std::optional<QJsonValue>(*nou) : std::nullopt;
    }
    if (valoare.isArray()) {
        // Shares its data with the original until the first `replace`, so an unchanged list is not
        // duplicated.
        QJsonArray lista = valoare.toArray();
        bool schimbat = false;
        for (qsizetype i = 0; i < lista.size(); ++i) {
            if (std::optional<QJsonValue> nou = inlocuieste(lista.at(i), schimba)) {
                lista.replace(i, *nou);
                schimbat = true;
            }
        }
        return schimbat ? std::optional<QJsonValue>(lista) : std::nullopt;
    }
    if (!valoare.isObject())
        return std::nullopt;
    const QJsonObject obiect = valoare.toObject();
    // Gathered first and made after: the object is not changed while it is walked.
    struct Schimbare
    {
        qsizetype pozitie;
        std::optional<QString> nume;
        std::optional<QJsonValue> valoare;
    };
    QList<Schimbare> schimbari;
    qsizetype pozitie = 0;
    for (auto it = obiect.begin(); it != obiect.end(); ++it, ++pozitie) {
        const QString cheie = it.key();
        // A value supplied by `membru` is taken as it is, without searching inside it; `text` is
        // still asked about the name afterwards.
        std::optional<QJsonValue> nou = schimba.membru ? schimba.membru(cheie) : std::nullopt;
        if (!nou)
            nou = inlocuieste(it.value(), schimba);
        std::optional<QString> nume = schimba.text ? schimba.text(cheie) : std::nullopt;
        if (nou || nume)
            schimbari.append({pozitie, std::move(nume), std::move(nou)});
    }
    if (schimbari.isEmpty())
        return std::nullopt;
    // Made again member by member rather than changed by name: a name the parser keeps out of its
    // order (one that began with a byte-order mark it dropped) cannot be found by name, and a
    // `take` or `insert` by it would leave the original member, secret and all, beside the new one.
    QJsonObject rezultat;
    // The changes were gathered in walking order, so one cursor is enough. With changes at
    // positions 1 and 3 of four members, 0 and 2 are copied and the cursor advances at 1 and 3.
    auto urmatoarea = schimbari.cbegin();
    pozitie = 0;
    for (auto it = obiect.begin(); it != obiect.end(); ++it, ++pozitie) {
        if (urmatoarea != schimbari.cend() && urmatoarea->pozitie == pozitie) {
            // `insert` overwrites a member of the same name, so when a new name meets another
            // member's name, the one later in the walk stays.
            rezultat.insert(urmatoarea->nume.value_or(it.key()), urmatoarea->valoare ? *urmatoarea->valoare : it.value());
            ++urmatoarea;
        } else {
            rezultat.insert(it.key(), it.value());
        }
    }
    return QJsonValue(rezultat);
}
