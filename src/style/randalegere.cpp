/*
 * Draws and drives a row of options whose frames, labels and chosen index come from virtual
 * methods. Pointer events change the hovered option, while a click or Enter writes a choice and
 * then reads it back from the subclass. For each of the two animations only the starting values
 * are stored; the current frame, opacity and scale are computed from its progress when painting. A
 * change made in mid-flight therefore first records what is drawn now, then stops the animation,
 * sets the new target and restarts.
 */
#include "style/randalegere.h"

#include "style/arc.h"
#include "style/inelfocus.h"
#include "style/sticla.h"
#include "style/tema.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

QRectF interpoleazaRandAlegere(const QRectF &a, const QRectF &b, double t)
{
    return QRectF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
                  a.height() + (b.height() - a.height()) * t);
}

} // namespace

RandAlegere::RandAlegere(QWidget *parinte)
    : QWidget(parinte)
{
    // Tab reaches the row; a click chooses without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    m_animatieAles.setStartValue(0.0);
    m_animatieAles.setEndValue(1.0);
    m_animatieAles.setDuration(Arc::durataAlesMs());
    m_animatieAles.setEasingCurve(Arc::curbaAles());
    m_animatiePeste.setStartValue(0.0);
    m_animatiePeste.setEndValue(1.0);
    m_animatiePeste.setDuration(Arc::durataPesteMs());
    m_animatiePeste.setEasingCurve(Arc::curbaPeste());
    // The ticks only ask for a repaint; paintEvent() works out the positions itself.
    for (QVariantAnimation *a : {&m_animatieAles, &m_animatiePeste})
        connect(a, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

std::optional<int> RandAlegere::dupaIesire(std::optional<int> peste, int iesita)
{
    // Going from option 1 to 2, the hover is already 2 when the leave of 1 arrives, so 2 is kept;
    // leaving 2 itself clears it.
    return peste == iesita ? std::nullopt : peste;
}

std::optional<int> RandAlegere::dupaTasta(int focalizata, int numar, int tasta)
{
    if (numar <= 0)
        return std::nullopt;
    switch (tasta) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // At either end the result is the same option rather than none, so the key still counts as
        // handled.
        return std::max(0, focalizata - 1);
    case Qt::Key_Right:
    case Qt::Key_Down:
        return std::min(numar - 1, focalizata + 1);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return numar - 1;
    default:
        return std::nullopt;
    }
}

double RandAlegere::progresAles() const
{
    // A stopped animation counts as finished, which puts the capsule on its target.
    return m_animatieAles.state() == QAbstractAnimation::Running ? m_animatieAles.currentValue().toDouble() : 1.0;
}

double RandAlegere::progresPeste() const
{
    return m_animatiePeste.state() == QAbstractAnimation::Running ? m_animatiePeste.currentValue().toDouble() : 1.0;
}

QRectF RandAlegere::capsulaAleasa() const
{
    const QRectF tinta = cadruOptiune(m_afisata);
    // With no earlier frame to slide from, the capsule stands directly on the chosen option; with
    // no chosen option the frame is null and nothing is painted.
    if (tinta.isNull() || m_alesDe.isNull())
        return tinta;
    return interpoleazaRandAlegere(m_alesDe, tinta, progresAles());
}

QRectF RandAlegere::lupa() const
{
    // Once the pointer has left, the lens keeps its starting frame and only fades. When it appears
    // from nothing, it starts on the hovered option instead of sliding in.
    const QRectF tinta = m_peste ? cadruOptiune(*m_peste) : m_lupaDe;
    const QRectF de = m_lupaDe.isNull() ? tinta : m_lupaDe;
    return interpoleazaRandAlegere(de, tinta, progresPeste());
}

double RandAlegere::opacitateLupa() const
{
    const double tinta = m_peste ? 1.0 : 0.0;
    return std::clamp(m_opacitateLupaDe + (tinta - m_opacitateLupaDe) * progresPeste(), 0.0, 1.0);
}

double RandAlegere::scaraLa(int index) const
{
    // Halfway into entering an option at rest the scale is 1.07. An index without a recorded start
    // counts as 1.0.
    const double tinta = m_peste == index ? 1.14 : 1.0;
    const double de = m_scaraDe.value(index, 1.0);
    return de + (tinta - de) * progresPeste();
}

void RandAlegere::setPeste(std::optional<int> nou)
{
    if (nou == m_peste)
        return;
    // Every moving piece starts from where it is drawn now.
    const QRectF lupaAcum = opacitateLupa() > 0 ? lupa() : QRectF();
    const double opacitateAcum = opacitateLupa();
    QList<double> scari;
    for (int i = 0; i < numarOptiuni(); ++i)
        scari.append(scaraLa(i));
    // Stopping makes the progress read as 1, so the values above must be taken first, or the
    // pieces would jump to their old targets.
    m_animatiePeste.stop();
    m_lupaDe = lupaAcum;
    m_opacitateLupaDe = opacitateAcum;
    m_scaraDe = scari;
    m_peste = nou;
    m_animatiePeste.start();
    update();
}

void RandAlegere::intraLa(int index)
{
    setPeste(index);
}

void RandAlegere::ieseDin(int index)
{
    setPeste(dupaIesire(m_peste, index));
}

void RandAlegere::aseazaCapsula()
{
    // With the animation stopped, the capsule is drawn at whatever frame its option has now.
    m_animatieAles.stop();
    update();
}

void RandAlegere::reimprospateaza()
{
    const int nou = indexAles();
    if (nou == m_afisata)
        return;
    // Taken before the stop and the new index, since both change what capsulaAleasa() returns.
    const QRectF acum = m_afisata >= 0 ? capsulaAleasa() : QRectF();
    m_animatieAles.stop();
    m_alesDe = acum;
    m_afisata = nou;
    afisataSchimbata();
    // When nothing is chosen, the keyboard position stays where it was.
    if (nou >= 0) {
        m_focalizata = nou;
        focalizataSchimbata();
    }
    // A hidden row, or one that had no capsule, takes the new state without a slide.
    if (!acum.isNull() && isVisible())
        m_animatieAles.start();
    update();
}

void RandAlegere::scrieAlegerea(int index)
{
    // The choice is read back through indexAles(), so the capsule moves only if the subclass's
    // state really changed.
    alege(index);
    reimprospateaza();
}

std::optional<int> RandAlegere::optiuneLa(const QPointF &punct) const
{
    for (int i = 0; i < numarOptiuni(); ++i) {
        const QRectF c = cadruOptiune(i);
        QPainterPath forma;
        // The hit area is the rounded capsule, so the corners of the frame do not count.
        forma.addRoundedRect(c, c.height() / 2, c.height() / 2);
        if (forma.contains(punct))
            return i;
    }
    return std::nullopt;
}

void RandAlegere::mouseMoveEvent(QMouseEvent *eveniment)
{
    const std::optional<int> aici = optiuneLa(eveniment->position());
    if (aici == m_peste)
        return;
    const std::optional<int> inainte = m_peste;
    // The new option's enter comes first; the old option's leave then finds it already replaced.
    if (aici)
        intraLa(*aici);
    if (inainte)
        ieseDin(*inainte);
}

void RandAlegere::leaveEvent(QEvent *)
{
    if (m_peste)
        ieseDin(*m_peste);
}

void RandAlegere::mousePressEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() == Qt::LeftButton)
        m_apasata = optiuneLa(eveniment->position());
}

