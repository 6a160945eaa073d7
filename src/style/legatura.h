#pragma once

#include <functional>

// A value that belongs to the caller: the control reads it and writes it back, keeping no copy.
template <typename T>
struct Legatura
{
    std::function<T()> citeste;
    std::function<void(const T &)> scrie;

    // Bound to a variable that outlives the control.
    static Legatura la(T &valoare)
    {
        return {[&valoare] { return valoare; }, [&valoare](const T &nou) { valoare = nou; }};
    }
};
