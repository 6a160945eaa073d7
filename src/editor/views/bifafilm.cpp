/*
 * Draws two controls of the film section: a round tick with a title and a second line, and a cover
 * box with a picture or a placeholder text. Neither holds the user's choice itself. The tick reads
 * and writes it through its Legatura, while the box draws what setDate() gave it and reports
 * choosing and deleting through callbacks. After a change made elsewhere, the caller therefore has
 * to call reimprospateaza() on the tick or setDate() on the box.
 */
#include "editor/views/bifafilm.h"

#include "editor/views/zonatragere.h"
#include "style/asezareimagine.h"
#include "style/fonturi.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QFont fontBifaFilm(const QFont &baza, int marime, QFont::Weight greutate, double spatiere)
{
    return fontDin(baza, marime, greutate, spatiere);
}

// The dark base of every cover box.
QColor fundalCasetaCoperta()
{
    return QColor(36, 34, 32);
}

} // namespace

// ---- BifaFilm ----

BifaFilm::BifaFilm(QString titlu, QString detaliu, Legatura<bool> ales, std::optional<QString> motiv, QWidget *parinte)
    : QAbstractButton(parinte)
    , m_titlu(std::move(titlu))
    , m_detaliu(std::move(detaliu))
    , m_ales(std::move(ales))
    , m_motiv(std::move(motiv))
{
    setObjectName(QStringLiteral("bifaFilm"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_titlu);
    setEnabled(!blocata());
    m_bifare.setDuration(150);
    m_bifare.setEasingCurve(QEasingCurve::OutCubic);
    // Start and end hold the same value, so the tick first appears in its settled state; it
    // animates only when the value changes later.
    m_bifare.setStartValue(bifata() ? 1.0 : 0.0);
    m_bifare.setEndValue(bifata() ? 1.0 : 0.0);
    connect(&m_bifare, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (blocata())
            return;
        // Writes the opposite value and then reads it back through reimprospateaza(), so if the
        // write is not accepted, the tick goes on showing the real value.
        m_ales.scrie(!m_ales.citeste());
        reimprospateaza();
    });
}

void BifaFilm::setMotiv(const std::optional<QString> &motiv)
{
    if (m_motiv == motiv)
        return;
    m_motiv = motiv;
    setEnabled(!blocata());
    // sizeHint() measures the second line, whose text may change with the reason, so the layout
    // has to ask again.
    updateGeometry();
    reimprospateaza();
}

void BifaFilm::reimprospateaza()
{
    const double tinta = bifata() ? 1.0 : 0.0;
    // A call that does not change the target leaves a running animation alone. Otherwise the new
    // one starts from the value on screen: a tick switched back at 0.6 on its way to 1 goes from
    // 0.6 down to 0, without a jump.
    if (m_bifare.endValue().toDouble() != tinta) {
        const double acum = m_bifare.currentValue().toDouble();
        m_bifare.stop();
        m_bifare.setStartValue(acum);
        m_bifare.setEndValue(tinta);
        m_bifare.start();
    }
    update();
}

QFont BifaFilm::fontTitlu() const
{
    return fontBifaFilm(font(), 15, QFont::DemiBold, 0.35);
}

QFont BifaFilm::fontDetaliu() const
{
    return fontBifaFilm(font(), 13, QFont::Normal, 0.35);
}

QSize BifaFilm::sizeHint() const
{
    const QFontMetricsF titlu(fontTitlu());
    const QFontMetricsF detaliu(fontDetaliu());
    // 15 for the circle, 10 for the gap, then the wider of the two lines. Lines of 120.3 and 90
    // give 145.3, rounded up to 146, plus 8 to spare: 154. paintEvent() starts the text at the
    // same 25.
    const double latime = 15 + 10 + std::max(titlu.horizontalAdvance(m_titlu), detaliu.horizontalAdvance(randDoi()));
    const double inaltime = titlu.height() + 2 + detaliu.height();
    return {int(std::ceil(latime)) + 8, int(std::ceil(inaltime)) + 2};
}

