#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The account statistics as they travel between the readers, the gathering, the files of a
// business folder and the statistics page. Optional fields are left out of the JSON when absent;
// an absent or null optional key reads back as absent; a missing required key refuses the record.

// One labelled figure of a period.
struct CifraStatistica
{
    QString eticheta; // shown in Romanian, for example "Vizualizări"
    qint64 valoare = 0;

    QJsonObject json() const;
    static std::optional<CifraStatistica> dinJSON(const QJsonObject &obiect);
    bool operator==(const CifraStatistica &) const = default;
};

// One day of a daily series.
struct ValoareZi
{
    QString zi; // "yyyy-MM-dd"
    qint64 valoare = 0;

    QJsonObject json() const;
    static std::optional<ValoareZi> dinJSON(const QJsonObject &obiect);
    bool operator==(const ValoareZi &) const = default;
};

// The figures of one account for one period.
struct StatisticiCont
{
    // The network's raw value, "/" and the network's own account id; the raw value alone for
    // networks with one account per business. Also the account's key in the followers history.
    QString id;
    QString retea;
    QString cont; // display name
    std::optional<qint64> urmaritori;
    QString etichetaUrmaritori; // may be empty
    QList<CifraStatistica> cifre;
    std::optional<QList<ValoareZi>> serie;
    std::optional<QString> etichetaSerie;
    std::optional<QString> nota;
    std::optional<QString> eroare;
    bool reconectare = false;

    // The network gave no figures for it: an error, or a right only a new connection gives.
    bool esuat() const { return eroare.has_value() || reconectare; }

    QJsonObject json() const;
    static std::optional<StatisticiCont> dinJSON(const QJsonObject &obiect);
    bool operator==(const StatisticiCont &) const = default;
};

// All accounts of one period, as read at one moment.
struct InstantaneuStatistici
{
    QDateTime data;
    qint64 zile = 0;
    QList<StatisticiCont> conturi;

    QJsonObject json() const;
    static std::optional<InstantaneuStatistici> dinJSON(const QJsonObject &obiect);
    bool operator==(const InstantaneuStatistici &) const = default;
};

namespace Statistici {

inline constexpr char numeFisierUrmaritori[] = ".urmaritori.json";
// ".statistici-<zile>.json" in the business folder.
QString numeFisierInstantaneu(qint64 zile);

// Replaces the period's snapshot file, then adds the followers of its accounts to the history.
// Never throws; a failed write leaves the earlier file as it was.
void salveazaInstantaneu(const InstantaneuStatistici &instantaneu, const QString &folder);

// The period's snapshot of the folder; none when it is missing, unreadable, too large or does not
// decode. Never throws.
std::optional<InstantaneuStatistici> citesteInstantaneu(const QString &folder, qint64 zile);

// The folder's followers history, day → account id → followers; empty on any failure. Never throws.
QMap<QString, QMap<QString, qint64>> citesteUrmaritori(const QString &folder);

// The history by account: each account's days in ascending order, in one pass over the history.
QHash<QString, QList<ValoareZi>> urmaritoriPeConturi(const QMap<QString, QMap<QString, qint64>> &istoric);

// Sets the day of `moment` in ".urmaritori.json" to the follower count of every account that has
// one (the last account with an id wins), keeping every other day and account. Read, change and
// write of one folder's history happen as one step, so the daily read and the statistics page do
// not lose each other's values. Without any follower count the file is not touched. A history
// that does not decode is first kept aside under a dated name; one that cannot be read at all is
// left alone and nothing is written. Never throws.
void actualizeazaUrmaritori(const QList<StatisticiCont> &conturi, const QDateTime &moment, const QString &folder);

} // namespace Statistici
