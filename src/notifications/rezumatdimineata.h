#pragma once

#include "notifications/firmanotificari.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class IstoricNotificari;

// Once a day, inside the morning window, one notice across every business: what leaves today,
// what went out yesterday and how many new comments wait. The main loop calls it on every pass;
// it decides itself whether it is time, and never runs in the demo build.
class RezumatDimineata
{
public:
    using Ceas = std::function<QDateTime()>;
    // Refreshes one business's comments cache: vault identifier and working folder.
    using ReimprospatareComentarii = std::function<QCoro::Task<>(QUuid, QString)>;

    // `ceas` is the wall clock and `comentarii` the refresh of a cache; tests give their own.
    RezumatDimineata(IstoricNotificari &istoric, bool demo, Ceas ceas = {}, ReimprospatareComentarii comentarii = {});

    // The application's summary over the shared history.
    static RezumatDimineata &comun();

    // Runs once per day key when the summary is wanted and the hour is inside the window; the
    // day is marked before anything is read, so a run that fails or is cut is not repeated.
    // Never throws.
    QCoro::Task<> trimiteDacaEsteOra(QList<FirmaNotificari> firme);

    // A post that leaves today: its moment and the name of its campaign, when known.
    using Plecare = std::pair<QDateTime, std::optional<QString>>;
    struct Rezumat
    {
        QString titlu;
        QString corp;
        bool operator==(const Rezumat &) const = default;
    };
    // The title and body for today's departures (earliest first), yesterday's count and the new
    // comments; none when there is nothing to say.
    static std::optional<Rezumat> compune(const QList<Plecare> &azi, int ieri, int comentarii);

    // The day a summary belongs to: the local calendar date, "yyyy-MM-dd". The window follows
    // the local clock, so the day must too, or a morning that spans midnight UTC gets two.
    static QString cheieZi(const QDateTime &moment);

    static inline const QString cheiePornit = QStringLiteral("rezumatDimineata");
    static inline const QString cheieOra = QStringLiteral("rezumatOra");
    static inline const QString cheieTrimis = QStringLiteral("rezumatTrimis");
    static constexpr int oraImplicita = 9;
    // The window closes at this hour, whatever the first hour is.
    static constexpr int oraInchidere = 20;

private:
    IstoricNotificari &m_istoric;
    bool m_demo;
    Ceas m_ceas;
    ReimprospatareComentarii m_comentarii;
};
