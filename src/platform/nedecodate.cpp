/*
 * Separates the JSON records a caller can decode from those it refuses, and later writes both back
 * together. Reading goes through membri or elemente, which keep the exact bytes of each refused
 * record by name or by place. Writing a list goes through peLocuri, which merges the two sequences
 * for both scrieElemente and listaCompacta. The kept texts are put out as they are, never parsed
 * again.
 */
#include "platform/nedecodate.h"

#include "platform/jsonpemembri.h"

#include <QJsonArray>
#include <QJsonDocument>

bool Nedecodate::membri(const QByteArray &text, qsizetype inceput, qsizetype sfarsit, const DecodorMembru &decodeaza,
                        PeChei &nedecodate)
{
    // The last member of a name wins: if "a" is refused and a later "a" decodes, the kept text is
    // dropped, and a later refusal replaces an earlier text.
    return JsonPeMembri::pentruMembri(text, inceput, sfarsit, [&](JsonPeMembri::Membru &&m) {
        if (decodeaza(m.cheie, JsonPeMembri::valoare(text, m.inceput, m.sfarsit)))
            nedecodate.remove(m.cheie);
        else
            nedecodate.insert(m.cheie, text.mid(m.inceput, m.sfarsit - m.inceput));
        return true;
    });
}

bool Nedecodate::elemente(const QByteArray &text, const DecodorElement &decodeaza, PeLocuri &nedecodate)
{
    // Counts decoded and refused elements alike: in [A, x, B] with x refused, x is kept with place
    // 1.
    qsizetype loc = 0;
    return JsonPeMembri::pentruElemente(text, [&](qsizetype inceput, qsizetype sfarsit) {
        if (!decodeaza(JsonPeMembri::valoare(text, inceput, sfarsit)))
            nedecodate.append({loc, text.mid(inceput, sfarsit - inceput)});
        ++loc;
        return true;
    });
}

// Expects `nedecodate` in ascending order of place, as elemente fills it. `loc` is the place of
// the next element written. With two decoded records and x at place 1: A goes out at 0, x at 1, B
// at 2.
void Nedecodate::peLocuri(qsizetype numar, const PeLocuri &nedecodate, const std::function<void(qsizetype)> &decodata,
                          const std::function<void(const QByteArray &)> &bruta)
{
    auto brut = nedecodate.cbegin();
    qsizetype loc = 0;
    const auto bruteLaLoc = [&] {
        // With <= a text whose place has already passed, such as a second one with the same place,
        // still goes out instead of blocking those after it.
        for (; brut != nedecodate.cend() && brut->first <= loc; ++brut, ++loc)
            bruta(brut->second);
    };
    for (qsizetype i = 0; i < numar; ++i) {
        bruteLaLoc();
        ++loc;
        decodata(i);
    }
    for (; brut != nedecodate.cend(); ++brut)
        bruta(brut->second);
}

void Nedecodate::scrieElemente(Json::InBucati &json, qsizetype numar, const PeLocuri &nedecodate,
                               const std::function<QJsonValue(qsizetype)> &valoare)
{
    peLocuri(
        numar, nedecodate, [&](qsizetype i) { json.valoare(valoare(i)); }, [&json](const QByteArray &text) { json.brut(text); });
}

QByteArray Nedecodate::listaCompacta(qsizetype numar, const PeLocuri &nedecodate,
                                     const std::function<QJsonValue(qsizetype)> &valoare)
{
    // With no texts to weave in, one document writes the whole list.
    if (nedecodate.isEmpty()) {
        QJsonArray lista;
        for (qsizetype i = 0; i < numar; ++i)
            lista.append(valoare(i));
        return QJsonDocument(lista).toJson(QJsonDocument::Compact);
    }
    QList<QByteArray> parti;
    peLocuri(
        numar, nedecodate, [&](qsizetype i) { parti.append(compact(valoare(i))); },
        [&parti](const QByteArray &text) { parti.append(text); });
    return compacta(parti, '[');
}

QByteArray Nedecodate::compacta(const QList<QByteArray> &parti, char deschidere)
{
    // Two brackets and a comma for each part, one comma more than needed: an upper bound that
    // spares the text from growing.
    qsizetype lungime = 2;
    for (const QByteArray &e : parti)
        lungime += e.size() + 1;
    QByteArray text;
    text.reserve(lungime);
    text += deschidere;
    for (qsizetype i = 0; i < parti.size(); ++i) {
        if (i > 0)
            text += ',';
        text += parti.at(i);
    }
    text += deschidere == '{' ? '}' : ']';
    return text;
}

QByteArray Nedecodate::compact(const QJsonValue &valoare)
{
    // A QJsonDocument holds only a list or an object, so the value is wrapped in a list and the
    // brackets cut off: [5] becomes 5.
    const QByteArray lista = QJsonDocument(QJsonArray{valoare}).toJson(QJsonDocument::Compact);
    return lista.mid(1, lista.size() - 2);
}
