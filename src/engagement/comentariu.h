#pragma once

#include "platform/nedecodate.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// What the networks say under a business's posts, as the comment caches keep it. Every record has
// one JSON form: optional fields left out when absent, moments as "yyyy-MM-ddTHH:mm:ssZ" (a
// fraction dropped on writing). Reading is strict: a missing required key, a wrong type or a
// moment in any other form refuses the whole record.

struct RaspunsComentariu
{
    QString id;
    QString autor;
    QString text;
    QDateTime data;
    bool alNostru = false;

    QJsonObject json() const;
    static std::optional<RaspunsComentariu> dinJSON(const QJsonValue &valoare);
    bool operator==(const RaspunsComentariu &) const = default;
};

struct Comentariu
{
    QString retea;
    QString idRetea;
    QString cont;
    std::optional<QString> numeCont;
    QString autor;
    QString text;
    QDateTime data;
    std::optional<QString> link;
    QString idPostare;
    std::optional<QString> textPostare;
    std::optional<QString> linkPostare;
    std::optional<QString> imaginePostare;
    std::optional<QString> campanie;
    std::optional<QString> postareCampanie;
    QList<RaspunsComentariu> raspunsuri;
    qint64 numarRaspunsuri = 0;
    bool alNostru = false;
    std::optional<qint64> stele;

    // "retea|idRetea": the comment's identity in the caches and the resolved set.
    QString cheie() const;

    QJsonObject json() const;
    static std::optional<Comentariu> dinJSON(const QJsonValue &valoare);
    bool operator==(const Comentariu &) const = default;
};

struct ComentariiAscunse
{
    QString retea;
    QString idPostare;
    qint64 numar = 0;
    QDateTime data;
    std::optional<QString> textPostare;
    std::optional<QString> linkPostare;
    std::optional<QString> imaginePostare;

    QJsonObject json() const;
    static std::optional<ComentariiAscunse> dinJSON(const QJsonValue &valoare);
    bool operator==(const ComentariiAscunse &) const = default;
};

struct InstantaneuComentarii
{
    QMap<QString, Comentariu> comentarii; // by comment key
    QMap<QString, QString> erori;          // by network key
    std::optional<QDateTime> adus;
    std::optional<QList<ComentariiAscunse>> ascunse;
    // The stored comments this version could not decode, by key, as their file held them: they
    // go back into the file at every write. A comment of the same key stands for its text.
    Nedecodate::PeChei nedecodate;

    static constexpr char cheieInregistrari[] = "comentarii";
    QMap<QString, Comentariu> &inregistrari() { return comentarii; }
    const QMap<QString, Comentariu> &inregistrari() const { return comentarii; }

    // Without `cuInregistrari`, everything but the comments.
    QJsonObject json(bool cuInregistrari = true) const;
    static std::optional<InstantaneuComentarii> dinJSON(const QJsonValue &valoare);
    bool operator==(const InstantaneuComentarii &) const = default;
};

size_t qHash(const RaspunsComentariu &r, size_t seed = 0);
size_t qHash(const Comentariu &c, size_t seed = 0);
size_t qHash(const ComentariiAscunse &a, size_t seed = 0);
