/*
 * Paints a business's opening screen and lets the logo be dragged when editable. Positions and
 * sizes are kept as fractions of the widget, so one rectangle, computed from the current size,
 * serves painting, hit testing and placing the child logo view. That child exists only while there
 * is a business but no logo picture, and is placed again when the layout, the picture or the
 * widget's size changes.
 */
#include "app/views/compozitieecran.h"

#include "app/views/desenecran.h"
#include "model/firma.h"
#include "style/siglafirma.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

CompozitieEcran::CompozitieEcran(const QImage &fundal, const QImage &sigla, Firma *firma, const SetariEcran &setari,
                                 bool editabil, QWidget *parinte)
    : QWidget(parinte)
    , m_fundal(fundal)
    , m_sigla(sigla)
    , m_firma(firma)
    , m_setari(setari)
    , m_editabil(editabil)
{
    DesenEcran::incarcaResurse();
    // Qt no longer clears the widget before painting, so paintEvent() must cover every pixel; its
    // first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    aseazaSiglaFirma();
}

CompozitieEcran *CompozitieEcran::dinFirma(Firma &firma, QWidget *parinte)
{
    // Called here as well, because the pictures below are read before the constructor makes its
    // own call.
    DesenEcran::incarcaResurse();
    const QString folder = SetariEcran::folderFirma(firma);
    return new CompozitieEcran(SetariEcran::imagineFundal(folder), SetariEcran::imagineSigla(folder), &firma,
                               SetariEcran::citeste(folder), false, parinte);
}

void CompozitieEcran::setSetari(const SetariEcran &setari)
{
    // Emits nothing, so a listener of setariSchimbate() may hand the layout straight back without
    // a loop.
    m_setari = setari;
    aseazaSiglaFirma();
    update();
}

void CompozitieEcran::setFundal(const QImage &fundal)
{
    m_fundal = fundal;
    update();
}

void CompozitieEcran::setSigla(const QImage &sigla)
{
    m_sigla = sigla;
    aseazaSiglaFirma();
    update();
}

QRectF CompozitieEcran::dreptunghiSigla() const
{
    const qreal w = width(), h = height();
    // The size follows the width alone. At 1000 pixels wide with marimeSigla 0.2, s is 200: a 400
    // by 100 picture becomes 200 by 50, and the business's own view 120 by 120.
    const qreal s = m_setari.marimeSigla * w;
    QSizeF marime;
    if (!m_sigla.isNull() && m_sigla.width() > 0)
        marime = QSizeF(s, s * m_sigla.height() / m_sigla.width());
    else if (m_firma)
        marime = QSizeF(0.6 * s, 0.6 * s);
    else
        return {};
    QRectF r(QPointF(), marime);
    r.moveCenter(QPointF(m_setari.x * w, m_setari.y * h));
    return r;
}

void CompozitieEcran::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ecran = rect();
    p.fillRect(ecran, DesenEcran::culoareFundal());
    if (!m_fundal.isNull()) {
        // Fill keeping the proportions, then zoom about the centre; the overhang is cut equally.
        QSizeF marime = QSizeF(m_fundal.size()).scaled(ecran.size(), Qt::KeepAspectRatioByExpanding);
        // For a 1000 by 500 widget, a square picture first becomes 1000 by 1000; a zoom of 1.2
        // makes it 1200 by 1200, cutting 100 at each side and 350 at top and bottom.
        marime *= m_setari.marireFundal;
        QRectF tinta(QPointF(), marime);
        tinta.moveCenter(ecran.center());
        p.save();
        p.setClipRect(ecran);
        p.drawImage(tinta, m_fundal);
        p.restore();
    }
    const QRectF sigla = dreptunghiSigla();
    if (sigla.isEmpty())
        return;
    // Without a picture the business's logo view draws itself above.
    if (!m_sigla.isNull())
        p.drawImage(sigla, m_sigla);
}

void CompozitieEcran::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    aseazaSiglaFirma();
}

void CompozitieEcran::aseazaSiglaFirma()
{
    // The business pointer clears itself when the business is destroyed, which also leads here.
    // Resetting the view pointer lets a later call create a new view.
    if (!m_sigla.isNull() || !m_firma) {
        if (m_siglaFirma)
            m_siglaFirma->deleteLater();
        m_siglaFirma = nullptr;
        return;
    }
    const QRectF r = dreptunghiSigla();
    if (!m_siglaFirma) {
        // Clicks and drags fall through to the composition, which moves the logo when editable.
        m_siglaFirma = new SiglaFirma(m_firma, r.width(), this);
        // Where the logo can be moved, a picture dropped on it is the editor's to hold until it
        // is applied, not a new business logo written at once.
        m_siglaFirma->setAcceptDrops(!m_editabil);
        m_siglaFirma->show();
    }
    m_siglaFirma->setMarime(r.width());
    m_siglaFirma->move(r.topLeft().toPoint());
}

void CompozitieEcran::mousePressEvent(QMouseEvent *e)
{
    if (m_editabil && e->button() == Qt::LeftButton && dreptunghiSigla().contains(e->position())) {
        m_apasat = e->position();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void CompozitieEcran::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_apasat || width() <= 0 || height() <= 0) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    // Measured from the press, not from the previous move, so rounding does not add up along the
    // drag.
    const QPointF translatie = e->position() - *m_apasat;
    if (!m_inceputTragere) {
        // Small movements leave the layout alone: 6 by 7 pixels is about 9.2 and is ignored, 6 by
        // 8 is exactly 10 and starts the drag.
        if (std::hypot(translatie.x(), translatie.y()) < distantaMinimaTragere)
            return;
        m_inceputTragere = QPointF(m_setari.x, m_setari.y);
    }
    // From 0.5, a drag of 100 pixels on a width of 1000 gives 0.6. The clamp keeps the logo's
    // centre on the screen, though its edges may pass beyond it.
    m_setari.x = std::clamp(m_inceputTragere->x() + translatie.x() / width(), 0.0, 1.0);
    m_setari.y = std::clamp(m_inceputTragere->y() + translatie.y() / height(), 0.0, 1.0);
    m_setari.celula.reset();
    update();
    emit setariSchimbate(m_setari);
}

void CompozitieEcran::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_apasat) {
        // Both are cleared, so the next press starts from the logo's new place.
        m_apasat.reset();
        m_inceputTragere.reset();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

#include "moc_compozitieecran.cpp"
