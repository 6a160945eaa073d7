/*
 * Supplies the colours, fonts, painting and icons of screens that stay dark. The background colour
 * and the palette ask the theme for its dark variant outright, so the desktop's scheme does not
 * enter. The painting functions draw with the caller's painter, while the icons share one helper
 * that prepares a transparent 64 by 64 canvas and takes the drawing itself as a function. The only
 * lasting state is the one-time registration of the resources.
 */
#include "app/views/desenecran.h"

#include "style/tema.h"
#include "style/umbra.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// The resource macro declares a function of its own and must stay outside every namespace.
static void incarcaResurseleEcranului()
{
    Q_INIT_RESOURCE(ecran);
}

void DesenEcran::incarcaResurse()
{
    // The initialiser of a local static runs on the first call only, even with several threads, so
    // later calls register nothing again.
    static const bool incarcate = [] {
        incarcaResurseleEcranului();
        return true;
    }();
    Q_UNUSED(incarcate);
}

QColor DesenEcran::culoareFundal()
{
    return Tema::fundal().rezolva(true);
}

QColor DesenEcran::alb(qreal opacitate)
{
    QColor c(Qt::white);
    c.setAlphaF(static_cast<float>(opacitate));
    return c;
}

QString DesenEcran::stilButonSimplu()
{
    return QStringLiteral("QPushButton { color: rgba(255,255,255,191); border: 2px solid transparent; "
                          "border-radius: 10px; background: transparent; font-size: 13px; padding: 2px 6px; }"
                          "QPushButton:focus { border-color: rgb(243,161,73); }");
}

QPalette DesenEcran::paletaIntunecata()
{
    return Tema::paletaIntunecata(QPalette());
}

QFont DesenEcran::fontAplicatie(int pixeli, QFont::Weight greutate)
{
    return fontAfacad(pixeli, greutate);
}

QFont DesenEcran::fontTitlu()
{
    QFont f;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont DesenEcran::fontMesaj()
{
    QFont f;
    f.setPixelSize(13);
    return f;
}

QFont DesenEcran::fontEticheta()
{
    QFont f;
    f.setPixelSize(10);
    return f;
}

void DesenEcran::pictaMaterial(QPainter &p, const QRectF &d, qreal raza)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 28, 26, 120));
    p.drawRoundedRect(d, raza, raza);
    p.setBrush(alb(0.08));
    p.drawRoundedRect(d, raza, raza);
    p.setPen(QPen(alb(0.10), 1));
    p.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the path moves in by half a unit: on a panel from 0
    // to 100 the line covers 0 to 1 and 99 to 100, inside the fill.
    p.drawRoundedRect(d.adjusted(0.5, 0.5, -0.5, -0.5), raza, raza);
    p.restore();
}

void DesenEcran::pictaUmbra(QPainter &p, const QRectF &d, qreal raza, qreal opacitate, qreal blur, QPointF deplasare)
{
    QPainterPath forma;
    forma.addRoundedRect(d, raza, raza);
    QColor culoare(Qt::black);
    culoare.setAlphaF(float(opacitate));
    Umbra::deseneaza(p, forma, culoare, blur, deplasare);
}

namespace {
QIcon simbol(const QColor &culoare, const std::function<void(QPainter &)> &deseneaza)
{
    QPixmap harta(64, 64);
    harta.fill(Qt::transparent);
    QPainter p(&harta);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(culoare, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    deseneaza(p);
    // The painter must let go of the pixmap before the icon is made from it.
    p.end();
    return QIcon(harta);
}
} // namespace

QIcon DesenEcran::simbolConturi(const QColor &culoare)
{
    return simbol(culoare, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(culoare);
        p.drawEllipse(QPointF(40, 20), 9, 9);
        // Angles count in sixteenths of a degree: 180 * 16 = 2880 is half a turn from three
        // o'clock, the upper half of the ellipse.
        p.drawPie(QRectF(24, 32, 32, 30), 0, 180 * 16);
        // The nearer figure is drawn second and darker, so it stands out where the two overlap.
        p.setBrush(culoare.darker(140));
        p.drawEllipse(QPointF(24, 24), 10, 10);
        p.drawPie(QRectF(6, 38, 36, 32), 0, 180 * 16);
    });
}

QIcon DesenEcran::simbolInapoi(const QColor &culoare)
{
    return simbol(culoare, [](QPainter &p) { p.drawPolyline(QPolygonF({{40, 12}, {22, 32}, {40, 52}})); });
}

QIcon DesenEcran::simbolAdaugaPoza(const QColor &culoare)
{
    return simbol(culoare, [](QPainter &p) {
        p.drawRoundedRect(QRectF(6, 14, 40, 32), 5, 5);
        p.drawPolyline(QPolygonF({{10, 42}, {22, 30}, {30, 38}, {36, 32}, {44, 40}}));
        p.drawEllipse(QPointF(35, 23), 3, 3);
        p.drawLine(QPointF(52, 38), QPointF(52, 58));
        p.drawLine(QPointF(42, 48), QPointF(62, 48));
    });
}
