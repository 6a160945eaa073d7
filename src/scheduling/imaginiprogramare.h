#pragma once

#include "model/campanie.h"
#include "model/proportie.h"
#include "model/retea.h"
#include "publishing/imaginepregatita.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

// The photos of a timed job, cut per network, and the small helpers the film side shares.
namespace Programare {

struct ImagineDePublicat
{
    enum class Sursa { decupaj, fisier };

    // Equal signatures stand for the same image: prepare and upload it once per job.
    QString semn;
    Sursa sursa = Sursa::decupaj;
    QImage decupaj;  // when `sursa` is decupaj
    QString fisier;  // when `sursa` is fisier: a ready photo of a format set
};

struct ImaginiRetea
{
    Retea retea;
    Proportie proportie;
    QList<ImagineDePublicat> imagini;
};

// A photo as prepared (long side at most 2,048 pixels).
struct FotografieCitita
{
    QImage imagine;
    int latime = 0;
    int inaltime = 0;
};

// Per network, in the order given: its proportion and the images to upload. Photos are read one
// at a time off the GUI thread; every crop is a view into its read photo. Photos and format-set
// files count only inside the campaign folder. Throws EroareConexiune.
QCoro::Task<QList<ImaginiRetea>> imaginiDePublicat(PostareCampanie postare, Campanie campanie, QList<Retea> retele);

// Prepares the photo into the private temporary folder, loads it back and deletes the file.
QCoro::Task<FotografieCitita> citesteFotografia(QString cale);

// The format set of the network's photo proportion nearest to `latime` x `inaltime`, when the
// campaign prepared one.
std::optional<Proportie> proportieFormat(Retea retea, const QMap<Proportie, QStringList> &seturi, int latime,
                                         int inaltime);

// The crop rule shared with the editor: with a framing, around its centre shrunk by its zoom;
// without one, the largest crop around the middle of `zona` (the attention zone, unit
// coordinates), from the top row when `sus`.
QRectF dreptunghiFotografie(int latime, int inaltime, Proportie proportie, const std::optional<Incadrare> &incadrare,
                            bool sus, const QRectF &zona);

// The photo padded white to the proportion (`intreg`) or cut by the rule above; none when it
// cannot be made. Runs off the GUI thread.
QCoro::Task<std::optional<QImage>> decupeaza(bool intreg, QImage imagine, Proportie proportie,
                                              std::optional<Incadrare> incadrare, bool sus);

// The label, then "-" and the framing's centre and zoom with a decimal point.
QString semnIncadrare(Proportie proportie, const std::optional<Incadrare> &incadrare);

// Deletes a file this application put into its private temporary folder; any other path, and any
// failure, is ignored.
void stergeFisierul(const QString &cale);

QCoro::Task<ImaginePregatita> pregatesteImaginea(QString cale);

} // namespace Programare
