#pragma once

// What a post carries: photos or one film.
enum class TipMedia {
    foto,
    video,
};
