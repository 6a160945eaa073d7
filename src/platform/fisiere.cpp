#include "platform/fisiere.h"

#include "platform/eroare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QString motivSistem(int cod)
{
    switch (cod) {
    case ENOENT: return QStringLiteral("folderul nu există");
    case EACCES:
    case EPERM: return QStringLiteral("lipsește permisiunea");
    case ENOSPC: return QStringLiteral("discul este plin");
    case EROFS: return QStringLiteral("discul permite doar citirea");
    case EISDIR: return QStringLiteral("în locul fișierului este un folder");
    case ENAMETOOLONG: return QStringLiteral("numele este prea lung");
    default: return QString::fromLocal8Bit(std::strerror(cod));
    }
}

[[noreturn]] void esecScriere(const QString &cale, int cod)
{
    throw EroareFisier(QStringLiteral("Fișierul „%1” nu a putut fi scris: %2.")
                           .arg(QFileInfo(cale).fileName(), motivSistem(cod)));
}

bool scrieTot(int fd, const QByteArray &date)
{
    const char *p = date.constData();
    qint64 ramas = date.size();
    while (ramas > 0) {
        const ssize_t scris = ::write(fd, p, size_t(ramas));
        if (scris < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += scris;
        ramas -= scris;
    }
    return true;
}

// A writer's file beside its target: "." + the target's name + ".tmp-" + lower-case letters and
// digits. Nothing else in a folder is ever taken for one.
QByteArray prefixTemporarFisiere(const QByteArray &nume)
{
    return "." + nume + ".tmp-";
}

bool esteSufixTemporarFisiere(const char *rest)
{
    if (*rest == '\0')
        return false;
    for (; *rest; ++rest) {
        if (!((*rest >= '0' && *rest <= '9') || (*rest >= 'a' && *rest <= 'z')))
            return false;
    }
    return true;
}

// The files this process is writing right now. A writer's lock keeps other processes off its file,
// but locks between threads of one process are not kept apart on every file system (network shares
// emulate them per process), so the threads also check this list.
QMutex &mutexTemporareFisiere()
{
    static QMutex m;
    return m;
}

QSet<QByteArray> &temporareInLucru()
{
    static QSet<QByteArray> s;
    return s;
}

// Removes what writers of `nume` left in `folder` when they were killed mid-write. A live writer
// holds a lock on its file until the file is in place; a dead one holds none. Only regular files of
// this user that carry the writer's pattern are touched.
void stergeResturiCuFisiere(const QByteArray &folder, const std::function<bool(const char *nume)> &alScriitorului)
{
    QList<QByteArray> gasite;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *intrare = ::readdir(d)) {
            if (alScriitorului(intrare->d_name))
                gasite.append(QByteArray(intrare->d_name));
        }
        ::closedir(d);
    }
    for (const QByteArray &gasit : gasite) {
        const QByteArray cale = folder + '/' + gasit;
        {
            QMutexLocker blocare(&mutexTemporareFisiere());
            if (temporareInLucru().contains(cale))
                continue;
        }
        const int fd = ::open(cale.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink > 0
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Still the file that was locked, not one that took its name meanwhile.
            struct stat laNume {};
            if (::lstat(cale.constData(), &laNume) == 0 && laNume.st_dev == st.st_dev && laNume.st_ino == st.st_ino)
                ::unlink(cale.constData());
        }
        ::close(fd);
    }
}

void stergeResturiFisiere(const QByteArray &folder, const QByteArray &nume)
{
    const QByteArray prefix = prefixTemporarFisiere(nume);
    stergeResturiCuFisiere(folder, [&prefix](const char *gasit) {
        return std::strncmp(gasit, prefix.constData(), size_t(prefix.size())) == 0
               && esteSufixTemporarFisiere(gasit + prefix.size());
    });
}

struct TemporarFisier
{
    QByteArray cale;
    int fd = -1;
};

