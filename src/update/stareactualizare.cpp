/*
 * Holds the current update step and the callbacks that answer it. The static Pas functions build a
 * step by filling only its own fields and leaving the rest at their defaults; schimbaPas stores it
 * and signals the change. The setters replace a callback and signal that as well, while alege,
 * anuleaza and confirma pass the user's answer to the one stored.
 */
#include "update/stareactualizare.h"

StareActualizare::Pas StareActualizare::Pas::gasita(const QString &versiune, const QString &curenta,
                                                    const QStringList &noutati, bool importanta, bool descarcata)
{
    Pas p;
    p.fel = Fel::gasita;
    p.versiune = versiune;
    p.curenta = curenta;
    p.noutati = noutati;
    p.importanta = importanta;
    p.descarcata = descarcata;
    return p;
}

StareActualizare::Pas StareActualizare::Pas::descarca(quint64 primit, quint64 total)
{
    Pas p;
    p.fel = Fel::descarca;
    p.primit = primit;
    p.total = total;
    return p;
}

StareActualizare::Pas StareActualizare::Pas::pregateste(double progres)
{
    Pas p;
    p.fel = Fel::pregateste;
    p.progres = progres;
    return p;
}

StareActualizare::Pas StareActualizare::Pas::laZi(const QString &versiune)
{
    Pas p;
    p.fel = Fel::laZi;
    p.versiune = versiune;
    return p;
}

StareActualizare::Pas StareActualizare::Pas::eroare(const QString &mesaj)
{
    Pas p;
    p.fel = Fel::eroare;
    p.mesaj = mesaj;
    return p;
}

StareActualizare::Pas StareActualizare::Pas::neactualizabila(const QString &mesaj)
{
    // Same kind as an error, so code that switches on fel handles both; only the flag tells them
    // apart.
    Pas p = eroare(mesaj);
    p.neincercata = true;
    return p;
}

StareActualizare::Pas StareActualizare::Pas::cauta()
{
    // Searching is the default state of a Pas, so no field is set.
    return Pas{};
}

StareActualizare::Pas StareActualizare::Pas::gataDeInstalat()
{
    Pas p;
    p.fel = Fel::gataDeInstalat;
    return p;
}

StareActualizare::Pas StareActualizare::Pas::instaleaza()
{
    Pas p;
    p.fel = Fel::instaleaza;
    return p;
}

StareActualizare::StareActualizare(QObject *parinte)
    : QObject(parinte)
{
}

void StareActualizare::schimbaPas(const Pas &pas)
{
    // An equal step emits nothing, so repeated progress reports with the same values cause no
    // needless updates.
    if (pas == m_pas)
        return;
    m_pas = pas;
    emit pasChanged();
}

void StareActualizare::setLaAlegere(LaAlegere f)
{
    m_laAlegere = std::move(f);
    emit inchideriChanged();
}

void StareActualizare::setLaAnulare(Inchidere f)
{
    m_laAnulare = std::move(f);
    emit inchideriChanged();
}

void StareActualizare::setLaConfirmare(Inchidere f)
{
    m_laConfirmare = std::move(f);
    emit inchideriChanged();
}

void StareActualizare::alege(AlegereActualizare alegere)
{
    // Calls a copy, because the handler may replace or clear m_laAlegere while it runs, which
    // would destroy the function being executed. An empty callback does nothing.
    if (const LaAlegere f = m_laAlegere)
        f(alegere);
}

void StareActualizare::anuleaza()
{
    // Copied for the same reason as in alege: cancelling may lead to this callback being cleared.
    if (const Inchidere f = m_laAnulare)
        f();
}

void StareActualizare::confirma()
{
    if (const Inchidere f = m_laConfirmare)
        f();
}

#include "moc_stareactualizare.cpp"
