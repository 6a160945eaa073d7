#pragma once

#include "model/postarepublicata.h"
#include "statistics/statisticicont.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The figures of single published posts and the business file that keeps them. Optional fields
// are left out of the JSON when absent, never written as null.

// How dates travel: the business file holds ISO 8601 text in UTC to the second ("…Z"); the
// diagnostic dump holds numbers of seconds since 2001.
enum class FormaDate { iso, secunde2001 };

// One reading kept at a given age of the post.
struct CitireLaVarsta
{
    QList<CifraStatistica> cifre;
    QDateTime adus;
    double varstaOre = 0; // rounded to two decimals

    QJsonObject json(FormaDate forma = FormaDate::iso) const;
    // All three keys are required; the date strictly as the file writes it.
    static std::optional<CitireLaVarsta> dinJSON(const QJsonObject &obiect);
    bool operator==(const CitireLaVarsta &) const = default;
};

// The figures of one published post, keyed by its log entry's `sursa`, "|" and `tinta`.
struct CifrePostare
{
    QString cheie;
    QList<CifraStatistica> cifre; // of the latest reading, in the reader's order
    std::optional<QString> nota;
    std::optional<QString> eroare;
    std::optional<QString> idGasit; // the post's id as a reader found it on the network
    QDateTime adus;
    std::optional<QDateTime> publicat; // none for posts the user added by their link
    std::optional<CitireLaVarsta> la24h;
    std::optional<CitireLaVarsta> la48h;

    QJsonObject json(FormaDate forma = FormaDate::iso) const;
    static std::optional<CifrePostare> dinJSON(const QJsonObject &obiect);
    bool operator==(const CifrePostare &) const = default;

    // The note of a kind of post that gives no figures of its own (always a text).
    static QString notaFixa(const QString &fel);
};

// The first non-empty piece of `cheie` between "/" separators; the whole text when it has none.
// Names the kind of a log target ("facebook/123" → "facebook").
QString primaParteCheie(const QString &cheie);

// The business's ".statistici-postari.json".
struct InstantaneuPostari
{
    QMap<QString, CifrePostare> postari;

    QJsonObject json() const;
    // Records that do not decode are left out; none only when the text holds no "postari" object
    // whose members can be told apart.
    static std::optional<InstantaneuPostari> decodeaza(const QByteArray &continut);
    // The text of `json()` written to `cale` a record at a time, never held whole. Throws EroareFisier.
    void scrie(const QString &cale) const;

    // The folder's stored figures by key, without the records that do not decode; an empty map
    // when the file is missing, cannot be read or holds no "postari" object.
    static QMap<QString, CifrePostare> citeste(const QString &folder);
    // Only the "idGasit" of each record by its key, read a record at a time: records the strict
    // reader refuses still give theirs. Empty when the file is missing or is not such an object.
    static QHash<QString, QString> iduriGasite(const QString &folder);

    // Merges fresh readings into the folder's file: a reading without figures never replaces one
    // with figures, the publication moment and the one- and two-day readings carry over, and a
    // reading that falls inside a window (24 to under 30 hours, 48 to under 54) is frozen there
    // once. An empty list touches nothing. A record that does not decode is written back as it
    // was, and a reading of its key is not stored over it. A file in which nothing can be read is
    // first kept aside under a dated name; one that cannot be read at all is left as it is and
    // nothing is written. Never throws.
    //
    // Read, merge and write happen under one lock shared by every merge, so two merges for one
    // business cannot drop each other's records whichever threads they run on.
    static void actualizeaza(const QList<CifrePostare> &proaspete, const QString &folder);
    // The same on a background thread: years of figures take the better part of a second to
    // decode, merge and write again.
    static QCoro::Task<> actualizeazaInFundal(QList<CifrePostare> proaspete, QString folder);
};

namespace Statistici {

inline constexpr char numeFisierCifrePostari[] = ".statistici-postari.json";

// A published post's key in the per-post figures file: its origin, "|" and its target.
QString cheieCifrePostare(const PostarePublicata &postare);

// A post's record before anything is read: its key, fetched now.
CifrePostare cifreNoi(const PostarePublicata &postare);
// One record per entry, each carrying the same error: a reader that cannot start at all.
QList<CifrePostare> cifreCuEroare(const QList<PostarePublicata> &intrari, const QString &eroare);
// The id of the first element of a network's listed page that `potriveste` accepts; none when no
// element matches or the one that does has no id in text.
std::optional<QString> idDinListaRetelei(const QJsonArray &lista, const std::function<bool(const QJsonObject &)> &potriveste);

} // namespace Statistici
