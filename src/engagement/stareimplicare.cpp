#include "engagement/stareimplicare.h"

#include "engagement/vesticache.h"

StareImplicare::StareImplicare(QUuid idSeif, std::optional<QString> folder, QObject *parinte)
    : QObject(parinte)
    , m_idSeif(idSeif)
    , m_folder(std::move(folder))
{
    // What the application wrote into the shown folder's cache elsewhere (a reply sent from a
    // command file, the daily gathering) shows at once. A refresh of this page reads the merged
    // cache back itself.
    connect(&VestiCache::comun(), &VestiCache::cacheSchimbat, this, [this](const QString &scris) {
        if (m_folder && !m_seAduc && m_inregistrariProprii == 0 && VestiCache::acelasiFolder(*m_folder, scris))
            reciteste();
    });
}

bool StareImplicare::eVechi(const std::optional<QDateTime> &adus, const QDateTime &acum)
{
    return !adus || adus->secsTo(acum) > vechimeMaximaSecunde;
}

void StareImplicare::schimbaFirma(QUuid idSeif, std::optional<QString> folder)
{
    if (idSeif == m_idSeif && folder == m_folder)
        return;
    m_idSeif = idSeif;
    m_folder = std::move(folder);
    ++m_generatie;
    m_aduceri = 0;
    setSeAduc(false);
}

void StareImplicare::comuta(const QString &cheie)
{
    if (!m_deschise.remove(cheie))
        m_deschise.insert(cheie);
    emit deschiseSchimbate();
}

void StareImplicare::setFiltru(const QString &filtru)
{
    if (filtru == m_filtru)
        return;
    m_filtru = filtru;
    recalculeaza();
}

void StareImplicare::setDeschise(QSet<QString> deschise)
{
    m_deschise = std::move(deschise);
    emit deschiseSchimbate();
}

void StareImplicare::setSeAduc(bool seAduc)
{
    if (seAduc == m_seAduc)
        return;
    m_seAduc = seAduc;
    emit seAducSchimbat();
}

void StareImplicare::incepeAducerea()
{
    ++m_aduceri;
    setSeAduc(true);
}

void StareImplicare::terminaAducerea()
{
    m_aduceri = qMax(0, m_aduceri - 1);
    setSeAduc(m_aduceri > 0);
}

#include "moc_stareimplicare.cpp"
