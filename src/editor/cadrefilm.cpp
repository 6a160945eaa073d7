/*
 * Picks evenly spread moments of a film and decodes a small picture at each, on a background task.
 */
#include "editor/cadrefilm.h"

#include "platform/film/decodorfilm.h"
#include "platform/film/film.h"
#include "platform/film/infundal.h"

#include <cmath>

QList<double> momenteCadre(double durata, int numar)
{
    QList<double> momente;
    if (numar <= 0)
        return momente;
    const double lungime = std::isfinite(durata) ? durata : 0;
    // With 10 s and 4 pictures the middles are 1.25, 3.75, 6.25 and 8.75 s, before they pass
    // through units of 1/600 s.
    for (int i = 0; i < numar; ++i)
        momente.append(double(Film::unitati600((i + 0.5) * lungime / numar)) / 600.0);
    return momente;
}

QCoro::Task<QList<QImage>> extrageCadre(VideoPregatit film, int numar)
{
    const QList<double> momente = momenteCadre(film.durata, numar);
    if (momente.isEmpty())
        co_return QList<QImage>();
    // The task owns copies of the path and the moments, so it does not depend on this coroutine's
    // variables. The decoder is made inside it, and a film that cannot be opened returns the empty
    // list.
    auto lucru = [fisier = film.fisier, momente] {
        QList<QImage> imagini;
        std::unique_ptr<Film::DecodorFilm> decodor;
        try {
            decodor = std::make_unique<Film::DecodorFilm>(fisier, QSize(240, 240));
        } catch (const Film::EroareFilm &) {
            return imagini;
        }
        for (double moment : momente) {
            try {
                if (auto cadru = decodor->cadruLa(moment))
                    imagini.append(cadru->imagine);
            } catch (const Film::EroareFilm &) {
                // A frame that cannot be made is left out of the strip.
            }
        }
        return imagini;
    };
    QList<QImage> imagini = co_await Film::inFundal(std::move(lucru));
    co_return imagini;
}

double secundaPoster(double durata)
{
    if (!std::isfinite(durata) || durata <= 0)
        return 0;
    // A 2 s film gives 1 s, a 10 s film gives 1.5 s.
    return std::min(durata / 2, 1.5);
}

std::optional<QString> motivScurtFilm(Retea)
{
    return std::nullopt;
}
