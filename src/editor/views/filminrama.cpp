#include "editor/views/filminrama.h"

#include "platform/film/playerfilm.h"
#include "style/asezareimagine.h"

#include <QPainter>
#include <QPainterPath>

FilmInRama::FilmInRama(PlayerFilm *player, bool intreg, QWidget *parinte)
    : QWidget(parinte)
    , m_intreg(intreg)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPlayer(player);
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
    update();
}

void FilmInRama::setRazaRama(double raza)
{
    m_razaRama = raza;
    update();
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