void RandAlegere::mouseReleaseEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() != Qt::LeftButton)
        return;
    // Clears the pressed option on every left release. The choice is made only if the release
    // falls on the same option as the press, so dragging away cancels it.
    const auto apasata = std::exchange(m_apasata, std::nullopt);
    if (apasata && optiuneLa(eveniment->position()) == apasata)
        scrieAlegerea(*apasata);
}

void RandAlegere::focusInEvent(QFocusEvent *eveniment)
{
    // The keyboard starts on the option shown.
    if (m_afisata >= 0)
        m_focalizata = m_afisata;
    focalizataSchimbata();
    update();
    QWidget::focusInEvent(eveniment);
}

void RandAlegere::focusOutEvent(QFocusEvent *eveniment)
{
    update();
    QWidget::focusOutEvent(eveniment);
}

void RandAlegere::keyPressEvent(QKeyEvent *eveniment)
{
    // Arrows, Home and End move only the keyboard position; the choice waits for Enter or Space.
    if (const std::optional<int> noua = dupaTasta(m_focalizata, numarOptiuni(), eveniment->key())) {
        m_focalizata = *noua;
        focalizataSchimbata();
        update();
        eveniment->accept();
        return;
    }
    switch (eveniment->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (numarOptiuni() > 0) {
            scrieAlegerea(m_focalizata);
            eveniment->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(eveniment);
}

void RandAlegere::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QRectF fundal = cadruFundal();
    deseneazaFundal(p, fundal);
    // Half a pixel inwards, so the one-pixel pen covers whole pixels instead of straddling two.
    const QRectF rama = fundal.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QBrush(Tema::luciu(fundal)), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rama, rama.height() / 2, rama.height() / 2);

    const QRectF ales = capsulaAleasa();
    if (!ales.isNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(portocaliuAccent());
        p.drawRoundedRect(ales, ales.height() / 2, ales.height() / 2);
    }

    for (int i = 0; i < numarOptiuni(); ++i) {
        const QRectF c = cadruOptiune(i);
        const double scara = scaraLa(i);
        p.save();
        // Moving the centre to the origin and back makes the label grow around its own middle.
        p.translate(c.center());
        p.scale(scara, scara);
        p.translate(-c.center());
        deseneazaOptiune(p, i, i == m_afisata);
        p.restore();
    }

    // The number of options may have dropped below the remembered position, hence the bound.
    if (InelFocus::arata(this) && m_focalizata < numarOptiuni()) {
        const QRectF c = cadruOptiune(m_focalizata);
        InelFocus::deseneaza(p, c, c.height() / 2);
    }

    // The lens is painted last so that it lies over the labels and the focus ring.
    const double opacitate = opacitateLupa();
    if (opacitate > 0) {
        p.save();
        p.setOpacity(opacitate);
        Sticla::deseneaza(p, lupa(), Sticla::marireMeniu);
        p.restore();
    }
}

#include "moc_randalegere.cpp"
