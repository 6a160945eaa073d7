#include "style/desenfundal.h"

#include <QLinearGradient>
#include <algorithm>
#include <cmath>

double DesenFundal::rotunjeste(double x)
{
    return std::round(x);
}

QList<DesenFundal::Punct> DesenFundal::puncte(const QSizeF &marime, double scara)
{
    const double w = marime.width();
    const double h = marime.height();
    const double p = scara > 1 ? 1.0 / scara : 1.0;
    QList<Punct> rezultat;
    if (h <= 13 || w <= 13)
        return rezultat;
    for (double y = 13; y < h; y += 26) {
        const double v = std::clamp((h - y) / (0.5 * h), 0.0, 1.0);
        const double s = v * v * (3 - 2 * v);
        const double f = 1 - 0.55 * (1 - s);
        const double dy = (y + 0.18 * h) / (0.75 * h);
        const double sus = rotunjeste((y - 1.25) / p) * p;
        for (double x = 13; x < w; x += 26) {
            const double dx = (x - 0.5 * w) / (0.4 * w);
            const double d = std::sqrt(dx * dx + dy * dy);
            const double a = d < 1 ? std::pow(1 - d, 1.5) : 0.0;
            QColor c = QColor::fromRgbF(float((111 + 96 * a) / 255), float((106 + 90 * a) / 255),
                                        float((84 + 76 * a) / 255), float((0.24 + 0.52 * a) * f));
            const double stanga = rotunjeste((x - 1.25) / p) * p;
            rezultat.append({QRectF(stanga, sus, 2.5, 2.5), a, c});
        }
    }
    return rezultat;
}

void DesenFundal::deseneaza(QPainter &pictor, const QSizeF &marime, double scara, const QRectF &zona)
{
    const QRectF tot(QPointF(0, 0), marime);
    const QRectF deDesenat = zona.isEmpty() ? tot : zona.intersected(tot);
    pictor.fillRect(deDesenat, QColor(16, 15, 13));
    QLinearGradient stralucire(QPointF(0, 0), QPointF(0, 0.3 * marime.height()));
    stralucire.setColorAt(0, QColor::fromRgbF(1.0f, 0.96f, 0.90f, 0.035f));
    stralucire.setColorAt(1, QColor::fromRgbF(1.0f, 0.96f, 0.90f, 0.0f));
    // Below its first 30 % the glow is fully transparent: painting it there would change nothing.
    const QRectF zonaStralucirii =
        QRectF(0, 0, marime.width(), std::ceil(0.3 * marime.height())).intersected(deDesenat);
    if (!zonaStralucirii.isEmpty())
        pictor.fillRect(zonaStralucirii, stralucire);
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);
    pictor.setPen(Qt::NoPen);
    for (const Punct &punct : puncte(marime, scara)) {
        if (!punct.patrat.intersects(deDesenat))
            continue;
        pictor.setBrush(punct.culoare);
        pictor.drawEllipse(punct.patrat);
    }
    pictor.restore();
}
