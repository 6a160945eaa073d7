#include "platform/fisiere.h"

#include "platform/eroare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

} // namespace

void Fisiere::scrieAtomic(const QString &cale, const QByteArray &continut, int mod)
{
    const QFileInfo info(cale);
    const QByteArray tinta = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    // An existing regular file keeps its permissions; a link or anything else does not lend them.
    struct stat existent {};
    if (::lstat(tinta.constData(), &existent) == 0 && S_ISREG(existent.st_mode))
        mod = int(existent.st_mode & 07777);

    QByteArray temporar;
    int fd = -1;
    for (int incercare = 0; incercare < 16 && fd < 0; ++incercare) {
        temporar = folder + "/." + QFile::encodeName(info.fileName()) + ".tmp-"
                   + QByteArray::number(QRandomGenerator::system()->generate(), 36);
        fd = ::open(temporar.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mod);
        if (fd < 0 && errno != EEXIST)
            esecScriere(cale, errno);
    }
    if (fd < 0)
        esecScriere(cale, EEXIST);

    int cod = 0;
    if (!scrieTot(fd, continut) || ::fchmod(fd, mode_t(mod)) != 0 || ::fsync(fd) != 0)
        cod = errno;
    if (::close(fd) != 0 && cod == 0)
        cod = errno;
    if (cod == 0 && ::rename(temporar.constData(), tinta.constData()) != 0)
        cod = errno;
    if (cod != 0) {
        ::unlink(temporar.constData());
        esecScriere(cale, cod);
    }
}

std::optional<QByteArray> Fisiere::citeste(const QString &cale, qint64 limita)
{
    // Named only in errors: scans read hundreds of files that have none.
    const auto nume = [&cale] { return QFileInfo(cale).fileName(); };
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly)) {
        if (!fisier.exists())
            return std::nullopt;
        throw EroareFisier(QStringLiteral("Fișierul „%1” nu a putut fi citit.").arg(nume()));
    }
    // Sized by the file, never by the limit: scans read hundreds of small files on every pass.
    const qint64 marime = fisier.size();
    if (marime > limita)
        throw EroareFisier(QStringLiteral("Fișierul „%1” este prea mare.").arg(nume()));
    QByteArray date = fisier.read(marime + 1);
    if (date.size() > marime) {
        // It grew while we read: take the rest, still under the limit.
        date += fisier.read(limita - date.size() + 1);
        if (date.size() > limita)
            throw EroareFisier(QStringLiteral("Fișierul „%1” este prea mare.").arg(nume()));
    }
    if (fisier.error() != QFileDevice::NoError)
        throw EroareFisier(QStringLiteral("Fișierul „%1” nu a putut fi citit.").arg(nume()));
    return date;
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
