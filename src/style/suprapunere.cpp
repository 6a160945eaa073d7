/*
 * Keeps a decoration aligned with its target: the target's move, resize, show, hide and stacking
 * events pass through the filter and lead to fresh geometry, visibility and a raise.
 */
#include "style/suprapunere.h"

#include <QEvent>

Suprapunere::Suprapunere(QWidget *tinta, int margine)
    : QWidget(tinta->parentWidget() ? tinta->parentWidget() : tinta)
    , m_tinta(tinta)
    , m_margine(margine)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    tinta->installEventFilter(this);
    urmeaza();
}

QRectF Suprapunere::cadruTinta() const
{
    if (!m_tinta)
        return {};
    const QPoint stanga = parentWidget() == m_tinta ? QPoint(0, 0) : m_tinta->pos();
    // With the target at (20, 10) and a margin of 8, this widget sits at (12, 2) and the frame
    // starts at (8, 8).
    return QRectF(QRectF(QPointF(stanga), QSizeF(m_tinta->size())).translated(-QPointF(pos())));
}

bool Suprapunere::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect == m_tinta) {
        switch (eveniment->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            urmeaza();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(obiect, eveniment);
}

void Suprapunere::urmeaza()
{
    if (!m_tinta)
        return;
    const QPoint stanga = parentWidget() == m_tinta ? QPoint(0, 0) : m_tinta->pos();
    setGeometry(QRect(stanga, m_tinta->size()).adjusted(-m_margine, -m_margine, m_margine, m_margine));
    // A child of the target stays marked shown, since Qt hides it along with its parent.
    setVisible(m_tinta->isVisible() || parentWidget() == m_tinta);
    raise();
}

#include "moc_suprapunere.cpp"
