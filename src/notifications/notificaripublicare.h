#pragma once

#include "notifications/firmanotificari.h"
#include "notifications/istoricnotificari.h"
#include "platform/centrunotificari.h"
#include "server/programareserver.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// Tells the screens on display that the job poll has just raised an outcome of a business's jobs,
// so they read the jobs again now instead of at their own next pass.
class RezultateNoiProgramari : public QObject
{
    Q_OBJECT

public:
    static RezultateNoiProgramari &instanta();

signals:
    void anuntate(const QUuid &firma);
};

// The application's notification delegate: it starts the notification centre at start-up, brings
// every delivered notification into the history and turns a click into the way back. It also polls
// the server's timed jobs and turns each outcome into one notice.
class NotificariPublicare : public QObject
{
    Q_OBJECT

public:
    // Opens the TikTok confirmation of a reminder, given the reminder's user information.
    using DeschidereTikTok = std::function<QCoro::Task<>(QMap<QString, QString>)>;

    // `demo`: the demo build, where the poll reads and raises nothing.
    NotificariPublicare(CentruNotificari &centru, IstoricNotificari &istoric, bool demo = false,
                        QObject *parinte = nullptr);

    // The delegate of the application's centre and history.
    static NotificariPublicare &comun();

    // The start-up step of the normal and work builds; the demo build never calls it.
    void instaleaza();

    void seteazaDeschidereTikTok(DeschidereTikTok deschide);

    // What a click on `notificare` opens.
    QCoro::Task<> laClic(NotificareLivrata notificare);
    // Imports the notification, then emits one route: its history entry, else its section, else
    // the calendar.
    void deschideDupaClic(const IstoricNotificari::Livrata &livrata, const QString &cheie);
    // A notification the centre has just handed to the desktop.
    void laLivrare(const NotificareLivrata &notificare);

    // ---- job results ----

    // What the user reads of one job's outcome, and the notification's identifier.
    struct TextRezultat
    {
        QString titlu;
        QString corp;
        QString identificator;
        bool operator==(const TextRezultat &) const = default;
    };
    // The notice of a finished, failed or retried job; none for a job still on its way, running
    // or cancelled. `titluPostare`: the title of the job's campaign post, when it was found.
    static std::optional<TextRezultat> textRezultat(const ProgramareServer &job,
                                                    const std::optional<QString> &titluPostare);
    // One chip per label, in the order of the result keys; a label given twice keeps its first
    // result unless a later one of the same label went out and the first did not.
    static QList<IstoricNotificari::Link> linkuriRezultat(const ProgramareServer &job);
    // The network of each variant result key ("facebookStory" → "facebook").
    static const QHash<QString, QString> &reteleVariante();
    // The texts without repeats, each at its first place.
    static QStringList faraDubluri(const QStringList &texte);

    // ---- the poll ----

    // One pass over the businesses' timed jobs: logs what went out, brings the TikTok reminders
    // in line, raises each new outcome once (silently into the history on the first pass on this
    // computer) and acknowledges the ended jobs of the businesses whose folder is there. Ends by
    // importing what the desktop shows and storing the announced identifiers. Never throws.
    QCoro::Task<> verificaProgramarile(QList<FirmaNotificari> firme);

    static inline const QString cheieAnuntate = QStringLiteral("notificariAnuntate");
    static inline const QString cheieIstoricUmplut = QStringLiteral("istoricNotificariUmplut");
    static constexpr int maximAnuntate = 500;
    static inline const QString titluPornire = QStringLiteral("Notificările de publicare sunt pornite");
    static inline const QString corpPornire =
        QStringLiteral("La fiecare postare programată afli aici ce a plecat și ce nu.");

private:
    CentruNotificari &m_centru;
    IstoricNotificari &m_istoric;
    DeschidereTikTok m_deschideTikTok;
    bool m_demo;
    bool m_instalat = false;
};
