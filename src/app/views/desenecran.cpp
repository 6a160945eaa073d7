#include "app/views/desenecran.h"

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
    static const bool incarcate = [] {
        incarcaResurseleEcranului();
        return true;
    }();
    Q_UNUSED(incarcate);
}

QColor DesenEcran::culoareFundal()
{
    return QColor(0x1A, 0x19, 0x17);
}

QColor DesenEcran::alb(qreal opacitate)
{
    QColor c(Qt::white);
    c.setAlphaF(static_cast<float>(opacitate));
    return c;
}

QPalette DesenEcran::paletaIntunecata()
{
    QPalette p;
    const QColor text(0xED, 0xE7, 0xDC);
    p.setColor(QPalette::Window, culoareFundal());
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x24, 0x23, 0x20));
    p.setColor(QPalette::AlternateBase, QColor(0x2C, 0x2A, 0x27));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3A, 0x38, 0x34));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0xFF, 0x99, 0x33));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(0x2C, 0x2A, 0x27));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0xBD, 0xB3, 0x97));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x7A, 0x70));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x7A, 0x70));
    return p;
}

QFont DesenEcran::fontAplicatie(int pixeli, QFont::Weight greutate)
{
    QFont f(QStringLiteral("Afacad"));
    f.setPixelSize(pixeli);
    f.setWeight(greutate);
    return f;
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
    p.drawRoundedRect(d.adjusted(0.5, 0.5, -0.5, -0.5), raza, raza);
    p.restore();
}

void DesenEcran::pictaUmbra(QPainter &p, const QRectF &d, qreal raza, qreal opacitate, qreal blur, QPointF deplasare)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int pasi = std::max(1, static_cast<int>(blur));
    for (int i = pasi; i >= 1; --i) {
        const qreal extra = i;
        QColor c(0, 0, 0);
        c.setAlphaF(static_cast<float>(opacitate * 2.0 / (pasi + 1) * (1.0 - qreal(i - 1) / pasi)));
        p.setBrush(c);
        const QRectF r = d.translated(deplasare).adjusted(-extra / 2, -extra / 2, extra / 2, extra / 2);
        p.drawRoundedRect(r, raza + extra / 2, raza + extra / 2);
    }
    p.restore();
}

QString DesenEcran::initiale(const QString &nume)
{
    QString rezultat;
    const QStringList cuvinte = nume.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &cuvant : cuvinte) {
        if (rezultat.size() >= 2)
            break;
        rezultat += cuvant.at(0).toUpper();
    }
    return rezultat;
}

void DesenEcran::pictaSigla(QPainter &p, const QRectF &patrat, const QImage &sigla, const QString &nume)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!sigla.isNull()) {
        QSizeF marime = QSizeF(sigla.size()).scaled(patrat.size(), Qt::KeepAspectRatio);
        QRectF r(QPointF(), marime);
        r.moveCenter(patrat.center());
        p.drawImage(r, sigla);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xED, 0xE7, 0xDC));
        p.drawEllipse(patrat);
        QFont f = fontAplicatie(std::max(8, static_cast<int>(patrat.height() * 0.38)), QFont::DemiBold);
        p.setFont(f);
        p.setPen(QColor(0x3A, 0x36, 0x30));
        p.drawText(patrat, Qt::AlignCenter, initiale(nume));
    }
    p.restore();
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
        p.drawPie(QRectF(24, 32, 32, 30), 0, 180 * 16);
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
