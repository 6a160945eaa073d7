#pragma once

#include "model/campanie.h"
#include "model/retea.h"
#include "server/programareserver.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

// Timed jobs on the own server. Every request of the scheduling protocol goes through `cerere`,
// which presents the business's scheduling key; the key never leaves it otherwise, except in the
// account push that teaches it to the server.
namespace Programare {

// The business's scheduling key: 43 URL-safe base64 characters, made and stored in the vault the
// first time anything needs it and never changed after. A vault failure is thrown (EroareSeif);
// no key is handed out that the vault did not keep.
QString cheieFirma(const QUuid &idSeif);
// Whether the vault holds a key item, whatever its content; never makes one.
bool areCheieFirma(const QUuid &idSeif);

// One request of the scheduling protocol. `cale` is the path as segments ({"programari", id}):
// each is sent as exactly one percent-encoded segment, so no identifier can reach another path of
// the server with the business's key. Headers: "X-Firma" (upper-case UUID), the key as bearer, the
// session when stored; a body goes as compact JSON. A 2xx reply gives its body; any other status,
// 401 included, is a failure with the reply's "eroare" text or a fixed sentence, and never ends
// the sign-in. Vault and transport failures pass up; nothing is sent without a key.
QCoro::Task<QByteArray> cerere(QStringList cale, QByteArray metoda, std::optional<QJsonObject> corp, QUuid idSeif);

// The business's jobs ("GET" "programari"); a list that does not decode is an error.
QCoro::Task<QList<ProgramareServer>> citesteProgramari(QUuid idSeif);

// Tells the server the results of these jobs were taken over; at most the first 500 go, nothing
// for an empty list. Never fails.
QCoro::Task<> confirmaPreluate(QStringList idProgramari, QUuid idSeif);

// The job identifier of a campaign post: 32 lower-case hex digits from the campaign folder's name and
// the post id, so moving the main folder keeps it and renaming either changes it. No I/O: the
// calendar calls it for every post it shows.
QString idProgramare(const QString &folderCampanie, const QString &idPostare);

// When a campaign post is to go out: its day at the hour and minute of "ora" ("10:00" when absent),
// on the local wall clock. Safe from any thread.
QDateTime momentPostare(const PostareCampanie &postare);

// Pushes the business's current network credentials and choices to the server before a job is
// handed over; gives the server's problem texts, sorted. Fails when no key can be had or the
// server refuses.
QCoro::Task<QStringList> trimiteConturile(QUuid idSeif);
// The "aplicatie" text of the network's key record; none when missing or unreadable.
std::optional<QString> aplicatiaRetelei(const QUuid &idSeif, Retea retea);

// Uploads a local file to the server's storage and gives the key a job names it by.
QCoro::Task<QString> urcaFisier(QString cale, QUuid idSeif, QString tip);
// The file's modification moment in whole seconds since 1970 (halves away from zero); none when
// the file cannot be read.
std::optional<double> dataModificarii(const QString &cale);
// The film's size as shown (rotation applied); 1080 × 1920 when it has no readable picture.
// Reads the film off the GUI thread.
QCoro::Task<QSize> marimeFilm(QString cale);
// A cover image as a JPEG the server takes: at most 1,920 pixels on the long side and under
// 2,000,000 bytes; none when it cannot be made that small.
std::optional<QByteArray> jpegPentruServer(const QImage &imagine);

// Cancels the job of a campaign post while it waits; refuses one that is going out or went out.
QCoro::Task<> anuleaza(QString folderCampanie, QString idPostare, QUuid idSeif);
// Tells the server to forget the business's credentials for one network.
QCoro::Task<> stergeContul(Retea retea, QUuid idSeif);

} // namespace Programare
