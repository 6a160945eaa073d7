#include "style/casetacamp.h"

#include "style/desencamp.h"
#include "style/fonturi.h"
#include "style/inelfocus.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
// The chevron sits close to the text: a date box shares its row with two others.
constexpr int latimeSageataCaseta = 26;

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
    setAttribute(Qt::WA_Hover);
    setFont(fontCaseta(font()));
}

QSize CasetaCamp::sizeHint() const
{
    const QFontMetricsF m(font());
    return QSize(int(std::ceil(m.horizontalAdvance(m_text()) + 12 + latimeSageataCaseta)), int(std::ceil(m.height() + 20)));
}

void CasetaCamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF r = QRectF(rect());
    DesenCamp::Stare stare;
    stare.activ = isEnabled();
    stare.peste = isEnabled() && (underMouse() || isDown());
    stare.focus = InelFocus::arata(this);
    DesenCamp::deseneaza(p, r, stare);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r.adjusted(12, 10, -latimeSageataCaseta, -10), Qt::AlignCenter, m_text());
    // It opens a list or a calendar, as a list box does.
    QColor sageata = palette().color(QPalette::WindowText);
    sageata.setAlphaF(isEnabled() ? 0.75f : 0.35f);
    DesenCamp::sageataJos(p, QPointF(r.right() - latimeSageataCaseta / 2.0 - 2, r.center().y()), sageata);
}

#include "moc_casetacamp.cpp"
