/*
 * Paints the overlay from shapes that GeometrieZone computes for the stored kind and the widget's
 * current size. They are asked for again on each paint, so a resize needs no cached state updated.
 * The two colour helpers give white and black at a chosen opacity.
 */
#include "editor/views/zoneretea.h"

#include "editor/gesturiincadrare.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QColor albZone(double opacitate)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacitate));
    return c;
}

QColor negruZone(double opacitate)
{
    QColor c(Qt::black);
    c.setAlphaF(float(opacitate));
    return c;
}

// The corner radius is half the height, so a 40 by 8 bar gets fully round ends of radius 4. The
// painter keeps the cleared pen and the given brush afterwards.
void capsulaZone(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

} // namespace

ZoneRetea::ZoneRetea(QString fel, QWidget *parinte)
    : QWidget(parinte)
    , m_fel(std::move(fel))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZoneRetea::paintEvent(QPaintEvent *)
{
    const GeometrieZone g = GeometrieZone::pentru(m_fel, size());
    if (g.fel == GeometrieZone::Fel::nimic)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (g.fel == GeometrieZone::Fel::story) {
        QLinearGradient sus(g.bandaSus.topLeft(), g.bandaSus.bottomLeft());
        sus.setColorAt(0, negruZone(0.55));
        sus.setColorAt(1, Qt::transparent);
        p.fillRect(g.bandaSus, sus);
        capsulaZone(p, g.progres, albZone(0.85));
        // No outline appears here because the capsule drawn just before cleared the pen.
        p.setBrush(albZone(0.85));
        p.drawEllipse(g.avatar);
        capsulaZone(p, g.nume, albZone(0.7));
        QLinearGradient jos(g.bandaJos.topLeft(), g.bandaJos.bottomLeft());
        jos.setColorAt(0, Qt::transparent);
        jos.setColorAt(1, negruZone(0.55));
        p.fillRect(g.bandaJos, jos);
        // A 1-point line drawn inside the shape.
        const QRectF contur = g.raspuns.adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(albZone(0.75), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(contur, contur.height() / 2, contur.height() / 2);
        return;
    }
    // Any kind other than nimic and story ends up here.
    QLinearGradient umbra(g.gradientDe, g.gradientLa);
    umbra.setColorAt(0, Qt::transparent);
    umbra.setColorAt(1, negruZone(0.6));
    p.fillRect(rect(), umbra);
    // A new painter has a black pen, which would outline the circles.
    p.setPen(Qt::NoPen);
    p.setBrush(albZone(0.8));
    for (const QRectF &b : g.butoane)
        p.drawEllipse(b);
    capsulaZone(p, g.legenda[0], albZone(0.8));
    capsulaZone(p, g.legenda[1], albZone(0.6));
}

#include "moc_zoneretea.cpp"
