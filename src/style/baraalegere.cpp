#include "style/baraalegere.h"

#include "style/arc.h"
#include "style/inelfocus.h"
#include "style/sticla.h"
#include "style/tema.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The bar's capsule is the dark panel colour in either appearance.
QColor fundalBaraAlegere()
{
    return culoareSRGB(0.141, 0.133, 0.125);
}

// Label of the chosen option on the orange capsule.
QColor cernealaBaraAlegere()
{
    return culoareSRGB(0.165, 0.094, 0.024);
}

QFont fontBaraAlegere(const QFont &baza)
{
    QFont f = baza;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    return f;
}

QRectF interpoleazaBaraAlegere(const QRectF &a, const QRectF &b, double t)
{
    return QRectF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
                  a.height() + (b.height() - a.height()) * t);
}

constexpr double spatiuEtichetaBara = 12;

} // namespace

BaraAlegereBaza::BaraAlegereBaza(QStringList etichete, QWidget *parinte)
    : QWidget(parinte)
    , m_etichete(std::move(etichete))
{
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animatieAles.setStartValue(0.0);
    m_animatieAles.setEndValue(1.0);
    m_animatieAles.setDuration(Arc::durataAlesMs());
    m_animatieAles.setEasingCurve(Arc::curbaAles());
    m_animatiePeste.setStartValue(0.0);
    m_animatiePeste.setEndValue(1.0);
    m_animatiePeste.setDuration(Arc::durataPesteMs());
    m_animatiePeste.setEasingCurve(Arc::curbaPeste());
    for (QVariantAnimation *a : {&m_animatieAles, &m_animatiePeste})
        connect(a, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    for (int i = 0; i < m_etichete.size(); ++i)
        m_scaraDe.append(1.0);
}

QRectF BaraAlegereBaza::cadruBara() const
{
    return QRectF(rect()).adjusted(margineExterioara, margineExterioara, -margineExterioara, -margineExterioara);
}

QRectF BaraAlegereBaza::cadruOptiune(int index) const
{
    const int n = int(m_etichete.size());
    if (index < 0 || index >= n)
        return {};
    const QRectF interior = cadruBara().adjusted(margineInterioara, margineInterioara, -margineInterioara,
                                                  -margineInterioara);
    const double latime = (interior.width() - spatiuOptiuni * (n - 1)) / n;
    return QRectF(interior.left() + index * (latime + spatiuOptiuni), interior.top(), latime, inaltimeOptiune);
}

QSize BaraAlegereBaza::sizeHint() const
{
    const QFontMetricsF fm(fontBaraAlegere(font()));
    double latime = 0;
    for (const QString &e : m_etichete)
        latime = std::max(latime, fm.horizontalAdvance(e) + 2 * spatiuEtichetaBara);
    const int n = int(m_etichete.size());
    const double total = n * latime + std::max(0, n - 1) * spatiuOptiuni + 2 * (margineInterioara + margineExterioara);
    return QSize(int(std::ceil(total)), int(std::ceil(inaltimeOptiune + 2 * (margineInterioara + margineExterioara))));
}

QSize BaraAlegereBaza::minimumSizeHint() const
{
    // A narrow column squeezes the options; their labels are then elided.
    const int n = int(m_etichete.size());
    const double latime = n * 40 + std::max(0, n - 1) * spatiuOptiuni + 2 * (margineInterioara + margineExterioara);
    return QSize(int(std::ceil(latime)), sizeHint().height());
}

std::optional<int> BaraAlegereBaza::dupaIesire(std::optional<int> peste, int iesita)
{
    return peste == iesita ? std::nullopt : peste;
}

double BaraAlegereBaza::progresAles() const
{
    return m_animatieAles.state() == QAbstractAnimation::Running ? m_animatieAles.currentValue().toDouble() : 1.0;
}

double BaraAlegereBaza::progresPeste() const
{
    return m_animatiePeste.state() == QAbstractAnimation::Running ? m_animatiePeste.currentValue().toDouble() : 1.0;
}

QRectF BaraAlegereBaza::capsulaAleasa() const
{
    const QRectF tinta = cadruOptiune(m_afisata);
    if (tinta.isNull() || m_alesDe.isNull())
        return tinta;
    return interpoleazaBaraAlegere(m_alesDe, tinta, progresAles());
}

QRectF BaraAlegereBaza::lupa() const
{
    const QRectF tinta = m_peste ? cadruOptiune(*m_peste) : m_lupaDe;
    const QRectF de = m_lupaDe.isNull() ? tinta : m_lupaDe;
    return interpoleazaBaraAlegere(de, tinta, progresPeste());
}

double BaraAlegereBaza::opacitateLupa() const
{
    const double tinta = m_peste ? 1.0 : 0.0;
    return std::clamp(m_opacitateLupaDe + (tinta - m_opacitateLupaDe) * progresPeste(), 0.0, 1.0);
}

double BaraAlegereBaza::scaraOptiune(int index) const
{
    const double tinta = m_peste == index ? 1.14 : 1.0;
    const double de = m_scaraDe.value(index, 1.0);
    return de + (tinta - de) * progresPeste();
}

void BaraAlegereBaza::setPeste(std::optional<int> nou)
{
    if (nou == m_peste)
        return;
    // Every moving piece starts from where it is drawn now.
    const QRectF lupaAcum = opacitateLupa() > 0 ? lupa() : QRectF();
    const double opacitateAcum = opacitateLupa();
    QList<double> scari;
    for (int i = 0; i < m_etichete.size(); ++i)
        scari.append(scaraOptiune(i));
    m_animatiePeste.stop();
    m_lupaDe = lupaAcum;
    m_opacitateLupaDe = opacitateAcum;
    m_scaraDe = scari;
    m_peste = nou;
    m_animatiePeste.start();
    update();
}

void BaraAlegereBaza::intra(int index)
{
    setPeste(index);
}

void BaraAlegereBaza::iese(int index)
{
    setPeste(dupaIesire(m_peste, index));
}

void BaraAlegereBaza::reimprospateaza()
{
    const int nou = indexAles();
    if (nou == m_afisata)
        return;
    const QRectF acum = m_afisata >= 0 ? capsulaAleasa() : QRectF();
    m_animatieAles.stop();
    m_alesDe = acum;
    m_afisata = nou;
    if (nou >= 0)
        m_focalizata = nou;
    setAccessibleDescription(m_etichete.value(m_afisata));
    if (!acum.isNull() && isVisible())
        m_animatieAles.start();
    update();
}

void BaraAlegereBaza::scrieAlegerea(int index)
{
    alege(index);
    reimprospateaza();
}

std::optional<int> BaraAlegereBaza::optiuneLa(const QPointF &punct) const
{
    for (int i = 0; i < m_etichete.size(); ++i) {
        const QRectF c = cadruOptiune(i);
        QPainterPath forma;
        forma.addRoundedRect(c, c.height() / 2, c.height() / 2);
        if (forma.contains(punct))
            return i;
    }
    return std::nullopt;
}

void BaraAlegereBaza::mouseMoveEvent(QMouseEvent *eveniment)
{
    const std::optional<int> aici = optiuneLa(eveniment->position());
    if (aici == m_peste)
        return;
    const std::optional<int> inainte = m_peste;
    if (aici)
        intra(*aici);
    if (inainte)
        iese(*inainte);
}

void BaraAlegereBaza::leaveEvent(QEvent *)
{
    if (m_peste)
        iese(*m_peste);
}

void BaraAlegereBaza::mousePressEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() == Qt::LeftButton)
        m_apasata = optiuneLa(eveniment->position());
}

