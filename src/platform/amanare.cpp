#include "platform/amanare.h"

#include <QTimer>

namespace {
Amanare::Programator &programatorAmanare()
{
    static Amanare::Programator programator;
    return programator;
}
} // namespace

void Amanare::dupa(std::chrono::milliseconds durata, QObject *context, std::function<void()> fa)
{
    if (const auto &programator = programatorAmanare()) {
        programator(durata, context, std::move(fa));
        return;
    }
    QTimer::singleShot(durata, context, std::move(fa));
}

void Amanare::folosesteProgramator(Programator programator)
{
    programatorAmanare() = std::move(programator);
}
