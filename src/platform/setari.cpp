/*
 * Keeps the application's settings in an INI file of its identifier and, for an identifier that
 * esteIdentificatorLucru accepts, also reads those of the base identifier. A read tries the own
 * file, then the base one, then the caller's default. Writes and deletions touch only the own
 * file, are synced at once, and emit schimbat only when something changed. Apart from these,
 * aseazaStareaDialogurilor gives the toolkit's own settings file a place in the application's
 * folder.
 */
#include "platform/setari.h"

#include "platform/aplicatie.h"
#include "platform/fisiere.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
std::unique_ptr<QSettings> setariPentru(const QString &identificator)
{
    const QString nume = QStringLiteral("setari");
    // The toolkit reads the file, and takes its lock, as the settings are made: a pipe or a device
    // at either name would stop the start there. The file is where the toolkit puts an INI file of
    // the user's: "<configuration folder>/<organisation>/<name>.ini".
    const QString configurare = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!configurare.isEmpty() && !identificator.isEmpty()) {
        const QString fisier = configurare + QLatin1Char('/') + identificator + QLatin1Char('/') + nume + QStringLiteral(".ini");
        Fisiere::inlaturaNefisier(fisier);
        Fisiere::inlaturaNefisier(fisier + QStringLiteral(".lock"));
    }
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, identificator, nume);
}
} // namespace

Setari &Setari::instanta()
{
    static Setari setari;
    return setari;
}

Setari::Setari()
{
    reincarca();
}

// Replaces both stores according to the current identifier, without emitting schimbat.
void Setari::reincarca()
{
    const QString id = Aplicatie::identificator();
    m_proprii = setariPentru(id);
    // Dropped first, so that an identifier without a fallback does not keep the previous one's.
    m_aleBuilduluiNormal.reset();
    if (Aplicatie::esteIdentificatorLucru(id))
        m_aleBuilduluiNormal = setariPentru(Aplicatie::identificatorDeBaza());
}

QVariant Setari::valoare(const QString &cheie, const QVariant &implicit) const
{
    if (m_proprii->contains(cheie))
        return m_proprii->value(cheie);
    if (m_aleBuilduluiNormal) {
        // Another program may have written this file since it was loaded, so it is read again
        // before each fallback.
        m_aleBuilduluiNormal->sync();
        if (m_aleBuilduluiNormal->contains(cheie))
            return m_aleBuilduluiNormal->value(cheie);
    }
    return implicit;
}

bool Setari::contine(const QString &cheie) const
{
    return m_proprii->contains(cheie) || (m_aleBuilduluiNormal && m_aleBuilduluiNormal->contains(cheie));
}

void Setari::seteaza(const QString &cheie, const QVariant &noua)
{
    // Compared with the own store only: a value equal to the fallback's is still written, and then
    // holds even if the fallback changes. The contains check tells a missing key from a stored
    // value.
    if (m_proprii->contains(cheie) && m_proprii->value(cheie) == noua)
        return;
    m_proprii->setValue(cheie, noua);
    // Synced before the signal, so listeners run after the write to disk was attempted.
    m_proprii->sync();
    emit schimbat(cheie);
}

// Removes only the own value: afterwards valoare may answer with the fallback's, and contine may
// still be true.
void Setari::sterge(const QString &cheie)
{
    if (!m_proprii->contains(cheie))
        return;
    m_proprii->remove(cheie);
    m_proprii->sync();
    emit schimbat(cheie);
}

#include "moc_setari.cpp"

// Returns the path of the application's own file, or an empty string, with nothing redirected,
// when there is no folder to use.
QString Setari::aseazaStareaDialogurilor(const QString &identificator)
{
    const QString configurare = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (configurare.isEmpty() || identificator.isEmpty())
        return {};
    const QString folder = configurare + QLatin1Char('/') + identificator;
    // The toolkit names the file after its own organisation.
    const QString nume = QStringLiteral("/QtProject.conf");
    const QString comun = configurare + nume;
    const QString propriu = folder + nume;
    Fisiere::inlaturaNefisier(propriu);
    Fisiere::inlaturaNefisier(propriu + QStringLiteral(".lock"));
    // The shared file only seeds the own one: once that exists it is never overwritten, so later
    // changes to either stay apart.
    if (!QFileInfo::exists(propriu) && Fisiere::esteObisnuit(comun) && QDir().mkpath(folder))
        QFile::copy(comun, propriu);
    // setPath affects only QSettings objects made after it, so this must run before the toolkit
    // opens its file.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    return propriu;
}
