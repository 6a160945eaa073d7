/*
 * Draws the glass capsule of a magnifier over an entry. acoperire works out the enlarged
 * rectangle, which decides whether anything is drawn and is handed to the shadow helper, while the
 * fill, rim and highlight are laid out at the entry's own size and stretched by the painter onto
 * that same rectangle.
 */
#include "style/sticla.h"

#include "style/umbra.h"

#include <QLinearGradient>

QRectF Sticla::acoperire(const QRectF &intrare, const QSizeF &marire)
{
    // An entry of 100 by 20 at the origin, enlarged by 1.12 and 1.18, becomes 112 by 23.6 with its
    // corner at (-6, -1.8).
    const QSizeF s(intrare.width() * marire.width(), intrare.height() * marire.height());
    return QRectF(intrare.center() - QPointF(s.width() / 2, s.height() / 2), s);
}

void Sticla::deseneaza(QPainter &pictor, const QRectF &intrare, const QSizeF &marire)
{
    const QRectF r = acoperire(intrare, marire);
    if (r.isEmpty())
        return;
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);
    Umbra::deseneazaCuUmbra(
        pictor, r,
        [&](QPainter &p) {
            // Drawn at the entry's size and scaled as a whole, as the rim and highlight would be.
            p.translate(r.center());
            // The transforms reach a point in reverse order: the entry's centre goes to the
            // origin, is scaled there, then moves back.
            p.scale(marire.width(), marire.height());
            p.translate(-intrare.center());
            const QRectF e = intrare;
            const double raza = std::min(e.width(), e.height()) / 2;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgbF(1, 1, 1, 0.07f));
            p.drawRoundedRect(e, raza, raza);

            QLinearGradient rama(e.topLeft(), e.bottomLeft());
            rama.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.55f));
            rama.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.08f));
            rama.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.25f));
            // Inset by half the pen's width, so the stroke stays within the fill.
            const QRectF interior = e.adjusted(0.5, 0.5, -0.5, -0.5);
            p.setPen(QPen(QBrush(rama), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(interior, interior.height() / 2, interior.height() / 2);

            const QRectF lumina(e.left() + 10, e.top() + 2, std::max(0.0, e.width() - 20), 12);
            QLinearGradient sus(lumina.topLeft(), lumina.bottomLeft());
            sus.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.22f));
            sus.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(sus);
            p.drawRoundedRect(lumina, 6, 6);
        },
        QColor::fromRgbF(0, 0, 0, 0.35f), 6, QPointF(0, 3));
    pictor.restore();
}
