/*
 * Turns mouse and key input into three signals and leaves the moving of the card to whoever
 * listens. m_apasat holds a position only between a left press and its release, and m_pornit tells
 * a drag from a plain click. Each trage carries the whole travel since the press, not the step
 * since the last move.
 */
#include "connections/views/manertragere.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ManerTragere::ManerTragere(QWidget *parinte)
    : QWidget(parinte)
{
    setFixedSize(34, 40);
    setToolTip(QStringLiteral("Trage ca să schimbi ordinea"));
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Trage ca să schimbi ordinea"));
}

// Changes only the cursor and the brightness; the mouse handlers neither set nor read it.
void ManerTragere::setTras(bool tras)
{
    if (tras == m_tras)
        return;
    m_tras = tras;
    setCursor(tras ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    update();
}

void ManerTragere::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double opacitate = (m_peste || m_tras || hasFocus()) ? 0.55 : 0.3;
    // At the fixed size of 34 x 40 the centre is (17, 20), so the light lines lie at y 15, 20 and
    // 25, from x 10 to 24.
    const QPointF centru = QRectF(rect()).center();
    // Three engraved lines: a dark edge one point above each light one.
    for (int i = -1; i <= 1; ++i) {
        const double y = centru.y() + i * 5;
        p.setPen(QPen(QColor(0, 0, 0, int(0.7 * 255)), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(centru.x() - 7, y - 1), QPointF(centru.x() + 7, y - 1));
        p.setPen(QPen(QColor(255, 255, 255, int(opacitate * 255)), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(centru.x() - 7, y), QPointF(centru.x() + 7, y));
    }
}

void ManerTragere::enterEvent(QEnterEvent *eveniment)
{
    m_peste = true;
    update();
    QWidget::enterEvent(eveniment);
}

void ManerTragere::leaveEvent(QEvent *eveniment)
{
    m_peste = false;
    update();
    QWidget::leaveEvent(eveniment);
}

void ManerTragere::mousePressEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(eveniment);
    m_apasat = eveniment->globalPosition();
    m_pornit = false;
}

void ManerTragere::mouseMoveEvent(QMouseEvent *eveniment)
{
    if (!m_apasat)
        return;
    const QPointF d = eveniment->globalPosition() - *m_apasat;
    // Travel in either direction starts the drag: 1 across and 1 down is about 1.41 and is
    // ignored, while 3 across and 0 down starts it and reports 0.
    if (!m_pornit && std::hypot(d.x(), d.y()) < distantaMinima)
        return;
    m_pornit = true;
    emit trage(d.y());
}

void ManerTragere::mouseReleaseEvent(QMouseEvent *eveniment)
{
    if (!m_apasat || eveniment->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(eveniment);
    // The state is reset before lasa is emitted, so its slots find the handle idle. A click that
    // never became a drag emits nothing.
    const bool pornit = m_pornit;
    m_apasat.reset();
    m_pornit = false;
    if (pornit)
        emit lasa();
}

void ManerTragere::keyPressEvent(QKeyEvent *eveniment)
{
    if (eveniment->modifiers() == Qt::AltModifier &&
        (eveniment->key() == Qt::Key_Up || eveniment->key() == Qt::Key_Down)) {
        emit muta(eveniment->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QWidget::keyPressEvent(eveniment);
}

#include "moc_manertragere.cpp"
