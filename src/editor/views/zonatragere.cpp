/*
 * Lays two helpers over a host widget without the host needing code for them: a zone that takes
 * dropped files, and a round delete button that appears under the mouse. Both watch the host
 * through an event filter and turn what they see into a flag. The flag says what is wanted, while
 * an animation from 0 to 1 holds what is visible and lags behind it. Each widget is therefore
 * shown before its fade-in and hidden only when a fade ends with the flag still off.
 */
#include "editor/views/zonatragere.h"

#include "style/tema.h"
#include "style/umbra.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

// In milliseconds, shared by the drop zone and the delete button.
constexpr int durataAparitieTragere = 150;

void pornesteAparitieTragere(QVariantAnimation &animatie, bool aratata)
{
    // The fade starts from the present value, read before the new ends can alter it. A fade-in
    // reversed at 0.6 runs from 0.6 down to 0 without a jump, again over the full duration.
    const double acum = animatie.currentValue().isValid() ? animatie.currentValue().toDouble() : 0.0;
    // Stopping by hand does not emit `finished`, so an interrupted fade-out cannot hide a widget
    // that is wanted again.
    animatie.stop();
    animatie.setStartValue(acum);
    animatie.setEndValue(aratata ? 1.0 : 0.0);
    animatie.start();
}

} // namespace

// ---- ZonaTragere ----

ZonaTragere::ZonaTragere(QWidget *tinta, double raza, std::function<void(const QString &)> primeste)
    : QWidget(tinta)
    , m_raza(raza)
    , m_primeste(std::move(primeste))
{
    setObjectName(QStringLiteral("zonaTragere"));
    // The zone covers the whole host, so mouse events have to pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The host is the one that receives the drag events; the filter below answers them in its
    // place.
    tinta->setAcceptDrops(true);
    tinta->installEventFilter(this);
    setGeometry(tinta->rect());
    m_aparitie.setDuration(durataAparitieTragere);
    m_aparitie.setEasingCurve(QEasingCurve::OutCubic);
    m_aparitie.setStartValue(0.0);
    m_aparitie.setEndValue(0.0);
    connect(&m_aparitie, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // `finished` also comes at the end of a fade-in, hence the test of the flag.
    connect(&m_aparitie, &QVariantAnimation::finished, this, [this] {
        if (!m_activa)
            hide();
    });
    hide();
}

QStringList ZonaTragere::fisiereDin(const QMimeData *date)
{
    QStringList fisiere;
    if (!date)
        return fisiere;
    // URLs that are not local files are skipped; the rest keep their order. No data gives an empty
    // list.
    for (const QUrl &url : date->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            fisiere << url.toLocalFile();
    }
    return fisiere;
}

bool ZonaTragere::lasa(const QMimeData *date)
{
    // Switched off first, so the zone is already on its way out if the callback takes long or
    // opens a dialog.
    setActiva(false);
    if (!date || date->urls().isEmpty())
        return false;
    for (const QString &fisier : fisiereDin(date))
        m_primeste(fisier);
    // True means that the data held URLs, even if none of them was a local file.
    return true;
}

void ZonaTragere::setActiva(bool activa)
{
    // A repeated call must not restart a fade that is already running.
    if (m_activa == activa)
        return;
    m_activa = activa;
    if (activa) {
        // Sized and raised at each showing, since siblings made after the zone would otherwise
        // cover it. On the way out the zone stays shown until the fade ends.
        setGeometry(parentWidget()->rect());
        raise();
        show();
    }
    pornesteAparitieTragere(m_aparitie, activa);
}

bool ZonaTragere::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect != parentWidget())
        return QWidget::eventFilter(obiect, eveniment);
    switch (eveniment->type()) {
    case QEvent::Resize:
        // The zone is in no layout, so it follows the host by hand. The event then goes on to the
        // host, unlike the drag events below, which end here.
        setGeometry(parentWidget()->rect());
        break;
    case QEvent::DragEnter: {
        auto *e = static_cast<QDragEnterEvent *>(eveniment);
        if (e->mimeData()->hasUrls()) {
            e->acceptProposedAction();
            setActiva(true);
        } else {
            // An ignored entry leaves the drag free for a widget further up.
            e->ignore();
        }
        return true;
    }
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(eveniment);
        if (e->mimeData()->hasUrls())
            e->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        setActiva(false);
        return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(eveniment);
        if (lasa(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(obiect, eveniment);
}

void ZonaTragere::paintEvent(QPaintEvent *)
{
    const double opacitate = m_aparitie.currentValue().isValid() ? m_aparitie.currentValue().toDouble() : 0.0;
    if (opacitate <= 0)
        return;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setOpacity(opacitate);
    // The border is 2 wide and centred on its line, so an inset of 1 keeps all of it inside the
    // widget.
    const QRectF cadru = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath forma;
    forma.addRoundedRect(cadru, m_raza, m_raza);
    QColor accent = portocaliuAccent();
    accent.setAlphaF(0.5f);
    Umbra::deseneaza(p, forma, accent, 14, {});
    accent.setAlphaF(0.14f);
    p.fillPath(forma, accent);
    p.setPen(QPen(portocaliuAccent(), 2));
    p.drawRoundedRect(cadru, m_raza, m_raza);

    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    p.setFont(font);
    const QString text = QStringLiteral("Lasă aici");
    const QFontMetricsF fm(font);
    // Leaves 14 pixels at each side of the text and 7 above and below. Text of 60 by 16 gives a
    // capsule of 88 by 30, with ends of radius 15.
    const QSizeF marime(fm.horizontalAdvance(text) + 28, fm.height() + 14);
    const QRectF capsula(cadru.center() - QPointF(marime.width() / 2, marime.height() / 2), marime);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.55f));
    p.drawRoundedRect(capsula, capsula.height() / 2, capsula.height() / 2);
    p.setPen(hartie());
    p.drawText(capsula, Qt::AlignCenter, text);
}

