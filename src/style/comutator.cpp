/*
 * Draws and animates a switch whose state lives in the checkable base button. Each change of state
 * arrives through the toggled signal, which sends the knob's position, from 0 to 1, either
 * straight to its end or through the animation; each animation step stores the position and asks
 * for a repaint. Painting derives both the knob's place and the track's colour from that one
 * number, so the two move together.
 */
#include "style/comutator.h"

#include "style/inelfocus.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Small on/off changes settle with a short ease-out.
constexpr int durataAlunecareComutatorMs = 150;
constexpr double spatiuButonComutator = 2;

} // namespace

Comutator::Comutator(const QColor &nuanta, QWidget *parinte)
    : QAbstractButton(parinte)
    , m_nuanta(nuanta)
    , m_alunecare(new QVariantAnimation(this))
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_alunecare->setDuration(durataAlunecareComutatorMs);
    m_alunecare->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_alunecare, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_pozitie = v.toDouble();
        update();
    });
    // Following toggled rather than clicks lets setChecked() called from code move the knob too.
    connect(this, &QAbstractButton::toggled, this, &Comutator::urmeazaStarea);
}

void Comutator::urmeazaStarea(bool pornit)
{
    const double tinta = pornit ? 1.0 : 0.0;
    // Stopped first, so that a slide still running can't overwrite the position set below.
    m_alunecare->stop();
    // Not on screen yet: the knob simply starts where the state puts it.
    if (!isVisible()) {
        m_pozitie = tinta;
        update();
        return;
    }
    // Starting from the present position lets a switch flipped back halfway turn round without a
    // jump.
    m_alunecare->setStartValue(m_pozitie);
    m_alunecare->setEndValue(tinta);
    m_alunecare->start();
}

QRectF Comutator::pista() const
{
    return QRectF(margine, (height() - inaltimePista) / 2, latimePista, inaltimePista);
}

QRectF Comutator::buton(const QRectF &pista, double pozitie)
{
    const double d = pista.height() - 2 * spatiuButonComutator;
    // What is left for travel once the gaps and the knob are taken: for the 38 by 22 track, 38 − 4
    // − 18 = 16, so the knob's left edge goes from 2 to 18 inside the track.
    const double drum = pista.width() - 2 * spatiuButonComutator - d;
    const double x = pista.left() + spatiuButonComutator + drum * qBound(0.0, pozitie, 1.0);
    return QRectF(x, pista.top() + spatiuButonComutator, d, d);
}

QSize Comutator::sizeHint() const
{
    return QSize(int(latimePista) + 2 * margine, int(inaltimePista) + 2 * margine);
}

bool Comutator::hitButton(const QPoint &punct) const
{
    // The whole widget answers: the margin is only a few points around the track.
    return rect().contains(punct);
}

void Comutator::focusInEvent(QFocusEvent *eveniment)
{
    QAbstractButton::focusInEvent(eveniment);
    update();
}

void Comutator::focusOutEvent(QFocusEvent *eveniment)
{
    QAbstractButton::focusOutEvent(eveniment);
    update();
}

void Comutator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.5);
    const QRectF pista = this->pista();
    const double raza = pista.height() / 2;
    const bool intunecat = Tema::esteIntunecata(palette());

    // The track: a faint fill while off, blending into the tint as the knob travels.
    QColor stins = intunecat ? QColor::fromRgbF(1, 1, 1, 0.16f) : QColor::fromRgbF(0, 0, 0, 0.1f);
    QColor aprins = m_nuanta;
    const double t = m_pozitie;
    // Alpha is blended along with the colour: in the light theme, with an opaque tint, halfway
    // gives 0.1 + 0.9 × 0.5 = 0.55.
    const QColor umplere = QColor::fromRgbF(stins.redF() + (aprins.redF() - stins.redF()) * t,
                                            stins.greenF() + (aprins.greenF() - stins.greenF()) * t,
                                            stins.blueF() + (aprins.blueF() - stins.blueF()) * t,
                                            stins.alphaF() + (aprins.alphaF() - stins.alphaF()) * t);
    QPainterPath cale;
    cale.addRoundedRect(pista, raza, raza);
    p.fillPath(cale, umplere);
    if (intunecat) {
        p.setPen(QPen(QBrush(Tema::luciu(pista)), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pista.adjusted(0.5, 0.5, -0.5, -0.5), raza - 0.5, raza - 0.5);
    }

    // Qualified because the local variable hides the method of the same name.
    const QRectF buton = Comutator::buton(pista, m_pozitie);
    QPainterPath cerc;
    cerc.addEllipse(buton);
    // Laid before the knob's fill, which then covers the part beneath it.
    Umbra::deseneaza(p, cerc, QColor::fromRgbF(0, 0, 0, 0.3f), 3, QPointF(0, 1));
    p.fillPath(cerc, isDown() ? QColor(232, 228, 220) : QColor(Qt::white));

    if (InelFocus::arata(this))
        InelFocus::deseneaza(p, pista, raza);
}

#include "moc_comutator.cpp"
