/*
 * Replaces real time with a counter that only avanseaza moves. Waits made through Amanare queue
 * with their due moment; each step advances animations, delivers posted events, then runs what is
 * due. The destructor undoes both hooks.
 */
#include "ceasdetest.h"

#include "platform/amanare.h"

#include <QCoreApplication>
#include <algorithm>

CeasDeTest::CeasDeTest()
{
    install();
    Amanare::folosesteProgramator([this](std::chrono::milliseconds durata, QObject *context,
                                         std::function<void()> fa) {
        m_programate.push_back({m_acum + durata.count(), m_urmatoarea++, context != nullptr, context, std::move(fa)});
    });
}

CeasDeTest::~CeasDeTest()
{
    Amanare::folosesteProgramator({});
    uninstall();
}

void CeasDeTest::ruleazaScadente()
{
    for (;;) {
        auto urmatoarea = std::min_element(m_programate.begin(), m_programate.end(),
                                           [](const Programata &a, const Programata &b) {
                                               return a.la != b.la ? a.la < b.la : a.ordine < b.ordine;
                                           });
        if (urmatoarea == m_programate.end() || urmatoarea->la > m_acum)
            return;
        // Taken out of the list before it runs, since fa may schedule another wait and so
        // reallocate the vector.
        Programata p = std::move(*urmatoarea);
        m_programate.erase(urmatoarea);
        // A wait whose object is gone never runs, as with a timer.
        if (!p.legata || p.context)
            p.fa();
        QCoreApplication::processEvents();
    }
}

void CeasDeTest::avanseaza(qint64 ms)
{
    const qint64 tinta = m_acum + ms;
    // Animations started since the last step register through queued calls.
    QCoreApplication::processEvents();
    ruleazaScadente();
    while (m_acum < tinta) {
        qint64 pas = std::min(tinta, m_acum + cadru);
        // A step ends early at the next wait: from 0 to 40 with waits at 10 and 40, time goes 10,
        // 26, 40. The floor of m_acum + 1 keeps time moving.
        for (const Programata &p : m_programate)
            pas = std::min(pas, std::max(p.la, m_acum + 1));
        m_acum = pas;
        advance();
        QCoreApplication::processEvents();
        ruleazaScadente();
    }
}
