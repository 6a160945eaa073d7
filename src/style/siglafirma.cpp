/*
 * Paints a business's logo as a round badge and takes a dropped image file as its new logo. A
 * badge reads no file when it is built: the first show event calls incarcaSigla, which asks the
 * shared services for the folder and keeps the decoded image for paintEvent, with the initials as
 * fallback. A drop goes through importaSigla and then siglaSchimbata, which walks the list of
 * living badges and reloads those of the same business. The identity string remembered at each
 * load decides whether a later signal needs a reload.
 */
#include "style/siglafirma.h"

#include "model/firma.h"
#include "model/foldere.h"
#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/setari.h"
#include "style/intrebare.h"
#include "style/sigla.h"
#include "style/tema.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

namespace {

SiglaFirma::Servicii &serviciiComune()
{
    static SiglaFirma::Servicii s{&Foldere::folderFirma, &Foldere::importaSigla};
    return s;
}

// Every badge alive, so that a new logo reaches the ones already on screen (the page header while
// a sheet or another view put the file in place).
QList<SiglaFirma *> &insigneVii()
{
    static QList<SiglaFirma *> toate;
    return toate;
}

} // namespace

void SiglaFirma::setServicii(Servicii servicii)
{
    // An empty folder function is replaced because incarcaSigla calls it without a check; an empty
    // importaSigla may stay, since dropEvent tests for it and refuses the drop.
    if (!servicii.folderFirma)
        servicii.folderFirma = &Foldere::folderFirma;
    serviciiComune() = std::move(servicii);
}

const SiglaFirma::Servicii &SiglaFirma::servicii()
{
    return serviciiComune();
}

SiglaFirma::SiglaFirma(Firma *firma, double marime, QWidget *parinte)
    : QWidget(parinte)
    , m_firma(firma)
    , m_marime(marime)
{
    setAcceptDrops(true);
    setFixedSize(sizeHint());
    setToolTip(QStringLiteral("Trage aici logo-ul firmei (PNG, SVG sau JPG)"));
    insigneVii() << this;
    if (firma) {
        connect(firma, &Firma::numeChanged, this, &SiglaFirma::identitateSchimbata);
        connect(firma, &Firma::numeFolderChanged, this, &SiglaFirma::identitateSchimbata);
    }
}

SiglaFirma::~SiglaFirma()
{
    // siglaSchimbata dereferences every entry, so a badge left in the list would be read after its
    // death.
    insigneVii().removeOne(this);
}

void SiglaFirma::siglaSchimbata(const Firma *firma)
{
    if (!firma)
        return;
    for (SiglaFirma *insigna : std::as_const(insigneVii())) {
        if (insigna->m_firma != firma)
            continue;
        // The folder and the name stay the same when just the file is replaced, so this count is
        // what makes the identity differ.
        ++insigna->m_versiune;
        // One not yet shown reads the file when it appears.
        if (!insigna->m_identitateIncarcata.isNull())
            insigna->incarcaSigla();
    }
}

QSize SiglaFirma::sizeHint() const
{
    const int latura = int(std::ceil(m_marime));
    return QSize(latura, latura);
}

void SiglaFirma::setMarime(double marime)
{
    if (qFuzzyCompare(m_marime, marime))
        return;
    m_marime = marime;
    setFixedSize(sizeHint());
    // The logo is decoded at the badge's size in pixels.
    if (!m_identitateIncarcata.isNull())
        incarcaSigla();
    update();
}

QString SiglaFirma::identitate() const
{
    if (!m_firma)
        return QString::number(m_versiune);
    return m_firma->numeFolder() + QLatin1Char('|') + m_firma->nume() + QLatin1Char('|') + QString::number(m_versiune);
}

void SiglaFirma::identitateSchimbata()
{
    if (identitate() != m_identitateIncarcata)
        incarcaSigla();
}

void SiglaFirma::incarcaSigla()
{
    // Recorded before the read and whatever its outcome, so a business without a logo is not
    // looked up again at each show. The string is not null even without a business ("0"), which is
    // why null can mean never loaded.
    m_identitateIncarcata = identitate();
    QImage nou;
    if (m_firma) {
        // The side is asked for in device pixels: 40 at a ratio of 1.5 gives 60.
        if (const auto folder = servicii().folderFirma(*m_firma))
            nou = Sigla::incarca(*folder, int(std::ceil(m_marime * devicePixelRatioF())));
    }
    m_logo = nou;
    update();
}

void SiglaFirma::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    if (m_identitateIncarcata.isNull())
        incarcaSigla();
}

void SiglaFirma::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF patrat(0, 0, m_marime, m_marime);
    QPainterPath cerc;
    cerc.addEllipse(patrat);
    p.setClipPath(cerc);
    p.fillRect(patrat, Tema::locGol().rezolva(palette()));
    if (!m_logo.isNull()) {
        p.drawImage(Sigla::umplere(QSizeF(m_logo.size()), m_marime), m_logo);
    } else {
        p.setFont(fontAfacad(0.42 * m_marime, QFont::DemiBold));
        p.setPen(Tema::textSecundar().rezolva(palette()));
        p.drawText(patrat, Qt::AlignCenter, Sigla::initiale(m_firma ? m_firma->nume() : QString()));
    }
    if (m_tintaActiva) {
        // A 2 wide pen on an ellipse inset by 1 covers the outermost 2 units of the badge; the
        // circle clip is lifted so that it does not trim that edge.
        p.setClipping(false);
        p.setPen(QPen(portocaliuAccent(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(patrat.adjusted(1, 1, -1, -1));
    }
}

void SiglaFirma::dragEnterEvent(QDragEnterEvent *eveniment)
{
    if (!eveniment->mimeData()->hasUrls())
        return;
    eveniment->acceptProposedAction();
    m_tintaActiva = true;
    update();
}

void SiglaFirma::dragLeaveEvent(QDragLeaveEvent *)
{
    m_tintaActiva = false;
    update();
}

void SiglaFirma::dropEvent(QDropEvent *eveniment)
{
    // Cleared first so that the ring goes away on each way out below.
    m_tintaActiva = false;
    update();
    const QList<QUrl> adrese = eveniment->mimeData()->urls();
    if (adrese.isEmpty() || !m_firma || !servicii().importaSigla) {
        eveniment->ignore();
        return;
    }
    const QUrl &prima = adrese.first();
    const QString cale = prima.isLocalFile() ? prima.toLocalFile() : prima.toString();
    try {
        servicii().importaSigla(cale, *m_firma);
    } catch (const std::exception &e) {
        // Kept as text until the box is closed; the timer is tied to this badge, so nothing fires
        // if it is destroyed first.
        m_eroare = textEroare(e);
        eveniment->ignore();
        // Shown after the drop has finished, so the dragging application is not kept waiting.
        QTimer::singleShot(0, this, &SiglaFirma::arataEroarea);
        return;
    }
    siglaSchimbata(m_firma);
    eveniment->acceptProposedAction();
}

void SiglaFirma::arataEroarea()
{
    if (!m_eroare)
        return;
    auto *alerta = new Intrebare(this, QStringLiteral("Logo-ul nu a putut fi pus"), *m_eroare);
    alerta->setWindowTitle(Aplicatie::nume());
    alerta->setStandardButtons(QMessageBox::Ok);
    alerta->setObjectName(QStringLiteral("alertaSigla"));
    alerta->setAttribute(Qt::WA_DeleteOnClose);
    connect(alerta, &QMessageBox::finished, this, [this] { m_eroare.reset(); });
    alerta->open();
}

#include "moc_siglafirma.cpp"
