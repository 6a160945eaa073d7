#pragma once

#include "model/campanie.h"
#include "model/proportie.h"
#include "model/retea.h"
#include "scheduling/imaginiprogramare.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// One campaign post turned into a timed job on the server, and the media it would carry.
namespace Programare {

// The wall clock of scheduling and of the deferred-posts pass; read anew at every comparison.
QDateTime acum();
// Replaces the clock (tests); an empty function restores the system clock.
void seteazaCeas(std::function<QDateTime()> ceas);

// How far ahead the server takes a job, and how far ahead a post waits on this computer instead.
inline constexpr qint64 orizontSecunde = 7776000;
inline constexpr qint64 fereastraSecunde = 863400;

// Sends the post as a job (true) or puts it in the deferred list when it is due more than
// `fereastraSecunde` ahead (false). With `storyAcum` only the story film goes, at once. Uploads
// run one at a time and the job is sent only when all of them succeeded; a failure leaves the
// deferred list as it was and no prepared photo behind. Throws EroareConexiune and the failures
// of the steps it calls.
QCoro::Task<bool> programeazaPostarea(PostareCampanie postare, Campanie campanie, QUuid idSeif, bool storyAcum);

// The post's networks that a job made now would leave out, or would carry with no connection to
// publish through; in the post's order.
QList<Retea> reteleCareNuPleaca(const PostareCampanie &postare, const Campanie &campanie, const QUuid &idSeif);
// "Nu pleacă automat (neprogramabile sau neconectate): " and the networks named as given.
QString textNuPleacaAutomat(const QStringList &retele);

// A feed film as one network would get it.
struct FilmPrevizualizat
{
    Retea retea;
    Proportie proportie;
    QString fisier;
    // Another proportion's film, cut at the centre for this network.
    bool decupat = false;
    std::optional<QString> coperta;

    bool operator==(const FilmPrevizualizat &) const = default;
};

struct MediaPeRetele
{
    QList<ImaginiRetea> imagini; // photo networks in the post's order
    QList<FilmPrevizualizat> filme; // by the network's raw value
};

// What each network would get if the post were scheduled now, with the same choices; nothing is
// prepared, uploaded or sent. Fails only with the photo renditions' sentences.
QCoro::Task<MediaPeRetele> mediaPeRetele(PostareCampanie postare, Campanie campanie, QUuid idSeif);

} // namespace Programare
