#pragma once

#include <latch>
#include <thread>
#include <vector>

// Runs lucru(0) ... lucru(n - 1) on n threads released at the same moment, and returns when all
// have ended: the way to show that writers racing for one name never lose each other's work.
// `lucru` must not throw; QtTest checks belong after the call, on the test's own thread.
template<typename Lucru>
void ruleazaDeodata(int n, Lucru lucru)
{
    std::latch start(n);
    std::vector<std::thread> fire;
    fire.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        fire.emplace_back([&start, &lucru, i] {
            start.arrive_and_wait();
            lucru(i);
        });
    }
    for (std::thread &fir : fire)
        fir.join();
}
