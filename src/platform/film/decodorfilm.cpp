/*
 * Forwards film reading to a decoder obtained from the media module, after checking that the path
 * is not a pipe, device or folder.
 */
#include "platform/film/decodorfilm.h"

#include "platform/film/film.h"
#include "platform/modulmedia.h"

namespace Film {

struct DecodorFilm::Date {
    std::unique_ptr<ModulMedia::Decodor> decodor;
};

DecodorFilm::DecodorFilm(const QString &cale, QSize maxim, int fire)
    : d(std::make_unique<Date>())
{
    cereFisierObisnuit(cale);
    d->decodor = ModulMedia::interfata().decodor(cale, maxim, fire);
}

// Defined here because unique_ptr needs the complete Date to delete it.
DecodorFilm::~DecodorFilm() = default;

std::optional<DecodorFilm::CadruFilm> DecodorFilm::urmator()
{
    return d->decodor->urmator();
}

void DecodorFilm::laInceput()
{
    d->decodor->laInceput();
}

std::optional<DecodorFilm::CadruFilm> DecodorFilm::cadruLa(double secunde)
{
    // Seconds become whole 1/600 s units, so 1.5 asks for 900.
    return d->decodor->cadruLa(unitati600(secunde));
}

double DecodorFilm::durata() const
{
    return d->decodor->durata();
}

double DecodorFilm::durataCadru() const
{
    return d->decodor->durataCadru();
}

} // namespace Film
