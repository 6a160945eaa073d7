#include "platform/jsonpemembri.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

bool spatiuJsonPeMembri(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype saraSpatiiJsonPeMembri(const QByteArray &text, qsizetype i, qsizetype sfarsit)
{
    while (i < sfarsit && spatiuJsonPeMembri(text.at(i)))
        ++i;
    return i;
}

// The end of the string that opens at `i`; -1 when it does not close before `sfarsit`.
qsizetype sfarsitTextJsonPeMembri(const QByteArray &text, qsizetype i, qsizetype sfarsit)
{
    for (++i; i < sfarsit; ++i) {
        const char c = text.at(i);
        if (c == '\\')
            ++i;
        else if (c == '"')
            return i + 1;
    }
    return -1;
}

// The end of the value that starts at `i`, found by its brackets and strings alone; -1 when it
// does not end before `sfarsit`.
qsizetype sfarsitValoareJsonPeMembri(const QByteArray &text, qsizetype i, qsizetype sfarsit)
{
    if (i >= sfarsit)
        return -1;
    const char primul = text.at(i);
    if (primul == '"')
        return sfarsitTextJsonPeMembri(text, i, sfarsit);
    if (primul != '{' && primul != '[') {
        while (i < sfarsit) {
            const char c = text.at(i);
            if (c == ',' || c == '}' || c == ']' || spatiuJsonPeMembri(c))
                break;
            ++i;
        }
        return i;
    }
    int adancime = 0;
    while (i < sfarsit) {
        const char c = text.at(i);
        if (c == '"') {
            i = sfarsitTextJsonPeMembri(text, i, sfarsit);
            if (i < 0)
                return -1;
            continue;
        }
        if (c == '{' || c == '[')
            ++adancime;
        else if ((c == '}' || c == ']') && --adancime == 0)
            return i + 1;
        ++i;
    }
    return -1;
}

} // namespace

std::optional<QJsonValue> JsonPeMembri::valoare(const QByteArray &text, qsizetype inceput, qsizetype sfarsit)
{
    // The parser takes only an object or an array whole: the value goes inside one.
    QByteArray lista;
    lista.reserve(sfarsit - inceput + 2);
    lista.append('[').append(text.constData() + inceput, sfarsit - inceput).append(']');
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(lista, &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

std::optional<QList<JsonPeMembri::Membru>> JsonPeMembri::membri(const QByteArray &text, qsizetype inceput, qsizetype sfarsit)
{
    if (inceput == 0 && text.startsWith("\xEF\xBB\xBF"))
        inceput = 3;
    qsizetype i = saraSpatiiJsonPeMembri(text, inceput, sfarsit);
    if (i >= sfarsit || text.at(i) != '{')
        return std::nullopt;
    QList<Membru> lista;
    i = saraSpatiiJsonPeMembri(text, i + 1, sfarsit);
    bool inchis = i < sfarsit && text.at(i) == '}';
    if (inchis)
        ++i;
    while (!inchis) {
        if (i >= sfarsit || text.at(i) != '"')
            return std::nullopt;
        const qsizetype sfarsitCheie = sfarsitTextJsonPeMembri(text, i, sfarsit);
        if (sfarsitCheie < 0)
            return std::nullopt;
        const std::optional<QJsonValue> cheie = valoare(text, i, sfarsitCheie);
        if (!cheie || !cheie->isString())
            return std::nullopt;
        i = saraSpatiiJsonPeMembri(text, sfarsitCheie, sfarsit);
        if (i >= sfarsit || text.at(i) != ':')
            return std::nullopt;
        const qsizetype inceputValoare = saraSpatiiJsonPeMembri(text, i + 1, sfarsit);
        const qsizetype sfarsitValoare = sfarsitValoareJsonPeMembri(text, inceputValoare, sfarsit);
        if (sfarsitValoare <= inceputValoare)
            return std::nullopt;
        lista.append(Membru{cheie->toString(), inceputValoare, sfarsitValoare});
        i = saraSpatiiJsonPeMembri(text, sfarsitValoare, sfarsit);
        if (i >= sfarsit)
            return std::nullopt;
        if (text.at(i) == '}') {
            inchis = true;
            ++i;
        } else if (text.at(i) == ',') {
            i = saraSpatiiJsonPeMembri(text, i + 1, sfarsit);
        } else {
            return std::nullopt;
        }
    }
    if (saraSpatiiJsonPeMembri(text, i, sfarsit) != sfarsit)
        return std::nullopt;
    return lista;
}

std::optional<QList<JsonPeMembri::Membru>> JsonPeMembri::membri(const QByteArray &text)
{
    return membri(text, 0, text.size());
}
