#include "model/proportie.h"

QString eticheta(Proportie proportie)
{
    switch (proportie) {
    case Proportie::r9x16: return QStringLiteral("9:16");
    case Proportie::r2x3: return QStringLiteral("2:3");
    case Proportie::r4x5: return QStringLiteral("4:5");
    case Proportie::r3x4: return QStringLiteral("3:4");
    case Proportie::r1x1: return QStringLiteral("1:1");
    case Proportie::r4x3: return QStringLiteral("4:3");
    case Proportie::r191x1: return QStringLiteral("1,91:1");
    case Proportie::r16x9: return QStringLiteral("16:9");
    }
    return {};
}

std::optional<Proportie> proportieDin(const QString &text)
{
    for (const Proportie p : toateProportiile()) {
        if (eticheta(p) == text)
            return p;
    }
    return std::nullopt;
}

const QList<Proportie> &toateProportiile()
{
    static const QList<Proportie> toate = {Proportie::r9x16, Proportie::r2x3,   Proportie::r4x5,
                                           Proportie::r3x4,  Proportie::r1x1,   Proportie::r4x3,
                                           Proportie::r191x1, Proportie::r16x9};
    return toate;
}
