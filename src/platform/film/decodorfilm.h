#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace Film {

// Reads the pictures of a film's first video stream one after another, upright and scaled down to
// a box, as RGB images. Sound is never decoded. Not thread-safe: one owner at a time.
class DecodorFilm
{
public:
    struct CadruFilm {
        QImage imagine;
        // From the start of the film.
        double secunde = 0;
    };

    // `maxim` empty: full size. `fire` decoding threads; 0 for a small share of the cores (at most two).
    // Throws EroareFilm when the file cannot be read or has no picture.
    DecodorFilm(const QString &cale, QSize maxim = {}, int fire = 0);
    ~DecodorFilm();
    DecodorFilm(const DecodorFilm &) = delete;
    DecodorFilm &operator=(const DecodorFilm &) = delete;

    // The next picture; none at the end of the film. Throws EroareFilm on a broken stream.
    std::optional<CadruFilm> urmator();
    // Back to the first picture.
    void laInceput();
    // The picture shown at `secunde` (see Film::cadruLa); none when the film has no picture.
    std::optional<CadruFilm> cadruLa(double secunde);

    // Seconds; NaN when unknown.
    double durata() const;
    // Seconds one picture stays on screen, from the stream's average rate (1/30 when unknown).
    double durataCadru() const;

private:
    struct Date;
    std::unique_ptr<Date> d;
};

} // namespace Film
