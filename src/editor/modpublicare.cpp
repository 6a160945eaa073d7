/*
 * Maps publishing modes to text and back, with rawValue as the one source of spellings.
 */
#include "editor/modpublicare.h"

QString rawValue(ModPublicare mod)
{
    switch (mod) {
    case ModPublicare::acum:
        return QStringLiteral("acum");
    case ModPublicare::programat:
        return QStringLiteral("programat");
    case ModPublicare::campanie:
        return QStringLiteral("campanie");
    }
    return {};
}

std::optional<ModPublicare> modPublicareDin(const QString &text)
{
    // A mode left out of this list is not recognised, even if rawValue knows it.
    for (ModPublicare mod : {ModPublicare::acum, ModPublicare::programat, ModPublicare::campanie}) {
        if (text == rawValue(mod))
            return mod;
    }
    return std::nullopt;
}
