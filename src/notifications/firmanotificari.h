#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// One business as the main loop hands it to the job poll and the morning summary.
struct FirmaNotificari
{
    QUuid id; // the vault identifier
    QString nume;
    std::optional<QString> folder; // the working folder; none when it cannot be formed

    bool operator==(const FirmaNotificari &) const = default;
};
