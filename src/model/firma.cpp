/*
 * Each setter stores its value, passes a column name to salveaza, then emits the property's own
 * signal. salveaza hands the record to the store and emits schimbata, so schimbata comes after the
 * save and before the specific signal. A record outside a store has a null m_depozit and changes
 * only in memory.
 */
#include "model/firma.h"

#include "model/depozitfirme.h"

Firma::Firma(QObject *parinte)
    : QObject(parinte)
{
}

Firma::Firma(const QString &nume, const QSet<Retea> &retele, QObject *parinte)
    : QObject(parinte)
    , m_nume(nume)
    , m_creataLa(QDateTime::currentDateTime())
    , m_reteleRaw(rawValues(retele))
{
}

Firma::Firma(const QString &nume, const QSet<Retea> &retele, const QUuid &idSeif, QObject *parinte)
    : Firma(nume, retele, parinte)
{
    // Written straight to the member: a record under construction has no store and no listeners
    // yet.
    m_idSeifSalvat = idSeif;
}

void Firma::salveaza(const char *coloana)
{
    if (m_depozit)
        m_depozit->salveaza(this, QString::fromLatin1(coloana));
    emit schimbata();
}

void Firma::setNume(const QString &nume)
{
    m_nume = nume;
    salveaza("nume");
    emit numeChanged();
}

void Firma::setReteleRaw(const QStringList &reteleRaw)
{
    m_reteleRaw = reteleRaw;
    salveaza("reteleRaw");
    emit reteleRawChanged();
}

void Firma::setNumeFolder(const QString &numeFolder)
{
    m_numeFolder = numeFolder;
    salveaza("numeFolder");
    emit numeFolderChanged();
}

void Firma::setPersoanaFizica(bool persoanaFizica)
{
    m_persoanaFizica = persoanaFizica;
    salveaza("persoanaFizica");
    emit persoanaFizicaChanged();
}

void Firma::setCaleFolderPropriu(const QString &cale)
{
    m_caleFolderPropriu = cale;
    salveaza("caleFolderPropriu");
    emit caleFolderPropriuChanged();
}

QUuid Firma::idSeif()
{
    if (!m_idSeifSalvat.isNull())
        return m_idSeifSalvat;
    // Assigned before salveaza, so the store and the slots of schimbata already see the new
    // identifier.
    m_idSeifSalvat = QUuid::createUuid();
    salveaza("idSeifSalvat");
    emit idSeifSalvatChanged();
    return m_idSeifSalvat;
}

QSet<Retea> Firma::retele() const
{
    return reteleDin(m_reteleRaw);
}

#include "moc_firma.cpp"
