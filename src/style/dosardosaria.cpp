/*
 * Draws a folder card and animates two progress values, one for the sheet and one for the front,
 * as the pointer enters and leaves the card. Pointer events go through setDeschis, which restarts
 * both animation groups from the values last drawn; each tick stores a new value and asks for a
 * repaint. paintEvent turns the values into shapes, painted from back to front. Clicks and keys
 * only emit clicked and leave the open state alone.
 */
#include "style/dosardosaria.h"

#include "style/geometriedosar.h"
#include "style/inelfocus.h"
#include "style/umbra.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPauseAnimation>
#include <cmath>

namespace {

// Left, top, right, bottom. A card 100 wide is 82 high, so sizeHint gives 120 by 104.
const QMarginsF margini(10, 8, 10, 14);

// Rises steeply and arrives gently, because the second control point is already at full height.
QEasingCurve curbaDosar()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.22, 0.61), QPointF(0.36, 1), QPointF(1, 1));
    return c;
}

// Scales the alpha the colour already has instead of replacing it: 0.5 with 0.95 gives 0.475.
QColor cuOpacitate(QColor c, double a)
{
    c.setAlphaF(float(c.alphaF() * a));
    return c;
}

} // namespace

// Each group is the parent of its pause and animation, so the class must declare the group before
// those two pointers.
DosarDosaria::DosarDosaria(bool plin, std::optional<QString> pictograma, std::optional<QString> textFila,
                           double latime, QColor portocaliu, QColor portocaliuInchis, QWidget *parinte)
    : QWidget(parinte)
    , m_plin(plin)
    , m_pictograma(std::move(pictograma))
    , m_textFila(std::move(textFila))
    , m_latime(latime)
    , m_portocaliu(portocaliu)
    , m_portocaliuInchis(portocaliuInchis)
    , m_pauzaFoaie(new QPauseAnimation(&m_grupFoaie))
    , m_animatieFoaie(new QVariantAnimation(&m_grupFoaie))
    , m_pauzaFata(new QPauseAnimation(&m_grupFata))
    , m_animatieFata(new QVariantAnimation(&m_grupFata))
{
    // Without tracking, move events come only while a button is held, and hovering would not open
    // the folder.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // A folder without a tab is only a picture to a screen reader; callers name it then.
    if (m_textFila)
        setAccessibleName(*m_textFila);
    // The groups run their members in the order added, so the pause has to go in first to delay
    // the movement.
    m_grupFoaie.addAnimation(m_pauzaFoaie);
    m_grupFoaie.addAnimation(m_animatieFoaie);
    m_grupFata.addAnimation(m_pauzaFata);
    m_grupFata.addAnimation(m_animatieFata);
    m_animatieFoaie->setDuration(560);
    m_animatieFata->setDuration(520);
    for (QVariantAnimation *a : {m_animatieFoaie, m_animatieFata}) {
        a->setEasingCurve(curbaDosar());
        a->setStartValue(0.0);
        a->setEndValue(0.0);
    }
    // Only a running animation moves the card; re-aiming a stopped one also reports values.
    connect(m_animatieFoaie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_animatieFoaie->state() != QAbstractAnimation::Running)
            return;
        m_foaie = v.toDouble();
        update();
    });
    connect(m_animatieFata, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_animatieFata->state() != QAbstractAnimation::Running)
            return;
        m_fata = v.toDouble();
        update();
    });
}

// Hover and click tests use this rectangle, not the whole widget, so the shadow margins do not
// react to the pointer.
QRectF DosarDosaria::cadruCard() const
{
    return QRectF(margini.left(), margini.top(), m_latime, 0.82 * m_latime);
}

QSize DosarDosaria::sizeHint() const
{
    const QRectF r = cadruCard().marginsAdded(margini);
    return QSize(int(std::ceil(r.width())), int(std::ceil(r.height())));
}

// The group is stopped first, so the values reported while start and end are being set are dropped
// by the state checks in the constructor. Starting from the current value lets a reversal go on
// without a jump: a sheet at 0.4 that must close runs from 0.4 to 0, over the full duration.
void DosarDosaria::porneste(QSequentialAnimationGroup &grup, QPauseAnimation *pauza, QVariantAnimation &animatie,
                            double deLa, bool deschis, int intarziereMs)
{
    grup.stop();
    pauza->setDuration(intarziereMs);
    animatie.setStartValue(deLa);
    animatie.setEndValue(deschis ? 1.0 : 0.0);
    grup.start();
}

void DosarDosaria::setDeschis(bool deschis)
{
    // Each pointer move calls this, and restarting without a change would set the animations back
    // again and again.
    if (deschis == m_deschis)
        return;
    m_deschis = deschis;
    // Opening: the front goes first and the sheet follows; closing: the sheet sinks first.
    porneste(m_grupFoaie, m_pauzaFoaie, *m_animatieFoaie, m_foaie, deschis, deschis ? 60 : 0);
    // Opening, the front ends after 520 ms and the sheet after 60 + 560 = 620; closing, the sheet
    // ends after 560 and the front after 210 + 520 = 730.
    porneste(m_grupFata, m_pauzaFata, *m_animatieFata, m_fata, deschis, deschis ? 0 : 210);
}

void DosarDosaria::mouseMoveEvent(QMouseEvent *eveniment)
{
    setDeschis(cadruCard().contains(eveniment->position()));
}

void DosarDosaria::leaveEvent(QEvent *)
{
    // Once the pointer is outside the widget no move event comes to close the folder.
    setDeschis(false);
}

void DosarDosaria::mousePressEvent(QMouseEvent *eveniment)
{
    m_apasat = eveniment->button() == Qt::LeftButton && cadruCard().contains(eveniment->position());
}

