/*
 * Draws a 3 × 3 grid and turns a click into a cell number. dreptunghiCelula is the one source of
 * geometry, shared by painting and hit testing, so the two cannot drift apart.
 */
#include "app/views/grilarubik.h"

#include "app/views/desenecran.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr qreal spatiu = 4;
constexpr qreal margine = 6;
} // namespace

GrilaRubik::GrilaRubik(qreal latura, QWidget *parinte)
    : QWidget(parinte)
    , m_latura(latura)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void GrilaRubik::setCelula(std::optional<qint64> celula)
{
    // Skips the repaint when nothing changes, including none set over none.
    if (m_celula == celula)
        return;
    m_celula = celula;
    update();
}

void GrilaRubik::alege(int celula)
{
    // setCelula emits nothing, so code can set the mark silently. The signal here goes out even
    // when the cell was already marked.
    setCelula(celula);
    emit laAlegere(celula);
}

QSize GrilaRubik::sizeHint() const
{
    // With m_latura 40: 12 + 120 + 8 = 140.
    const int latura = qCeil(2 * margine + 3 * m_latura + 2 * spatiu);
    return {latura, latura};
}

QRectF GrilaRubik::dreptunghiCelula(int celula) const
{
    // Cell 5 is row 1, column 2; with m_latura 40 it starts at x = 94, y = 50.
    const int rand = celula / 3, coloana = celula % 3;
    return {margine + coloana * (m_latura + spatiu), margine + rand * (m_latura + spatiu), m_latura, m_latura};
}

void GrilaRubik::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.08f, 0.08f, 0.08f));
    p.drawRoundedRect(QRectF(QPointF(), sizeHint()), 9, 9);
    for (int i = 0; i < 9; ++i) {
        const QRectF r = dreptunghiCelula(i);
        // A value outside 0–8 marks no cell.
        const bool aleasa = m_celula && *m_celula == i;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 102));
        p.drawRoundedRect(r.translated(0, 1), 5, 5);
        p.setBrush(aleasa ? QColor::fromRgbF(1.0f, 0.6f, 0.2f) : QColor::fromRgbF(0.22f, 0.22f, 0.22f));
        p.setPen(QPen(DesenEcran::alb(aleasa ? 0.35 : 0.12), 1));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
}

void GrilaRubik::mouseReleaseEvent(QMouseEvent *e)
{
    // Releases in the gaps or margin match no cell and go to the base class.
    for (int i = 0; i < 9; ++i)
        if (dreptunghiCelula(i).contains(e->position())) {
            alege(i);
            return;
        }
    QWidget::mouseReleaseEvent(e);
}

#include "moc_grilarubik.cpp"
