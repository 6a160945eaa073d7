#include "editor/views/filminrama.h"

#include "platform/film/playerfilm.h"
#include "style/asezareimagine.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

FilmInRama::FilmInRama(PlayerFilm *player, bool intreg, QWidget *parinte)
    : QWidget(parinte)
    , m_intreg(intreg)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPlayer(player);
}

FilmInRama::~FilmInRama()
{
    urmaresteStramosii(false);
    if (m_privit)
        m_privit->scoatePrivitor();
}

void FilmInRama::setPlayer(PlayerFilm *player)
{
    if (m_player == player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player)
        connect(m_player, &PlayerFilm::cadruSchimbat, this, qOverload<>(&QWidget::update));
    actualizeazaPrivirea();
    update();
}

void FilmInRama::setRazaRama(double raza)
{
    m_razaRama = raza;
    update();
}

bool FilmInRama::vazut() const
{
    if (!isVisible() || !isEnabled() || width() <= 0 || height() <= 0)
        return false;
    const QWidget *fereastra = window();
    if (fereastra->isMinimized())
        return false;
    const QWindow *nativa = fereastra->windowHandle();
    if (!nativa || !nativa->isExposed())
        return false;
    return !visibleRegion().isEmpty();
}

void FilmInRama::actualizeazaPrivirea()
{
    PlayerFilm *privit = vazut() ? m_player.data() : nullptr;
    if (m_privit == privit)
        return;
    if (m_privit)
        m_privit->scoatePrivitor();
    m_privit = privit;
    if (m_privit)
        m_privit->adaugaPrivitor();
}

void FilmInRama::urmaresteStramosii(bool urmareste)
{
    for (const QPointer<QObject> &obiect : std::as_const(m_urmarite)) {
        if (obiect)
            obiect->removeEventFilter(this);
    }
    m_urmarite.clear();
    if (!urmareste)
        return;
    for (QWidget *stramos = parentWidget(); stramos; stramos = stramos->parentWidget())
        m_urmarite << stramos;
    if (QWindow *nativa = window()->windowHandle())
        m_urmarite << nativa;
    for (const QPointer<QObject> &obiect : std::as_const(m_urmarite))
        obiect->installEventFilter(this);
}

bool FilmInRama::eventFilter(QObject *, QEvent *eveniment)
{
    switch (eveniment->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Hide:
        actualizeazaPrivirea();
        break;
    default:
        break;
    }
    return false;
}

void FilmInRama::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    urmaresteStramosii(true);
    actualizeazaPrivirea();
}

void FilmInRama::hideEvent(QHideEvent *eveniment)
{
    QWidget::hideEvent(eveniment);
    // A window minimised hides its views as well, but only for a while: they keep listening for
    // it to come back.
    if (!eveniment->spontaneous())
        urmaresteStramosii(false);
    actualizeazaPrivirea();
}

void FilmInRama::moveEvent(QMoveEvent *eveniment)
{
    QWidget::moveEvent(eveniment);
    actualizeazaPrivirea();
}

void FilmInRama::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    actualizeazaPrivirea();
}

void FilmInRama::changeEvent(QEvent *eveniment)
{
    QWidget::changeEvent(eveniment);
    if (eveniment->type() == QEvent::EnabledChange)
        actualizeazaPrivirea();
}

QRectF FilmInRama::locImagine(QSizeF imagine, QSizeF cutie, bool intreg)
{
    if (imagine.isEmpty() || cutie.isEmpty())
        return {};
    return AsezareImagine::centrata(imagine, QRectF(QPointF(), cutie),
                                    intreg ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
}

void FilmInRama::paintEvent(QPaintEvent *)
{
    if (!m_player)
        return;
    const QImage cadru = m_player->cadru();
    if (cadru.isNull())
        return;
    QPainter pictor(this);
    pictor.setRenderHint(QPainter::SmoothPixmapTransform);
    pictor.setClipRect(rect());
    if (m_razaRama > 0 && parentWidget()) {
        QPainterPath rama;
        rama.addRoundedRect(QRectF(parentWidget()->rect()).translated(-pos()), m_razaRama, m_razaRama);
        pictor.setClipPath(rama, Qt::IntersectClip);
    }
    pictor.drawImage(locImagine(cadru.size(), size(), m_intreg), cadru);
}

#include "moc_filminrama.cpp"
