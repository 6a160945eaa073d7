#include "publishing/asteptareretea.h"

#include <qcoro/qcorotimer.h>

namespace {

AsteptareRetea::Dormitor &dormitorFolosit()
{
    static AsteptareRetea::Dormitor d;
    return d;
}

} // namespace

QCoro::Task<> AsteptareRetea::dormi(std::chrono::milliseconds durata)
{
    // A copy: the sleeper may be replaced while this one sleeps.
    const Dormitor dormitor = dormitorFolosit();
    if (dormitor)
        co_await dormitor(durata);
    else
        co_await QCoro::sleepFor(durata);
}

void AsteptareRetea::folosesteDormitor(Dormitor dormitor)
{
    dormitorFolosit() = std::move(dormitor);
}
