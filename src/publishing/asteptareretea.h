#pragma once

#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

// The pauses between status reads while a network processes uploaded media. One sleeper serves
// every publisher, so tests can run a whole wait of dozens of reads without real time.
namespace AsteptareRetea {

using Dormitor = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

// The pause between two reads of a container's status.
inline constexpr std::chrono::seconds pauzaCitiri{2};

// Sleeps on the monotonic clock through the sleeper in use. A sleeper that is interrupted throws
// (the cancellation of the publishing); that passes up and ends the wait.
QCoro::Task<> dormi(std::chrono::milliseconds durata);

// Puts `dormitor` in place of the monotonic sleep; an empty one puts the monotonic sleep back.
void folosesteDormitor(Dormitor dormitor);

} // namespace AsteptareRetea
