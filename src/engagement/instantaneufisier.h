#pragma once

#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"

#include <QJsonDocument>
#include <QString>

#include <optional>

// The engagement caches (comments, private conversations) are each one JSON object in the
// business folder. A missing, unreadable or undecodable file reads as none, so the next gathering
// starts afresh instead of failing; a failed write leaves the previous file standing (writes are
// atomic) and the next gathering tries again.
namespace InstantaneuFisier {

template<typename Instantaneu>
std::optional<Instantaneu> citeste(const QString &cale)
{
    try {
        std::optional<QByteArray> date = Fisiere::citeste(cale);
        if (!date)
            return std::nullopt;
        QJsonParseError eroare{};
        const QJsonDocument doc = QJsonDocument::fromJson(*date, &eroare);
        // The records are built from the parsed form alone: the bytes need not stay beside it.
        date.reset();
        if (eroare.error != QJsonParseError::NoError)
            return std::nullopt;
        return Instantaneu::dinJSON(doc.object());
    } catch (const Eroare &) {
        return std::nullopt;
    }
}

template<typename Instantaneu>
void scrie(const QString &cale, const Instantaneu &instantaneu)
{
    try {
        Json::scrie(cale, instantaneu.json());
    } catch (const Eroare &) {
    }
}

} // namespace InstantaneuFisier
