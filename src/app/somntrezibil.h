#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <utility>

// A coroutine's sleep on the monotonic clock that a signal ends early. Waiting on a signal through
// the event loop never ends once the sender is gone, and leaves the coroutine and its timer behind
// for good; this wake-up resumes the coroutine at once, inside the emit. An owner that emits from
// its destructor thereby lets the coroutine see the end while the owner is still whole, and the
// coroutine finishes there.
class SomnTrezibil
{
public:
    template<typename Emitator, typename Semnal>
    SomnTrezibil(std::chrono::milliseconds durata, const Emitator *emitator, Semnal semnal)
    {
        m_ceas.setSingleShot(true);
        m_ceas.setTimerType(Qt::PreciseTimer);
        m_ceas.setInterval(durata);
        QObject::connect(&m_ceas, &QTimer::timeout, &m_ceas, [this] { trezeste(); });
        QObject::connect(emitator, semnal, &m_ceas, [this] { trezeste(); }, Qt::DirectConnection);
    }
    SomnTrezibil(const SomnTrezibil &) = delete;
    SomnTrezibil &operator=(const SomnTrezibil &) = delete;

    // co_await somn.asteapta();
    auto asteapta()
    {
        struct Asteptare
        {
            SomnTrezibil *somn;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> coroutina)
            {
                somn->m_asteapta = coroutina;
                somn->m_ceas.start();
            }
            void await_resume() const noexcept {}
        };
        return Asteptare{this};
    }

private:
    void trezeste()
    {
        if (!m_asteapta)
            return;
        m_ceas.stop();
        // The coroutine may finish and destroy this sleep before resume() returns.
        std::exchange(m_asteapta, {}).resume();
    }

    QTimer m_ceas;
    std::coroutine_handle<> m_asteapta;
};
