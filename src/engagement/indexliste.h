#pragma once

#include <QList>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <algorithm>

// What the indexes of the comment and message lists are built with.
namespace IndexListe {

// The place of `valoare` in `lista`, added at the end when missing: a handful of networks among
// many entries, where a short list looked through beats hashing each.
inline qsizetype loc(QStringList &lista, const QString &valoare)
{
    qsizetype i = lista.indexOf(valoare);
    if (i < 0) {
        i = lista.size();
        lista.append(valoare);
    }
    return i;
}

// Puts the entries newest first (equal moments stay as met, in key order) and notes the key of
// each waiting entry against its place.
template<class Intrare, class Cheie>
void ordoneaza(QList<Intrare> &intrari, QMultiHash<QString, qsizetype> &asteptate, Cheie cheie)
{
    std::stable_sort(intrari.begin(), intrari.end(), [](const Intrare &a, const Intrare &b) { return a.moment > b.moment; });
    for (qsizetype i = 0; i < intrari.size(); ++i)
        if (intrari.at(i).asteapta)
            asteptate.insert(cheie(intrari.at(i)), i);
}

// The entry of `element` (its `camp`) worked out anew by `refa` after the element changed in place,
// as a reply does: it moves to the place a whole indexing would give it (newest first, equal
// moments in key order) and only the waiting places between its old and new place are noted
// again. A reply touches one entry of tens of thousands.
template<class Intrare, class Element, class Refa, class Cheie>
void reindexeaza(QList<Intrare> &intrari, QMultiHash<QString, qsizetype> &asteptate, const Element &element,
                 const Element *Intrare::*camp, Refa refa, Cheie cheie)
{
    qsizetype loc = 0;
    while (loc < intrari.size() && intrari.at(loc).*camp != &element)
        ++loc;
    if (loc == intrari.size())
        return;
    Intrare nou = intrari.at(loc);
    refa(nou);
    const auto inainte = [&cheie](const Intrare &a, const Intrare &b) {
        return a.moment > b.moment || (a.moment == b.moment && cheie(a) < cheie(b));
    };
    const auto uitaLocurile = [&](qsizetype de, qsizetype pana) {
        for (qsizetype i = de; i <= pana; ++i)
            if (intrari.at(i).asteapta)
                asteptate.remove(cheie(intrari.at(i)), i);
    };
    const auto noteazaLocurile = [&](qsizetype de, qsizetype pana) {
        for (qsizetype i = de; i <= pana; ++i)
            if (intrari.at(i).asteapta)
                asteptate.insert(cheie(intrari.at(i)), i);
    };
    // Its place among the others, which stay in order around the old one.
    const auto inceput = intrari.cbegin();
    const auto sus = std::lower_bound(inceput, inceput + loc, nou, inainte);
    const qsizetype unde = sus != inceput + loc ? sus - inceput
                                                : std::lower_bound(inceput + loc + 1, intrari.cend(), nou, inainte) - inceput - 1;
    const qsizetype de = qMin(loc, unde), pana = qMax(loc, unde);
    uitaLocurile(de, pana);
    intrari.remove(loc);
    intrari.insert(unde, nou);
    noteazaLocurile(de, pana);
}

} // namespace IndexListe
