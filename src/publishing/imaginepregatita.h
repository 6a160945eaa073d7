#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>

class QDateTime;

// A photo written as an upload-ready JPEG in the private temporary folder. Once returned, the
// file belongs to the caller.
struct ImaginePregatita {
    QString fisier;
    int latime = 0;
    int inaltime = 0;

    // Writes an image already in memory. Throws EroareConexiune when it cannot be written or the
    // JPEG comes out suspiciously small (a blank result), in which case no file is left.
    static ImaginePregatita pregatesteImagine(const QImage &imagine);
    // Reads a photo (any format the image reader knows, HEIC included), turns it upright, caps
    // its longer side at 2,048 pixels and writes it. Throws EroareConexiune.
    static ImaginePregatita pregatesteFisier(const QString &cale);
    // For a caller that keeps the picture (a photo put into a draft): pregatesteFisier, then the
    // picture read back from the JPEG, whose file is removed at once (`fisier` is then empty).
    // None when the photo cannot be prepared or read back.
    static std::optional<std::pair<ImaginePregatita, QImage>> pregatesteSiCiteste(const QString &cale);
    // Removes the prepared photos that runs which ended left in the private folder (a publication
    // cut short, a crash), once they are old enough that nothing can need them any more.
    static void stergeRamase(const QDateTime &acum);
    // The picture pregatesteFisier would write, kept in memory instead: upright, capped, in sRGB
    // and in the pixels a JPEG gives back (32 bits with no alpha, or grey). Throws EroareConexiune.
    static QImage citesteFisier(const QString &cale);
};

// The first image of the file, decoded at once, with no orientation applied; none when the file
// holds no readable image.
std::optional<QImage> incarcaImagine(const QString &cale);

// The part of the picture that draws the eye, in unit coordinates with the origin at the
// top-left corner; the whole picture when nothing stands out.
QRectF zonaDeAtentie(const QImage &imagine);

// The picture centred on a white canvas of the width/height ratio `raport`, never smaller than
// the picture. None for an empty picture, a ratio that is not a positive number, or a canvas that
// cannot be made.
std::optional<QImage> completeazaCuAlb(const QImage &imagine, double raport);

// The largest crop of the width/height ratio `raport` that fits a `latime` x `inaltime` picture,
// in whole pixels. Upright ratios round their width up and their height down, wide ones the other
// way, the square rounds both down; neither side exceeds the picture. Every crop of a photo or a
// film frame starts from it. An empty picture or a ratio that is not a positive number gives the
// whole picture.
QSizeF decupajDeBaza(double latime, double inaltime, double raport);

// That crop placed on the picture: centred on the middle of `zona` (unit coordinates from the
// top-left corner) as far as the picture allows, or touching the top edge when `sus` holds.
QRectF dreptunghiDeBaza(double latime, double inaltime, double raport, const QRectF &zona, bool sus);

// The crop of a `latime` x `inaltime` frame for the ratio `raport`, centred on the framing centre
// (unit coordinates from the top-left corner) and shrunk by the zoom, in whole pixels. A ratio
// that is not a positive number or an empty frame gives the whole frame.
QRectF dreptunghiDecupaj(int latime, int inaltime, double raport, double centruX, double centruY, double marire);
