#include "style/casetacamp.h"

#include "style/fonturi.h"
#include "style/inelfocus.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
QFont fontCaseta(const QFont &baza)
{
    return fontDin(baza, 15, QFont::Medium, 0.8);
}
} // namespace

CasetaCamp::CasetaCamp(std::function<QString()> text, QWidget *parinte)
    : QAbstractButton(parinte)
    , m_text(std::move(text))
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
    setFont(fontCaseta(font()));
}

QSize CasetaCamp::sizeHint() const
{
    const QFontMetricsF m(font());
    return QSize(int(std::ceil(m.horizontalAdvance(m_text()) + 32)), int(std::ceil(m.height() + 20)));
}

void CasetaCamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(1, 1, 1, 0.07f));
    p.drawRoundedRect(r, 12, 12);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08f), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
    if (InelFocus::arata(this))
        InelFocus::deseneazaInauntru(p, r, 12);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(16, 10, -16, -10), Qt::AlignCenter, m_text());
}

#include "moc_casetacamp.cpp"