void BaraAlegereBaza::mouseReleaseEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() != Qt::LeftButton)
        return;
    const auto apasata = std::exchange(m_apasata, std::nullopt);
    if (apasata && optiuneLa(eveniment->position()) == apasata)
        scrieAlegerea(*apasata);
}

void BaraAlegereBaza::focusInEvent(QFocusEvent *eveniment)
{
    if (m_afisata >= 0)
        m_focalizata = m_afisata;
    update();
    QWidget::focusInEvent(eveniment);
}

void BaraAlegereBaza::focusOutEvent(QFocusEvent *eveniment)
{
    update();
    QWidget::focusOutEvent(eveniment);
}

void BaraAlegereBaza::keyPressEvent(QKeyEvent *eveniment)
{
    const int n = int(m_etichete.size());
    if (n == 0) {
        QWidget::keyPressEvent(eveniment);
        return;
    }
    switch (eveniment->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        m_focalizata = std::max(0, m_focalizata - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_focalizata = std::min(n - 1, m_focalizata + 1);
        break;
    case Qt::Key_Home:
        m_focalizata = 0;
        break;
    case Qt::Key_End:
        m_focalizata = n - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        scrieAlegerea(m_focalizata);
        break;
    default:
        QWidget::keyPressEvent(eveniment);
        return;
    }
    eveniment->accept();
    update();
}

void BaraAlegereBaza::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QRectF bara = cadruBara();
    const double raza = bara.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(fundalBaraAlegere());
    p.drawRoundedRect(bara, raza, raza);
    const QRectF rama = bara.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QBrush(Tema::luciu(bara)), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rama, rama.height() / 2, rama.height() / 2);

    const QRectF ales = capsulaAleasa();
    if (!ales.isNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(portocaliuAccent());
        p.drawRoundedRect(ales, ales.height() / 2, ales.height() / 2);
    }

    p.setFont(fontBaraAlegere(font()));
    for (int i = 0; i < m_etichete.size(); ++i) {
        const QRectF c = cadruOptiune(i);
        const double scara = scaraOptiune(i);
        p.save();
        p.translate(c.center());
        p.scale(scara, scara);
        p.translate(-c.center());
        p.setPen(i == m_afisata ? cernealaBaraAlegere() : hartie());
        // A label may reach a little into the capsule's rounded ends before it is cut.
        const QRectF loc = c.adjusted(-3, 0, 3, 0);
        p.drawText(loc, Qt::AlignCenter, p.fontMetrics().elidedText(m_etichete.at(i), Qt::ElideRight, int(loc.width())));
        p.restore();
    }

    if (InelFocus::arata(this) && m_focalizata < m_etichete.size()) {
        const QRectF c = cadruOptiune(m_focalizata);
        InelFocus::deseneaza(p, c, c.height() / 2);
    }

    const double opacitate = opacitateLupa();
    if (opacitate > 0) {
        p.save();
        p.setOpacity(opacitate);
        Sticla::deseneaza(p, lupa(), Sticla::marireMeniu);
        p.restore();
    }
}

#include "moc_baraalegere.cpp"
