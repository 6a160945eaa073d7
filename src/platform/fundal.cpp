#include "platform/fundal.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>

namespace {

struct ScrieriFundal
{
    QMutex mutex;
    QWaitCondition terminate;
    // A file is here while a writer of it runs; the value is the write that comes after it.
    QHash<QString, std::function<void()>> urmatoare;
    // Last, so it is the first to go at exit: its threads are joined while the rest still stands.
    QThreadPool fire;

    ScrieriFundal()
    {
        // Writes wait on the disk, not on the processor: a couple of threads serve every file.
        fire.setMaxThreadCount(2);
        qAddPostRoutine(&Fundal::asteaptaToateScrierile);
    }
};

ScrieriFundal &scrieriFundal()
{
    static ScrieriFundal scrieri;
    return scrieri;
}

// Runs the writes of `fisier` one after another until none is left.
void scrieUrmatoareleFundal(const QString &fisier)
{
    ScrieriFundal &s = scrieriFundal();
    for (;;) {
        std::function<void()> scriere;
        {
            QMutexLocker blocare(&s.mutex);
            auto gasita = s.urmatoare.find(fisier);
            if (!*gasita) {
                s.urmatoare.erase(gasita);
                s.terminate.wakeAll();
                return;
            }
            scriere = std::exchange(*gasita, nullptr);
        }
        try {
            scriere();
        } catch (...) {
        }
    }
}

} // namespace

QThreadPool &Fundal::fire()
{
    // Destroyed at exit, which joins its threads: an idle one would otherwise still hold the media
    // module's thread state while the process ends.
    static QThreadPool fire;
    static const bool pregatit = [] {
        // Every background task of ours runs here (or on a pool of its own), never on
        // QThreadPool::globalInstance(): that pool is the window's, whose paints are cut into
        // parts there and waited for. Pictures made here are scaled and converted through
        // platform/redimensionare.h, which hands no parts to it either. One processor stays free
        // for the window, whatever the background has queued.
        fire.setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
        // A task still running at exit reads the program's static values (lists of proportions,
        // networks), which the exit handlers destroy before this pool: it is waited for as the
        // application object goes away, as Qt does for its global pool.
        qAddPostRoutine([] { fire.waitForDone(); });
        return true;
    }();
    Q_UNUSED(pregatit);
    return fire;
}

QThreadPool &Fundal::randul()
{
    static QThreadPool randul;
    static const bool pregatit = [] {
        randul.setMaxThreadCount(1);
        // What was asked for before the quit still reaches the disk.
        qAddPostRoutine([] { randul.waitForDone(); });
        return true;
    }();
    Q_UNUSED(pregatit);
    return randul;
}

void Fundal::scrieInOrdine(const QString &fisier, std::function<void()> scriere)
{
    ScrieriFundal &s = scrieriFundal();
    QMutexLocker blocare(&s.mutex);
    const bool incepe = !s.urmatoare.contains(fisier);
    s.urmatoare.insert(fisier, std::move(scriere));
    if (incepe)
        s.fire.start([fisier] { scrieUrmatoareleFundal(fisier); });
}

void Fundal::asteaptaScrierile(const QString &fisier)
{
    ScrieriFundal &s = scrieriFundal();
    QMutexLocker blocare(&s.mutex);
    while (s.urmatoare.contains(fisier))
        s.terminate.wait(&s.mutex);
}

void Fundal::asteaptaToateScrierile()
{
    ScrieriFundal &s = scrieriFundal();
    QMutexLocker blocare(&s.mutex);
    while (!s.urmatoare.isEmpty())
        s.terminate.wait(&s.mutex);
}
