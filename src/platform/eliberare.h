#pragma once

#include "platform/fundal.h"

#include <memory>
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

// The allocator's policy for a process that handles large pictures and films, set once at
// start, before they come: blocks of a megabyte and more (decoded photos, their crops, film
// pictures) are mapped on their own and go back to the system as they are freed, and the memory
// freed at the end of a thread's arena goes back beyond a few megabytes. Left to itself the
// allocator raises both limits after the first large block it frees, and keeps hundreds of
// megabytes of a film or a photo that has gone for the next one.
void stabilestePolitica();

// Something large has just been let go (a photo or a film left the draft): a moment later, once
// the views and players that held it have gone too, the free pages the allocator still keeps are
// handed back, on the pool of long background tasks. Calls close together make one.
void dupaEliberareMare();

// Keeps `valoare` until the moment dupaEliberareMare waits for; see below.
void pastreazaPanaLaEliberare(std::shared_ptr<void> valoare);

// The same for large values the caller lets go of (the decoded photos of a post being emptied):
// each is a block mapped on its own, and its unmapping holds the window for milliseconds. They
// are kept until that moment, by when the views that showed them have let go of their shares, and
// dropped on the pool's thread before the pages go back.
template<typename... T>
void dupaEliberareMare(T &&...valori)
{
    static_assert((!std::is_lvalue_reference_v<T> && ...), "the values are handed over: pass them with std::move");
    pastreazaPanaLaEliberare(std::make_shared<std::tuple<T...>>(std::move(valori)...));
    dupaEliberareMare();
}

} // namespace Eliberare
