#include "style/desenfundal.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QRgba64>
#include <algorithm>
#include <climits>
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

namespace {

// 255·x·a / 255² per channel, rounded as the raster engine rounds when it scales a premultiplied
// pixel by a coverage or an inverse alpha.
uint inmultesteOctetiFundal(uint x, uint a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return uint(t) | uint(t >> 24);
}

// The coverage of one dot, 2.5 pixels wide at a whole pixel, as the antialiased raster fills it:
// every dot of an unscaled canvas has exactly this one, only its colour differs.
const QImage &acoperirePunct()
{
    static const QImage acoperire = [] {
        QImage img(3, 3, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0, 0, 2.5, 2.5));
        return img;
    }();
    return acoperire;
}

// The dots of an unscaled canvas drawn a row at a time: each row's dots are laid into one strip
// as the painter would have blended each of their pixels (the colour premultiplied as the painter
// takes it, scaled by the coverage), and the strip is drawn over the ground, which blends every
// pixel exactly as the dot's own fill would. A canvas of fifteen hundred dots costs thirty images
// instead of fifteen hundred antialiased ellipses. False where the painter could not give the
// same pixels that way (scaled, another engine or target, a composition other than the usual).
bool deseneazaPunctelePeRanduri(QPainter &pictor, const QList<DesenFundal::Punct> &puncte, const QRectF &deDesenat)
{
    if (!pictor.paintEngine() || pictor.paintEngine()->type() != QPaintEngine::Raster
        || pictor.compositionMode() != QPainter::CompositionMode_SourceOver || pictor.opacity() != 1.0)
        return false;
    const QPaintDevice *tinta = pictor.paintEngine()->paintDevice();
    if (!tinta || tinta->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage *>(tinta)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform t = pictor.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return false;
    const QImage &acoperire = acoperirePunct();
    int i = 0;
    while (i < puncte.size()) {
        // One row: the dots sharing a top edge, left to right, 26 points apart.
        const double sus = puncte.at(i).patrat.top();
        int sfarsit = i;
        while (sfarsit < puncte.size() && puncte.at(sfarsit).patrat.top() == sus)
            ++sfarsit;
        int stanga = INT_MAX;
        int dreapta = INT_MIN;
        for (int j = i; j < sfarsit; ++j) {
            const QRectF &r = puncte.at(j).patrat;
            if (r.left() != std::round(r.left()) || r.top() != std::round(r.top()) || r.size() != QSizeF(2.5, 2.5))
                return false;
            if (!r.intersects(deDesenat))
                continue;
            stanga = std::min(stanga, int(r.left()));
            dreapta = std::max(dreapta, int(r.left()) + acoperire.width());
        }
        if (stanga < dreapta) {
            QImage rand(dreapta - stanga, acoperire.height(), QImage::Format_ARGB32_Premultiplied);
            rand.fill(Qt::transparent);
            for (int j = i; j < sfarsit; ++j) {
                const DesenFundal::Punct &punct = puncte.at(j);
                if (!punct.patrat.intersects(deDesenat))
                    continue;
                const uint culoare = qPremultiply(punct.culoare.rgba64()).toArgb32();
                const int x0 = int(punct.patrat.left()) - stanga;
                for (int y = 0; y < acoperire.height(); ++y) {
                    const auto *a = reinterpret_cast<const QRgb *>(acoperire.constScanLine(y));
                    auto *d = reinterpret_cast<QRgb *>(rand.scanLine(y)) + x0;
                    for (int x = 0; x < acoperire.width(); ++x) {
                        const uint c = qAlpha(a[x]);
                        d[x] = c == 255 ? culoare : inmultesteOctetiFundal(culoare, c);
                    }
                }
            }
            pictor.drawImage(QPoint(stanga, int(sus)), rand);
        }
        i = sfarsit;
    }
    return true;
}

} // namespace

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
    const QList<Punct> toate = puncte(marime, scara);
    if (scara <= 1 && deseneazaPunctelePeRanduri(pictor, toate, deDesenat))
        return;
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);
    pictor.setPen(Qt::NoPen);
    for (const Punct &punct : toate) {
        if (!punct.patrat.intersects(deDesenat))
            continue;
        pictor.setBrush(punct.culoare);
        pictor.drawEllipse(punct.patrat);
    }
    pictor.restore();
}
