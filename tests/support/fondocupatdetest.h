#pragma once

#include "platform/fundal.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

// Returns once no background task is left, on the application's pool or on Qt's: a task on one of
// them may start another on the other.
inline void asteaptaFondurileDeTest()
{
    do {
        Fundal::fire().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
    } while (!Fundal::fire().waitForDone(0));
}

// Holds every thread of the application's pool of long tasks until `elibereaza`, so that work sent
// to the background cannot end before the test has done what it means to do meanwhile.
class FondOcupatDeTest
{
public:
    FondOcupatDeTest()
        : m_fire(Fundal::fire().maxThreadCount())
    {
        // The threads still wake from the gate after this object is gone: they keep it alive.
        for (int i = 0; i < m_fire; ++i)
            Fundal::fire().start([porti = m_porti] {
                porti->pornite.release();
                porti->poarta.acquire();
            });
        m_porti->pornite.acquire(m_fire);
    }
    ~FondOcupatDeTest() { elibereaza(); }

    void elibereaza()
    {
        m_porti->poarta.release(m_fire);
        m_fire = 0;
    }

private:
    struct Porti
    {
        QSemaphore pornite;
        QSemaphore poarta;
    };
    int m_fire;
    std::shared_ptr<Porti> m_porti = std::make_shared<Porti>();
};
