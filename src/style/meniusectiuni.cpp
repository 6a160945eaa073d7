#include "style/meniusectiuni.h"

#include "style/arc.h"
#include "style/geometriemeniu.h"
#include "style/inelfocus.h"
#include "style/sticla.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QColor &cerneala()
{
    static const QColor c(42, 24, 6);
    return c;
}

QFont fontTitlu(const QFont &baza)
{
    QFont f = baza;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    return f;
}

QFont fontInsigna(const QFont &baza)
{
    QFont f = baza;
    f.setPixelSize(13);
    f.setWeight(QFont::Bold);
    return f;
}

QRectF interpoleaza(const QRectF &a, const QRectF &b, double t)
{
    return QRectF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
                  a.height() + (b.height() - a.height()) * t);
}

} // namespace

MeniuSectiuni::MeniuSectiuni(Legatura<Sectiune> sectiune, QHash<Sectiune, qint64> insigne, QWidget *parinte)
    : QWidget(parinte)
    , m_sectiune(std::move(sectiune))
    , m_insigne(std::move(insigne))
    , m_afisata(m_sectiune.citeste())
    , m_focalizata(m_afisata)
{
    // Tab reaches the row; a click chooses without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Secțiunile firmei"));
    setAccessibleDescription(GeometrieMeniu::titlu(m_focalizata));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    masoara();
    m_alesDe = cadruIntrare(m_afisata);
}

void MeniuSectiuni::setInsigne(QHash<Sectiune, qint64> insigne)
{
    m_insigne = std::move(insigne);
    masoara();
    m_alesDe = cadruIntrare(m_afisata);
    update();
}

void MeniuSectiuni::masoara()
{
    const QFontMetricsF titlu(fontTitlu(font()));
    const QFontMetricsF insigna(fontInsigna(font()));
    m_latimi.clear();
    for (Sectiune s : toateSectiunile()) {
        const QString text = textInsigna(s);
        std::optional<double> latimeInsigna;
        if (!text.isEmpty())
            latimeInsigna = GeometrieMeniu::latimeInsigna(insigna.horizontalAdvance(text));
        m_latimi.append(GeometrieMeniu::latimeIntrare(titlu.horizontalAdvance(GeometrieMeniu::titlu(s)), latimeInsigna));
    }
    updateGeometry();
}

QString MeniuSectiuni::textInsigna(Sectiune sectiune) const
{
    return GeometrieMeniu::textInsigna(m_insigne.value(sectiune, 0));
}

QRectF MeniuSectiuni::cadruMeniu() const
{
    const QMarginsF m = GeometrieMeniu::margini();
    return GeometrieMeniu::capsula(m_latimi, QPointF(m.left(), m.top()));
}

QRectF MeniuSectiuni::cadruIntrare(Sectiune sectiune) const
{
    const QMarginsF m = GeometrieMeniu::margini();
    return GeometrieMeniu::cadre(m_latimi, QPointF(m.left(), m.top())).value(toateSectiunile().indexOf(sectiune));
}

QRectF MeniuSectiuni::cadruInsigna(Sectiune sectiune) const
{
    const QString text = textInsigna(sectiune);
    if (text.isEmpty())
        return {};
    const QRectF c = cadruIntrare(sectiune);
    const double latimeTitlu = QFontMetricsF(fontTitlu(font())).horizontalAdvance(GeometrieMeniu::titlu(sectiune));
    const double latime = GeometrieMeniu::latimeInsigna(QFontMetricsF(fontInsigna(font())).horizontalAdvance(text));
    return QRectF(c.left() + GeometrieMeniu::spatiuLateral + latimeTitlu + GeometrieMeniu::spatiuInsigna,
                  c.center().y() - 10, latime, 20);
}

QSize MeniuSectiuni::sizeHint() const
{
    const QRectF c = cadruMeniu().marginsAdded(GeometrieMeniu::margini());
    return QSize(int(std::ceil(c.width())), int(std::ceil(c.height())));
}

