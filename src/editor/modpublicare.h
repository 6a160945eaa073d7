#pragma once

#include <QString>
#include <optional>

// How the post leaves the editor.
enum class ModPublicare {
    acum,
    programat,
    campanie,
};

QString rawValue(ModPublicare mod);
// Exact match against the raw values; other case, spaces or the empty text give none.
std::optional<ModPublicare> modPublicareDin(const QString &text);
