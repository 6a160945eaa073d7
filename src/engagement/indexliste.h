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

} // namespace IndexListe