void elibereazaTemporarFisier(TemporarFisier &t, bool sterge)
{
    if (sterge)
        ::unlink(t.cale.constData());
    ::close(t.fd);
    t.fd = -1;
    QMutexLocker blocare(&mutexTemporareFisiere());
    temporareInLucru().remove(t.cale);
}

// A fresh temporary file for `nume` in `folder`, created with `mod` and locked for as long as it is
// open. Leftovers of dead writers of the same name go first.
TemporarFisier creeazaTemporarFisier(const QByteArray &folder, const QByteArray &nume, mode_t mod,
                                     const QString &caleRaport)
{
    stergeResturiFisiere(folder, nume);
    for (int incercare = 0; incercare < 16; ++incercare) {
        TemporarFisier t;
        t.cale = folder + '/' + prefixTemporarFisiere(nume)
                 + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        {
            QMutexLocker blocare(&mutexTemporareFisiere());
            temporareInLucru().insert(t.cale);
        }
        t.fd = ::open(t.cale.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mod);
        if (t.fd < 0) {
            const int cod = errno;
            {
                QMutexLocker blocare(&mutexTemporareFisiere());
                temporareInLucru().remove(t.cale);
            }
            if (cod == EEXIST)
                continue;
            esecScriere(caleRaport, cod);
        }
        while (::flock(t.fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // Another process's clean-up may have taken the file in the moment before the lock.
        struct stat st {};
        if (::fstat(t.fd, &st) == 0 && st.st_nlink == 0) {
            elibereazaTemporarFisier(t, false);
            continue;
        }
        return t;
    }
    esecScriere(caleRaport, EEXIST);
}

// Makes a rename or a new name inside `folder` survive a power cut. Some file systems cannot flush
// a folder; the file itself is already on the disk then, so that is not a failure.
void sincronizeazaFolderFisiere(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// `umple` writes the content into the file it is given and gives 0 or the error number; what it
// throws leaves the old file as it was and goes on to the caller.
void scrieAtomicCu(const QString &cale, const std::function<int(int fd)> &umple, int mod, bool secret)
{
    const QFileInfo info(cale);
    const QByteArray tinta = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    struct stat existent {};
    if (secret)
        mod = 0600;
    else if (::lstat(tinta.constData(), &existent) == 0 && S_ISREG(existent.st_mode))
        mod = int(existent.st_mode & 07777); // a link or anything else does not lend its permissions

    TemporarFisier t = creeazaTemporarFisier(folder, QFile::encodeName(info.fileName()), mode_t(mod), cale);
    int cod = 0;
    try {
        cod = umple(t.fd);
    } catch (...) {
        elibereazaTemporarFisier(t, true);
        throw;
    }
    if (cod == 0 && (::fchmod(t.fd, mode_t(mod)) != 0 || ::fsync(t.fd) != 0))
        cod = errno;
    // Renamed while still locked, so no clean-up can take it before it is in place.
    if (cod == 0 && ::rename(t.cale.constData(), tinta.constData()) != 0)
        cod = errno;
    elibereazaTemporarFisier(t, cod != 0);
    if (cod != 0)
        esecScriere(cale, cod);
    sincronizeazaFolderFisiere(folder);
}

// Writes the content of the file `sursa` into `fd`; 0 or the error number.
int copiazaContinutFisiere(const QString &sursa, int fd)
{
    QFile intrare(sursa);
    if (!Fisiere::deschideCitire(intrare))
        return intrare.exists() ? EACCES : ENOENT;
    constexpr qint64 bucata = 256 * 1024;
    for (;;) {
        const QByteArray date = intrare.read(bucata);
        if (date.isEmpty())
            return intrare.error() == QFileDevice::NoError ? 0 : EIO;
        if (!scrieTot(fd, date))
            return errno;
    }
}

Fisiere::NumeLiber puneSubNumeLiberFisiere(const QString &folder, const std::function<QString(int)> &nume,
                                           const std::function<int(int fd)> &umple,
                                           const std::function<bool(const QString &)> &acelasi)
{
    const QString dosar = QFileInfo(folder).absoluteFilePath();
    const QByteArray dosarCodat = QFile::encodeName(dosar);
    const QString prim = nume(1);
    const QString caleRaport = dosar + QLatin1Char('/') + prim;
    TemporarFisier t = creeazaTemporarFisier(dosarCodat, QFile::encodeName(prim), 0644, caleRaport);
    auto renunta = [&](int cod) {
        elibereazaTemporarFisier(t, true);
        esecScriere(caleRaport, cod != 0 ? cod : EIO);
    };
    if (const int cod = umple(t.fd); cod != 0)
        renunta(cod);
    if (::fsync(t.fd) != 0)
        renunta(errno);

    bool faraLegaturi = false;
    for (int n = 1; n <= 100000; ++n) {
        const QString numeN = nume(n);
        const QString caleN = dosar + QLatin1Char('/') + numeN;
        const QByteArray tinta = QFile::encodeName(caleN);
        if (!faraLegaturi) {
            // The link succeeds only on a free name, and shows the whole file under it at once.
            if (::link(t.cale.constData(), tinta.constData()) == 0) {
                elibereazaTemporarFisier(t, true);
                sincronizeazaFolderFisiere(dosarCodat);
                return {caleN, n, false};
            }
            const int cod = errno;
            if (cod == EPERM || cod == EOPNOTSUPP || cod == ENOSYS || cod == EMLINK)
                faraLegaturi = true;
            else if (cod != EEXIST)
                renunta(cod);
        }
        if (faraLegaturi) {
            // No hard links here (removable disks): a create that fails on a taken name claims it.
            const int fd = ::open(tinta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd >= 0) {
                int cod = umple(fd);
                if (cod == 0 && ::fsync(fd) != 0)
                    cod = errno;
                ::close(fd);
                if (cod != 0) {
                    ::unlink(tinta.constData());
                    renunta(cod);
                }
                elibereazaTemporarFisier(t, true);
                sincronizeazaFolderFisiere(dosarCodat);
                return {caleN, n, false};
            }
            if (errno != EEXIST)
                renunta(errno);
        }
        if (acelasi && acelasi(caleN)) {
            elibereazaTemporarFisier(t, true);
            return {caleN, n, true};
        }
    }
    renunta(EEXIST);
    return {};
}

// A file the program carries inside itself, which no one can replace by anything else.
bool esteResursaFisiere(const QString &cale)
{
    return cale.startsWith(QLatin1Char(':'));
}

// A descriptor for reading the regular file at `cale`, opened without waiting on a pipe and left
// non-blocking (which changes nothing for a regular file); -1 when there is none, with errno
// ENOENT when nothing is there.
int deschideObisnuitFisiere(const QString &cale, struct stat &st)
{
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(cale).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

void Fisiere::scrieAtomic(const QString &cale, const QByteArray &continut, int mod)
{
    scrieAtomicCu(cale, [&continut](int fd) { return scrieTot(fd, continut) ? 0 : errno; }, mod, false);
}

void Fisiere::scrieAtomicSecret(const QString &cale, const QByteArray &continut)
{
    scrieAtomicCu(cale, [&continut](int fd) { return scrieTot(fd, continut) ? 0 : errno; }, 0600, true);
}

void Fisiere::scrieAtomicInBucati(const QString &cale, const std::function<void(const Scriere &)> &umple, int mod)
{
    scrieAtomicCu(
        cale,
        [&umple](int fd) {
            int cod = 0;
            umple([fd, &cod](const QByteArray &bucata) {
                // After a failed write the rest is dropped: the file is not kept.
                if (cod == 0 && !scrieTot(fd, bucata))
                    cod = errno != 0 ? errno : EIO;
            });
            return cod;
        },
        mod, false);
}

Fisiere::NumeLiber Fisiere::scrieSubNumeLiber(const QString &folder, const std::function<QString(int)> &nume,
                                              const QByteArray &continut)
{
    return puneSubNumeLiberFisiere(
        folder, nume, [&continut](int fd) { return scrieTot(fd, continut) ? 0 : errno; }, {});
}

Fisiere::NumeLiber Fisiere::copiazaSubNumeLiber(const QString &sursa, const QString &folder,
                                                const std::function<QString(int)> &nume,
                                                const std::function<bool(const QString &)> &acelasi)
{
    return puneSubNumeLiberFisiere(
        folder, nume, [&sursa](int fd) { return copiazaContinutFisiere(sursa, fd); }, acelasi);
}

std::optional<QByteArray> Fisiere::citeste(const QString &cale, qint64 limita)
{
    // Named only in errors: scans read hundreds of files that have none.
    const auto nume = [&cale] { return QFileInfo(cale).fileName(); };
    const auto necitit = [&nume] { return EroareFisier(QStringLiteral("Fișierul „%1” nu a putut fi citit.").arg(nume())); };
    const auto preaMare = [&nume] { return EroareFisier(QStringLiteral("Fișierul „%1” este prea mare.").arg(nume())); };

    // A pipe, a device or a socket has no end to read up to: /dev/zero never stops giving.
    struct stat st{};
    const int fd = deschideObisnuitFisiere(cale, st);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw necitit();
    }
    const auto inchide = qScopeGuard([fd] { ::close(fd); });
    const qint64 marime = qint64(st.st_size);
    if (marime > limita)
        throw preaMare();
    // A file that grows while it is read is taken up to a little past the size it had when opened;
    // one that grows on past that (a log being written, a file filled from a pipe) is never read
    // until memory runs out.
    constexpr qint64 marja = 1024 * 1024;
    const qint64 celMult = std::min(limita, marime > limita - marja ? limita : marime + marja);
    QByteArray date;
    try {
        // One byte more than the size shows at once whether the file grew.
        date.resize(qsizetype(std::min(marime, celMult) + 1));
        qint64 citit = 0;
        for (;;) {
            if (citit == date.size()) {
                if (citit > celMult)
                    break;
                date.resize(qsizetype(std::min(celMult + 1, citit + marja)));
            }
            const ssize_t n = ::read(fd, date.data() + citit, size_t(date.size() - citit));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw necitit();
            }
            if (n == 0)
                break;
            citit += n;
        }
        if (citit > celMult)
            throw citit > limita ? preaMare() : necitit();
        date.resize(qsizetype(citit));
    } catch (const std::bad_alloc &) {
        throw preaMare();
    }
    return date;
}

bool Fisiere::deschideCitire(QFile &fisier, QIODevice::OpenMode mod)
{
    // What the program carries inside itself is always a plain file.
    if (esteResursaFisiere(fisier.fileName()))
        return fisier.open((mod & ~QIODevice::WriteOnly) | QIODevice::ReadOnly);
    struct stat st{};
    const int fd = deschideObisnuitFisiere(fisier.fileName(), st);
    if (fd < 0)
        return false;
    // Reads then wait for the disk as any file's do.
    const int stari = ::fcntl(fd, F_GETFL);
    if (stari < 0 || ::fcntl(fd, F_SETFL, stari & ~O_NONBLOCK) != 0
        || !fisier.open(fd, (mod & ~QIODevice::WriteOnly) | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool Fisiere::esteObisnuit(const QString &cale)
{
    if (esteResursaFisiere(cale))
        return QFileInfo(cale).isFile();
    struct stat st{};
    return ::stat(QFile::encodeName(cale).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void Fisiere::inlaturaNefisier(const QString &cale)
{
    const QByteArray nume = QFile::encodeName(cale);
    struct stat st{};
    if (::stat(nume.constData(), &st) == 0
        && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)))
        ::unlink(nume.constData());
}

bool Fisiere::esteInauntru(const QString &cale, const QString &folder)
{
    const QString radacina = QFileInfo(folder).canonicalFilePath();
    if (radacina.isEmpty())
        return false;

    // Resolve the nearest existing ancestor, then append what does not exist yet.
    QString ramas;
    QFileInfo info(QDir::cleanPath(QFileInfo(cale).absoluteFilePath()));
    while (!info.exists() && !info.isSymLink()) {
        ramas = info.fileName() + (ramas.isEmpty() ? QString() : QStringLiteral("/") + ramas);
        const QString parinte = info.absolutePath();
        if (parinte == info.absoluteFilePath())
            return false;
        info = QFileInfo(parinte);
    }
    QString rezolvat = info.canonicalFilePath();
    if (rezolvat.isEmpty())
        return false; // a dangling link
    if (!ramas.isEmpty())
        rezolvat = QDir::cleanPath(rezolvat + QStringLiteral("/") + ramas);
    return rezolvat == radacina || rezolvat.startsWith(radacina + QStringLiteral("/"));
}

void Fisiere::stergeResturiCopiiDatate(const QString &folder, const QString &prefix)
{
    // Each copy has a name of its own, so the clean-up of one name never meets what a writer of
    // another moment left: "." + prefix + "-" + the moment's digits and dashes + ".json.tmp-" + the
    // writer's letters and digits.
    const QByteArray inceput = "." + QFile::encodeName(prefix) + "-";
    static constexpr char mijloc[] = ".json.tmp-";
    stergeResturiCuFisiere(QFile::encodeName(QFileInfo(folder).absoluteFilePath()), [&inceput](const char *gasit) {
        if (std::strncmp(gasit, inceput.constData(), size_t(inceput.size())) != 0)
            return false;
        const char *rest = gasit + inceput.size();
        const char *moment = rest;
        while ((*rest >= '0' && *rest <= '9') || *rest == '-')
            ++rest;
        if (rest == moment || std::strncmp(rest, mijloc, sizeof(mijloc) - 1) != 0)
            return false;
        return esteSufixTemporarFisiere(rest + sizeof(mijloc) - 1);
    });
}

bool Fisiere::pastreazaCopieDatata(const QString &folder, const QString &prefix, const QDateTime &moment,
                                   const QByteArray &continut)
{
    stergeResturiCopiiDatate(folder, prefix);
    const QString zi = QLocale::c().toString(moment.toLocalTime(), QStringLiteral("yyyy-MM-dd-HHmmss"));
    try {
        scrieSubNumeLiber(
            folder,
            [&](int n) {
                return prefix + QLatin1Char('-') + zi
                       + (n > 1 ? QLatin1Char('-') + QString::number(n) : QString()) + QStringLiteral(".json");
            },
            continut);
        return true;
    } catch (const Eroare &) {
        return false;
    }
}

std::optional<Fisiere::Versiune> Fisiere::versiune(const QString &cale)
{
    return versiune(AT_FDCWD, QFile::encodeName(cale).constData());
}

namespace {

Fisiere::Versiune versiuneDinStat(const struct stat &st)
{
    return Fisiere::Versiune{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                             qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                             qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

} // namespace

std::optional<Fisiere::Versiune> Fisiere::versiune(int folder, const char *cale)
{
    struct stat st{};
    if (::fstatat(folder, cale, &st, *cale ? 0 : AT_EMPTY_PATH) != 0)
        return std::nullopt;
    return versiuneDinStat(st);
}

std::optional<Fisiere::Versiune> Fisiere::versiuneDeschisa(int fd)
{
    // Through the same call as the version at a name, so that the two compare alike even where a
    // tool stands between this process and the kernel for some of the stat calls (a shifted clock
    // for tests shifts the times fstat gives, and not those of fstatat).
    return versiune(fd, "");
}

bool Fisiere::Versiune::asezata() const
{
    // File times are the kernel's clock: compared with that clock itself, never with one a
    // tool may have shifted for this process.
    timespec acum{};
    syscall(SYS_clock_gettime, CLOCK_REALTIME, &acum);
    const qint64 limita = (qint64(acum.tv_sec) - 2) * 1000000000 + acum.tv_nsec;
    return modificat < limita && schimbat < limita;
}
