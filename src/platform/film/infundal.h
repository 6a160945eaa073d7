#pragma once

#include "platform/fundal.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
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
        // The result comes back through a slot of its own, not the future's result store: a
        // future's result outlives the await in the watcher, which goes with a deferred delete on
        // this thread, and a large value whose other holders let go first would be freed here.
        // The slot is left holding a moved-from value, whichever side drops it last.
        auto slot = std::make_shared<std::optional<Rezultat>>();
        QFuture<std::exception_ptr> viitor = QtConcurrent::run(&fire, [lucru = std::move(lucru), slot]() mutable {
            try {
                slot->emplace(lucru());
                return std::exception_ptr();
            } catch (...) {
                return std::current_exception();
            }
        });
        std::exception_ptr eroare = co_await viitor;
        if (eroare)
            std::rethrow_exception(eroare);
        Rezultat rezultat = std::move(**slot);
        slot->reset();
        co_return rezultat;
    }
}

// The same on the application's pool of long background tasks (Fundal::fire).
template<typename Functie>
auto inFundal(Functie lucru) -> QCoro::Task<std::invoke_result_t<Functie>>
{
    return inFundalPe(Fundal::fire(), std::move(lucru));
}

} // namespace Film
