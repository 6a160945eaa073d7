/*
 * Wraps a frameless line edit in a painted glass capsule. The widget paints the glass and the
 * focus rim, while the transparent line edit on top handles the text and, as focus proxy, the
 * keyboard. Repaints come from the field's focus events and from changes of the shared background
 * frame.
 */
#include "style/campsticla.h"

#include "style/cadrufundal.h"
#include "style/cardsticla.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

CampSticla::CampSticla(QWidget *parinte)
    : QWidget(parinte)
    , m_camp(new QLineEdit(this))
{
    auto *rand = new QHBoxLayout(this);
    // The left margin counts from the widget, not the capsule: with the capsule starting at 9, the
    // text begins 16 inside it.
    rand->setContentsMargins(25, 14, 18, 14);
    rand->addWidget(m_camp);
    m_camp->setFrame(false);
    // The glass shows through the field itself.
    m_camp->setAttribute(Qt::WA_TranslucentBackground);
    QPalette paleta = m_camp->palette();
    paleta.setColor(QPalette::Base, Qt::transparent);
    m_camp->setPalette(paleta);
    m_camp->installEventFilter(this);
    setFocusProxy(m_camp);
    connect(&CadruFundal::instanta(), &CadruFundal::schimbat, this, qOverload<>(&QWidget::update));
}

bool CampSticla::activ() const
{
    return m_camp->hasFocus();
}

QRectF CampSticla::capsula() const
{
    return QRectF(rect()).adjusted(retragereStanga, 0, 0, 0);
}

bool CampSticla::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // The rim belongs to this widget but the focus to the field, so its focus changes must trigger
    // the repaint here.
    if (obiect == m_camp && (eveniment->type() == QEvent::FocusIn || eveniment->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(obiect, eveniment);
}

void CampSticla::paintEvent(QPaintEvent *)
{
    const QRectF card = capsula();
    if (card.isEmpty())
        return;
    CardSticla::Aspect aspect;
    aspect.nuanta = Qt::transparent;
    aspect.nuantaDreapta = Qt::transparent;
    aspect.marire = marire;
    QPainter p(this);
    // The blurred glass is kept in m_sticla and remade only when the card's place, the background
    // frame or the magnification changes, so a focus change reuses it.
    CardSticla::deseneaza(p, card, aspect, m_sticla.pentru(this, card, marire));
    if (!activ())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    QColor rama = palette().color(QPalette::Highlight);
    rama.setAlphaF(opacitateRama);
    p.setPen(QPen(rama, grosimeRama));
    p.setBrush(Qt::NoBrush);
    // Stroked along the inside edge.
    const QRectF interior = card.adjusted(grosimeRama / 2, grosimeRama / 2, -grosimeRama / 2, -grosimeRama / 2);
    const double raza = interior.height() / 2;
    p.drawRoundedRect(interior, raza, raza);
}

#include "moc_campsticla.cpp"
