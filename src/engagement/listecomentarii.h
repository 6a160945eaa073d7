#pragma once

#include "engagement/comentariu.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <utility>

// What the comments page shows, worked out from its state: the filter chips, the comments that
// wait for an answer, every comment grouped by post, the hidden-comment notes per network and the
// read errors. Pure functions: the page calls them when its state changes, not when it paints.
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
    QList<Comentariu> comentarii; // oldest first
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

// Comments of the chosen network ("toate": every one), newest first.
QList<Comentariu> filtrate(const InstantaneuComentarii &instantaneu, const QString &filtru);
// Those of `filtrate` that wait for an answer, in its order.
QList<Comentariu> deRaspuns(const QList<Comentariu> &filtrate, const QSet<QString> &rezolvate);
// `filtrate` by post; the group with the newest comment first.
QList<GrupPostare> grupuri(const QList<Comentariu> &filtrate);
// Hidden-comment notes of the chosen network, newest first.
QList<ComentariiAscunse> ascunseFiltrate(const InstantaneuComentarii &instantaneu, const QString &filtru);
// The notes by network, networks in key order.
QList<BlocAscunse> ascunsePeRetea(const QList<ComentariiAscunse> &ascunseFiltrate);
// "Toate" and the networks present (comments or notes) among Facebook, Instagram, Threads,
// YouTube and Google, in that order; independent of the filter.
QList<Pereche> chipuri(const InstantaneuComentarii &instantaneu);
// Every read error, whatever the filter, by key.
QList<Pereche> eroriOrdonate(const InstantaneuComentarii &instantaneu);

// All of them at once, for one state.
struct Liste
{
    QList<Comentariu> filtrate;
    QList<Comentariu> deRaspuns;
    QList<GrupPostare> grupuri;
    QList<BlocAscunse> ascunse;
    QList<Pereche> chipuri;
    QList<Pereche> erori;
};
Liste calculeaza(const InstantaneuComentarii &instantaneu, const QSet<QString> &rezolvate, const QString &filtru);

} // namespace ListeComentarii