// ---- ButonSterge ----

ButonSterge::ButonSterge(std::function<void()> actiune, QWidget *parinte)
    : QAbstractButton(parinte)
{
    setObjectName(QStringLiteral("butonSterge"));
    setToolTip(QStringLiteral("Șterge"));
    setAccessibleName(QStringLiteral("Șterge"));
    setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);
    // `clicked` covers the keyboard as well as the mouse. An empty action is allowed and does
    // nothing.
    connect(this, &QAbstractButton::clicked, this, [actiune = std::move(actiune)] {
        if (actiune)
            actiune();
    });
}

void ButonSterge::setOpacitate(double opacitate)
{
    // Changes the picture alone; even at 0 the button would take clicks, which is why
    // `actualizeaza` also disables it.
    m_opacitate = opacitate;
    update();
}

void ButonSterge::enterEvent(QEnterEvent *eveniment)
{
    m_peste = true;
    update();
    QAbstractButton::enterEvent(eveniment);
}

void ButonSterge::leaveEvent(QEvent *eveniment)
{
    m_peste = false;
    update();
    QAbstractButton::leaveEvent(eveniment);
}

void ButonSterge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacitate);
    // Half a pixel in, so the 1-pixel outline stays within the 20 by 20 widget.
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.2f), 1));
    p.setBrush(m_peste ? portocaliuAccent() : QColor::fromRgbF(0, 0, 0, 0.7f));
    p.drawEllipse(disc);
    // The cross, as bold as a 9-point symbol.
    const QColor cruce = m_peste ? QColor(42, 24, 6) : hartie();
    p.setPen(QPen(cruce, 1.8, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = disc.center();
    // Half the cross's extent: around the centre (10, 10) the strokes run from 6.8 to 13.2.
    const double d = 3.2;
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
    if (hasFocus()) {
        p.setPen(QPen(portocaliuAccent(), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

// ---- StergereLaMaus ----

StergereLaMaus::StergereLaMaus(QWidget *tinta, bool activa, std::function<void()> sterge)
    : QObject(tinta)
    , m_tinta(tinta)
    , m_activa(activa)
    , m_buton(new ButonSterge(std::move(sterge), tinta))
{
    m_buton->hide();
    m_buton->setOpacitate(0);
    tinta->installEventFilter(this);
    tinta->setAttribute(Qt::WA_Hover);
    // If the mouse is already over the host, no enter event will follow to say so.
    m_peste = tinta->underMouse();
    m_aparitie.setDuration(durataAparitieTragere);
    m_aparitie.setEasingCurve(QEasingCurve::OutCubic);
    m_aparitie.setStartValue(0.0);
    m_aparitie.setEndValue(0.0);
    // With the button as context, the connection ends with it and no late step of the fade reaches
    // a deleted button.
    connect(&m_aparitie, &QVariantAnimation::valueChanged, m_buton,
            [this](const QVariant &v) { m_buton->setOpacitate(v.toDouble()); });
    connect(&m_aparitie, &QVariantAnimation::finished, m_buton, [this] {
        if (!(m_peste && m_activa))
            m_buton->hide();
    });
    actualizeaza();
}

void StergereLaMaus::setActiva(bool activa)
{
    if (m_activa == activa)
        return;
    m_activa = activa;
    actualizeaza();
}

ButonSterge *StergereLaMaus::buton() const
{
    // Null as soon as the button is no longer offered, even while its picture is still fading.
    return m_peste && m_activa ? m_buton : nullptr;
}

void StergereLaMaus::aseaza()
{
    // In a host 400 wide the button, 20 wide, lands at x = 400 - 10 - 20 = 370.
    if (m_tinta)
        m_buton->move(m_tinta->width() - 10 - m_buton->width(), 10);
}

void StergereLaMaus::actualizeaza()
{
    const bool arata = m_peste && m_activa;
    if (arata) {
        aseaza();
        m_buton->raise();
        m_buton->show();
    }
    // Gone for clicks at once; only the picture fades.
    m_buton->setEnabled(arata);
    pornesteAparitieTragere(m_aparitie, arata);
}

bool StergereLaMaus::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect == m_tinta) {
        switch (eveniment->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
            // One movement can bring both an enter and a hover event; the flag lets only the first
            // start a fade.
            if (!m_peste) {
                m_peste = true;
                actualizeaza();
            }
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            if (m_peste) {
                m_peste = false;
                actualizeaza();
            }
            break;
        case QEvent::Resize: aseaza(); break;
        default: break;
        }
    }
    // Mouse and resize events are only observed here, so the host still receives them.
    return QObject::eventFilter(obiect, eveniment);
}

#include "moc_zonatragere.cpp"
