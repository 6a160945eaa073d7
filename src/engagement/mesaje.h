#pragma once

#include "server/citireretea.h"
#include "platform/nedecodate.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The private conversations (Messenger and Instagram direct messages) of a business, as the
// conversation caches keep them. One JSON form per record: optional fields left out when absent,
// moments as "yyyy-MM-ddTHH:mm:ssZ". Reading is strict: a missing required key, a wrong type or a
// moment in any other form refuses the whole record.

struct MesajPrivat
{
    QString id;
    QString text; // may be empty: an attachment
    QDateTime data;
    bool alNostru = false;

    QJsonObject json() const;
    static std::optional<MesajPrivat> dinJSON(const QJsonValue &valoare);
    bool operator==(const MesajPrivat &) const = default;
};

struct ConversatiePrivata
{
    QString retea;   // "facebook" (Messenger) or "instagram"
    QString idRetea;
    QString cont;    // the page or account of the business
    std::optional<QString> numeCont;
    QString interlocutor;
    std::optional<QString> idInterlocutor; // whom a reply goes to
    std::optional<QString> link;
    QList<MesajPrivat> mesaje; // oldest first
    // The latest message the other party wrote: the start of the networks' 24-hour reply window.
    std::optional<QDateTime> ultimulPrimit;

    // "retea|idRetea": the conversation's identity in the caches and the handled map.
    QString cheie() const;
    // The other party spoke last.
    bool asteaptaRaspuns() const;

    QJsonObject json() const;
    static std::optional<ConversatiePrivata> dinJSON(const QJsonValue &valoare);
    bool operator==(const ConversatiePrivata &) const = default;
};

struct InstantaneuMesaje
{
    QMap<QString, ConversatiePrivata> conversatii; // by conversation key
    QMap<QString, QString> erori;                  // by network key
    std::optional<QDateTime> adus;
    std::optional<QStringList> permisiuniFacebook;
    // The stored conversations this version could not decode, by key, as their file held them:
    // they go back into the file at every write. A conversation of the same key stands for its
    // text.
    Nedecodate::PeChei nedecodate;

    static constexpr char cheieInregistrari[] = "conversatii";
    QMap<QString, ConversatiePrivata> &inregistrari() { return conversatii; }
    const QMap<QString, ConversatiePrivata> &inregistrari() const { return conversatii; }

    // Without `cuInregistrari`, everything but the conversations.
    QJsonObject json(bool cuInregistrari = true) const;
    static std::optional<InstantaneuMesaje> dinJSON(const QJsonValue &valoare);
    bool operator==(const InstantaneuMesaje &) const = default;
};

size_t qHash(const MesajPrivat &m, size_t seed = 0);
size_t qHash(const ConversatiePrivata &c, size_t seed = 0);

namespace Mesaje {

inline constexpr char numeFisier[] = ".mesaje.json";
inline constexpr char numeFisierRezolvate[] = ".mesaje-rezolvate.json";

// ---- the caches ----

// The stored snapshot; an empty one when the file is missing or unreadable.
InstantaneuMesaje citeste(const QString &folder);
// The handled map: conversation key → the moment up to which it counts as handled; empty when
// the file is missing or unreadable.
QMap<QString, QDateTime> citesteRezolvate(const QString &folder);

// Merges a fresh gathering into ".mesaje.json": the conversations of the networks that failed in
// it are kept from the stored file, everything else is the fresh snapshot's. Read, merge and
// write of one folder happen as one step, so a reply stored meanwhile is not lost. Never throws.
void salveaza(const InstantaneuMesaje &proaspat, const QString &folder);
// Appends a message the business has just sent to a stored conversation. Nothing is written (not
// even created) when the conversation is not in the file. Never throws.
void adaugaMesajTrimis(const MesajPrivat &mesaj, const QString &cheieConversatie, const QString &folder);
// Writes the whole handled map as one compact JSON object. Never throws.
void salveazaRezolvate(const QMap<QString, QDateTime> &rezolvate, const QString &folder);

// By moment, earlier first; equal moments keep their order.
void sorteaza(QList<MesajPrivat> &mesaje);
// The moment of the latest message the business did not write.
std::optional<QDateTime> ultimulPrimit(const QList<MesajPrivat> &mesaje);

// ---- the readers ----

// The Messenger conversations of the ticked Facebook pages, page after page.
QCoro::Task<QList<ConversatiePrivata>> aduceMessenger(QUuid idSeif,
                                                      std::shared_ptr<CitireRetea> citire = std::make_shared<CitireRetea>());
// One conversation of a page's reply; none without a text "id".
std::optional<ConversatiePrivata> conversatieMessenger(const QJsonObject &obiect, const QString &idPagina,
                                                       const QString &numePagina);

// The Instagram account's conversations.
QCoro::Task<QList<ConversatiePrivata>> aduceInstagram(QUuid idSeif,
                                                      std::shared_ptr<CitireRetea> citire = std::make_shared<CitireRetea>());
std::optional<ConversatiePrivata> conversatieInstagram(const QJsonObject &obiect, const std::optional<QString> &idCont,
                                                       const std::optional<QString> &eticheta);
std::optional<MesajPrivat> mesajInstagram(const QJsonObject &obiect, const std::optional<QString> &idCont,
                                          const std::optional<QString> &eticheta);
bool esteAfacereaInstagram(const std::optional<QJsonObject> &obiect, const std::optional<QString> &idCont,
                           const std::optional<QString> &eticheta);

// ---- the gathering ----

// Reads Messenger, then Instagram, for the business's readable networks. Never throws; a failed
// network leaves its text in `erori`, and so does one whose reading reached its bounds, beside the
// conversations it read.
QCoro::Task<InstantaneuMesaje> aduce(QUuid idSeif);

// ---- replies ----

// Sends a text reply into the conversation, as the page that owns it on Messenger or as the
// Instagram account, while less than 24 hours have passed since the other party's last message.
// Gives the sent message; throws EroareConexiune with the sentence to show.
QCoro::Task<MesajPrivat> trimiteRaspuns(ConversatiePrivata conversatie, QString text, QUuid idSeif);
// Why no reply can be sent at `acum`, before any request: no recipient, or 86,400 seconds or more
// since the other party's last message (or no such message). None while a reply is allowed.
std::optional<QString> refuzRaspuns(const ConversatiePrivata &conversatie, const QDateTime &acum);

// ---- the demo build ----

// Four conversations of a demo bakery, with moments relative to now.
InstantaneuMesaje instantaneuDemo();

} // namespace Mesaje
