#pragma once

#include "model/retea.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// Ties campaign posts that went out by other ways to the network posts that publish them: the
// recent posts of the business's Facebook pages, Instagram account, Threads profile and YouTube
// channel are paired with past campaign posts planned within 30 minutes of them, and each pair
// is added to the business's log of published posts.
namespace PotrivirePostari {

// One post found on a network.
struct Gasita
{
    QString tinta; // "instagram", "instagramReel", "threads", "youtube", "facebook/<page id>"
    QString id;
    std::optional<QString> link;
    QDateTime data;
    bool operator==(const Gasita &) const = default;
};

// One matching pass for a business; gives the number of entries added to its log. Nothing is
// requested in the demo build or when no campaign post needs matching. Never throws.
QCoro::Task<int> potriveste(QUuid idSeif, QString numeFirma, QString folderFirma);

// The recent posts of one network of the business, as `citesteRetea` gives them.
using CititorRetea = std::function<QCoro::Task<QList<Gasita>>(Retea, QUuid)>;

// The same pass in any build, the networks read through `citeste`: what runs on the GUI thread and
// what leaves it stays as in `potriveste`, whatever answers for the networks.
QCoro::Task<int> potrivesteCu(QUuid idSeif, QString numeFirma, QString folderFirma, CititorRetea citeste);

// The recent posts of one network of the business, in reply order (Facebook page after page);
// empty for a network that is not read, without a usable connection, or on any failure.
QCoro::Task<QList<Gasita>> citesteRetea(Retea retea, QUuid idSeif);

// One reply item as a found post; none when a required field is missing or its date does not read.
std::optional<Gasita> dinInstagram(const QJsonObject &element);
std::optional<Gasita> dinThreads(const QJsonObject &element);
std::optional<Gasita> dinYouTube(const QJsonObject &element);

// A network's date text: "+0000" read as "Z", then the strict form (no fractions).
std::optional<QDateTime> dataRetea(const QJsonValue &valoare);

// YouTube's public watch page of a video.
QString linkYouTube(const QString &idFilm);

} // namespace PotrivirePostari
