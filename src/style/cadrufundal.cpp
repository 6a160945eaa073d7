/*
 * Keeps one shared frame for the whole application and signals when it changes. The frame is
 * either measured from a published widget, watched through an event filter, or fixed by seteaza;
 * each way of setting it ends the other.
 */
#include "style/cadrufundal.h"

#include <QEvent>
#include <QWidget>

CadruFundal &CadruFundal::instanta()
{
    // Allocated once and not deleted, so widgets destroyed late in shutdown can still reach it.
    static CadruFundal *cadru = new CadruFundal;
    return *cadru;
}

void CadruFundal::publica(QWidget *fundal)
{
    // The previous background must stop being watched before the pointer to it is replaced.
    if (m_fundal)
        m_fundal->removeEventFilter(this);
    m_fundal = fundal;
    m_liber = false;
    if (fundal)
        fundal->installEventFilter(this);
    masoara();
}

QRectF CadruFundal::cadru(const QWidget *pentru) const
{
    if (m_liber)
        return m_cadru;
    if (!m_fundal || !pentru || pentru->window() != m_fundal->window())
        return {};
    return m_cadru;
}

void CadruFundal::seteaza(const QRectF &cadru)
{
    if (m_fundal)
        m_fundal->removeEventFilter(this);
    m_fundal = nullptr;
    m_liber = true;
    if (m_cadru == cadru)
        return;
    m_cadru = cadru;
    emit schimbat();
}

bool CadruFundal::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect == m_fundal && (eveniment->type() == QEvent::Resize || eveniment->type() == QEvent::Move ||
                               eveniment->type() == QEvent::Show || eveniment->type() == QEvent::ParentChange))
        masoara();
    return QObject::eventFilter(obiect, eveniment);
}

void CadruFundal::masoara()
{
    // Without a background the frame becomes empty, so publishing null also notifies the
    // listeners.
    QRectF nou;
    if (m_fundal)
        nou = QRectF(m_fundal->mapTo(m_fundal->window(), QPoint(0, 0)), QSizeF(m_fundal->size()));
    if (nou == m_cadru)
        return;
    m_cadru = nou;
    emit schimbat();
}

#include "moc_cadrufundal.cpp"
