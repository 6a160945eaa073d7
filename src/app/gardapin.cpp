/*
 * Counts failed attempts and, at the permitted limit, sets the moment until which entry is
 * blocked. That moment is compared with acum() on each query, so a block runs out without a timer.
 */
#include "app/gardapin.h"

#include <QElapsedTimer>

GardaPin &GardaPin::instanta()
{
    static GardaPin garda;
    return garda;
}

void GardaPin::folosesteCeas(std::function<qint64()> ceas)
{
    m_ceas = std::move(ceas);
}

qint64 GardaPin::acum() const
{
    if (m_ceas)
        return m_ceas();
    static QElapsedTimer ceas = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return ceas.elapsed();
}

std::optional<qint64> GardaPin::secundeRamase() const
{
    if (!m_blocatPana)
        return std::nullopt;
    const qint64 ramas = *m_blocatPana - acum();
    if (ramas <= 0)
        return std::nullopt;
    // Rounded up, so a running block never shows 0: 1 ms gives 1 and 1001 ms gives 2.
    return (ramas + 999) / 1000;
}

bool GardaPin::esec()
{
    if (++m_esecuri < incercariPermise)
        return false;
    m_blocatPana = acum() + durataBlocareMs;
    m_esecuri = 0;
    return true;
}

void GardaPin::succes()
{
    // Unlike reseteaza, this leaves a running block in place.
    m_esecuri = 0;
}

void GardaPin::reseteaza()
{
    m_esecuri = 0;
    m_blocatPana.reset();
}

QString GardaPin::textBlocat(qint64 secunde)
{
    return QStringLiteral("Prea multe încercări. Încearcă din nou în %1 secunde.").arg(secunde);
}
