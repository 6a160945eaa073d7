#pragma once

#include <QString>
#include <optional>

// What a post carries: photos or one film.
enum class TipMedia {
    foto,
    video,
};

// How the loaded film stands; a square film counts as lying.
enum class OrientareVideo {
    vertical,
    orizontal,
};

QString rawValue(TipMedia tip);
QString rawValue(OrientareVideo orientare);
// Exact match against the raw values; any other text gives none.
std::optional<TipMedia> tipMediaDin(const QString &text);
std::optional<OrientareVideo> orientareVideoDin(const QString &text);
