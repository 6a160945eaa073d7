/*
 * Draws a round power button whose colour follows the state set by the caller and whose glow grows
 * under the pointer. Entering and leaving animate m_faza between 0 and 1, and painting turns that
 * phase into glow opacities and radii. Clicking does not alter m_pornit or m_disponibil; only
 * setStare does.
 */
#include "style/butonpower.h"

#include "style/tema.h"
#include "style/umbra.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

ButonPower::ButonPower(QWidget *parinte)
    : QAbstractButton(parinte)
{
    setFixedSize(34, 34);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_animatie.setDuration(180);
    m_animatie.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_faza = v.toDouble();
        update();
    });
}

void ButonPower::setStare(bool pornit, bool disponibil)
{
    if (pornit == m_pornit && disponibil == m_disponibil)
        return;
    m_pornit = pornit;
    m_disponibil = disponibil;
    update();
}

QColor ButonPower::culoare(bool pornit, bool disponibil)
{
    if (!disponibil)
        return culoareSRGB(0.45, 0.45, 0.45);
    return pornit ? culoareSRGB(0.25, 0.95, 0.5) : culoareSRGB(1.0, 0.3, 0.28);
}

ButonPower::Stralucire ButonPower::stralucire(bool disponibil, double peste)
{
    if (!disponibil)
        return {0, 2, 0, 6};
    // Both glows grow linearly with the hover phase: at 0.5 the inner one has opacity 0.775 and
    // radius 2.5, the outer one 0.575 and 8.
    return {0.6 + (0.95 - 0.6) * peste, 2 + peste, 0.35 + (0.8 - 0.35) * peste, 6 + 4 * peste};
}

void ButonPower::seteazaPeste(bool peste)
{
    if (peste == m_peste)
        return;
    m_peste = peste;
    m_animatie.stop();
    // Picks up from the phase already reached, so a pointer that leaves early makes the glow
    // shrink from where it is.
    m_animatie.setStartValue(m_faza);
    m_animatie.setEndValue(peste ? 1.0 : 0.0);
    m_animatie.start();
}

void ButonPower::enterEvent(QEnterEvent *eveniment)
{
    seteazaPeste(true);
    QAbstractButton::enterEvent(eveniment);
}

void ButonPower::leaveEvent(QEvent *eveniment)
{
    seteazaPeste(false);
    QAbstractButton::leaveEvent(eveniment);
}

bool ButonPower::hitButton(const QPoint &pozitie) const
{
    // Only the inscribed circle takes clicks. In the 34 by 34 button the corner (0, 0) lies 17
    // away on both axes, and 578 exceeds 17 squared, 289, so it is refused.
    const QPointF d = QPointF(pozitie) - QRectF(rect()).center();
    const double raza = std::min(width(), height()) / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= raza * raza;
}

void ButonPower::paintEvent(QPaintEvent *)
{
    const QColor c = culoare(m_pornit, m_disponibil);
    const Stralucire s = stralucire(m_disponibil, m_faza);
    const QRectF r = QRectF(rect());
    // The power symbol: an open ring with a bar through its gap, about 17 points high.
    const double raza = 7;
    // The bar rises 1.5 above the ring, so the symbol is moved down by 1 to look centred.
    const QPointF centru = r.center() + QPointF(0, 1);
    QPainterPath simbol;
    QRectF inel(centru - QPointF(raza, raza), QSizeF(2 * raza, 2 * raza));
    // Qt measures angles counter-clockwise from three o'clock. Sweeping 300 degrees from 120 ends
    // at 60, which leaves a gap of 60 degrees centred on the top, where the bar passes.
    simbol.arcMoveTo(inel, 120);
    simbol.arcTo(inel, 120, 300);
    simbol.moveTo(centru.x(), centru.y() - raza - 1.5);
    simbol.lineTo(centru.x(), centru.y() - 1);
    QPainterPathStroker creion;
    creion.setWidth(2.6);
    creion.setCapStyle(Qt::RoundCap);
    // The stroke becomes a filled outline, so both glows and the symbol itself share exactly one
    // shape.
    const QPainterPath forma = creion.createStroke(simbol);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto cuOpacitate = [&c](double o) {
        QColor x = c;
        x.setAlphaF(float(o));
        return x;
    };
    // The outer glow goes first, then the inner one, with the crisp symbol on top; an unavailable
    // button has zero opacities and skips both.
    if (s.opacitateExterior > 0)
        Umbra::deseneaza(p, forma, cuOpacitate(s.opacitateExterior), s.razaExterior, {});
    if (s.opacitateInterior > 0)
        Umbra::deseneaza(p, forma, cuOpacitate(s.opacitateInterior), s.razaInterior, {});
    p.fillPath(forma, c);
    if (hasFocus()) {
        p.setPen(QPen(cuOpacitate(0.6), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

#include "moc_butonpower.cpp"
