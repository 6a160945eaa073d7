#pragma once

#include "model/retea.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

class DepozitFirme;

// One business the user manages. Everything else about it lives in its working folder and its
// secrets in the vault under `idSeif`. Once inserted into a DepozitFirme, every write is saved at
// once; every write notifies, even when the value does not change.
class Firma : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString nume READ nume WRITE setNume NOTIFY numeChanged)
    Q_PROPERTY(QDateTime creataLa READ creataLa NOTIFY creataLaChanged)
    Q_PROPERTY(QStringList reteleRaw READ reteleRaw WRITE setReteleRaw NOTIFY reteleRawChanged)
    Q_PROPERTY(QString numeFolder READ numeFolder WRITE setNumeFolder NOTIFY numeFolderChanged)
    Q_PROPERTY(bool persoanaFizica READ persoanaFizica WRITE setPersoanaFizica NOTIFY persoanaFizicaChanged)
    Q_PROPERTY(QString caleFolderPropriu READ caleFolderPropriu WRITE setCaleFolderPropriu NOTIFY caleFolderPropriuChanged)
    Q_PROPERTY(QUuid idSeifSalvat READ idSeifSalvat NOTIFY idSeifSalvatChanged)

public:
    Firma(const QString &nume, const QSet<Retea> &retele, QObject *parinte = nullptr);
    Firma(const QString &nume, const QSet<Retea> &retele, const QUuid &idSeif, QObject *parinte = nullptr);

    QString nume() const { return m_nume; }
    QDateTime creataLa() const { return m_creataLa; }
    QStringList reteleRaw() const { return m_reteleRaw; }
    QString numeFolder() const { return m_numeFolder; }
    bool persoanaFizica() const { return m_persoanaFizica; }
    // Empty when the business uses its folder in the main folder.
    QString caleFolderPropriu() const { return m_caleFolderPropriu; }
    bool areFolderPropriu() const { return !m_caleFolderPropriu.isNull(); }
    // Null until assigned.
    QUuid idSeifSalvat() const { return m_idSeifSalvat; }

    void setNume(const QString &nume);
    void setReteleRaw(const QStringList &reteleRaw);
    void setNumeFolder(const QString &numeFolder);
    void setPersoanaFizica(bool persoanaFizica);
    // A null text removes the own folder.
    void setCaleFolderPropriu(const QString &cale);

    // The vault identifier: assigned on first use and never changed afterwards.
    QUuid idSeif();
    // The networks of `reteleRaw`; texts that name no network are ignored.
    QSet<Retea> retele() const;

    // The store's identity of the record; -1 before insertion.
    qint64 idDepozit() const { return m_id; }

signals:
    void numeChanged();
    void creataLaChanged();
    void reteleRawChanged();
    void numeFolderChanged();
    void persoanaFizicaChanged();
    void caleFolderPropriuChanged();
    void idSeifSalvatChanged();
    // Any of the above.
    void schimbata();

private:
    friend class DepozitFirme;
    Firma(QObject *parinte); // for records read back from the store
    void salveaza(const char *coloana);

    QString m_nume;
    QDateTime m_creataLa;
    QStringList m_reteleRaw;
    QString m_numeFolder;
    bool m_persoanaFizica = false;
    QString m_caleFolderPropriu;
    QUuid m_idSeifSalvat;

    DepozitFirme *m_depozit = nullptr;
    qint64 m_id = -1;
};
