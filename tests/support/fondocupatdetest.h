#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

// Holds every thread of the shared pool until `elibereaza`, so that work sent to the background
// cannot end before the test has done what it means to do meanwhile.
class FondOcupatDeTest
{
public:
    FondOcupatDeTest()
        : m_fire(QThreadPool::globalInstance()->maxThreadCount())
    {
        // The threads still wake from the gate after this object is gone: they keep it alive.
        for (int i = 0; i < m_fire; ++i)
            QThreadPool::globalInstance()->start([porti = m_porti] {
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
