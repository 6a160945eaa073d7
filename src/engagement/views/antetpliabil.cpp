/*
 * Makes a row's header act as one button. AntetPliabil takes its size from the layout placed in it
 * and paints only a focus rim, while ChevronPliabil draws the arrow and lets the mouse through to
 * whatever lies beneath.
 */
#include "engagement/views/antetpliabil.h"

#include "style/tema.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

QColor Implicare::secundar(const QWidget *widget, double opacitate)
{
    QColor c = Tema::textSecundar().rezolva(widget->palette());
    c.setAlphaF(float(opacitate));
    return c;
}

AntetPliabil::AntetPliabil(QWidget *parinte)
    : QAbstractButton(parinte)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize AntetPliabil::sizeHint() const
{
    // Without a layout the size is invalid, which Qt takes as no recommendation.
    return layout() ? layout()->sizeHint() : QSize();
}

QSize AntetPliabil::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize();
}

void AntetPliabil::paintEvent(QPaintEvent *)
{
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(portocaliuAccent(), 2));
    p.setBrush(Qt::NoBrush);
    // The 1 pixel inset keeps the 2 pixel pen wholly inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
}

void AntetPliabil::keyPressEvent(QKeyEvent *e)
{
    // Space is left to the base class, which clicks when the key is released.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

ChevronPliabil::ChevronPliabil(bool sus, QWidget *parinte)
    : QWidget(parinte)
    , m_sus(sus)
{
    setFixedSize(16, 16);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChevronPliabil::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Implicare::secundar(this), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // y grows downwards, so ends at 10.5 with the middle at 5.5 point up, and the reverse points
    // down.
    const double y0 = m_sus ? 10.5 : 5.5;
    const double y1 = m_sus ? 5.5 : 10.5;
    QPainterPath c;
    c.moveTo(3, y0);
    c.lineTo(8, y1);
    c.lineTo(13, y0);
    p.drawPath(c);
}

#include "moc_antetpliabil.cpp"
