#include "editor/views/filminrama.h"

#include "platform/film/playerfilm.h"
#include "style/asezareimagine.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <optional>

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
        connect(m_player, &PlayerFilm::cadruSchimbat, this, &FilmInRama::laCadruNou);
    actualizeazaPrivirea();
    actualizeazaOpacitatea();
    update();
}

void FilmInRama::setRazaRama(double raza)
{
    m_razaRama = raza;
    actualizeazaMasca();
    update();
}

void FilmInRama::laCadruNou()
{
    actualizeazaOpacitatea();
    update();
}

std::optional<QRectF> FilmInRama::locDesen() const
{
    if (!arePoza())
        return std::nullopt;
    const QRectF cutie(rect());
    const QRectF loc = locImagine(m_player->cadru().size(), size(), m_intreg);
    // A picture of the box's own proportion, short of its edges by rounding alone, is drawn to
    // them: a hairline of the box left unpainted would show what was drawn there before.
    if (loc.adjusted(-1, -1, 1, 1).contains(cutie) && cutie.adjusted(-1, -1, 1, 1).contains(loc))
        return cutie;
    return loc;
}

void FilmInRama::actualizeazaOpacitatea()
{
    // A picture that covers the whole box hides whatever lies behind it, which then need not be
    // drawn again under each new picture: with several views playing, that work costs as much as
    // the pictures themselves.
    const std::optional<QRectF> loc = locDesen();
    setAttribute(Qt::WA_OpaquePaintEvent, loc && loc->contains(QRectF(rect())));
}

void FilmInRama::actualizeazaMasca()
{
    if (m_razaRama <= 0 || !parentWidget()) {
        if (m_areMasca)
            clearMask();
        m_areMasca = false;
        return;
    }
    // The frame's rounded corners as the view's own outline, so that it stays a plain opaque
    // picture inside them; the frame's border drawn over it covers the steps of the corners.
    QPainterPath rama;
    rama.addRoundedRect(QRectF(parentWidget()->rect()).translated(-pos()), m_razaRama, m_razaRama);
    setMask(QRegion(rama.toFillPolygon().toPolygon()) & QRegion(rect()));
    m_areMasca = true;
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
    actualizeazaMasca();
    actualizeazaPrivirea();
}

void FilmInRama::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    actualizeazaMasca();
    actualizeazaOpacitatea();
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
    const std::optional<QRectF> loc = locDesen();
    if (!loc)
        return;
    QPainter pictor(this);
    pictor.setRenderHint(QPainter::SmoothPixmapTransform);
    pictor.setClipRect(rect());
    pictor.drawImage(*loc, m_player->cadru());
}

#include "moc_filminrama.cpp"
