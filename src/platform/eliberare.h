#pragma once

#include "platform/fundal.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace Eliberare {

// Years of a business's log, figures and campaigns are hundreds of thousands of small blocks, and
// freeing them as a page closes holds the window for tens of milliseconds. The values are moved
// into a task on the pool of long background tasks, which drops them there. Implicitly shared
// values are safe to hand over: only the reference moves, and whichever holder lets go last frees
// the data.
template<typename... T>
void inFundal(T &&...valori)
{
    static_assert((!std::is_lvalue_reference_v<T> && ...), "the values are handed over: pass them with std::move");
    auto lucru = [pachet = std::make_tuple(std::move(valori)...)]() mutable {
        // Dropped here, on the pool's thread, not later with the task object.
        [[maybe_unused]] auto eliberat = std::move(pachet);
    };
    Fundal::fire().start(std::move(lucru));
}

} // namespace Eliberare
