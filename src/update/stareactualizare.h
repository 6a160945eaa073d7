#pragma once

#include "platform/update/interfatasofer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// What the update window shows and the answers it can give. One object per driver, on the GUI
// thread; the window redraws on `pasChanged` and answers through the three closures.
class StareActualizare : public QObject
{
    Q_OBJECT

public:
    // The step the window shows. Two steps are equal when they are the same kind with equal values;
    // the factories leave the values of other kinds at their defaults.
    struct Pas
    {
        enum class Fel { gasita, descarca, pregateste, laZi, eroare, cauta, gataDeInstalat, instaleaza };

        Fel fel = Fel::cauta;
        QString versiune;    // gasita, laZi
        QString curenta;     // gasita
        QStringList noutati; // gasita
        bool importanta = false;
        bool descarcata = false;
        quint64 primit = 0;  // descarca
        quint64 total = 0;   // descarca: 0 while not yet announced
        double progres = 0;  // pregateste
        QString mesaj;       // eroare
        bool neincercata = false; // eroare: the installation cannot take a release, nothing was tried

        static Pas gasita(const QString &versiune, const QString &curenta, const QStringList &noutati, bool importanta,
                          bool descarcata);
        static Pas descarca(quint64 primit, quint64 total);
        static Pas pregateste(double progres);
        static Pas laZi(const QString &versiune);
        static Pas eroare(const QString &mesaj);
        static Pas neactualizabila(const QString &mesaj);
        static Pas cauta();
        static Pas gataDeInstalat();
        static Pas instaleaza();

        bool operator==(const Pas &altul) const = default;
    };

    using LaAlegere = std::function<void(AlegereActualizare)>;
    using Inchidere = std::function<void()>;

    explicit StareActualizare(QObject *parinte = nullptr);

    const Pas &pas() const { return m_pas; }
    // An equal step is kept without notice; another one notifies.
    void schimbaPas(const Pas &pas);

    const LaAlegere &laAlegere() const { return m_laAlegere; }
    const Inchidere &laAnulare() const { return m_laAnulare; }
    const Inchidere &laConfirmare() const { return m_laConfirmare; }
    // Setting a closure always notifies.
    void setLaAlegere(LaAlegere f);
    void setLaAnulare(Inchidere f);
    void setLaConfirmare(Inchidere f);

    // What the buttons do: the closure as it is now, when there is one. The closure may end the
    // dialogue and clear itself while it runs, so it is called from a copy.
    void alege(AlegereActualizare alegere);
    void anuleaza();
    void confirma();

signals:
    void pasChanged();
    void inchideriChanged();

private:
    Pas m_pas = Pas::cauta();
    LaAlegere m_laAlegere;
    Inchidere m_laAnulare;
    Inchidere m_laConfirmare;
};
