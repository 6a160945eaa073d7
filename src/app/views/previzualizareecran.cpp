/*
 * Draws a business's opening screen at a fixed small size as a stack of child widgets: a base
 * holding the composition and the label, then the veil with its title and button, then the rim.
 * Hover and focus events set two flags and call schimba(), which animates m_voal; aplicaVoalul()
 * turns that one number into blur on the base and visibility of the veil. The composition is built
 * late, queued from the first paint or from the paint after setFirma(). A click on the button and
 * the keyboard both end in the editeaza signal.
 */
#include "app/views/previzualizareecran.h"

#include "app/views/compozitieecran.h"
#include "model/firma.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPainterPath formaCadruPrevizualizareEcran(const QRectF &r)
{
    QPainterPath forma;
    forma.addRoundedRect(r, PrevizualizareEcran::razaColt, PrevizualizareEcran::razaColt);
    return forma;
}

// The business name and the four empty digit places, centred at two thirds of the height.
class EtichetaPrevizualizare : public QWidget
{
public:
    EtichetaPrevizualizare(std::function<QString()> nume, QWidget *parinte)
        : QWidget(parinte)
        , m_nume(std::move(nume))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = fontAfacad(13, QFont::DemiBold);
        const QFontMetricsF fm(font);
        const double cerc = 6;
        const double spatiu = 6;
        // Four circles of 6, three gaps of 6 and 9 at each end make 24 + 18 + 18 = 60 wide; 5
        // above and below a circle make 16 high.
        const QSizeF capsula(4 * cerc + 3 * spatiu + 2 * 9, cerc + 2 * 5);
        const double inaltimeColoana = fm.height() + 6 + capsula.height();
        // The column is placed by its middle: at height 375 that is 247.5, and half the column's
        // own height is taken off to get its top.
        const double sus = height() * 0.66 - inaltimeColoana / 2;
        const QString nume = m_nume();
        p.setFont(font);
        p.setPen(QColor(255, 255, 255, int(0.9 * 255)));
        p.drawText(QRectF(0, sus, width(), fm.height()), Qt::AlignCenter | Qt::TextSingleLine,
                   fm.elidedText(nume, Qt::ElideRight, width() - 40));
        const QRectF r(QPointF((width() - capsula.width()) / 2, sus + fm.height() + 6), capsula);
        p.setPen(QPen(QColor(255, 255, 255, 40), 0.5));
        p.setBrush(QColor(255, 255, 255, 38));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(QPen(QColor(255, 255, 255, int(0.7 * 255)), 1));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
            const QRectF loc(r.left() + 9 + i * (cerc + spatiu), r.top() + 5, cerc, cerc);
            p.drawEllipse(loc.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    std::function<QString()> m_nume;
};

// The veil's dark wash, as strong as the veil is up; its own children are the title and the button.
class ValPrevizualizare : public QWidget
{
public:
    ValPrevizualizare(std::function<double()> voal, QWidget *parinte)
        : QWidget(parinte)
        , m_voal(std::move(voal))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The alpha follows the veil: 44 at 0.5, 89 at 1.
        p.fillRect(rect(), QColor(0, 0, 0, int(0.35 * 255 * m_voal())));
    }

private:
    std::function<double()> m_voal;
};

// The thin light rim over everything.
class RamaPrevizualizare : public QWidget
{
public:
    explicit RamaPrevizualizare(QWidget *parinte)
        : QWidget(parinte)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, int(0.15 * 255)), 1));
        p.drawPath(formaCadruPrevizualizareEcran(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
};

} // namespace

PrevizualizareEcran::PrevizualizareEcran(Firma *firma, QWidget *parinte)
    : QWidget(parinte)
    , m_firma(firma)
    , m_baza(new QWidget(this))
    , m_estompare(new QGraphicsBlurEffect(this))
{
    setObjectName(QStringLiteral("previzualizareEcran"));
    // On a hidden widget Qt holds the resize event back until it is shown, so resizeEvent() finds
    // all the layers created below.
    setFixedSize(latime, inaltime);
    setAttribute(Qt::WA_Hover);
    // The composition takes no clicks: only the veil's button does.
    m_baza->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_estompare->setBlurRadius(0);
    m_estompare->setEnabled(false);
    m_estompare->setBlurHints(QGraphicsBlurEffect::QualityHint);
    // The effect covers the base with its children, so the composition and the label blur while
    // the veil, a sibling, stays sharp.
    m_baza->setGraphicsEffect(m_estompare);
    m_eticheta = new EtichetaPrevizualizare([this] { return m_firma ? m_firma->nume() : QString(); }, m_baza);

    setFocusPolicy(Qt::StrongFocus);
    m_val = new ValPrevizualizare([this] { return m_voal; }, this);
    StilGrafit::aplica(m_val);
    auto *coloana = new QVBoxLayout(m_val);
    coloana->setSpacing(14);
    coloana->addStretch(1);
    auto *titlu = new QLabel(QStringLiteral("Alege fundal și sigla utilizator"), m_val);
    QFont f = titlu->font();
    f.setPixelSize(20);
    f.setWeight(QFont::DemiBold);
    titlu->setFont(f);
    titlu->setAlignment(Qt::AlignCenter);
    titlu->setWordWrap(true);
    QPalette alb = titlu->palette();
    alb.setColor(QPalette::WindowText, Qt::white);
    titlu->setPalette(alb);
    coloana->addWidget(titlu);
    m_editeaza = new QPushButton(QStringLiteral("Editează"), m_val);
    coloana->addWidget(m_editeaza, 0, Qt::AlignHCenter);
    coloana->addStretch(1);
    // Focus stays with the preview itself, which drives the veil through its focus events and
    // takes the keys in keyPressEvent().
    m_editeaza->setFocusPolicy(Qt::NoFocus);
    m_val->hide();
    connect(m_editeaza, &QPushButton::clicked, this, &PrevizualizareEcran::editeaza);

    m_rama = new RamaPrevizualizare(this);

    m_animatie.setDuration(durataMs);
    m_animatie.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_voal = v.toDouble();
        aplicaVoalul();
    });
    // Clips the children too to the rounded outline; the size is fixed, so working it out once is
    // enough.
    setMask(QRegion(formaCadruPrevizualizareEcran(QRectF(rect())).toFillPolygon().toPolygon()));
}

