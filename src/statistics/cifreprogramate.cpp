/*
 * Runs the scheduled readings of post figures for a list of businesses, each given as a vault
 * identifier and an optional folder. Both runs work through the businesses one after another: the
 * log is read and filtered on a background thread, then the chosen posts go to the shared daily
 * operation. One run picks posts by their age windows and missing readings, the other picks
 * stories under a day old. In demo mode neither does anything.
 */
#include "statistics/statisticiconturi.h"

#include "platform/fundal.h"
#include "publishing/jurnalpublicari.h"
#include "server/demo.h"
#include "statistics/cifrepostari.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace {

// Hands the chosen posts of one business to the per-post reader and its file; a business that
// fails does not stop the next one.
QCoro::Task<> citesteCifreProgramate(QList<PostarePublicata> postari, QUuid idSeif, QString folder)
{
    // Held in a local so that the operation outlives the suspension while it is awaited.
    const Statistici::CifrePostariZilnic operatie = Statistici::cifrePostariZilnic();
    if (!operatie)
        co_return;
    try {
        co_await operatie(postari, idSeif, folder);
    } catch (...) {
    }
}

} // namespace

QCoro::Task<> Statistici::actualizeazaCifrePostari(QList<QPair<QUuid, std::optional<QString>>> perechi)
{
    if (Demo::esteDemo())
        co_return;
    for (qsizetype i = 0; i < perechi.size(); ++i) {
        const QUuid idSeif = perechi.at(i).first;
        const std::optional<QString> folderOptional = perechi.at(i).second;
        // The existence test needs a folder value, so the empty optional is ruled out first.
        if (!folderOptional || !QFileInfo::exists(*folderOptional))
            continue;
        const QString folder = *folderOptional;
        // The lambda owns its copy of the folder path, as it runs on another thread. Both the log
        // and the stored figures are read there, and only the due posts come back.
        QFuture<QList<PostarePublicata>> citire = QtConcurrent::run(&Fundal::fire(), [folder] {
            return postariDeCitit(JurnalPublicari::citeste(folder), InstantaneuPostari::citeste(folder), QDateTime::currentDateTimeUtc());
        });
        const QList<PostarePublicata> dePrelucrat = co_await citire;
        if (!dePrelucrat.isEmpty())
            co_await citesteCifreProgramate(dePrelucrat, idSeif, folder);
    }
}

QCoro::Task<> Statistici::actualizeazaCifreStory(QList<QPair<QUuid, std::optional<QString>>> perechi)
{
    if (Demo::esteDemo())
        co_return;
    for (qsizetype i = 0; i < perechi.size(); ++i) {
        const QUuid idSeif = perechi.at(i).first;
        const std::optional<QString> folderOptional = perechi.at(i).second;
        if (!folderOptional)
            continue;
        const QString folder = *folderOptional;
        QFuture<QList<PostarePublicata>> citire = QtConcurrent::run(&Fundal::fire(), [folder] {
            // A story is read on every run of its first day, whatever is stored already.
            QList<PostarePublicata> story;
            for (const PostarePublicata &p : JurnalPublicari::citeste(folder)) {
                // The age limit is 86,400,000 ms, and a story exactly 24 hours old is already left
                // out. A date ahead of the clock gives a negative age and passes.
                if (p.tinta.contains(QStringLiteral("Story")) && p.data.msecsTo(QDateTime::currentDateTimeUtc()) < qint64(86400) * 1000)
                    story.append(p);
            }
            return story;
        });
        const QList<PostarePublicata> story = co_await citire;
        // With no live story the operation is not called at all for this business.
        if (!story.isEmpty())
            co_await citesteCifreProgramate(story, idSeif, folder);
    }
}
