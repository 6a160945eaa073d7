#include "model/navigare.h"

#include <QMetaObject>
#include <cmath>

Navigare &Navigare::comun()
{
    static Navigare *instanta = new Navigare;
    return *instanta;
}

Navigare::Navigare(QObject *parinte)
    : QObject(parinte)
{
}

void Navigare::setPornit(bool pornit)
{
    if (m_pornit == pornit)
        return;
    m_pornit = pornit;
    emit pornitChanged();
}

void Navigare::setProgramat(bool programat)
{
    if (m_programat == programat)
        return;
    m_programat = programat;
    emit programatChanged();
}

void Navigare::setConsemnat(const Pas &pas)
{
    if (m_consemnat == pas)
        return;
    m_consemnat = pas;
    emit consemnatChanged();
}

void Navigare::modificaCurent(const std::function<void(Pas &)> &schimbare)
{
    schimbare(m_curent);
    emit curentChanged();
    if (m_programat)
        return;
    setProgramat(true);
    // Recording waits for the end of this pass of the event loop, so that the several reports of
    // one user action (the section, then the calendar's set-up) become one step.
    QMetaObject::invokeMethod(this, &Navigare::consemneaza, Qt::QueuedConnection);
}

void Navigare::consemneaza()
{
    setProgramat(false);
    if (!m_consemnat || *m_consemnat == m_curent) {
        setConsemnat(m_curent);
        return;
    }
    Pas faraCalendar = m_curent;
    faraCalendar.calendar.reset();
    // A step that only gained the calendar's set-up, or a place without a business, is replaced
    // rather than pushed.
    if ((!m_consemnat->calendar && *m_consemnat == faraCalendar) || !m_consemnat->firma) {
        setConsemnat(m_curent);
        return;
    }
    m_inapoi.append(*m_consemnat);
    if (m_inapoi.size() > maximInapoi)
        m_inapoi.removeFirst();
    emit inapoiChanged();
    if (!m_inainte.isEmpty()) {
        m_inainte.clear();
        emit inainteChanged();
    }
    setConsemnat(m_curent);
}

void Navigare::muta(QList<Pas> &sursa, QList<Pas> &destinatie)
{
    if (sursa.isEmpty()) {
        if (m_semnalSonor)
            m_semnalSonor();
        return;
    }
    const Pas pas = sursa.takeLast();
    // Only a recording can put a step on either stack, so `consemnat` is set here.
    destinatie.append(m_consemnat.value_or(m_curent));
    emit inapoiChanged();
    emit inainteChanged();
    aplica(pas);
}

void Navigare::mergiInapoi()
{
    muta(m_inapoi, m_inainte);
}

void Navigare::mergiInainte()
{
    muta(m_inainte, m_inapoi);
}

void Navigare::aplica(const Pas &pas)
{
    if (!(m_curent == pas)) {
        m_curent = pas;
        emit curentChanged();
    }
    setConsemnat(pas);
    if (!(m_deAplicat == pas)) {
        m_deAplicat = pas;
        emit deAplicatChanged();
    }
    ++m_generatie;
    emit generatieChanged();
}

bool Navigare::trateazaGlisare(double deltaX)
{
    if (deltaX > 0)
        mergiInainte();
    else if (deltaX < 0)
        mergiInapoi();
    else
        return false;
    return true;
}

bool Navigare::trateazaButon(ButonMouse buton)
{
    switch (buton) {
    case ButonMouse::inapoi:
        mergiInapoi();
        return true;
    case ButonMouse::inainte:
        mergiInainte();
        return true;
    case ButonMouse::altul:
        break;
    }
    return false;
}

void Navigare::urmaresteGlisarea(const Derulare &d)
{
    if (!m_glisareDinDerulare || !d.precisa)
        return;
    if (d.faza == Derulare::Faza::inceput) {
        m_glisareX = 0;
        m_glisareY = 0;
        m_glisareFolosita = false;
    }
    // Momentum after the fingers lift has a phase of its own and never counts.
    if (d.faza != Derulare::Faza::schimbare || m_glisareFolosita)
        return;
    // Positive when the fingers move to the right, whichever way the user scrolls content.
    m_glisareX += d.inversata ? d.deltaX : -d.deltaX;
    m_glisareY += std::abs(d.deltaY);
    if (std::abs(m_glisareX) > 90 && std::abs(m_glisareX) > 2.5 * m_glisareY) {
        m_glisareFolosita = true;
        if (m_glisareX > 0)
            mergiInapoi();
        else
            mergiInainte();
    }
}

#include "moc_navigare.cpp"