double MeniuSectiuni::progresAles() const
{
    return m_animatieAles.state() == QAbstractAnimation::Running ? m_animatieAles.currentValue().toDouble() : 1.0;
}

double MeniuSectiuni::progresPeste() const
{
    return m_animatiePeste.state() == QAbstractAnimation::Running ? m_animatiePeste.currentValue().toDouble() : 1.0;
}

QRectF MeniuSectiuni::capsulaAleasa() const
{
    return interpoleaza(m_alesDe, cadruIntrare(m_afisata), progresAles());
}

QRectF MeniuSectiuni::lupa() const
{
    const QRectF tinta = m_peste ? cadruIntrare(*m_peste) : m_lupaDe;
    const QRectF de = m_lupaDe.isNull() ? tinta : m_lupaDe;
    return interpoleaza(de, tinta, progresPeste());
}

double MeniuSectiuni::opacitateLupa() const
{
    const double tinta = m_peste ? 1.0 : 0.0;
    return std::clamp(m_opacitateLupaDe + (tinta - m_opacitateLupaDe) * progresPeste(), 0.0, 1.0);
}

double MeniuSectiuni::scaraIntrare(Sectiune sectiune) const
{
    const double tinta = m_peste == sectiune ? 1.14 : 1.0;
    const double de = m_scaraDe.value(sectiune, 1.0);
    return de + (tinta - de) * progresPeste();
}

void MeniuSectiuni::setPeste(std::optional<Sectiune> nou)
{
    if (nou == m_peste)
        return;
    // Every moving piece starts from where it is drawn now.
    const QRectF lupaAcum = opacitateLupa() > 0 ? lupa() : QRectF();
    const double opacitateAcum = opacitateLupa();
    QHash<Sectiune, double> scari;
    for (Sectiune s : toateSectiunile())
        scari.insert(s, scaraIntrare(s));
    m_animatiePeste.stop();
    m_lupaDe = lupaAcum;
    m_opacitateLupaDe = opacitateAcum;
    m_scaraDe = scari;
    m_peste = nou;
    m_animatiePeste.start();
    update();
}

void MeniuSectiuni::intra(Sectiune sectiune)
{
    setPeste(sectiune);
}

void MeniuSectiuni::iese(Sectiune sectiune)
{
    setPeste(GeometrieMeniu::dupaIesire(m_peste, sectiune));
}

void MeniuSectiuni::reimprospateaza()
{
    const Sectiune noua = m_sectiune.citeste();
    if (noua == m_afisata)
        return;
    const QRectF acum = capsulaAleasa();
    m_animatieAles.stop();
    m_alesDe = acum;
    m_afisata = noua;
    m_animatieAles.start();
    update();
}

std::optional<Sectiune> MeniuSectiuni::intrareLa(const QPointF &punct) const
{
    for (Sectiune s : toateSectiunile()) {
        const QRectF c = cadruIntrare(s);
        QPainterPath forma;
        forma.addRoundedRect(c, c.height() / 2, c.height() / 2);
        if (forma.contains(punct))
            return s;
    }
    return std::nullopt;
}

void MeniuSectiuni::mouseMoveEvent(QMouseEvent *eveniment)
{
    const std::optional<Sectiune> aici = intrareLa(eveniment->position());
    if (aici == m_peste)
        return;
    const std::optional<Sectiune> inainte = m_peste;
    // The new entry's enter comes first; the old entry's leave then finds it already replaced.
    if (aici)
        intra(*aici);
    if (inainte)
        iese(*inainte);
}

void MeniuSectiuni::leaveEvent(QEvent *)
{
    if (m_peste)
        iese(*m_peste);
}

void MeniuSectiuni::mousePressEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() == Qt::LeftButton)
        m_apasata = intrareLa(eveniment->position());
}

