/*
 * Converts media kinds and film orientations to their stored words and back. The readers compare
 * against rawValue(), so spelling lives in one place; a new enumerator needs both its own word and
 * a place in the reader's list.
 */
#include "model/tipmedia.h"

QString rawValue(TipMedia tip)
{
    return tip == TipMedia::foto ? QStringLiteral("foto") : QStringLiteral("video");
}

QString rawValue(OrientareVideo orientare)
{
    return orientare == OrientareVideo::vertical ? QStringLiteral("vertical") : QStringLiteral("orizontal");
}

std::optional<TipMedia> tipMediaDin(const QString &text)
{
    for (TipMedia tip : {TipMedia::foto, TipMedia::video}) {
        if (rawValue(tip) == text)
            return tip;
    }
    return std::nullopt;
}

std::optional<OrientareVideo> orientareVideoDin(const QString &text)
{
    for (OrientareVideo orientare : {OrientareVideo::vertical, OrientareVideo::orizontal}) {
        if (rawValue(orientare) == text)
            return orientare;
    }
    return std::nullopt;
}
