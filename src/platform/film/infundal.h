#pragma once

#include "platform/fundal.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace Film {

// Callers keep the same rule: build the lambda as a named local, then co_await
// inFundal(std::move(it)).
//
// Runs `lucru` on the pool `fire` and resumes the awaiting coroutine on its own thread with the
// result, or with the very exception `lucru` threw (not a wrapper of it).
template<typename Functie>
auto inFundalPe(QThreadPool &fire, Functie lucru) -> QCoro::Task<std::invoke_result_t<Functie>>
{
    using Rezultat = std::invoke_result_t<Functie>;
    if constexpr (std::is_void_v<Rezultat>) {
        // Temporaries inside a co_await expression are destroyed twice by this compiler: every
        // value that crosses the suspension is a named local instead.
        QFuture<std::exception_ptr> viitor = QtConcurrent::run(&fire, [lucru = std::move(lucru)]() mutable {
            try {
                lucru();
                return std::exception_ptr();
            } catch (...) {
                return std::current_exception();
            }
        });
        std::exception_ptr eroare = co_await viitor;
        if (eroare)
            std::rethrow_exception(eroare);
    } else {
        using Iesire = std::pair<std::optional<Rezultat>, std::exception_ptr>;
        QFuture<Iesire> viitor = QtConcurrent::run(&fire, [lucru = std::move(lucru)]() mutable -> Iesire {
            try {
                return Iesire(lucru(), nullptr);
            } catch (...) {
                return Iesire(std::nullopt, std::current_exception());
            }
        });
        Iesire iesire = co_await viitor;
        if (iesire.second)
            std::rethrow_exception(iesire.second);
        co_return std::move(*iesire.first);
    }
}

// The same on the application's pool of long background tasks (Fundal::fire).
template<typename Functie>
auto inFundal(Functie lucru) -> QCoro::Task<std::invoke_result_t<Functie>>
{
    return inFundalPe(Fundal::fire(), std::move(lucru));
}

} // namespace Film
