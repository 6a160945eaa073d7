#pragma once

#include "model/postarepublicata.h"
#include "model/retea.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// A timed job as the scheduling server reports it. Read-only: the application never writes one
// back. Decoding is strict: a required key that is missing, null or of another type rejects the
// job; an optional key may be missing or null.
struct ProgramareServer
{
    // The outcome on one result key.
    struct RezultatServer
    {
        std::optional<QString> link;
        std::optional<QString> eroare;
        std::optional<bool> publicat;
        std::optional<QString> nota;
        std::optional<QString> id;

        // Only an explicit true counts.
        bool ePublicat() const { return publicat.value_or(false); }
        static std::optional<RezultatServer> dinJson(const QJsonValue &valoare);
        bool operator==(const RezultatServer &) const = default;
    };

    QString id;
    double cand = 0; // milliseconds since 1970, with fraction
    QString stare;   // "asteapta", "in_curs", "gata", "esuat", "anulata", "reincearca", or unknown
    QMap<QString, RezultatServer> rezultate;
    qint64 incercari = 0;
    std::optional<bool> story;
    std::optional<double> storyData; // whole seconds since 1970, as the job was sent
    std::optional<bool> dinJurnal;
    // Made from the log of entries that the server's own job wrote ("programare:" sources): the job
    // is no longer listed, but the post went out on its own all the same.
    bool jurnalDeLaServer = false;
    // Set when "cand" is no moment the application can keep (a count in microseconds, a year past
    // 9999): the sentence that says so, shown with the job's notes. `cand` is then 0, and none of
    // the job's results goes into the log of published posts.
    std::optional<QString> eroareMoment;

    static std::optional<ProgramareServer> dinJson(const QJsonValue &valoare);
    bool operator==(const ProgramareServer &) const = default;

    // The networks on which the job went out: published results whose key, before any "/", is a
    // network's raw value ("facebookStory" and the like name no network).
    QSet<Retea> retelePublicate() const;
    // The post went out on its own, by the server's timed job, whether the server still lists the
    // job or only the log remembers it.
    bool publicatSingur() const { return stare == u"gata" && (!dinJurnal.value_or(false) || jurnalDeLaServer); }
    // A failed job that still went out on some of its targets.
    bool plecatPartial() const;
    // Whether a published result has the key `tinta` or `tinta` followed by "/".
    bool publicatPe(const QString &tinta) const;

    // "<label>: <text>" lines for display, sorted by code point: the errors of results not
    // published, and the notes of every result, published or not, with `eroareMoment` among them.
    QStringList erori() const;
    QStringList note() const;

    // A finished job made from the log entries of one post that has no job on the server.
    static std::optional<ProgramareServer> dinPostariPublicate(const QList<PostarePublicata> &intrari,
                                                              const QString &idProgramare);
};

// One network's connection health as the server reports it.
struct ConexiuneServer
{
    QString retea; // a network raw value, or an unknown text kept as it is
    bool ok = false;
    std::optional<QString> problema;
    double conectatLa = 0;
    double verificatLa = 0;
    std::optional<double> expiraLa; // milliseconds since 1970

    static std::optional<ConexiuneServer> dinJson(const QJsonValue &valoare);
    bool operator==(const ConexiuneServer &) const = default;
};

namespace Programare {

// The reply of "GET" "programari". One job that does not decode rejects the whole list.
struct RaspunsProgramari
{
    QList<ProgramareServer> programari;
    // Throws EroareConexiune when the bytes are not such a reply.
    static RaspunsProgramari decodeaza(const QByteArray &corp);
};

// The reply of "GET" "programari/conexiuni".
struct RaspunsConexiuni
{
    QList<ConexiuneServer> conexiuni;
    static RaspunsConexiuni decodeaza(const QByteArray &corp);
};

// The part of a result key before its first "/" (empty pieces skipped); the whole key when there
// is no such piece.
QString primaParte(const QString &cheie);

// The label shown for a job's result: "Story Facebook", "Instagram Reel", "Google", a network's
// display name, or the key's first part itself.
QString etichetaRezultat(const QString &cheie);

} // namespace Programare
