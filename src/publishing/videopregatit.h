#pragma once

#include "model/campanie.h"
#include "platform/eroare.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <optional>

// A file the system refused to read for lack of permission: the user must grant access, not fix
// the file.
class EroareFaraPermisiune : public EroareFisier
{
public:
    using EroareFisier::EroareFisier;
};

// A film copied into the private temporary folder and measured, ready for upload. Every file this
// type makes or deletes lies in that folder: the user's own films are only ever read.
struct VideoPregatit {
    QString fisier;
    // The picture as shown, its rotation applied.
    int latime = 0;
    int inaltime = 0;
    // Seconds; 0 when the film does not state its length.
    double durata = 0;
    // Bytes; 0 when the file system does not say.
    qint64 marime = 0;

    struct Pregatire;

    // Copies and measures the film and takes a cover frame; first removes films in the temporary
    // folder that are more than 12 hours old. Throws EroareConexiune, EroareFisier or
    // Film::EroareFilm.
    static QCoro::Task<Pregatire> pregateste(QString cale);

    // Crops the film to `raport` (around the framing, or centred without one), scales it to 1080
    // on its short side and exports an MP4 variant beside the prepared copy; returns its path.
    // Setting `anulat` ends it with Anulare. Throws EroareConexiune or Film::EroareFilm.
    static QCoro::Task<QString> incadreaza(QString sursa, std::optional<Incadrare> incadrare, double raport,
                                           std::shared_ptr<std::atomic_bool> anulat = {});

    // Deletes the prepared copy and every variant made from it.
    static void stergeVariantele(const QString &cale);
    // Deletes the variants made from the film and keeps the film.
    static void stergeDublurile(const QString &cale);

    // The exact picture shown at `secunde`, upright, full size. Throws Film::EroareFilm.
    static QCoro::Task<QImage> extrageCadrul(QString cale, double secunde);

    // The rules the operations above follow.
    static QSize marimeIesire(double raport);
    static int rataCadre(double rataNominala);
    static QRectF decupajCentrat(double latime, double inaltime, double raport);
    static QString numeVarianta(const QString &baza, QSize iesire, const std::optional<Incadrare> &incadrare);
    static double secundaCoperta(double durata);
};

struct VideoPregatit::Pregatire {
    VideoPregatit video;
    std::optional<QImage> coperta;
};
