/*
 * Keeps secrets in a hash and lets a test set an error code that reads or writes then throw until
 * it is reset.
 */
#pragma once

#include "app/codpin.h"
#include "platform/eroare.h"

#include <QHash>

// An in-memory secret store whose reads and writes can be made to fail.
class SeifPinDeTest : public CodPin::Seif
{
public:
    std::optional<QByteArray> citeste(const QString &cont) override
    {
        // The failure comes before the lookup, so it differs from a missing item, which gives
        // nullopt.
        if (esecCitire)
            throw EroareSeif(*esecCitire, QStringLiteral("colecția este blocată"));
        if (!iteme.contains(cont))
            return std::nullopt;
        return iteme.value(cont);
    }
    void scrie(const QString &cont, const QByteArray &valoare) override
    {
        // Thrown before the insert, so the old value survives a failed write.
        if (esecScriere)
            throw EroareSeif(*esecScriere);
        iteme.insert(cont, valoare);
    }
    void sterge(const QString &cont) override
    {
        // Counts calls, even for an account that has no item.
        ++stergeri;
        iteme.remove(cont);
    }

    QHash<QString, QByteArray> iteme;
    std::optional<qint32> esecCitire;
    std::optional<qint32> esecScriere;
    int stergeri = 0;
};
