#pragma once

#include "platform/film/decodorfilm.h"
#include "platform/film/film.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// The code that reads and writes films and photos lives in a module of its own, together with the
// codec libraries it needs (a few dozen shared objects), so that the start never waits for them:
// the application opens it on a background thread once its window is on screen (see
// `deschideInFundal`), or the first film or photo read before that does. The module is built with
// the programs; what crosses between the two is this interface and the errors of film.h.
namespace ModulMedia {

// A film's pictures one after another (see Film::DecodorFilm).
class Decodor
{
public:
    virtual ~Decodor() = default;
    virtual std::optional<Film::DecodorFilm::CadruFilm> urmator() = 0;
    virtual void laInceput() = 0;
    // `unitati` in whole 1/600 s.
    virtual std::optional<Film::DecodorFilm::CadruFilm> cadruLa(qint64 unitati) = 0;
    virtual double durata() const = 0;
    virtual double durataCadru() const = 0;
};

class Interfata
{
public:
    virtual ~Interfata() = default;

    virtual Film::Sonda sondeaza(const QString &cale) const = 0;
    virtual std::unique_ptr<Decodor> decodor(const QString &cale, QSize maxim, int fire) const = 0;
    virtual void exporta(const QString &sursa, const QString &destinatie,
                         const Film::ParametriExport &parametri) const = 0;

    virtual bool esteHeif(const QString &cale) const = 0;
    virtual QImage citesteHeif(const QString &cale, int laturaMaxima) const = 0;
    virtual std::optional<QImage> citesteJpegRedus(const QString &cale, int laturaMaxima) const = 0;
    virtual bool scrieJpeg(const QImage &imagine, const QString &cale, int calitate) const = 0;

    virtual QList<QRectF> obiecteSpectrale(const QImage &imagine) const = 0;
};

// Raised whenever the layout of the interface changes: a module left from another build is
// refused instead of being called through the wrong table.
inline constexpr int versiuneInterfata = 1;

// The function the module exports; null when `versiune` is not the module's own.
using FunctieIntrare = const Interfata *(*)(int versiune);
inline constexpr char numeFunctieIntrare[] = "corvalina_interfata_media";

// The module's interface, opened on the first call (from any thread, once). Throws
// Film::EroareFilm when the module cannot be loaded.
const Interfata &interfata();

// Opens the module on one of the application's background threads (Fundal::fire()), the first
// time it is called; later calls do nothing. Opening it holds the program loader while its
// libraries are mapped, relocated and started, and every thread started meanwhile waits for the
// loader, the window's own included (a background task it hands out, a paint Qt splits into
// parts): called while the window is idle, the first photo opened later finds the module open.
// A module that cannot be loaded is reported by `interfata` to whoever uses it.
void deschideInFundal();

} // namespace ModulMedia
