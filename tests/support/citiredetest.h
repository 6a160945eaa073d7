#pragma once

#include "server/citireretea.h"

#include <QString>
#include <QTest>

// Lowered bounds for a reading, so that a test reaches them with a few loopback replies instead
// of the real 2,000 requests or 64 MiB; the real bounds come back when it goes.
class LimiteCitireDeTest
{
public:
    explicit LimiteCitireDeTest(CitireRetea::Limite limite) { CitireRetea::limite() = limite; }
    ~LimiteCitireDeTest() { CitireRetea::limite() = CitireRetea::limiteImplicite; }
    LimiteCitireDeTest(const LimiteCitireDeTest &) = delete;
    LimiteCitireDeTest &operator=(const LimiteCitireDeTest &) = delete;
};

// The two ways a reading is cut, as the rows of a table with the columns "cereri", "octeti" and
// "nota": after `cereri` requests, and after 1 MiB of replies (which the fixture's large replies
// pass at the same request), each with the note its network's row shows.
inline void randuriCitireTaiata(qint64 cereri)
{
    QTest::addColumn<qint64>("cereri");
    QTest::addColumn<qint64>("octeti");
    QTest::addColumn<QString>("nota");
    QTest::newRow("după cereri") << cereri << CitireRetea::limiteImplicite.octeti
                                 << QStringLiteral("Citirea s-a oprit după %1; se arată ce s-a adus până atunci.")
                                        .arg(cereri == 1 ? QStringLiteral("1 cerere") : QString::number(cereri) + QStringLiteral(" cereri"));
    QTest::newRow("după octeți") << CitireRetea::limiteImplicite.cereri << qint64(1024 * 1024)
                                 << QStringLiteral("Citirea s-a oprit după 1 MiB de răspunsuri; se arată ce s-a adus până atunci.");
}
