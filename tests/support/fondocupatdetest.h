#pragma once

#include <QSemaphore>
#include <QThreadPool>

// Holds every thread of the shared pool until `elibereaza`, so that work sent to the background
// cannot end before the test has done what it means to do meanwhile.
class FondOcupatDeTest
{
public:
    FondOcupatDeTest()
        : m_fire(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_fire; ++i)
            QThreadPool::globalInstance()->start([this] {
                m_pornite.release();
                m_poarta.acquire();
            });
        m_pornite.acquire(m_fire);
    }
    ~FondOcupatDeTest() { elibereaza(); }

    void elibereaza()
    {
        m_poarta.release(m_fire);
        m_fire = 0;
    }

private:
    int m_fire;
    QSemaphore m_pornite;
    QSemaphore m_poarta;
};