void DosarDosaria::mouseReleaseEvent(QMouseEvent *eveniment)
{
    // The mark is cleared whatever the outcome, so a click needs both press and release on the
    // card; sliding off before the release cancels it.
    if (std::exchange(m_apasat, false) && eveniment->button() == Qt::LeftButton &&
        cadruCard().contains(eveniment->position()))
        emit clicked();
}

void DosarDosaria::keyPressEvent(QKeyEvent *eveniment)
{
    switch (eveniment->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        eveniment->accept();
        emit clicked();
        return;
    default:
        QWidget::keyPressEvent(eveniment);
    }
}

void DosarDosaria::focusInEvent(QFocusEvent *eveniment)
{
    update();
    QWidget::focusInEvent(eveniment);
}

void DosarDosaria::focusOutEvent(QFocusEvent *eveniment)
{
    update();
    QWidget::focusOutEvent(eveniment);
}

void DosarDosaria::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (InelFocus::arata(this))
        InelFocus::deseneaza(p, cadruCard(), 0.06 * m_latime);
    // The focus ring above needs widget coordinates; from here on the origin is the card's top
    // left corner.
    p.translate(cadruCard().topLeft());
    // The sheet's progress is already worked into these measures, while the front's enters through
    // the transform further down.
    const GeometrieDosar::Masuri m = GeometrieDosar::masuri(m_latime, m_foaie, m_plin);

    // The back.
    QLinearGradient spate(m.card.topLeft(), m.card.bottomLeft());
    spate.setColorAt(0, cuOpacitate(m_portocaliuInchis, 0.95));
    spate.setColorAt(1, m_portocaliuInchis);
    p.fillPath(GeometrieDosar::formaSpate(m.card), spate);

    // The sheet.
    QPainterPath foaie;
    foaie.addRoundedRect(m.foaie, m.razaFoaie, m.razaFoaie);
    Umbra::deseneaza(p, foaie, QColor::fromRgbF(0, 0, 0, 0.15f), 2, QPointF(0, 1));
    p.fillPath(foaie, QColor::fromRgbF(0.97f, 0.96f, 0.94f));
    if (m_textFila) {
        QFont f = font();
        // Qt refuses a pixel size of 0, which rounding could give on a very small folder.
        f.setPixelSize(std::max(1, int(std::lround(m.marimeText))));
        f.setWeight(QFont::DemiBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        p.setFont(f);
        p.setPen(QColor(42, 38, 34));
        const QFontMetricsF metrica(f);
        p.drawText(QRectF(m.foaie.left(), m.foaie.top() + m.distantaText, m.foaie.width(), metrica.height()),
                   Qt::AlignHCenter | Qt::AlignTop, *m_textFila);
    }

    // The front, tilted and flattened about its bottom edge.
    p.save();
    // The true adds the tilt to the translation already set; without it the front would land at
    // the widget's corner. The shadow, rim and icon drawn before the restore tilt along with it.
    p.setTransform(GeometrieDosar::transformareFata(m.fata, m_fata), true);
    QPainterPath fata;
    fata.addRoundedRect(m.fata, m.razaFata, m.razaFata);
    Umbra::deseneaza(p, fata, QColor::fromRgbF(0, 0, 0, 0.35f), 6, QPointF(0, 4));
    QLinearGradient umplere(m.fata.topLeft(), m.fata.bottomLeft());
    umplere.setColorAt(0, cuOpacitate(m_portocaliu, 0.98));
    umplere.setColorAt(1, QColor(224, 138, 53));
    p.fillPath(fata, umplere);
    QLinearGradient rama(m.fata.topLeft(), m.fata.bottomLeft());
    rama.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.35f));
    // The white rim is gone by the middle: a quarter of the way down its opacity is 0.175.
    rama.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0));
    rama.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    // A pen 1 wide reaches half a point to each side of its path, so the inset keeps the stroke
    // within the front; the radius shrinks by the same half to stay parallel to the edge.
    const QRectF interior = m.fata.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QBrush(rama), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(interior, m.razaFata - 0.5, m.razaFata - 0.5);

    if (m_pictograma) {
        const QIcon icon = QIcon::fromTheme(*m_pictograma);
        const int latura = int(std::lround(m.marimeSimbol));
        const double scara = devicePixelRatioF();
        QPixmap glifa = icon.pixmap(QSize(latura, latura), scara);
        // An icon name the theme does not have gives a null pixmap, and the front stays plain.
        if (!glifa.isNull()) {
            auto tinteaza = [&](const QColor &c) {
                QPixmap t = glifa;
                QPainter tp(&t);
                // SourceIn keeps the glyph's alpha and replaces its colour. It works on a copy, so
                // glifa can be tinted again.
                tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tp.fillRect(t.rect(), c);
                return t;
            };
            const QPointF centru = m.fata.center();
            p.translate(centru);
            // Stretches the icon's height about the front's centre, to 1.075 times at half
            // progress.
            p.scale(1, 1 + 0.15 * m_fata);
            p.translate(-centru);
            const QRectF loc(centru.x() - latura / 2.0, centru.y() - latura / 2.0, latura, latura);
            // A light copy one point lower and a dark one a point higher show as thin edges around
            // the tinted glyph, which must come last to lie over both.
            p.drawPixmap(loc.translated(0, 1), tinteaza(QColor::fromRgbF(1, 1, 1, 0.35f)), QRectF(glifa.rect()));
            p.drawPixmap(loc.translated(0, -1), tinteaza(QColor::fromRgbF(0, 0, 0, 0.25f)), QRectF(glifa.rect()));
            p.drawPixmap(loc, tinteaza(cuOpacitate(m_portocaliuInchis, 0.55)), QRectF(glifa.rect()));
        }
    }
    p.restore();
}

#include "moc_dosardosaria.cpp"
