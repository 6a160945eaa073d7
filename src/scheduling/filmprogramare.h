#pragma once

#include "model/campanie.h"
#include "model/proportie.h"
#include "model/retea.h"
#include "publishing/videopregatit.h"

#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The film side of a timed job: feed-film items of a post and the film job of the publish window.
namespace Programare {

// Fills `elemente` (result key → item) with one item per network of `retele` (network → result
// key) that gets a feed film. A film in one of the network's own proportions and ending in ".mp4"
// goes up unchanged; anything else is rendered to the proportion first. One film and one cover
// upload per proportion. When `folderCampanie` is given, films and covers count only inside it.
// Renderings and cover JPEGs are deleted on every path. Throws EroareConexiune and the errors of
// rendering and uploading.
QCoro::Task<> pregatesteFilmul(QMap<Proportie, QString> filme, QMap<Proportie, QString> coperti,
                               QMap<Retea, QString> retele, QJsonObject &elemente, QUuid idSeif,
                               std::function<QString(Retea)> titlu, std::function<QString(Retea)> text,
                               std::optional<QString> folderCampanie = std::nullopt);

struct FilmPeRetea
{
    Proportie proportie = Proportie::r9x16;
    std::optional<Incadrare> incadrare;
    QString text;
    QString titlu;
};

struct PlecareFilm
{
    VideoPregatit video;
    QMap<Retea, FilmPeRetea> retele;
    std::optional<QImage> coperta;
    bool story = false;
    bool shortYouTube = false;
    QDateTime cand;
};

// Pushes the accounts, renders and uploads one film per distinct crop and the cover, and sends the
// job; gives its id ("film-" and a UUID). `progres` is called on the GUI thread. The renderings
// beside the film are deleted after success and on every failure past the push.
QCoro::Task<QString> programeazaFilm(PlecareFilm film, QUuid idSeif, std::function<void(QString)> progres);

} // namespace Programare
