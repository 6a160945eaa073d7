#pragma once

#include "engagement/comentariu.h"
#include "engagement/pozitii.h"

#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QStringView>
#include <utility>

// What the comments page shows, worked out from its state: the filter chips, the comments that
// wait for an answer, every comment grouped by post, the hidden-comment notes per network and the
// read errors. Pure functions: the page calls them when its state changes, not when it paints.
// The comment lists point into the snapshot they were made from (and keep it alive).
namespace ListeComentarii {

// The filter that lets every network through.
inline constexpr char toate[] = "toate";

// "retea|idPostare": one post on one network.
QString cheieGrup(const Comentariu &comentariu);
// True when the business answered the comment: one reply of its own anywhere is enough.
bool areRaspunsulNostru(const Comentariu &comentariu);
// Not the business's own, not answered by it, and not marked as resolved.
bool asteapta(const Comentariu &comentariu, const QSet<QString> &rezolvate);
// Strings in ascending order of their Unicode code points (UTF-16 order differs past U+D7FF).
bool inainteDupaCodPunct(QStringView a, QStringView b);

struct GrupPostare
{
    QString cheie;
    Pozitii<Comentariu> comentarii; // oldest first
    bool operator==(const GrupPostare &) const = default;
};

struct BlocAscunse
{
    QString retea;
    QList<ComentariiAscunse> postari; // newest first
    bool operator==(const BlocAscunse &) const = default;
};

// A chip (filter key, label) or an error line (error key, text).
using Pereche = std::pair<QString, QString>;

// What every list needs of each comment, taken once per snapshot (with the read, off the GUI
// thread) into one compact array: a change of filter or of the resolved set then works the lists
// out from it without walking the decoded comments again.
struct Index
{
    struct Intrare
    {
        const Comentariu *comentariu;
        qint64 moment;        // TimpRelativ::deOrdonat
        qsizetype grup;       // in cheiGrupuri
        qsizetype retea;      // in retele
        bool asteapta;        // neither the business's own nor answered by it; the resolved set aside
    };
    InstantaneuComentarii instantaneu; // shared, so that every place above stays valid
    QList<Intrare> intrari;            // newest first; equal moments in key order
    QStringList retele;                // as met
    QStringList cheiGrupuri;           // cheieGrup of each post, as met
    // Comentariu::cheie of each waiting comment -> its place in intrari: the resolved set, far
    // smaller, is looked up here rather than every waiting comment in it.
    QMultiHash<QString, qsizetype> asteptate;
};
Index indexeaza(const InstantaneuComentarii &instantaneu);
// The entry of the comment `cheie` worked out again after it changed in place (a reply added).
void reindexeaza(Index &index, const QString &cheie);

// All of them at once, for one state, under the chosen network's filter ("toate": every one):
// - filtrate: the comments, newest first;
// - deRaspuns: those of them that wait for an answer, in that order;
// - grupuri: the same comments by post, each oldest first, the post with the newest comment first;
// - ascunse: the hidden-comment notes by network (networks in key order), each newest first;
// - chipuri: "Toate" and the networks present (comments or notes) among Facebook, Instagram,
//   Threads, YouTube and Google, in that order, whatever the filter;
// - erori: every read error, whatever the filter, by key.
struct Liste
{
    Pozitii<Comentariu> filtrate;
    Pozitii<Comentariu> deRaspuns;
    QList<GrupPostare> grupuri;
    QList<BlocAscunse> ascunse;
    QList<Pereche> chipuri;
    QList<Pereche> erori;
};
Liste calculeaza(const Index &index, const QSet<QString> &rezolvate, const QString &filtru);
Liste calculeaza(const InstantaneuComentarii &instantaneu, const QSet<QString> &rezolvate, const QString &filtru);

} // namespace ListeComentarii
