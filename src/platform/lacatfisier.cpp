#include "platform/lacatfisier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

struct LacatFisier::Stare
{
    std::recursive_mutex mutex;
    // Touched only by the thread that holds `mutex`.
    int adancime = 0;
    int fd = -1;
};

namespace {

// One state per file for the life of the process: a hold hands its state back to nobody, so a
// state must never go while another thread may be about to wait on its mutex.
LacatFisier::Stare &stareLacatFisier(const QString &fisier)
{
    static QMutex paza;
    static QHash<QString, std::shared_ptr<LacatFisier::Stare>> stari;
    const QString cheie = QDir::cleanPath(QFileInfo(fisier).absoluteFilePath());
    QMutexLocker blocare(&paza);
    std::shared_ptr<LacatFisier::Stare> &stare = stari[cheie];
    if (!stare)
        stare = std::make_shared<LacatFisier::Stare>();
    return *stare;
}

// The lock file opened and held, or -1 when the folder cannot hold one. Close-on-exec: a program
// the application starts (a film converter) must not keep the lock after the write is done.
int tineLacatFisier(const QString &fisier)
{
    const QByteArray cale = QFile::encodeName(LacatFisier::cale(fisier));
    // Never through a link planted at the name, and never blocked in the open by a pipe there.
    const int optiuni = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(cale.constData(), O_RDWR | optiuni, 0644);
    // Another user's lock file in a shared folder still takes a lock read-only.
    if (fd < 0 && (errno == EACCES || errno == EPERM))
        fd = ::open(cale.constData(), O_RDONLY | optiuni, 0644);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

} // namespace

LacatFisier::LacatFisier(const QString &fisier)
    : m_stare(&stareLacatFisier(fisier))
{
    m_stare->mutex.lock();
    if (m_stare->adancime == 0)
        m_stare->fd = tineLacatFisier(fisier);
    ++m_stare->adancime;
}

LacatFisier::~LacatFisier()
{
    if (!m_stare)
        return;
    if (--m_stare->adancime == 0 && m_stare->fd >= 0) {
        // Closing the only descriptor of the open file lets the lock go.
        ::close(m_stare->fd);
        m_stare->fd = -1;
    }
    m_stare->mutex.unlock();
}

LacatFisier::LacatFisier(LacatFisier &&altul) noexcept
    : m_stare(std::exchange(altul.m_stare, nullptr))
{
}

QString LacatFisier::cale(const QString &fisier)
{
    const QFileInfo info(fisier);
    return QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".lacat"));
}
