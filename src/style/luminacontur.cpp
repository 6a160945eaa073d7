/*
 * Draws a track over a control and a trail of light whose position is read from a clock.
 * setAprinsa() starts or stops the frame timer and begins a fade; each tick recomputes the phase,
 * and paintEvent() turns phase and opacity into track, glow and trail. As the phase comes from the
 * clock and not from counted ticks, late or dropped frames do not slow the light.
 */
#include "style/luminacontur.h"

#include "platform/timp.h"
#include "style/contur.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QPainter>

namespace {
constexpr int margineLumina = 8;
constexpr int bucatiDara = 18;
constexpr double lungimeDara = 0.16;

// Each piece's opacity is multiplied by the one the painter came with, so a fade set by the caller
// carries through; that opacity is put back at the end.
void deseneazaDara(QPainter &p, const Contur::Capsula &capsula, double faza, double grosime)
{
    const double baza = p.opacity();
    for (const Contur::Bucata &b : Contur::bucati(faza, bucatiDara, lungimeDara)) {
        const QPainterPath drum = capsula.bucata(b.de, b.pana);
        if (drum.isEmpty())
            continue;
        QPen creion(b.cap ? QColor(Qt::white) : portocaliuAccent(), grosime);
        // Flat ends keep neighbouring translucent pieces from overlapping, which would show as
        // brighter spots; only the head is rounded.
        creion.setCapStyle(b.cap ? Qt::RoundCap : Qt::FlatCap);
        creion.setJoinStyle(Qt::MiterJoin);
        creion.setMiterLimit(10);
        p.setOpacity(baza * b.opacitate);
        p.strokePath(drum, creion);
    }
    p.setOpacity(baza);
}
} // namespace

LuminaContur::LuminaContur(QWidget *control, double ocol)
    : Suprapunere(control, margineLumina)
    , m_ocol(ocol)
    , m_ceas([] { return Timp::secunde2001(QDateTime::currentDateTimeUtc()); })
{
    m_cadre.setInterval(16);
    m_cadre.setTimerType(Qt::PreciseTimer);
    connect(&m_cadre, &QTimer::timeout, this, &LuminaContur::bate);
    m_estompare.setDuration(500);
    m_estompare.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_estompare, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Setting a start or end value can itself make a stopped animation emit valueChanged.
        // Without this test setAprinsa() could have m_opacitate overwritten before the fade
        // begins.
        if (m_estompare.state() != QAbstractAnimation::Running)
            return;
        m_opacitate = v.toDouble();
        update();
    });
}

void LuminaContur::setCeas(std::function<double()> ceas)
{
    // The new clock is called at once, so it must not be empty, and faza() agrees with it before
    // the next tick.
    m_ceas = std::move(ceas);
    m_faza = Contur::faza(m_ceas(), m_ocol);
}

void LuminaContur::setAprinsa(bool aprinsa)
{
    if (aprinsa == m_aprinsa)
        return;
    m_aprinsa = aprinsa;
    if (aprinsa) {
        // Brings the phase up to date before the first frame, since it stood still while the timer
        // was stopped.
        bate();
        m_cadre.start();
    } else {
        m_cadre.stop();
    }
    m_estompare.stop();
    // The fade starts from the opacity reached so far, so a change halfway does not jump: switched
    // off at 0.4, it goes from 0.4 to 0, still over the full 500 ms.
    m_estompare.setStartValue(m_opacitate);
    m_estompare.setEndValue(aprinsa ? 1.0 : 0.0);
    m_estompare.start();
}

void LuminaContur::bate()
{
    m_faza = Contur::faza(m_ceas(), m_ocol);
    update();
}

void LuminaContur::paintEvent(QPaintEvent *)
{
    if (m_opacitate <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacitate);
    const QRectF cadru = cadruTinta();

    // The half pixel inset keeps the 1 pixel line wholly inside the frame.
    const QRectF sina = cadru.adjusted(0.5, 0.5, -0.5, -0.5);
    QColor culoareSina = portocaliuAccent();
    culoareSina.setAlphaF(0.2f);
    p.setPen(QPen(culoareSina, 1));
    p.setBrush(Qt::NoBrush);
    const double raza = std::min(sina.width(), sina.height()) / 2;
    p.drawRoundedRect(sina, raza, raza);

    const Contur::Capsula capsula(cadru.adjusted(0.75, 0.75, -0.75, -0.75));

    // The glow: the same trail, thicker, blurred.
    const double scara = devicePixelRatioF();
    // The image is in device pixels: a widget of 100 by 40 at ratio 2 needs 200 by 80. The painter
    // is scaled to match, so the trail is drawn in widget coordinates.
    QImage stralucire(size() * scara, QImage::Format_ARGB32_Premultiplied);
    stralucire.fill(Qt::transparent);
    {
        // This painter ends with the block, before the image is blurred and drawn.
        QPainter g(&stralucire);
        g.setRenderHint(QPainter::Antialiasing);
        g.scale(scara, scara);
        deseneazaDara(g, capsula, m_faza, 3.5);
    }
    Umbra::estompeaza(stralucire, 4 * scara);
    // Set only after painting; set earlier, it would scale the painter a second time on top of
    // scale().
    stralucire.setDevicePixelRatio(scara);
    p.setOpacity(m_opacitate * 0.55);
    p.drawImage(QPointF(0, 0), stralucire);

    p.setOpacity(m_opacitate);
    deseneazaDara(p, capsula, m_faza, 1.3);
}

#include "moc_luminacontur.cpp"
