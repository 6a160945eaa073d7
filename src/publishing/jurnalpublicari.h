#pragma once

#include "model/postarepublicata.h"
#include "model/retea.h"
#include "publishing/rezultatpublicare.h"
#include "server/programareserver.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

// The log of published posts of a business.
namespace JurnalPublicari {

// The public web domains of the networks' post links. A link belongs to a network when its host
// contains one of them ("m.facebook.com", "www.threads.com").
namespace Domenii {
inline constexpr char facebook[] = "facebook.com";
inline constexpr char facebookFilme[] = "fb.watch";
inline constexpr char instagram[] = "instagram.com";
inline constexpr char threadsVechi[] = "threads.net";
inline constexpr char threadsNou[] = "threads.com";
inline constexpr char youtube[] = "youtube.com";
inline constexpr char youtubeScurt[] = "youtu.be";
inline constexpr char linkedin[] = "linkedin.com";
} // namespace Domenii

// The network's post identifier found in a post link for the target key `tinta` (a network's raw
// value, a kind suffix such as "facebookVideo", and an optional "/" sub-key); none when the link
// is missing, is not a URL or carries no identifier that the network puts in its links.
std::optional<QString> idDinLink(const std::optional<QString> &link, const QString &tinta);

// The log file directly inside a business's working folder.
inline constexpr char numeFisier[] = ".postari-publicate.json";
QString caleJurnal(const QString &folderFirma);

// The campaign post behind a server job.
struct DinCampanie
{
    QString campanie; // campaign folder name
    QString postare;  // post id
    QString titlu;
    bool operator==(const DinCampanie &) const = default;
};

// The folder's log, without the entries that do not decode; a missing file, one that cannot be
// read or one that holds no list is an empty log.
QList<PostarePublicata> citeste(const QString &folderFirma);

// Entries to and from the file form. `decodeaza` leaves out an entry that lacks a required key
// or carries a date in any other form than whole seconds with "Z" or an offset; none only when
// the text is no list whose elements can be told apart.
std::optional<QList<PostarePublicata>> decodeaza(const QByteArray &continut);
QByteArray codeaza(const QList<PostarePublicata> &intrari);
// The same text written to `cale` an entry at a time through Fisiere::scrieAtomicInBucati.
void scrie(const QString &cale, const QList<PostarePublicata> &intrari);

// The text shown for an entry: the first line of the trimmed text, cut to 140 characters as a
// reader counts them with "…" appended; none for no text or only white space.
std::optional<QString> textScurt(const std::optional<QString> &text);

// Merges the entries into the folder's log by source and target, filling only what stored entries
// lack, and rewrites the file when anything changed, the entries it cannot decode written back
// as they were, at their places. A log in the writer's own form and in date order is walked once
// and the entries the add leaves alone are copied as they stand, never decoded. Adds for one
// folder are serialised. A log in which nothing can be read is kept aside under a dated name
// before a new one is begun; a log that cannot be read is left alone and nothing is written.
// Entries whose date the file cannot hold are not added. Never throws.
void adauga(const QList<PostarePublicata> &intrari, const QString &folderFirma);

// What went out from this Mac in one publishing; `postareCampanie` is (campaign folder, post id).
void adaugaDePeMac(const QList<RezultatPublicare> &rezultate, const std::optional<QString> &text,
                   const std::optional<QString> &folderFirma, const QDateTime &moment,
                   const std::optional<std::pair<QString, QString>> &postareCampanie = std::nullopt);

// The published results of server jobs; `dinCampanie` maps a job id to its campaign post.
void adaugaDinProgramare(const QList<ProgramareServer> &programari, const QMap<QString, DinCampanie> &dinCampanie,
                         const std::optional<QString> &folderFirma);

// The same two on a thread of the pool of long tasks: an add reads and writes the whole log
// again, and years of entries take seconds. Done when the entries are in the file.
QCoro::Task<> adaugaDePeMacInFundal(QList<RezultatPublicare> rezultate, std::optional<QString> text,
                                    std::optional<QString> folderFirma, QDateTime moment,
                                    std::optional<std::pair<QString, QString>> postareCampanie = std::nullopt);
QCoro::Task<> adaugaDinProgramareInFundal(QList<ProgramareServer> programari, QMap<QString, DinCampanie> dinCampanie,
                                          std::optional<QString> folderFirma);

// A post link typed by the user for a campaign; gives the entry added. Throws EroareConexiune
// with the sentence the statistics page shows.
PostarePublicata adaugaLink(const QString &tastat, const QString &campanie, const std::optional<QString> &folderFirma);
// The same on a thread of the pool of long tasks, for the window: the check for the same link
// and the add both read the whole log.
QCoro::Task<PostarePublicata> adaugaLinkInFundal(QString tastat, QString campanie, std::optional<QString> folderFirma);

namespace Intern {
// Run by an add in place after its walk over the log and before it copies the log's bytes, on the
// adding thread: a test stands there for another program writing the log at that very moment.
// Empty in the application.
inline std::function<void()> dupaParcurgere;
} // namespace Intern

} // namespace JurnalPublicari

// The network a log target names: its first non-empty piece between "/" (the whole key when there
// is none), less a trailing "Video", then "Story", then "Reel"; none when that is no network's
// raw value exactly. The statistics views and the matching of found posts both go through it.
std::optional<Retea> reteaDinTinta(const QString &tinta);
