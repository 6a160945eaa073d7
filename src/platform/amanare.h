#pragma once

#include <QObject>
#include <chrono>
#include <functional>

// The short waits of the interface (the pause before a PIN is checked, the end of a shake), on
// the monotonic clock. Tests hand in a scheduler of their own and move time by hand instead of
// waiting for it.
namespace Amanare {

using Programator = std::function<void(std::chrono::milliseconds, QObject *, std::function<void()>)>;

// Runs `fa` on the thread of `context` once `durata` has passed, unless `context` is gone by then.
void dupa(std::chrono::milliseconds durata, QObject *context, std::function<void()> fa);

// Replaces the timer behind `dupa`; an empty scheduler restores it.
void folosesteProgramator(Programator programator);

} // namespace Amanare
