/*
 * Paints a checkable ball with its title and fades the ball between its two looks. The button's
 * checked state is the only record of the choice; each toggle starts an animation that moves
 * m_aprindere towards 0 or 1, and painting derives the glow, fill and ring colour from that value.
 * Clicks can only check the option, while setAleasa can also clear it.
 */
#include "style/bilaalegere.h"

#include "style/inelfocus.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QButtonGroup>
#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

BilaAlegere::BilaAlegere(const QString &titlu, QWidget *parinte)
    : QAbstractButton(parinte)
{
    setText(titlu);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_animatie.setDuration(durataMs);
    m_animatie.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_aprindere = v.toDouble();
        update();
    });
    // Both clicks and setAleasa arrive here through the checked state, so neither has to start the
    // fade itself.
    connect(this, &QAbstractButton::toggled, this, &BilaAlegere::animeaza);
}

void BilaAlegere::setAleasa(bool aleasa)
{
    if (aleasa == isChecked())
        return;
    // In an exclusive group the chosen option cannot be unchecked by itself.
    QButtonGroup *grup = group();
    // Exclusivity is lifted only around the unchecking and then put back; a group that was not
    // exclusive is left alone.
    const bool exclusiv = grup && grup->exclusive();
    if (exclusiv && !aleasa)
        grup->setExclusive(false);
    setChecked(aleasa);
    if (exclusiv && !aleasa)
        grup->setExclusive(true);
}

void BilaAlegere::nextCheckState()
{
    // A click on the chosen option leaves it chosen, as with any set of options.
    if (!isChecked())
        setChecked(true);
}

void BilaAlegere::animeaza()
{
    const double tinta = isChecked() ? 1.0 : 0.0;
    m_animatie.stop();
    // Nobody would see the fade of a hidden option, so it jumps to its end value and is already
    // right when first shown.
    if (!isVisible()) {
        m_aprindere = tinta;
        update();
        return;
    }
    // Starting from the current value lets a change made halfway through a fade turn back without
    // a jump.
    m_animatie.setStartValue(m_aprindere);
    m_animatie.setEndValue(tinta);
    m_animatie.start();
}

QSize BilaAlegere::sizeHint() const
{
    const QFontMetrics fm(font());
    const int latime = int(diametru + spatiu) + fm.horizontalAdvance(text()) + 2 * int(InelFocus::intindere) + 2;
    const int inaltime = std::max(int(diametru + 2 * InelFocus::intindere) + 2, fm.height());
    return {latime, inaltime};
}

void BilaAlegere::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The same margin that sizeHint counts on both sides, so the focus ring has room left of the
    // ball.
    const double stanga = InelFocus::intindere + 1;
    const QRectF bila(stanga, (height() - diametru) / 2.0, diametru, diametru);
    QPainterPath cerc;
    cerc.addEllipse(bila);
    const QColor accent = palette().color(QPalette::Highlight);
    const double a = m_aprindere;
    if (!isEnabled())
        p.setOpacity(0.45);

    if (a > 0) {
        QColor stralucire = accent;
        stralucire.setAlphaF(0.5 * a);
        Umbra::deseneaza(p, cerc, stralucire, 4, QPointF(0, 0));
        QColor umplere = accent;
        umplere.setAlphaF(a);
        p.fillPath(cerc, umplere);
    }
    QColor stins = Tema::textSecundar().rezolva(palette());
    stins.setAlphaF(0.7);
    QColor inel;
    // Each channel moves linearly from the muted colour to the accent, and the opacity from 0.7 to
    // 1: halfway it is 0.85.
    inel.setRgbF(stins.redF() + (accent.redF() - stins.redF()) * a, stins.greenF() + (accent.greenF() - stins.greenF()) * a,
                 stins.blueF() + (accent.blueF() - stins.blueF()) * a, 0.7 + 0.3 * a);
    p.setPen(QPen(inel, grosimeInel));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen, so the ring's outer edge coincides with the ball's.
    p.drawEllipse(bila.adjusted(grosimeInel / 2, grosimeInel / 2, -grosimeInel / 2, -grosimeInel / 2));
    if (InelFocus::arata(this))
        InelFocus::deseneaza(p, bila, diametru / 2);

    p.setPen(palette().color(QPalette::WindowText));
    const QRectF textRect(bila.right() + spatiu, 0, width() - bila.right() - spatiu, height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

#include "moc_bilaalegere.cpp"
