#pragma once

#include "engagement/mesaje.h"
#include "engagement/pozitii.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <utility>

// What the messages page shows, worked out from its state alone: nothing is kept between calls.
// The conversation lists point into the snapshot they were made from (and keep it alive).
namespace ListeMesaje {

// Conversation key -> the moment against which newer messages reopen it.
using Rezolvate = QMap<QString, QDateTime>;
// (filter key, label).
using Chip = std::pair<QString, QString>;

// The conversations of the chosen network ("toate": every one), newest last message first; one
// without messages comes last.
Pozitii<ConversatiePrivata> filtrate(const InstantaneuMesaje &instantaneu, const QString &filtru);
// Marked resolved, and nothing from the other party arrived after the mark.
bool esteRezolvata(const ConversatiePrivata &conversatie, const Rezolvate &rezolvate);
// The filtered conversations whose last message is the other party's and that are not resolved.
Pozitii<ConversatiePrivata> deRaspuns(const InstantaneuMesaje &instantaneu, const QString &filtru,
                                      const Rezolvate &rezolvate);
// "Toate", then "Messenger" and "Instagram" for the networks present.
QList<Chip> chipuri(const InstantaneuMesaje &instantaneu);
QList<std::pair<QString, QString>> eroriOrdonate(const InstantaneuMesaje &instantaneu);
// The moment to store when the user marks the conversation resolved.
QDateTime momentRezolvare(const ConversatiePrivata &conversatie, const QDateTime &acum);
// The networks' reply window: someone to answer, who wrote less than 24 hours before `acum`.
bool poateRaspunde(const ConversatiePrivata &conversatie, const QDateTime &acum);
// The page's relative time: like the comments page's, but a moment of another year shows its year.
QString timpRelativ(const QDateTime &moment, const QDateTime &acum);

// What the lists need of each conversation, taken once per snapshot (with the read, off the GUI
// thread) into one compact array: a change of filter or of the resolved map then works the lists
// out from it without walking the decoded conversations again.
struct Index
{
    struct Intrare
    {
        const ConversatiePrivata *conversatie;
        qint64 moment;    // of the last message (TimpRelativ::deOrdonat)
        qsizetype retea;  // in retele
        bool asteapta;    // ConversatiePrivata::asteaptaRaspuns
    };
    InstantaneuMesaje instantaneu; // shared, so that every place above stays valid
    QList<Intrare> intrari;        // newest last message first; equal moments in key order
    QStringList retele;            // as met
    // ConversatiePrivata::cheie of each waiting conversation -> its place in intrari: the resolved
    // map, far smaller, is looked up here rather than every waiting conversation in it.
    QMultiHash<QString, qsizetype> asteptate;
};
Index indexeaza(const InstantaneuMesaje &instantaneu);
// The entry of the conversation `cheie` worked out again after it changed in place (a message added).
void reindexeaza(Index &index, const QString &cheie);

// All of them at once, for one state.
struct Liste
{
    Pozitii<ConversatiePrivata> filtrate;
    Pozitii<ConversatiePrivata> deRaspuns;
    QList<Chip> chipuri;
    QList<std::pair<QString, QString>> erori;
};
Liste calculeaza(const Index &index, const Rezolvate &rezolvate, const QString &filtru);
Liste calculeaza(const InstantaneuMesaje &instantaneu, const Rezolvate &rezolvate, const QString &filtru);

} // namespace ListeMesaje
