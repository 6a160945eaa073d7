/*
 * Draws a film's frames as a strip with a playhead and a time caption, and turns mouse positions
 * into seconds. A left press on the strip starts a drag; the press and each move during it report
 * a second through the `m_alege` callback. The mouse handlers do not move the playhead themselves:
 * it follows `setSecunda`. Dragging also animates the glow around the playhead, whose value each
 * repaint reads.
 */
#include "editor/views/bandacadre.h"

#include "style/fonturi.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Beyond this no film is real; the text would only be noise (and the whole number overflow).
constexpr double durataMaximaBanda = 1e7;

QFont fontBandaCadre(const QFont &baza)
{
    return fontDin(baza, 13, QFont::Normal, 0.35);
}

} // namespace

QString formateazaDurata(double secunde)
{
    if (!std::isfinite(secunde) || secunde < 0 || secunde > durataMaximaBanda)
        return QStringLiteral("0:00");
    // Rounding comes before the split, so 59.6 becomes 60 and shows as 1:00, not 0:60. Hours are
    // not split off: 3725 shows as 62:05.
    const long long n = std::llround(secunde);
    return QStringLiteral("%1:%2").arg(n / 60).arg(n % 60, 2, 10, QLatin1Char('0'));
}

BandaCadre::BandaCadre(std::function<void(double)> alege, QWidget *parinte)
    : QWidget(parinte)
    , m_alege(std::move(alege))
{
    setObjectName(QStringLiteral("bandaCadre"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_stralucire.setDuration(150);
    m_stralucire.setEasingCurve(QEasingCurve::OutCubic);
    // Equal ends give the glow its resting radius of 4 before the first drag.
    m_stralucire.setStartValue(4.0);
    m_stralucire.setEndValue(4.0);
    connect(&m_stralucire, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setFixedHeight(sizeHint().height());
}

void BandaCadre::setBanda(const QList<QImage> &banda)
{
    m_banda = banda;
    update();
}

void BandaCadre::setDurata(double durata)
{
    m_durata = durata;
    update();
}

void BandaCadre::setSecunda(double secunda)
{
    m_secunda = secunda;
    update();
}

void BandaCadre::setVertical(bool vertical)
{
    if (m_vertical == vertical)
        return;
    m_vertical = vertical;
    setFixedHeight(sizeHint().height());
    updateGeometry();
    update();
}

void BandaCadre::setStinsa(bool stinsa)
{
    m_stinsa = stinsa;
    update();
}

int BandaCadre::inaltimeText() const
{
    return int(std::ceil(QFontMetricsF(fontBandaCadre(font())).height()));
}

QSize BandaCadre::sizeHint() const
{
    // The 10 is 5 above and 5 below the frames, and the 6 is the gap to the caption. `zonaBanda`
    // and `paintEvent` repeat these numbers, so they must change together.
    return {240, inaltimeCadre() + 10 + 6 + inaltimeText()};
}

QSize BandaCadre::minimumSizeHint() const
{
    return {60, sizeHint().height()};
}

QRectF BandaCadre::zonaBanda() const
{
    return QRectF(0, 0, width(), inaltimeCadre() + 10);
}

double BandaCadre::pozitiePlayhead(double latime, double secunda, double durata)
{
    // At width 300, second 5 of 20 lands at 75. With a zero duration, 0/0 is NaN and gives 0,
    // while a later second gives infinity and is held at the right edge.
    const double p = latime * secunda / durata;
    if (std::isnan(p) || p < 0)
        return 0;
    return std::min(p, latime);
}

double BandaCadre::secundaLa(double x, double latime, double durata)
{
    if (!std::isfinite(durata) || durata < 0 || latime <= 0)
        return 0;
    double f = x / latime;
    // Written as a negation so that NaN, which fails every comparison, also becomes 0. For x 150
    // of width 600 and 20 seconds, the fraction 0.25 gives second 5.
    if (!(f > 0))
        f = 0;
    if (f > 1)
        f = 1;
    return f * durata;
}

void BandaCadre::setTrage(bool trage)
{
    if (m_trage == trage)
        return;
    m_trage = trage;
    // Starting from the current radius avoids a jump when the button is released mid-animation: a
    // glow that has reached 6 shrinks from 6 to 4.
    const double acum = m_stralucire.currentValue().toDouble();
    m_stralucire.stop();
    m_stralucire.setStartValue(acum);
    m_stralucire.setEndValue(trage ? 8.0 : 4.0);
    m_stralucire.start();
}

void BandaCadre::mousePressEvent(QMouseEvent *eveniment)
{
    // The caption below the strip does not start a drag, nor do other buttons.
    if (eveniment->button() != Qt::LeftButton || !zonaBanda().contains(eveniment->position())) {
        QWidget::mousePressEvent(eveniment);
        return;
    }
    setTrage(true);
    if (m_alege)
        m_alege(secundaLa(eveniment->position().x(), width(), m_durata));
}

void BandaCadre::mouseMoveEvent(QMouseEvent *eveniment)
{
    if (!m_trage)
        return;
    // A drag may leave the widget; `secundaLa` then holds the result at 0 or at the full duration.
    if (m_alege)
        m_alege(secundaLa(eveniment->position().x(), width(), m_durata));
}

void BandaCadre::mouseReleaseEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() == Qt::LeftButton)
        setTrage(false);
}

void BandaCadre::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const double latime = width();
    const double h = inaltimeCadre();

    // The frames, 5 below the top of the strip area so the playhead stands out above and below.
    const QRectF rand(0, 5, latime, h);
    QPainterPath forma;
    forma.addRoundedRect(rand, 8, 8);
    p.save();
    p.setOpacity(m_stinsa ? 0.45 : 0.9);
    p.fillPath(forma, Tema::panou().rezolva(palette()));
    p.setClipPath(forma);
    // At least one cell, so an empty strip does not divide by zero; only the panel background is
    // then drawn.
    const int n = std::max<int>(1, int(m_banda.size()));
    const double celula = latime / n;
    for (int i = 0; i < m_banda.size(); ++i) {
        const QImage &cadru = m_banda.at(i);
        // A null frame keeps its cell and lets the background show, so the frames after it stay in
        // place.
        if (cadru.isNull())
            continue;
        const QRectF tinta(i * celula, rand.top(), celula, h);
        // Scaled to fill the cell, the overflow cut.
        const QSizeF marime = QSizeF(cadru.size()).scaled(tinta.size(), Qt::KeepAspectRatioByExpanding);
        // Maps the centred crop back to the frame's own pixels. A 1920x1080 frame in a 60x60 cell
        // scales to about 106.7x60; the 23.3 cut on each side is 420 source pixels, leaving a
        // 1080x1080 square starting at x 420.
        const QRectF sursa((marime.width() - tinta.width()) / 2 * cadru.width() / marime.width(),
                           (marime.height() - tinta.height()) / 2 * cadru.height() / marime.height(),
                           tinta.width() * cadru.width() / marime.width(), tinta.height() * cadru.height() / marime.height());
        p.drawImage(tinta, cadru, sursa);
    }
    p.setClipping(false);
    p.setPen(QPen(QBrush(Tema::luciu(rand)), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel outline inside the frame area, and the radius
    // shrinks by the same half.
    p.drawRoundedRect(rand.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    p.restore();

    // The playhead.
    const double x = pozitiePlayhead(latime, m_secunda, m_durata);
    // Centred on the position, so at either end of the strip half of its 4 pixels falls outside
    // the widget.
    const QRectF bara(x - 2, 0, 4, h + 10);
    QPainterPath formaBara;
    formaBara.addRoundedRect(bara, 3, 3);
    p.save();
    p.setOpacity(m_stinsa ? 0.4 : 1.0);
    QColor stralucire = portocaliuAccent();
    stralucire.setAlphaF(0.6f);
    Umbra::deseneaza(p, formaBara, stralucire, m_stralucire.currentValue().toDouble(), {});
    // Filled after the glow, so the bar lies on top of it.
    p.fillPath(formaBara, portocaliuAccent());
    p.restore();

    // The caption.
    p.setFont(fontBandaCadre(font()));
    p.setPen(Tema::textSecundar().rezolva(palette()));
    const QRectF text(0, h + 10 + 6, latime, inaltimeText());
    // The caption shows the second as it was set, even where the bar was held at an edge.
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Cadrul de la ") + formateazaDurata(m_secunda));
    p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, formateazaDurata(m_durata));
}

#include "moc_bandacadre.cpp"
