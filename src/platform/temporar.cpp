#include "platform/temporar.h"

#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString Temporar::folder()
{
    const QString cale = QDir::tempPath() + QStringLiteral("/") + Aplicatie::identificatorDeBaza()
                         + QStringLiteral("-") + QString::number(::getuid());
    const QByteArray nume = QFile::encodeName(cale);
    if (::mkdir(nume.constData(), 0700) != 0 && errno != EEXIST)
        throw EroareFisier(QStringLiteral("Folderul temporar nu a putut fi creat."));

    struct stat info {};
    if (::lstat(nume.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw EroareFisier(QStringLiteral("Folderul temporar nu este sigur: „%1”.").arg(cale));
    if ((info.st_mode & 0077) != 0 && ::chmod(nume.constData(), 0700) != 0)
        throw EroareFisier(QStringLiteral("Folderul temporar nu este sigur: „%1”.").arg(cale));
    return cale;
}

bool Temporar::esteInauntru(const QString &cale)
{
    return Fisiere::esteInauntru(cale, folder());
}
