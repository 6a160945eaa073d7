/*
 * Names per-user folders from the system temp path, the application's base identifier and the user
 * id, and checks them again on each call instead of remembering a result. The path test and the
 * clean-up both go through folder(), so either may create the folder; the test passes its
 * exception on, while the clean-up stops quietly.
 */
#include "platform/temporar.h"

#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes `cale` a folder of this user that nobody else can reach, or throws.
QString folderPrivatTemporar(const QString &cale)
{
    const QByteArray nume = QFile::encodeName(cale);
    // EEXIST is the usual result after the first call; the checks below judge whatever already
    // holds the name.
    if (::mkdir(nume.constData(), 0700) != 0 && errno != EEXIST)
        throw EroareFisier(QStringLiteral("Folderul temporar nu a putut fi creat."));

    struct stat info {};
    // lstat does not follow a link, so a symbolic link to a folder fails S_ISDIR.
    if (::lstat(nume.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw EroareFisier(QStringLiteral("Folderul temporar nu este sigur: „%1”.").arg(cale));
    // 0755 & 0077 gives 0055, so the mode is reset to 0700; 0700 gives 0 and skips chmod.
    if ((info.st_mode & 0077) != 0 && ::chmod(nume.constData(), 0700) != 0)
        throw EroareFisier(QStringLiteral("Folderul temporar nu este sigur: „%1”.").arg(cale));
    return cale;
}

QString prefixTemporar()
{
    return QDir::tempPath() + QStringLiteral("/") + Aplicatie::identificatorDeBaza() + QStringLiteral("-")
           + QString::number(::getuid());
}

} // namespace

QString Temporar::folder()
{
    return folderPrivatTemporar(prefixTemporar());
}

QString Temporar::folderRulare()
{
    const QString dinSesiune = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!dinSesiune.isEmpty())
        return dinSesiune;
    // A shell without a session has no runtime folder; asking Qt for one would only warn and
    // fall back to a folder of its own.
    return folderPrivatTemporar(prefixTemporar() + QStringLiteral("-rulare"));
}

bool Temporar::esteInauntru(const QString &cale)
{
    return Fisiere::esteInauntru(cale, folder());
}

void Temporar::stergeVechi(const QDateTime &prag, const std::function<bool(const QString &)> &alese)
{
    QString dosar;
    try {
        dosar = folder();
    } catch (const Eroare &) {
        return;
    }
    const QFileInfoList intrari =
        QDir(dosar).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo &intrare : intrari) {
        if (!alese(intrare.fileName()))
            continue;
        const QDateTime modificat = intrare.lastModified();
        // A file changed exactly at the threshold stays.
        if (modificat.isValid() && modificat < prag)
            QFile::remove(intrare.absoluteFilePath());
    }
}
