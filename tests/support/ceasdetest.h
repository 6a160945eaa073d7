#pragma once

#include <QAbstractAnimation>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <vector>

// A clock the test moves by hand. While it lives it drives every animation of the process and
// every wait made through Amanare, so a test sees a 0.3 s effect end without waiting 0.3 s.
class CeasDeTest : public QAnimationDriver
{
public:
    CeasDeTest();
    ~CeasDeTest() override;

    // Milliseconds since the clock was made.
    qint64 acum() const { return m_acum; }
    // One animation frame. An animation takes its first step one frame after it starts, as
    // under Qt's own driver: its end shows after its duration and one frame more.
    static constexpr qint64 cadru = 16;

    // Moves time forward in frames: waits that come due run at their moment, in order, and
    // animations take a step in every frame.
    void avanseaza(qint64 ms);
    void avanseaza(std::chrono::milliseconds durata) { avanseaza(durata.count()); }

    // Qt measures animation time from the moment it starts the driver, which it does again
    // whenever animations start after none ran.
    qint64 elapsed() const override { return m_acum - m_pornit; }

protected:
    void start() override
    {
        m_pornit = m_acum;
        QAnimationDriver::start();
    }

private:
    struct Programata
    {
        qint64 la;
        quint64 ordine;
        bool legata; // made with an object, so it dies with it
        QPointer<QObject> context;
        std::function<void()> fa;
    };
    void ruleazaScadente();

    qint64 m_acum = 0;
    qint64 m_pornit = 0;
    quint64 m_urmatoarea = 0;
    std::vector<Programata> m_programate;
};
