#pragma once

#include "model/campanie.h"
#include "publishing/rezultatpublicare.h"
#include "publishing/staretiktok.h"
#include "server/programareserver.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class CentruNotificari;
class IstoricNotificari;

// The reminders that ask the user, at the hour of a timed post whose film goes to TikTok, to
// confirm it in the TikTok window; and the way from a clicked reminder back to that window.
namespace TikTokLaOra {

// What the reminders reach outside publishing. The application sets them at start; tests point
// them at their own centre and window.
struct Legaturi
{
    // None: the application's own centre.
    CentruNotificari *centru = nullptr;
    // Opens the TikTok window with the post (it only comes to the front while sending).
    std::function<void(const PlecareTikTok &)> deschideEcran;
};
Legaturi &legaturi();

inline const QString titluMemento = QStringLiteral("TikTok așteaptă confirmarea ta");

// Brings the business's pending reminders in line with its campaigns and jobs. Never throws.
QCoro::Task<> programeazaConfirmarile(QUuid firma, QString numeFirma, std::optional<QString> folderFirma,
                                      QList<ProgramareServer> programari);
// Opens the TikTok window for the post a clicked reminder names. Never throws.
QCoro::Task<> deschideConfirmarea(QMap<QString, QString> info);

// The post's story film, else its 9:16 feed film: the first that is a file inside the campaign
// folder once links are resolved.
std::optional<QString> filmulPostarii(const PostareCampanie &postare, const QString &folderCampanie);

QSet<QString> confirmate();
void salveazaConfirmate(const QSet<QString> &idProgramari);

// What a reminder carries to the end of its post.
struct Confirmare
{
    QString idProgramare;
    QString titlu;
    std::optional<QString> folderFirma;
    QString folderCampanie;
    QString idPostare;
};
// The window's `laFinal` for a reminder's post: confirmed at once, then logged on a thread of the
// pool (the log is read and written again); done when the entry is in the log.
QCoro::Task<> noteazaConfirmarea(RezultatPublicare rezultat, Confirmare confirmare);

// Notes in `istoric`, and shows on the desktop, that TikTok never confirmed the sent post
// `publishId` (the TikTok window's notice; the application hands it to the window at start).
void anuntaNeconfirmat(IstoricNotificari &istoric, const QString &publishId, const QUuid &firma);

} // namespace TikTokLaOra
