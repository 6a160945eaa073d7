#pragma once

#include "model/postarepublicata.h"
#include "statistics/cifrepostare.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <qcoro/qcorotask.h>

// Reading the figures of published posts: one pass over log entries, one reader per kind.
namespace Statistici {

// A reader of one kind of post: the entries of that kind in the given order and the business's
// vault identifier; one record per entry, each with figures or a note or an error. Never throws.
using CititorPostari = std::function<QCoro::Task<QList<CifrePostare>>(QList<PostarePublicata>, QUuid)>;

// One row of the dispatch: the kinds it serves and their reader.
struct RandCititorPostari
{
    QStringList feluri;
    CititorPostari cititor; // empty until the network's reader exists: such kinds give no record
};

// The dispatch rows in the order they are tested. A kind that no row names gets the fixed-note
// records. Tests replace readers here.
QList<RandCititorPostari> &cititoriPostari();

// The records of one kind: its row's reader, or the fixed note of the kind for each entry.
QCoro::Task<QList<CifrePostare>> cifreDupaFel(QString fel, QList<PostarePublicata> intrari, QUuid idSeif);

// Reads every entry in one pass, one child task per kind running side by side; the records come
// in the order the kinds finish. Each record found in the entries gets the entry's date as its
// publication moment, except posts added by their link. Every pass resets the raw-response
// recorder, recording only with `dump`; with it the records also go under "POSTARI" and the
// recorder's file "statistici-brut-0.json" is written. Never throws.
QCoro::Task<QList<CifrePostare>> citesteCifrePostari(QList<PostarePublicata> intrari, QUuid idSeif, bool dump);

// The entries due for a reading at `acum`, in the given order: posts of the kinds with a reader
// other than stories, not added by their link, aged 24 to under 30 hours without a stored one-day
// reading, or 48 to under 54 hours without a two-day reading.
QList<PostarePublicata> postariDeCitit(const QList<PostarePublicata> &jurnal, const QMap<QString, CifrePostare> &stocate,
                                       const QDateTime &acum);

// The business page's diagnostic request for post figures: every entry of the folder's log is
// read with the dump on, then merged into the folder's figures file.
QCoro::Task<> diagnosticPostari(QUuid idSeif, std::optional<QString> folder, std::optional<QString> zile);

// One figure for each (metric, label) of `tabel` that the reply's totals hold, in the table's order.
void adaugaCifre(QList<CifraStatistica> &cifre, const QMap<QString, qint64> &valori,
                 std::initializer_list<std::pair<const char *, const char *>> tabel);

// The last piece of a post link's path; none when the link is no address or that piece is shorter
// than `minim` characters.
std::optional<QString> bucataDinLink(const std::optional<QString> &link, qsizetype minim = 1);

// The id of the post whose `campLink` holds `bucata` in the network's list of latest posts at
// `adresa`; none when the list cannot be read or holds no such post.
QCoro::Task<std::optional<QString>> idDupaLink(QString adresa, QString token, QString cheieInregistrare,
                                               QString campLink, QString bucata);

// ---- the readers ----

// Facebook page posts, by their id or found by their link in the page's latest posts.
QCoro::Task<QList<CifrePostare>> cifreFacebook(QList<PostarePublicata> intrari, QUuid idSeif);
// Facebook page films, by their id only.
QCoro::Task<QList<CifrePostare>> cifreFilmeFacebook(QList<PostarePublicata> intrari, QUuid idSeif);

// Instagram posts or reels (one kind per call), by their id or found in the account's latest 100
// media by link or by publishing time.
QCoro::Task<QList<CifrePostare>> cifreInstagram(QList<PostarePublicata> intrari, QUuid idSeif);
// Whether one item of the media list is the entry's post: by link when the entry has one (slashes
// at either end ignored), else within 20 minutes of its moment and of the right product type.
bool potrivesteMediaInstagram(const QJsonObject &element, const PostarePublicata &intrare, bool reel);

// Threads posts, by their id or found by the last piece of their link in the account's threads.
QCoro::Task<QList<CifrePostare>> cifreThreads(QList<PostarePublicata> intrari, QUuid idSeif);

// YouTube films by their ids, asked for in batches of 50; any failure makes every record an error.
QCoro::Task<QList<CifrePostare>> cifreYouTube(QList<PostarePublicata> intrari, QUuid idSeif);

// Stories, read only while live (under a day old) and matched to the live stories within half an
// hour. Expired entries come first, each with its note and no request.
QCoro::Task<QList<CifrePostare>> cifreInstagramStory(QList<PostarePublicata> intrari, QUuid idSeif);
QCoro::Task<QList<CifrePostare>> cifreFacebookStory(QList<PostarePublicata> intrari, QUuid idSeif);

// LinkedIn company-page posts by their URN, through the chosen page's share statistics.
QCoro::Task<QList<CifrePostare>> cifreLinkedIn(QList<PostarePublicata> intrari, QUuid idSeif);

} // namespace Statistici
