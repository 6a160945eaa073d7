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

// Runs `fa` on the thread of `context` once the application has painted its first window, so
// background work started at launch does not hold up the window's appearance; at once (before
// returning) when that has happened already. Should no window be painted within two seconds,
// the work runs then all the same. Nothing runs when `context` is gone by then.
void dupaPrimaPictare(QObject *context, std::function<void()> fa);

// While a launch waits for its first paint (work is held for it with `dupaPrimaPictare`), runs
// `fa` after that paint, like `dupaPrimaPictare`; otherwise at once. For what a screen does as it
// is made or shown that cannot change its first frame: at launch it stops holding up the window,
// and a screen opened later (or in a test) behaves exactly as before.
void laLansareDupaPictare(QObject *context, std::function<void()> fa);

// Whether a launch is still waiting for its first paint: what `laLansareDupaPictare` would hold.
bool lansareaAsteaptaPictarea();

} // namespace Amanare
