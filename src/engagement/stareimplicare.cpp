#include "engagement/stareimplicare.h"

#include "engagement/vesticache.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

StareImplicare::StareImplicare(QUuid idSeif, std::optional<QString> folder, QObject *parinte)
    : QObject(parinte)
    , m_idSeif(idSeif)
    , m_folder(std::move(folder))
{
    // What the application wrote into the shown folder's cache elsewhere (a reply sent from a
    // command file, the daily gathering) shows at once. A refresh of this page reads the merged
    // cache back itself.
    connect(&VestiCache::comun(), &VestiCache::cacheSchimbat, this, [this](const QString &scris) {
        if (m_folder && VestiCache::acelasiFolder(*m_folder, scris))
            recitesteDacaLiber();
    });
}

bool StareImplicare::recitesteDacaLiber()
{
    if (!m_folder || m_seAduc || m_inregistrariProprii > 0)
        return false;
    reciteste();
    return true;
}

void StareImplicare::urmaresteCache(std::function<QString(const QString &)> caleCache)
{
    m_caleCache = std::move(caleCache);
    m_urmarire = new QFileSystemWatcher(this);
    m_verificare = new QTimer(this);
    m_verificare->setSingleShot(true);
    // A save lands as several events (the new file made, renamed over the old one): they are
    // looked at together once the folder has settled.
    m_verificare->setInterval(250);
    connect(m_verificare, &QTimer::timeout, this, &StareImplicare::verificaCache);
    const auto laSchimbare = [this] {
        urmaresteFolderul();
        m_verificare->start();
    };
    connect(m_urmarire, &QFileSystemWatcher::directoryChanged, this, laSchimbare);
    connect(m_urmarire, &QFileSystemWatcher::fileChanged, this, laSchimbare);
    urmaresteFolderul();
}

void StareImplicare::urmaresteFolderul()
{
    if (!m_urmarire)
        return;
    // The folder shows a cache saved beside its name and renamed over it (which ends the watch
    // of the file it replaced); the file itself shows a write in place.
    QStringList dorite;
    if (m_folder) {
        dorite << *m_folder;
        const QString cale = m_caleCache(*m_folder);
        if (QFileInfo::exists(cale))
            dorite << cale;
    }
    const QStringList urmarite = m_urmarire->files() + m_urmarire->directories();
    QStringList deScos;
    for (const QString &cale : urmarite)
        if (!dorite.contains(cale))
            deScos << cale;
    if (!deScos.isEmpty())
        m_urmarire->removePaths(deScos);
    QStringList deAdaugat;
    for (const QString &cale : std::as_const(dorite))
        if (!urmarite.contains(cale))
            deAdaugat << cale;
    if (!deAdaugat.isEmpty())
        m_urmarire->addPaths(deAdaugat);
}

void StareImplicare::verificaCache()
{
    if (!m_folder || Fisiere::versiune(m_caleCache(*m_folder)) == m_versiuneCitita)
        return;
    // A write of this page under way reads or adds its own result; what another process wrote
    // meanwhile is looked at again after it.
    if (!recitesteDacaLiber())
        m_verificare->start();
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
    m_versiuneCitita.reset();
    if (m_verificare)
        m_verificare->stop();
    urmaresteFolderul();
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
