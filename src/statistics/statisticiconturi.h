#pragma once

#include "model/postarepublicata.h"
#include "statistics/statisticicont.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

// The account statistics of a business: the gathering from every connected network, the daily
// read of the background loop, the per-network readers and the demo build's made-up figures.
namespace Statistici {

// What a reader is given; each takes what it needs.
struct PerioadaCitire
{
    QUuid firma;       // the business's vault identifier
    QDateTime inceput; // `zile` calendar days before `sfarsit`
    QDateTime sfarsit; // when the gathering started
    qint64 zile = 0;
};

// A reader never throws: what went wrong is written into its records.
using CititorConturi = std::function<QCoro::Task<QList<StatisticiCont>>(PerioadaCitire)>;

// The networks in display order with their readers; a network whose reader is empty is not read
// even when connected. Records of a network outside this list sort after all of them.
QList<std::pair<QString, CititorConturi>> &cititoriConturi();

// The raw values of the networks whose vault item is a JSON object holding "access_token"
// (whatever its value), in the networks' fixed order. A vault error leaves a network out.
QStringList reteleCuCheie(const QUuid &idSeif);

// Sorts by the network's display rank, then by `cont` by code points.
void sorteazaConturi(QList<StatisticiCont> &conturi);

// Reads every connected network side by side for the `zile` days up to now and gives their
// records sorted for display. With `inregistrare`, the raw replies and the sorted records go to
// "statistici-brut-<zile>.json"; every call sets the recorder to this flag. The demo build gives
// the demo figures of the business whose working folder is `folder` (none without one) and reads
// no network. Never throws.
QCoro::Task<QList<StatisticiCont>> citesteConturile(QUuid idSeif, qint64 zile, bool inregistrare,
                                                    std::optional<QString> folder = std::nullopt);

// The daily pass: once per calendar day per business whose folder exists, 30 days are gathered,
// the snapshot and followers history stored (the followers alone when an account failed), the
// figures of the posts of the last 60 days read, and the business stamped for the day. A business
// without any account record is tried again on the next pass. Nothing in the demo build.
QCoro::Task<> citesteZilnic(QList<QPair<QUuid, std::optional<QString>>> firme);
// The setting holding the day of the last daily read of a business.
QString cheieZilnic(const QUuid &idSeif);

// What the daily read does with the recent posts of a business: reads their figures and merges
// them into the business's per-post figures file. Tests replace it.
using CifrePostariZilnic = std::function<QCoro::Task<>(QList<PostarePublicata>, QUuid, QString)>;
CifrePostariZilnic &cifrePostariZilnic();

// The background timers, through the same per-post operation. The post figures: every business
// whose folder exists gets its posts read at one and at two days. The stories: every story of a
// business with a folder is read on each run during its first 24 hours, those dated in the future
// included. Neither runs in the demo build or throws.
QCoro::Task<> actualizeazaCifrePostari(QList<QPair<QUuid, std::optional<QString>>> perechi);
QCoro::Task<> actualizeazaCifreStory(QList<QPair<QUuid, std::optional<QString>>> perechi);

// The business page's diagnostic request for the followers-online figures: the Instagram
// account's and every ticked Facebook page's raw replies go to "ore-online-brut.json", and
// recording is off again afterwards. Nothing in the demo build; never throws.
QCoro::Task<> captureazaOreOnline(QUuid firma);

// The business page's diagnostic request: the days as the request gave them (an optional sign and
// decimal digits, the whole text), 30 when missing or not such a number; the gathering runs with
// recording on. The folder is not needed: the statistics live in the raw file alone.
QCoro::Task<> diagnostic(QUuid idSeif, std::optional<QString> folder, std::optional<QString> zile);

// ---- the readers ----

// One record per ticked Facebook page, in page-list order.
QCoro::Task<QList<StatisticiCont>> aduceFacebook(QUuid firma, QDateTime inceput, QDateTime sfarsit);
// The Instagram account, its insights read in windows of at most 30 days.
QCoro::Task<StatisticiCont> aduceInstagram(QUuid firma, QDateTime inceput, QDateTime sfarsit, qint64 zile);
// The Threads profile; a missing right gives the reconnect note instead of an error.
QCoro::Task<StatisticiCont> citesteThreads(QUuid firma, QDateTime inceput, QDateTime sfarsit);
// No figures yet: one record with a note, and no request.
QCoro::Task<QList<StatisticiCont>> citesteTikTok(QUuid firma);
// The channel's subscribers, four period figures and its daily views.
QCoro::Task<StatisticiCont> citesteYouTube(QUuid firma, QDateTime inceput, QDateTime sfarsit);
// The chosen company page: its followers, its posts' totals and daily impressions.
QCoro::Task<StatisticiCont> citesteLinkedIn(QUuid firma, QDateTime inceput, QDateTime sfarsit);
// One record per chosen Business Profile location, in location-list order.
QCoro::Task<QList<StatisticiCont>> citesteGoogleBusiness(QUuid firma, QDateTime inceput, QDateTime sfarsit);
// The channel's member count alone; the same whatever the period.
QCoro::Task<StatisticiCont> citesteTelegram(QUuid firma);

// ---- the demo build ----

// A demo business's accounts, as its own shipped readings in `folder` give them: the saved
// reading of `zile` days, or else its 30-day reading with the figures scaled to `zile` and series
// of `zile` days ending today. None without a 30-day reading. Reads files: off the window's thread.
QList<StatisticiCont> conturiDemo(const QString &folder, qint64 zile);
// `zile` days ending today, oldest first, swinging around `baza` with a spike every fourth day.
QList<ValoareZi> serieDemo(qint64 zile, double baza);

} // namespace Statistici
