/*
 * Measures and paints a capsule button from plain values, so the caller keeps the widget, the
 * animations and the state. The hover and press amounts feed small functions for scale, graphite
 * opacity and white wash, and deseneaza() applies them under one transform, from the shadow up to
 * the label.
 */
#include "style/desenbuton.h"

#include "style/inelfocus.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QFontMetricsF>
#include <QPainterPath>

QMarginsF DesenButon::margini()
{
    // The bottom gets the most room because the shadow is shifted 2 down.
    return QMarginsF(6, 4, 6, 8);
}

QFont DesenButon::font(const QFont &sistem)
{
    QFont f = sistem;
    f.setPixelSize(13);
    f.setWeight(QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    return f;
}

QSizeF DesenButon::marimeCapsula(double latimeEticheta)
{
    // An empty label gives 44 by 44, a circle; the width never falls below the height, so a radius
    // of half the height always fits.
    return QSizeF(std::max(0.0, latimeEticheta) + 2 * spatiuLateral, inaltime);
}

QString DesenButon::eticheta(const QString &text)
{
    QString rezultat;
    rezultat.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                // "A && B" becomes "A & B", while a lone or trailing "&" vanishes.
                rezultat.append(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        rezultat.append(text.at(i));
    }
    return rezultat;
}

double DesenButon::scara(const Stare &stare)
{
    const double faraApasare = 1 + 0.02 * stare.peste;
    // A full press reaches 0.98 whether hovered or not; hovered and half pressed gives 1.02 − 0.04
    // × 0.5 = 1.00.
    return faraApasare + (0.98 - faraApasare) * stare.apasat;
}

double DesenButon::opacitateGrafit(const Stare &stare)
{
    return 0.95 + 0.05 * stare.peste;
}

double DesenButon::spalareAlba(const Stare &stare)
{
    return 0.05 * stare.peste;
}

double DesenButon::opacitate(const Stare &stare)
{
    return stare.activ ? 1.0 : 0.45;
}

void DesenButon::deseneaza(QPainter &pictor, const QRectF &capsula, const Stare &stare, const QString &eticheta,
                           const QFont &font)
{
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);
    // Multiplied in, so that a fade already set by the caller still counts.
    pictor.setOpacity(pictor.opacity() * opacitate(stare));
    const QPointF centru = capsula.center();
    const double s = scara(stare);
    // Scales about the capsule's centre, so that it grows evenly on opposite sides.
    pictor.translate(centru);
    pictor.scale(s, s);
    pictor.translate(-centru);

    const double raza = capsula.height() / 2;
    QPainterPath forma;
    forma.addRoundedRect(capsula, raza, raza);
    Umbra::deseneaza(pictor, forma, QColor::fromRgbF(0, 0, 0, 0.4f), 4, QPointF(0, 2));

    QColor g = grafit();
    g.setAlphaF(float(opacitateGrafit(stare)));
    pictor.fillPath(forma, g);
    if (spalareAlba(stare) > 0)
        pictor.fillPath(forma, QColor::fromRgbF(1, 1, 1, float(spalareAlba(stare))));
    const QRectF rama = capsula.adjusted(0.5, 0.5, -0.5, -0.5);
    if (stare.implicit) {
        QColor portocaliu = portocaliuAccent();
        portocaliu.setAlphaF(0.7f);
        pictor.setPen(QPen(portocaliu, 1));
    } else {
        pictor.setPen(QPen(QBrush(Tema::luciu(capsula)), 1));
    }
    pictor.setBrush(Qt::NoBrush);
    pictor.drawRoundedRect(rama, rama.height() / 2, rama.height() / 2);
    if (stare.focus)
        InelFocus::deseneaza(pictor, capsula, raza);

    pictor.setFont(font);
    pictor.setPen(stare.accent ? portocaliuAccent() : hartie());
    // Qualified because the parameter hides the function.
    pictor.drawText(capsula, Qt::AlignCenter, DesenButon::eticheta(eticheta));
    pictor.restore();
}
