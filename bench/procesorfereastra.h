#pragma once

// The window thread's processor time, as the window benchmarks read it at each tick (not a
// benchmark itself: the name does not start with "bench_").

#include <glib.h>

#include <time.h>

namespace Banc {

// What the window's thread itself did: its processor time, less what the kernel counts to it
// while it waits in poll() for the next event. On a bare machine that wait costs microseconds;
// in a virtual machine whose host takes the processor away, the host's time is counted to
// whichever thread was about to sleep or had just woken, and tens of milliseconds land on an
// idle window thread inside poll(), outside any of its events. Installed on the main thread's
// event loop (the default context Qt's dispatcher polls there), once, before the measuring.
class ProcesorFereastra
{
public:
    static void instaleaza()
    {
        if (s_instalat)
            return;
        s_instalat = true;
        s_pollDeBaza = g_main_context_get_poll_func(g_main_context_default());
        g_main_context_set_poll_func(g_main_context_default(), &pollMasurat);
    }

    // Milliseconds of the window's own work since the thread began.
    static double ms() { return procesorFir() - s_inAsteptare; }

    // Milliseconds the kernel counted to the thread while it waited in poll().
    static double inAsteptareMs() { return s_inAsteptare; }

private:
    static double procesorFir()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

    static gint pollMasurat(GPollFD *descriptori, guint numar, gint asteptare)
    {
        const double inainte = procesorFir();
        const gint rezultat = s_pollDeBaza(descriptori, numar, asteptare);
        s_inAsteptare += procesorFir() - inainte;
        return rezultat;
    }

    static inline bool s_instalat = false;
    static inline GPollFunc s_pollDeBaza = nullptr;
    static inline double s_inAsteptare = 0;
};

} // namespace Banc
