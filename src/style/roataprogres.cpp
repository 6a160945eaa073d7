/*
 * Paints a faint ring with a brighter quarter arc that a timer turns while the widget is shown.
 */
#include "style/roataprogres.h"

#include <QPainter>

RoataProgres::RoataProgres(QWidget *parinte)
    : QWidget(parinte)
{
    setObjectName(QStringLiteral("roataProgres"));
    setFixedSize(18, 18);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Se încarcă"));
    m_rotire.setInterval(50);
    connect(&m_rotire, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 50 ms make a full turn in about 600 ms.
        m_unghi = (m_unghi + 30) % 360;
        update();
    });
}

void RoataProgres::showEvent(QShowEvent *eveniment)
{
    m_rotire.start();
    QWidget::showEvent(eveniment);
}

void RoataProgres::hideEvent(QHideEvent *eveniment)
{
    m_rotire.stop();
    QWidget::hideEvent(eveniment);
}

void RoataProgres::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for half of the 2.5 pen.
    const QRectF roata = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.25f), 2.5));
    p.drawEllipse(roata);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise; the minus makes the wheel
    // turn clockwise.
    p.drawArc(roata, -m_unghi * 16, 90 * 16);
}

#include "moc_roataprogres.cpp"
