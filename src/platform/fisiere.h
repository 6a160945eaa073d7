#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <functional>
#include <limits>
#include <optional>

class QFile;

// Whole-file reads and writes for files other tools may also touch.
namespace Fisiere {

// The most a reader takes into memory from a file it did not write itself.
constexpr qint64 limitaImplicita = 32 * 1024 * 1024;
// For a file the application writes itself and keeps adding to for as long as the business works
// (the published-posts log, the post figures, the resolved sets): years of entries must never make
// it read as too large, which would show it empty and stop it taking new entries.
constexpr qint64 faraLimita = std::numeric_limits<qint64>::max();

// Replaces the file at `cale` with `continut` in one step: a fresh file is created beside the
// name (never following a link planted there), filled, flushed to the disk and renamed over the
// name, and the folder is flushed after it, so a power cut leaves the old or the new file, never an
// empty one. A link at the name is replaced, its target left alone. On any failure the old file
// stays as it was and EroareFisier is thrown. `mod` applies to a new file; an existing file keeps
// its permissions. Leftovers of earlier writers of the same name that died mid-write are removed
// first.
void scrieAtomic(const QString &cale, const QByteArray &continut, int mod = 0644);
// The same for a file that holds secrets: readable by this user alone (0600) after every write,
// whatever the permissions of the file it replaces.
void scrieAtomicSecret(const QString &cale, const QByteArray &continut);
// The same with the content handed over a piece at a time: `umple` gives each piece, in order, to
// the function it is called with. A file of years of records then never has to be held whole as
// text beside the records. What `umple` throws leaves the old file as it was and goes on to the
// caller.
using Scriere = std::function<void(const QByteArray &bucata)>;
void scrieAtomicInBucati(const QString &cale, const std::function<void(const Scriere &)> &umple, int mod = 0644);

// Where `scrieSubNumeLiber` and `copiazaSubNumeLiber` put the file.
struct NumeLiber
{
    QString cale;
    int numar = 0;       // n of the name `nume(n)` that was used
    bool existent = false; // an equal file already held that name; nothing was added
};

// Puts a new file into `folder` under the first of the names nume(1), nume(2), ... that is free,
// and takes that name in one step (a hard link, or a create that fails on an existing name), so
// that writers running at once, in threads or in processes, never end up on one name and never
// replace each other's file. The content goes into a hidden file beside the names first, so a name
// only ever shows a whole file. Throws EroareFisier; nothing is left behind on a failure.
NumeLiber scrieSubNumeLiber(const QString &folder, const std::function<QString(int)> &nume,
                            const QByteArray &continut);
// Keeps `continut` in `folder` as "<prefix>-<moment>.json" (local time, "yyyy-MM-dd-HHmmss"), with
// "-2", "-3", ... before ".json" when that name is taken, never over an earlier copy. False when it
// could not be written, so that the caller leaves the original where it is.
bool pastreazaCopieDatata(const QString &folder, const QString &prefix, const QDateTime &moment,
                          const QByteArray &continut);
// Removes what writers of such copies left in `folder` when they were killed mid-write: the
// writer's files of "<prefix>-<moment>.json" that no live writer holds, nothing else.
// `pastreazaCopieDatata` does it first; a file's next write may do it as well.
void stergeResturiCopiiDatate(const QString &folder, const QString &prefix);
// The same with a copy of the file `sursa`. When `acelasi` says that a taken name already holds this
// very file, nothing is added and that name is returned with `existent` set.
NumeLiber copiazaSubNumeLiber(const QString &sursa, const QString &folder, const std::function<QString(int)> &nume,
                              const std::function<bool(const QString &cale)> &acelasi = {});

// The bytes of the file, or nothing when it does not exist. Throws EroareFisier when the file
// cannot be read or is larger than `limita`; also when it is not a regular file (a pipe, a device,
// a folder) or keeps growing well past the size it had when opened, which would otherwise be read
// without end.
std::optional<QByteArray> citeste(const QString &cale, qint64 limita = limitaImplicita);

// Opens `fisier`, whose name is set, for reading (`mod` may add flags such as Unbuffered) without
// ever waiting on what stands at the name: a pipe would hold the reader until some writer came, a
// device or a socket has no end to read up to, so each of them is refused, as a folder is. False
// when it was not opened, for that or because the file is missing or cannot be read; exists()
// tells the two apart. Opened, the file no longer carries its name: errors name it from the path.
// A file the program carries inside itself (":/…") is opened as it is.
[[nodiscard]] bool deschideCitire(QFile &fisier, QIODevice::OpenMode mod = QIODevice::ReadOnly);

// True when `cale`, its links followed, is a regular file, found without opening it. For a path
// handed to a library that opens it by itself (images, films, copies), which would wait on a pipe
// for ever.
bool esteObisnuit(const QString &cale);

// Removes what stands at `cale` when it is a pipe, a socket or a device (or a link to one), for a
// name where the application keeps a plain file of its own (a lock, its settings): nothing can be
// held there, and the toolkit, which opens such files itself, would wait on it or read it without
// end. A file, a folder or nothing at the name is left as it is.
void inlaturaNefisier(const QString &cale);

// True when `cale`, with links and ".." resolved, lies inside `folder` (also resolved).
// A path that does not exist yet is judged by its nearest existing parent.
bool esteInauntru(const QString &cale, const QString &folder);

// One version of a file, for a reader that keeps what it parsed: a save made beside the file and
// renamed over it brings another inode, a write in place another change time (which no tool can
// set back).
struct Versiune
{
    quint64 dispozitiv = 0;
    quint64 inod = 0;
    qint64 marime = 0;
    qint64 modificat = 0; // ns since 1970
    qint64 schimbat = 0;  // ns since 1970
    bool operator==(const Versiune &) const = default;

    // File times tick only every few milliseconds: a file written in the tick it was read in could
    // be written again at the same size into a reused inode and show the same version. A version
    // is safe to keep only once both its times lie two seconds in the past.
    bool asezata() const;
};
// The version of the file now, or none when it does not exist.
std::optional<Versiune> versiune(const QString &cale);
// The same for a path relative to an open folder, so that a walk over many files does not resolve
// their folders from the root each time; an empty `cale`, the open file `folder` itself. With none,
// errno says why.
std::optional<Versiune> versiune(int folder, const char *cale);
// The version of a file already open, whatever its name now leads to.
std::optional<Versiune> versiuneDeschisa(int fd);

} // namespace Fisiere
