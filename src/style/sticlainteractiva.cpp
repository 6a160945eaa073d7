/*
 * Paints a glass card behind a widget from an event filter and makes it react to the pointer.
 * Enter and move events store the pointer's place and Leave clears it; going from one state to the
 * other runs the swell animation, whose value scales the card in dreptunghiCard. These changes ask
 * the widget for a repaint, and its paint event comes back through the filter to picteaza.
 */
#include "style/sticlainteractiva.h"

#include "style/cadrufundal.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

SticlaInteractiva::SticlaInteractiva(QWidget *continut, QColor nuanta, QColor nuantaDreapta, QMarginsF margine)
    : QObject(continut)
    , m_continut(continut)
    , m_nuanta(nuanta)
    , m_nuantaDreapta(nuantaDreapta)
    , m_margine(margine)
{
    // Without tracking, mouse moves arrive just while a button is held, and the light would not
    // follow a free pointer.
    continut->setMouseTracking(true);
    continut->setAttribute(Qt::WA_Hover);
    continut->installEventFilter(this);
    m_animatie.setDuration(200);
    m_animatie.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_umflare = v.toDouble();
        if (m_continut)
            m_continut->update();
    });
    connect(&CadruFundal::instanta(), &CadruFundal::schimbat, continut, qOverload<>(&QWidget::update));
}

void SticlaInteractiva::setNuante(const QColor &nuanta, const QColor &nuantaDreapta)
{
    if (nuanta == m_nuanta && nuantaDreapta == m_nuantaDreapta)
        return;
    m_nuanta = nuanta;
    m_nuantaDreapta = nuantaDreapta;
    if (m_continut)
        m_continut->update();
}

QRectF SticlaInteractiva::dreptunghiCard() const
{
    if (!m_continut)
        return {};
    const QRectF baza = QRectF(m_continut->rect()).marginsRemoved(m_margine);
    // At full swell a card 250 wide becomes 253 and, being centred again, grows by 1.5 on both
    // sides.
    const double s = 1 + (scaraUmflata - 1) * m_umflare;
    QRectF r(0, 0, baza.width() * s, baza.height() * s);
    r.moveCenter(baza.center());
    return r;
}

void SticlaInteractiva::seteazaCursor(std::optional<QPointF> cursor)
{
    const bool inainte = m_cursor.has_value();
    m_cursor = cursor;
    // Moves within the widget keep the state and leave the animation alone; restarting from the
    // current value lets a half-finished swell turn back without a jump.
    if (inainte != cursor.has_value()) {
        m_animatie.stop();
        m_animatie.setStartValue(m_umflare);
        m_animatie.setEndValue(cursor ? 1.0 : 0.0);
        m_animatie.start();
    }
    if (m_continut)
        m_continut->update();
}

bool SticlaInteractiva::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect != m_continut)
        return false;
    switch (eveniment->type()) {
    case QEvent::Paint:
        // Runs before the widget's own painting, so the glass lies under its content.
        picteaza();
        break;
    case QEvent::Enter:
        seteazaCursor(static_cast<QEnterEvent *>(eveniment)->position());
        break;
    case QEvent::MouseMove:
        seteazaCursor(static_cast<QMouseEvent *>(eveniment)->position());
        break;
    case QEvent::HoverMove:
        seteazaCursor(static_cast<QHoverEvent *>(eveniment)->position());
        break;
    case QEvent::Leave:
        seteazaCursor(std::nullopt);
        break;
    default:
        break;
    }
    // The events are watched, not consumed: the widget still has to paint and handle them itself.
    return false;
}

void SticlaInteractiva::picteaza()
{
    const QRectF card = dreptunghiCard();
    if (card.isEmpty())
        return;
    // The glass is made for the card at rest; the swell only stretches it, so hovering never
    // blurs the background again.
    const QRectF repaus = QRectF(m_continut->rect()).marginsRemoved(m_margine);
    const QImage &sticla = m_sticla.pentru(m_continut, repaus, 1.22);
    CardSticla::Aspect aspect;
    aspect.nuanta = m_nuanta;
    aspect.nuantaDreapta = m_nuantaDreapta;
    // The light is given from the card's corner, which shifts outward as the card swells, hence
    // the swollen rectangle and not the one at rest.
    if (m_cursor)
        aspect.lumina = *m_cursor - card.topLeft();
    QPainter p(m_continut);
    CardSticla::deseneaza(p, card, aspect, sticla);
}

#include "moc_sticlainteractiva.cpp"
