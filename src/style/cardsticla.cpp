#include "style/cardsticla.h"

#include "style/cadrufundal.h"
#include "style/desenfundal.h"
#include "style/umbra.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QWidget>
#include <QtMath>
#include <cmath>

namespace {

QPainterPath capsulaCard(const QRectF &r)
{
    QPainterPath cale;
    const double raza = std::min(r.width(), r.height()) / 2;
    cale.addRoundedRect(r, raza, raza);
    return cale;
}

QColor cuOpacitateCard(QColor c, double opacitate)
{
    c.setAlphaF(float(c.alphaF() * opacitate));
    return c;
}

} // namespace

QPointF CardSticla::centruNuantaDreapta(const QSizeF &card)
{
    return {(card.width() - departareNuantaDreapta) / std::max(card.width(), 1.0), 0.5};
}

QPointF CardSticla::centruLumina(const QPointF &lumina, const QSizeF &card)
{
    return {lumina.x() / std::max(card.width(), 1.0), lumina.y() / std::max(card.height(), 1.0)};
}

QTransform CardSticla::transformareSticla(const QRectF &card, const QRectF &fundal, double marire)
{
    // The card's centre in the background's coordinates stays where it is, in the card's centre.
    const QPointF centruInFundal = card.center() - fundal.topLeft();
    QTransform t;
    t.translate(card.width() / 2, card.height() / 2);
    t.scale(marire, marire);
    t.translate(-centruInFundal.x(), -centruInFundal.y());
    return t;
}

QImage CardSticla::sticla(const QRectF &card, const QRectF &fundal, double marire)
{
    if (fundal.width() <= 0 || card.isEmpty())
        return {};
    // Made at one pixel per four points whatever the display, and enlarged while drawn: a blur
    // this wide leaves nothing finer than that to see, and a screen of cards then blurs a few
    // thousand pixels instead of a million.
    const double redusa = pixeliPePunctSticla;
    // Drawn beyond the card by the blur's reach, so the edges blur over real background instead
    // of fading to transparent.
    // At this coarse resolution the three box passes reach about 24 points.
    const double rezerva = razaEstompare * 2;
    const QSize pixeli = (card.size() + QSizeF(2 * rezerva, 2 * rezerva)).toSize() * redusa;
    QImage imagine(pixeli, QImage::Format_ARGB32_Premultiplied);
    imagine.fill(Qt::black);
    {
        QPainter p(&imagine);
        p.scale(redusa, redusa);
        p.translate(rezerva, rezerva);
        p.setTransform(transformareSticla(card, fundal, marire), true);
        // Only the background that lands in the image: a card shows a sliver of a whole window's dots.
        const QRectF zona = p.transform().inverted().mapRect(QRectF(imagine.rect()));
        DesenFundal::deseneaza(p, fundal.size(), redusa * marire, zona);
    }
    Umbra::estompeaza(imagine, razaEstompare * redusa);
    const int margineMiez = qRound(rezerva * redusa);
    const QRect miez(margineMiez, margineMiez, qCeil(card.width() * redusa), qCeil(card.height() * redusa));
    // Kept at the reduced resolution: the painter enlarges it while drawing, far cheaper than
    // a smooth enlargement made beforehand.
    QImage taiata = imagine.copy(miez.intersected(imagine.rect()));
    taiata.setDevicePixelRatio(redusa);
    return taiata;
}

const QImage &CardSticla::Pastrata::pentru(const QWidget *widget, const QRectF &card, double marire)
{
    const QRectF inFereastra(QPointF(widget->mapTo(widget->window(), QPoint(0, 0))) + card.topLeft(), card.size());
    const QRectF fundal = CadruFundal::instanta().cadru(widget);
    if (inFereastra != m_card || fundal != m_fundal || marire != m_marire) {
        m_sticla = sticla(inFereastra, fundal, marire);
        m_card = inFereastra;
        m_fundal = fundal;
        m_marire = marire;
    }
    return m_sticla;
}