void PrevizualizareEcran::setFirma(Firma *firma)
{
    m_firma = firma;
    // The old composition stays until the next paint queues the rebuild, so several changes before
    // that cost one rebuild.
    m_deFacut = true;
    update();
}

void PrevizualizareEcran::paintEvent(QPaintEvent *)
{
    // Made when first seen: the section lies below the opening view, and reading its picture
    // brings in every image reader of the system, which a start that shows it not need wait for.
    if (m_deFacut) {
        // Cleared before the call is queued, so further paints in the meantime do not queue it
        // again.
        m_deFacut = false;
        // Queued because the rebuild deletes and creates child widgets, which must not happen in
        // the middle of painting.
        QMetaObject::invokeMethod(this, &PrevizualizareEcran::reconstruieste, Qt::QueuedConnection);
    }
}

void PrevizualizareEcran::reconstruieste()
{
    m_deFacut = false;
    // The QPointer turns null with the delete, so without a business m_compozitie stays empty and
    // resizeEvent() skips it.
    delete m_compozitie.data();
    if (m_firma) {
        m_compozitie = CompozitieEcran::dinFirma(*m_firma, m_baza);
        m_compozitie->setGeometry(rect());
        m_compozitie->show();
        m_compozitie->lower();
    }
    m_eticheta->raise();
    ++m_reconstruiri;
    update();
}

void PrevizualizareEcran::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    for (QWidget *w : {m_baza, m_eticheta, m_val, m_rama})
        w->setGeometry(rect());
    if (m_compozitie)
        m_compozitie->setGeometry(rect());
    m_rama->raise();
}

void PrevizualizareEcran::enterEvent(QEnterEvent *eveniment)
{
    QWidget::enterEvent(eveniment);
    m_peste = true;
    schimba();
}

void PrevizualizareEcran::leaveEvent(QEvent *eveniment)
{
    QWidget::leaveEvent(eveniment);
    m_peste = false;
    schimba();
}

// From the keyboard: Tab brings the veil up, Return or Space opens the editor.
void PrevizualizareEcran::focusInEvent(QFocusEvent *eveniment)
{
    QWidget::focusInEvent(eveniment);
    m_focus = true;
    schimba();
}

void PrevizualizareEcran::focusOutEvent(QFocusEvent *eveniment)
{
    QWidget::focusOutEvent(eveniment);
    m_focus = false;
    schimba();
}

void PrevizualizareEcran::keyPressEvent(QKeyEvent *eveniment)
{
    switch (eveniment->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit editeaza();
        return;
    default:
        QWidget::keyPressEvent(eveniment);
    }
}

void PrevizualizareEcran::schimba()
{
    const double tinta = activ() ? 1.0 : 0.0;
    // Losing the pointer while the focus remains, or the reverse, leaves the target as it was; a
    // run already heading there is not restarted.
    if (m_animatie.state() == QAbstractAnimation::Running && m_animatie.endValue().toDouble() == tinta)
        return;
    m_animatie.stop();
    if (!isVisible()) {
        m_voal = tinta;
        aplicaVoalul();
        return;
    }
    // Starts from where the veil stands now: leaving at 0.4 fades from 0.4 to 0 instead of jumping
    // to 1 first.
    m_animatie.setStartValue(m_voal);
    m_animatie.setEndValue(tinta);
    m_animatie.start();
}

void PrevizualizareEcran::aplicaVoalul()
{
    // At 0.5 the blur radius is 14 * 0.5 = 7. At 0 the effect is switched off, so the resting
    // preview is drawn without passing through it.
    m_estompare->setBlurRadius(razaEstompare * m_voal);
    m_estompare->setEnabled(m_voal > 0);
    // The title and button come with the veil and go once it is down.
    m_val->setVisible(m_voal > 0);
    // The veil reads m_voal only when it paints, so each step needs a repaint.
    m_val->update();
}

#include "moc_previzualizareecran.cpp"