void MeniuSectiuni::mouseReleaseEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() != Qt::LeftButton)
        return;
    const auto apasata = std::exchange(m_apasata, std::nullopt);
    if (apasata && intrareLa(eveniment->position()) == apasata) {
        m_sectiune.scrie(*apasata);
        reimprospateaza();
    }
}

void MeniuSectiuni::changeEvent(QEvent *eveniment)
{
    if (eveniment->type() == QEvent::FontChange) {
        masoara();
        m_alesDe = cadruIntrare(m_afisata);
    }
    QWidget::changeEvent(eveniment);
}

void MeniuSectiuni::focusInEvent(QFocusEvent *eveniment)
{
    // The keyboard starts on the section shown.
    m_focalizata = m_afisata;
    setAccessibleDescription(GeometrieMeniu::titlu(m_focalizata));
    update();
    QWidget::focusInEvent(eveniment);
}

void MeniuSectiuni::focusOutEvent(QFocusEvent *eveniment)
{
    update();
    QWidget::focusOutEvent(eveniment);
}

void MeniuSectiuni::keyPressEvent(QKeyEvent *eveniment)
{
    if (const std::optional<Sectiune> noua = GeometrieMeniu::dupaTasta(m_focalizata, eveniment->key())) {
        m_focalizata = *noua;
        setAccessibleDescription(GeometrieMeniu::titlu(m_focalizata));
        update();
        eveniment->accept();
        return;
    }
    switch (eveniment->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        m_sectiune.scrie(m_focalizata);
        reimprospateaza();
        eveniment->accept();
        return;
    default:
        QWidget::keyPressEvent(eveniment);
    }
}

void MeniuSectiuni::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QRectF meniu = cadruMeniu();
    QPainterPath capsulaMeniu;
    capsulaMeniu.addRoundedRect(meniu, meniu.height() / 2, meniu.height() / 2);
    Umbra::deseneaza(p, capsulaMeniu, QColor::fromRgbF(0, 0, 0, 0.4f), 10, QPointF(0, 4));
    p.fillPath(capsulaMeniu, grafit());
    const QRectF rama = meniu.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QBrush(Tema::luciu(meniu)), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rama, rama.height() / 2, rama.height() / 2);

    const QRectF ales = capsulaAleasa();
    p.setPen(Qt::NoPen);
    p.setBrush(portocaliuAccent());
    p.drawRoundedRect(ales, ales.height() / 2, ales.height() / 2);

    const QFont titlu = fontTitlu(font());
    const QFont insigna = fontInsigna(font());
    const QFontMetricsF mt(titlu);
    for (Sectiune s : toateSectiunile()) {
        const QRectF c = cadruIntrare(s);
        const bool selectata = s == m_afisata;
        const QString textTitlu = GeometrieMeniu::titlu(s);
        const QString text = textInsigna(s);
        const double latimeTitlu = mt.horizontalAdvance(textTitlu);

        p.save();
        const double scara = scaraIntrare(s);
        p.translate(c.center());
        p.scale(scara, scara);
        p.translate(-c.center());
        const QRectF eticheta = c.adjusted(GeometrieMeniu::spatiuLateral, 0, -GeometrieMeniu::spatiuLateral, 0);
        p.setFont(titlu);
        p.setPen(selectata ? cerneala() : hartie());
        p.drawText(QRectF(eticheta.left(), eticheta.top(), latimeTitlu + 1, eticheta.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, textTitlu);
        if (!text.isEmpty()) {
            const QRectF r = cadruInsigna(s);
            p.setPen(Qt::NoPen);
            p.setBrush(selectata ? cerneala() : portocaliuAccent());
            p.drawRoundedRect(r, 10, 10);
            p.setFont(insigna);
            p.setPen(selectata ? hartie() : cerneala());
            p.drawText(r, Qt::AlignCenter, text);
        }
        p.restore();
    }

    if (InelFocus::arata(this)) {
        const QRectF c = cadruIntrare(m_focalizata);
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

#include "moc_meniusectiuni.cpp"
