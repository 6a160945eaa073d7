/*
 * Paints a picture scaled and faded by a single progress value. setProgres stores the value and
 * asks for a repaint, draw fetches the widget as a pixmap, and deseneazaAparitie does the
 * painting, so it also works with a saved picture and no effect.
 */
#include "style/efectaparitie.h"

#include <QPainter>
#include <QPixmap>

EfectAparitie::EfectAparitie(double scaraInitiala, QObject *parinte)
    : QGraphicsEffect(parinte)
    , m_scaraInitiala(scaraInitiala)
{
}

void EfectAparitie::setProgres(double progres)
{
    progres = qBound(0.0, progres, 1.0);
    // The comparison is relative, so next to 0 only an exact 0 counts as equal and a tiny first
    // step is kept.
    if (qFuzzyCompare(progres, m_progres))
        return;
    m_progres = progres;
    update();
}

double EfectAparitie::scara(double scaraInitiala, double progres)
{
    // From 0.9, a progress of 0.5 gives 0.95.
    return scaraInitiala + (1 - scaraInitiala) * qBound(0.0, progres, 1.0);
}

void deseneazaAparitie(QPainter &pictor, const QPixmap &imagine, const QRectF &loc, double scaraInitiala,
                       double progres)
{
    if (progres <= 0 || imagine.isNull())
        return;
    pictor.save();
    pictor.setOpacity(pictor.opacity() * qBound(0.0, progres, 1.0));
    pictor.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = EfectAparitie::scara(scaraInitiala, progres);
    pictor.translate(loc.center());
    pictor.scale(s, s);
    // With the origin at the centre, stepping back half the size makes the picture grow about its
    // middle.
    pictor.translate(-loc.width() / 2, -loc.height() / 2);
    pictor.drawPixmap(QRectF(QPointF(0, 0), loc.size()), imagine, QRectF(imagine.rect()));
    pictor.restore();
}

void EfectAparitie::draw(QPainter *pictor)
{
    if (m_progres >= 1) {
        drawSource(pictor);
        return;
    }
    // A widget's picture comes in device coordinates, drawn with the painter's own transform off.
    QPoint deplasare;
    const QPixmap imagine = sourcePixmap(Qt::DeviceCoordinates, &deplasare, QGraphicsEffect::NoPad);
    if (imagine.isNull())
        return;
    // Device pixels to logical ones: 400 at ratio 2 become 200.
    const QSizeF marime = QSizeF(imagine.size()) / imagine.devicePixelRatio();
    pictor->save();
    pictor->setWorldTransform(QTransform());
    deseneazaAparitie(*pictor, imagine, QRectF(deplasare, marime), m_scaraInitiala, m_progres);
    pictor->restore();
}

#include "moc_efectaparitie.cpp"
