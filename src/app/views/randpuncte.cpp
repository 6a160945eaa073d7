/*
 * Paints a PIN's progress as a capsule of four dots. Both setters only store a changed value and
 * ask for a repaint; paintEvent() then places the dots from capsula(), which centres the capsule
 * in the widget and adds the shift.
 */
#include "app/views/randpuncte.h"

#include "app/views/desenecran.h"

#include <QPainter>

RandPuncte::RandPuncte(QWidget *parinte)
    : QWidget(parinte)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RandPuncte::setUmplute(int umplute)
{
    if (m_umplute == umplute)
        return;
    m_umplute = umplute;
    update();
}

void RandPuncte::setDeplasare(qreal deplasare)
{
    if (m_deplasare == deplasare)
        return;
    m_deplasare = deplasare;
    update();
}

QSize RandPuncte::sizeHint() const
{
    // 52 of margins, 64 of dots and 54 of gaps make 170, so the hint is 190 by 44.
    const int latime = 2 * margineOrizontala + numarPuncte * diametru + (numarPuncte - 1) * spatiu;
    // Room on both sides for the swing, so the centred capsule never gets cut.
    return {latime + 2 * amplitudine, 2 * margineVerticala + diametru};
}

QRectF RandPuncte::capsula() const
{
    const qreal latime = 2 * margineOrizontala + numarPuncte * diametru + (numarPuncte - 1) * spatiu;
    const qreal inaltime = 2 * margineVerticala + diametru;
    // At the hinted width of 190 the capsule starts at 10; a shift of 10 puts its right edge
    // exactly at 190, and a larger one would be cut.
    return QRectF((width() - latime) / 2.0 + m_deplasare, (height() - inaltime) / 2.0, latime, inaltime);
}

void RandPuncte::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = capsula();
    DesenEcran::pictaMaterial(p, c, c.height() / 2);
    for (int i = 0; i < numarPuncte; ++i) {
        const QRectF punct(c.left() + margineOrizontala + i * (diametru + spatiu), c.top() + margineVerticala, diametru,
                           diametru);
        p.setPen(Qt::NoPen);
        p.setBrush(i < m_umplute ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        p.drawEllipse(punct);
        // The outline sits inside the circle.
        p.setPen(QPen(DesenEcran::alb(0.7), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(punct.adjusted(0.75, 0.75, -0.75, -0.75));
    }
}

#include "moc_randpuncte.cpp"