void CardSticla::deseneaza(QPainter &pictor, const QRectF &dreptunghi, const Aspect &aspect, const QImage &sticla)
{
    const QRectF r = dreptunghi;
    const double w = r.width();
    const double h = r.height();
    const QPainterPath capsula = capsulaCard(r);
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);

    Umbra::deseneaza(pictor, capsula, QColor(0, 0, 0, int(0.3 * 255)), 12, QPointF(0, 6));

    pictor.save();
    pictor.setClipPath(capsula);
    // 1. The glass; 2. a whisper of white over it.
    if (!sticla.isNull()) {
        pictor.setRenderHint(QPainter::SmoothPixmapTransform);
        pictor.drawImage(r, sticla);
    }
    pictor.fillRect(r, QColor(255, 255, 255, int(0.02 * 255)));

    // 3. The leading tint.
    QRadialGradient stanga(QPointF(r.left(), r.center().y()), std::max(w * 0.28, 2.0));
    stanga.setFocalPoint(QPointF(r.left(), r.center().y()));
    const double inceputStanga = 2.0 / std::max(w * 0.28, 2.0);
    stanga.setColorAt(0, cuOpacitateCard(aspect.nuanta, 0.16));
    stanga.setColorAt(std::clamp(inceputStanga, 0.0, 1.0), cuOpacitateCard(aspect.nuanta, 0.16));
    stanga.setColorAt(1, Qt::transparent);
    // Each tint is filled only where it is not transparent; the clip keeps it inside the capsule.
    pictor.fillRect(QRectF(r.left(), r.top(), std::min(w, std::max(w * 0.28, 2.0)), h), stanga);

    // 4. The trailing tint, where the power button sits.
    const QPointF unitate = centruNuantaDreapta(r.size());
    QRadialGradient dreapta(QPointF(r.left() + unitate.x() * w, r.top() + unitate.y() * h), 42);
    dreapta.setColorAt(0, cuOpacitateCard(aspect.nuantaDreapta, 0.11));
    dreapta.setColorAt(0.5, cuOpacitateCard(aspect.nuantaDreapta, 0.03));
    dreapta.setColorAt(1, Qt::transparent);
    pictor.fillRect(QRectF(r.left() + unitate.x() * w - 42, r.top() + unitate.y() * h - 42, 84, 84).intersected(r),
                    dreapta);

    // 5. Light from above.
    QLinearGradient sus(r.topLeft(), QPointF(r.left(), r.center().y()));
    sus.setColorAt(0, QColor(255, 255, 255, int(0.06 * 255)));
    sus.setColorAt(1, Qt::transparent);
    pictor.fillRect(QRectF(r.left(), r.top(), w, h / 2), sus);

    // 6. The pointer's light.
    if (aspect.lumina) {
        const QPointF u = centruLumina(*aspect.lumina, r.size());
        QRadialGradient lumina(QPointF(r.left() + u.x() * w, r.top() + u.y() * h), 180);
        lumina.setColorAt(0, QColor(255, 255, 255, int(0.09 * 255)));
        lumina.setColorAt(1, Qt::transparent);
        pictor.fillRect(QRectF(r.left() + u.x() * w - 180, r.top() + u.y() * h - 180, 360, 360).intersected(r), lumina);
    }
    pictor.restore();

    // 7 and 8. The dark rim and the bright one inside it.
    pictor.setBrush(Qt::NoBrush);
    pictor.setPen(QPen(QColor(0, 0, 0, int(0.35 * 255)), 1));
    pictor.drawPath(capsulaCard(r.adjusted(0.5, 0.5, -0.5, -0.5)));
    QLinearGradient rama(r.topLeft(), r.bottomLeft());
    rama.setColorAt(0, QColor(255, 255, 255, int(0.22 * 255)));
    rama.setColorAt(0.45, QColor(255, 255, 255, int(0.03 * 255)));
    rama.setColorAt(1, QColor(255, 255, 255, int(0.06 * 255)));
    pictor.setPen(QPen(QBrush(rama), 0.75));
    pictor.drawPath(capsulaCard(r.adjusted(1.4, 1.4, -1.4, -1.4)));
    pictor.restore();
}