void BifaFilm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double progres = m_bifare.currentValue().toDouble();
    const QColor accent = portocaliuAccent();
    const QColor secundar = Tema::textSecundar().rezolva(palette());

    // The outline is 1.5 wide, half of it outside this rectangle, so the circle takes up exactly 0
    // to 15 across.
    const QRectF bifa(0.75, 3.75, 13.5, 13.5);
    QPainterPath cerc;
    cerc.addEllipse(bifa);
    // The progress fades in both the glow and the fill, while the outline changes colour at the
    // halfway point. At 0.4 the glow has an opacity of 0.2, the fill 0.4, and the outline is still
    // grey.
    if (progres > 0) {
        QColor stralucire = accent;
        stralucire.setAlphaF(0.5f * float(progres));
        Umbra::deseneaza(p, cerc, stralucire, 4, {});
        QColor umplere = accent;
        umplere.setAlphaF(float(progres));
        p.fillPath(cerc, umplere);
    }
    QColor margine = secundar;
    margine.setAlphaF(0.7f);
    const QColor chenar = progres >= 0.5 ? accent : margine;
    p.setPen(QPen(chenar, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(bifa);
    if (hasFocus()) {
        p.setPen(QPen(accent, 1));
        p.drawEllipse(bifa.adjusted(-2.5, -2.5, 2.5, 2.5));
    }

    const double x = 15 + 10;
    const QFontMetricsF mt(fontTitlu());
    p.setFont(fontTitlu());
    QColor titlu = palette().color(QPalette::WindowText);
    // Only the title is dimmed; the second line keeps its usual colour.
    if (blocata())
        titlu.setAlphaF(0.4f);
    p.setPen(titlu);
    p.drawText(QRectF(x, 0, width() - x, mt.height()), Qt::AlignLeft | Qt::AlignVCenter, m_titlu);
    p.setFont(fontDetaliu());
    p.setPen(secundar);
    p.drawText(QRectF(x, mt.height() + 2, width() - x, height() - mt.height() - 2), Qt::AlignLeft | Qt::AlignTop,
               randDoi());
}

// ---- CasetaCoperta ----

CasetaCoperta::CasetaCoperta(Date date, QWidget *parinte)
    : QWidget(parinte)
    , m_date(std::move(date))
    , m_buton(new ButonSterge([this] {
        // The callback is looked up at the moment of the click, so the button follows the latest
        // setDate() and does nothing when there is none.
        if (m_date.sterge)
            m_date.sterge();
    }, this))
{
    setObjectName(QStringLiteral("casetaCoperta"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts call heightForWidth() only when the size policy says that the height depends on the
    // width.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    m_buton->hide();
}

void CasetaCoperta::setDate(Date date)
{
    m_date = std::move(date);
    actualizeazaButon();
    updateGeometry();
    update();
}

ButonSterge *CasetaCoperta::buton() const
{
    return m_buton->isVisible() ? m_buton : nullptr;
}

// The proportion is width over height, and one that is not positive counts as 1. A fixed width
// wins over the room available; otherwise an upright cover takes at most 72 and any other fills
// the room. With 200 available, an upright cover at 0.5625 measures 72 by 128.
QSizeF CasetaCoperta::marime(double spatiu) const
{
    const double proportie = m_date.proportie > 0 ? m_date.proportie : 1.0;
    double latime = spatiu;
    if (m_date.latime)
        latime = *m_date.latime;
    else if (m_date.vertical)
        latime = std::min(latime, 72.0);
    return {latime, latime / proportie};
}

int CasetaCoperta::heightForWidth(int latime) const
{
    return int(std::ceil(marime(latime).height()));
}

QSize CasetaCoperta::sizeHint() const
{
    const QSizeF m = marime(m_date.latime.value_or(m_date.vertical ? 72.0 : 160.0));
    return {int(std::ceil(m.width())), int(std::ceil(m.height()))};
}

QRectF CasetaCoperta::caseta() const
{
    const QSizeF m = marime(width());
    // Cut to the widget's real size. Painting, clicks and the button's place all use this
    // rectangle, so they agree even when the layout gives less room than asked for.
    return QRectF(0, 0, std::min(m.width(), double(width())), std::min(m.height(), double(height())));
}

// The button shows only under the pointer and only when deleting is possible. Hovering, new data
// and resizing each call this, since each can change its visibility or its place.
void CasetaCoperta::actualizeazaButon()
{
    const bool arata = m_peste && bool(m_date.sterge);
    if (arata) {
        const QRectF c = caseta();
        m_buton->move(int(c.right() - 4 - m_buton->width()), int(c.top() + 4));
        m_buton->raise();
    }
    m_buton->setVisible(arata);
}

void CasetaCoperta::enterEvent(QEnterEvent *eveniment)
{
    m_peste = true;
    actualizeazaButon();
    update();
    QWidget::enterEvent(eveniment);
}

void CasetaCoperta::leaveEvent(QEvent *eveniment)
{
    // Moving onto the delete button, which is a child, does not count as leaving, so the button
    // stays in place to be clicked.
    m_peste = false;
    actualizeazaButon();
    update();
    QWidget::leaveEvent(eveniment);
}

void CasetaCoperta::resizeEvent(QResizeEvent *eveniment)
{
    actualizeazaButon();
    QWidget::resizeEvent(eveniment);
}

void CasetaCoperta::mouseReleaseEvent(QMouseEvent *eveniment)
{
    // Choosing happens on release inside the box, so dragging away before letting go cancels it.
    // An upright cover may be narrower than the widget, and the area beside it does not choose.
    if (eveniment->button() == Qt::LeftButton && caseta().contains(eveniment->position()) && m_date.alege)
        m_date.alege();
}

void CasetaCoperta::keyPressEvent(QKeyEvent *eveniment)
{
    // Without a callback these keys go on to the default handling, like any other key.
    if ((eveniment->key() == Qt::Key_Space || eveniment->key() == Qt::Key_Return || eveniment->key() == Qt::Key_Enter)
        && m_date.alege) {
        m_date.alege();
        return;
    }
    QWidget::keyPressEvent(eveniment);
}

void CasetaCoperta::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF c = caseta();
    QPainterPath forma;
    forma.addRoundedRect(c, 8, 8);
    const bool areImagine = m_date.imagine && !m_date.imagine->isNull();

    if (m_date.aleasa) {
        QColor stralucire = portocaliuAccent();
        stralucire.setAlphaF(0.45f);
        Umbra::deseneaza(p, forma, stralucire, 8, {});
    } else {
        Umbra::deseneaza(p, forma, QColor::fromRgbF(0, 0, 0, 0.4f), 10, QPointF(0, 4));
    }

    p.save();
    // An unchosen picture is drawn at half strength, 0.9 under the pointer; a chosen cover and an
    // empty box are drawn in full. restore() ends both this opacity and the clip, which would
    // otherwise fade the border and cut off the focus ring outside the box.
    p.setOpacity(!m_date.aleasa && areImagine ? (m_peste ? 0.9 : 0.5) : 1.0);
    p.setClipPath(forma);
    p.fillRect(c, fundalCasetaCoperta());
    if (areImagine) {
        const QImage &imagine = *m_date.imagine;
        p.drawImage(AsezareImagine::centrata(imagine.size(), c), imagine);
    } else if (m_date.textGol) {
        QFont f = fontBifaFilm(font(), 13, QFont::DemiBold, 0.8);
        p.setFont(f);
        p.setPen(m_peste ? hartie() : Tema::textSecundar().rezolva(palette()));
        p.drawText(c.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, *m_date.textGol);
    }
    p.restore();

    const QRectF margine = c.adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_date.aleasa) {
        // The 2 pixel line is moved in by 1 and its radius reduced from 8 to 7, so it stays inside
        // the box and follows its corners.
        p.setPen(QPen(portocaliuAccent(), 2));
        p.drawRoundedRect(c.adjusted(1, 1, -1, -1), 7, 7);
    } else {
        // An empty box has no picture to brighten, so its border answers the pointer instead,
        // going from 0.12 to 0.35.
        const double alb = m_peste && !areImagine ? 0.35 : 0.12;
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, float(alb)), 1));
        p.drawRoundedRect(margine, 7.5, 7.5);
    }
    if (hasFocus()) {
        p.setPen(QPen(portocaliuAccent(), 1));
        p.drawRoundedRect(c.adjusted(-2, -2, 2, 2), 10, 10);
    }

    // The label appears only over a picture that can still be chosen. A text 38 wide and 16 high
    // gives a capsule of 58 by 26, whose radius of 13 makes the ends fully round.
    if (m_peste && !m_date.aleasa && areImagine) {
        QFont f = fontBifaFilm(font(), 13, QFont::DemiBold, 0.8);
        p.setFont(f);
        const QString text = QStringLiteral("Alege");
        const QFontMetricsF fm(f);
        const QSizeF m(fm.horizontalAdvance(text) + 20, fm.height() + 10);
        const QRectF capsula(c.center() - QPointF(m.width() / 2, m.height() / 2), m);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.6f));
        p.drawRoundedRect(capsula, capsula.height() / 2, capsula.height() / 2);
        p.setPen(hartie());
        p.drawText(capsula, Qt::AlignCenter, text);
    }
}

#include "moc_bifafilm.cpp"
