#pragma once

#include "platform/eroare.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <atomic>
#include <limits>

// The one layer through which the application reads and writes films. Every call is synchronous
// and CPU-heavy: callers run it off the GUI thread and await it.
namespace Film {

// A film the media libraries could not read or write; the sentence names the library's reason.
class EroareFilm : public Eroare
{
public:
    using Eroare::Eroare;
};

struct Sonda {
    // Seconds; NaN when the container gives no duration.
    double durata = std::numeric_limits<double>::quiet_NaN();
    bool areVideo = false;
    bool areAudio = false;
    // Of the first video stream, as stored (before its display rotation).
    int latimeCodata = 0;
    int inaltimeCodata = 0;
    // Clockwise quarter turns to show the picture upright: 0, 90, 180 or 270.
    int rotatie = 0;
    // Average frames per second as the container states it; 0 when unknown.
    double rataNominala = 0;
    // Codec names ("h264", "aac") and the picture's pixel format ("yuv420p"); empty when absent.
    QString codecVideo;
    QString codecAudio;
    QString formatPixeli;

    // The picture as it is shown, the rotation applied.
    QSize dreapta() const;
};

// Throws EroareFilm when something other than a regular file stands at `cale` (a pipe, a device,
// a folder): each reader of a film asks first, without opening it.
void cereFisierObisnuit(const QString &cale);

// Throws EroareFilm when the file cannot be opened as a film container.
Sonda sondeaza(const QString &cale);

// The upright picture shown at `secunde` (the last frame starting at or before that moment, or
// the first frame for a moment before it), scaled down to fit `maxim` when one is given.
// Throws EroareFilm when the file cannot be read or has no picture at all.
QImage cadruLa(const QString &cale, double secunde, QSize maxim = {});

struct ParametriExport {
    // In the upright picture's pixels; rounded to whole pixels at its edges.
    QRectF decupaj;
    QSize iesire;
    int rataCadre = 30;
    // Checked before each picture; when it becomes true the export ends with Anulare.
    const std::atomic_bool *anulat = nullptr;
};

// Crops, scales and re-times the picture, re-encodes the sound, and writes an H.264/AAC MP4 with
// its index at the start. A failed or cancelled export leaves no file at `destinatie`.
// Throws EroareFilm, or Anulare when cancelled.
void exporta(const QString &sursa, const QString &destinatie, const ParametriExport &parametri);

// A moment in whole 1/600 s units, as film times are requested. A moment that is not a finite
// number counts as the start of the film.
qint64 unitati600(double secunde);

} // namespace Film
