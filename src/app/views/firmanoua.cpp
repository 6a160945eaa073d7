/*
 * Builds the sheet for a new business and the round target that feeds it a logo. A file from the
 * picker or from a drop ends in preiaSigla, which checks and decodes it, keeps path and preview
 * together and lets reimprospateaza redraw the sheet from the members. The store and the folders
 * are touched only in adauga, in a fixed order: record, folder, logo, callback, close. Until then
 * the logo is just a path to the user's own file.
 */
#include "app/views/firmanoua.h"

#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/fisiere.h"
#include "style/asezareimagine.h"
#include "style/folderdialog.h"
#include "style/selectieretele.h"
#include "style/siglafirma.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSvgRenderer>

namespace {

// Compared with a lowercased suffix, so entries must be lowercase: "Sigla.PNG" becomes "png" and
// matches.
const QStringList extensiiSigla = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("jpg"),
                                   QStringLiteral("jpeg")};

// An SVG is drawn at the target's size; other images are read as they are.
std::optional<QImage> incarcaImagineSigla(const QString &cale, const QString &extensie)
{
    // The readers would wait on a pipe for ever.
    if (!Fisiere::esteObisnuit(cale))
        return std::nullopt;
    if (extensie == QLatin1String("svg")) {
        QSvgRenderer desen(cale);
        if (!desen.isValid())
            return std::nullopt;
        QImage imagine(256, 256, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels. Without this fill, whatever the drawing leaves
        // uncovered would show garbage.
        imagine.fill(Qt::transparent);
        QPainter p(&imagine);
        desen.render(&p);
        return imagine;
    }
    QImageReader cititor(cale);
    // Applies the orientation stored in the file, so a photo saved sideways appears upright. It
    // has to be set before read().
    cititor.setAutoTransform(true);
    const QImage imagine = cititor.read();
    // read() reports failure through a null image, which covers a damaged file or one whose
    // content does not match its extension.
    if (imagine.isNull())
        return std::nullopt;
    return imagine;
}

QString alegeFisierSiglaImplicit(QWidget *parinte)
{
    // The filter repeats extensiiSigla by hand, so a new format has to be added in both places.
    // preiaSigla still checks the extension, since a drop does not go through this dialog.
    return FolderDialog::alegeUnFisier(parinte, QStringLiteral("Alege logo-ul"),
                                       QStringLiteral("Imagini (*.png *.svg *.jpg *.jpeg)"));
}

} // namespace

TintaSigla::TintaSigla(QWidget *parinte)
    : QWidget(parinte)
{
    setFixedSize(72, 72);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    // Lets the target take focus by Tab as well as by click. keyPressEvent depends on it.
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Clic sau trage logo-ul aici"));
    setAccessibleName(QStringLiteral("Logo"));
}

// An empty optional brings back the drawn cross.
void TintaSigla::setPrevizualizare(const std::optional<QImage> &imagine)
{
    m_imagine = imagine;
    update();
}

void TintaSigla::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool intunecat = Tema::esteIntunecata(palette());
    QPainterPath cerc;
    cerc.addEllipse(QRectF(rect()));
    // The clip stays on for the rest of the painting, so the image, the cross and the ring all end
    // at the circle's edge.
    p.setClipPath(cerc);
    p.fillPath(cerc, Tema::locGol().rezolva(intunecat));
    if (m_imagine) {
        // Fills the circle, its proportions kept and the overflow cut.
        p.drawImage(AsezareImagine::centrata(m_imagine->size(), QRectF(rect())), *m_imagine);
    } else {
        // A drawn cross: the wide plus sign is missing from the fonts most systems ship.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Tema::textSecundar().rezolva(intunecat), 2, Qt::SolidLine, Qt::RoundCap));
        // For the 72 px target the centre is (36, 36), so each arm runs from 27 to 45.
        const QPointF c = QRectF(rect()).center();
        const double brat = 9;
        p.drawLine(QPointF(c.x() - brat, c.y()), QPointF(c.x() + brat, c.y()));
        p.drawLine(QPointF(c.x(), c.y() - brat), QPointF(c.x(), c.y() + brat));
    }
    if (m_tinta || hasFocus()) {
        // During a drag the highlight colour wins over the orange focus ring when both apply.
        p.setPen(QPen(m_tinta ? palette().color(QPalette::Highlight) : portocaliuAccent(), 2));
        // The 2 px pen reaches 1 px to each side of its path. With the path moved in by 1 px, the
        // ring touches the edge without being cut by the clip.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void TintaSigla::mouseReleaseEvent(QMouseEvent *eveniment)
{
    QWidget::mouseReleaseEvent(eveniment);
    // Letting go outside the widget cancels the click. The test uses the whole square, so its
    // corners outside the circle count too.
    if (rect().contains(eveniment->position().toPoint()))
        emit clic();
}

void TintaSigla::keyPressEvent(QKeyEvent *eveniment)
{
    // Space acts as a click. Other keys go to the base class, which passes them up to the dialog,
    // so Enter and Escape keep their usual meaning there.
    if (eveniment->key() == Qt::Key_Space) {
        emit clic();
        return;
    }
    QWidget::keyPressEvent(eveniment);
}

void TintaSigla::dragEnterEvent(QDragEnterEvent *eveniment)
{
    // Qt sends the drop only to a widget that accepted the drag. Whether the URL is a local file
    // is tested later, in dropEvent.
    if (!eveniment->mimeData()->hasUrls())
        return;
    eveniment->acceptProposedAction();
    m_tinta = true;
    update();
}

void TintaSigla::dragLeaveEvent(QDragLeaveEvent *eveniment)
{
    QWidget::dragLeaveEvent(eveniment);
    m_tinta = false;
    update();
}

void TintaSigla::dropEvent(QDropEvent *eveniment)
{
    // A drag ends in either a leave or a drop, so both handlers must clear the flag or the ring
    // would stay highlighted.
    m_tinta = false;
    update();
    const QList<QUrl> adrese = eveniment->mimeData()->urls();
    // Only the first URL counts; further ones are ignored, even when the first is not a local
    // file.
    if (adrese.isEmpty() || !adrese.first().isLocalFile()) {
        eveniment->ignore();
        return;
    }
    bool primit = false;
    // The receiver writes its answer through the pointer before emit returns, so the connection
    // must be direct. With no receiver, primit stays false and the drop is refused.
    emit fisierLasat(adrese.first().toLocalFile(), &primit);
    if (primit)
        eveniment->acceptProposedAction();
    else
        eveniment->ignore();
}

// Returns a reference to one function shared by all sheets, so assigning to it changes the picker
// everywhere until it is set back. An empty function works like a cancelled choice, as alegeSigla
// tests for it.
std::function<QString(QWidget *)> &FirmaNoua::alegeFisier()
{
    static std::function<QString(QWidget *)> alege = &alegeFisierSiglaImplicit;
    return alege;
}

// The store is held by reference and must outlive the sheet. The callback may be empty.
FirmaNoua::FirmaNoua(DepozitFirme &depozit, std::function<void(Firma *)> laAdaugare, QWidget *parinte)
    : QDialog(parinte)
    , m_depozit(depozit)
    , m_laAdaugare(std::move(laAdaugare))
{
    setWindowTitle(QStringLiteral("Firmă nouă"));
    setWindowModality(Qt::WindowModal);
    // A sheet takes the look of the window it covers.
    setAttribute(Qt::WA_WindowPropagation);
    setFixedWidth(460);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(20, 20, 20, 16);
    l->setSpacing(14);

    auto *titlu = new QLabel(QStringLiteral("Firmă nouă"));
    titlu->setObjectName(QStringLiteral("titluFirmaNoua"));
    titlu->setFont(fontAfacad(24, QFont::DemiBold));
    l->addWidget(titlu);

    m_campNume = new QLineEdit;
    m_campNume->setPlaceholderText(QStringLiteral("Numele firmei"));
    m_campNume->setAccessibleName(QStringLiteral("Numele firmei"));
    l->addWidget(m_campNume);

    auto *grupLogo = new QGroupBox(QStringLiteral("Logo"));
    auto *randLogo = new QHBoxLayout(grupLogo);
    randLogo->setContentsMargins(12, 8, 12, 8);
    randLogo->setSpacing(18);
    m_tinta = new TintaSigla;
    randLogo->addWidget(m_tinta, 0, Qt::AlignVCenter);
    auto *coloana = new QVBoxLayout;
    coloana->setSpacing(8);
    auto *explicatie = new QLabel(QStringLiteral("Trage logo-ul peste cerc sau dă clic pe el ca să alegi fișierul."));
    explicatie->setWordWrap(true);
    m_indiciu = new QLabel;
    m_indiciu->setObjectName(QStringLiteral("indiciu"));
    m_indiciu->setWordWrap(true);
    m_indiciu->setTextFormat(Qt::PlainText);
    m_scoate = new QPushButton(QStringLiteral("Scoate logo-ul"));
    coloana->addWidget(explicatie);
    coloana->addWidget(m_indiciu);
    coloana->addWidget(m_scoate, 0, Qt::AlignLeft);
    randLogo->addLayout(coloana, 1);
    l->addWidget(grupLogo);

    auto *grupRetele = new QGroupBox(QStringLiteral("Rețele"));
    auto *randRetele = new QVBoxLayout(grupRetele);
    // The selector works directly on m_retele, so adauga can use the set without asking the widget
    // for it.
    randRetele->addWidget(new SelectieRetele(Legatura<QSet<Retea>>::la(m_retele)));
    l->addWidget(grupRetele);

    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    auto *renuntaB = new QPushButton(QStringLiteral("Renunță"));
    m_adauga = new QPushButton(QStringLiteral("Adaugă"));
    m_adauga->setDefault(true);
    butoane->addWidget(renuntaB);
    butoane->addWidget(m_adauga);
    l->addLayout(butoane);

    // The sheet's buttons in the graphite of the application's other sheets.
    StilGrafit::aplica(this);
    connect(m_campNume, &QLineEdit::textChanged, this, &FirmaNoua::reimprospateaza);
    connect(m_tinta, &TintaSigla::clic, this, &FirmaNoua::alegeSigla);
    // Carries preiaSigla's result back to dropEvent, which accepts or ignores the drop by it.
    connect(m_tinta, &TintaSigla::fisierLasat, this, [this](const QString &cale, bool *primit) { *primit = preiaSigla(cale); });
    connect(m_scoate, &QPushButton::clicked, this, &FirmaNoua::scoateSigla);
    connect(renuntaB, &QPushButton::clicked, this, &FirmaNoua::renunta);
    connect(m_adauga, &QPushButton::clicked, this, &FirmaNoua::adauga);
    // Sets the opening state once all the widgets exist: "Adaugă" disabled, the remove button
    // hidden, and the hint about formats shown.
    reimprospateaza();
}

QString FirmaNoua::nume() const
{
    return m_campNume->text();
}

// Derives the visible state from the members, so any method that changes the logo, the preview or
// the error has to call it afterwards.
void FirmaNoua::reimprospateaza()
{
    // A name made only of spaces counts as empty, matching the trim in adauga.
    m_adauga->setEnabled(!m_campNume->text().trimmed().isEmpty());
    m_scoate->setVisible(m_logo.has_value());
    m_tinta->setPrevizualizare(m_previzualizare);
    QPalette p = m_indiciu->palette();
    if (m_eroare) {
        m_indiciu->setText(*m_eroare);
        p.setColor(QPalette::WindowText, QColor(0xe5, 0x53, 0x4b));
    } else {
        m_indiciu->setText(QStringLiteral("PNG sau SVG (merge și JPG). Îl poți schimba oricând."));
        p.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(Tema::esteIntunecata(palette())));
    }
    m_indiciu->setPalette(p);
}

void FirmaNoua::alegeSigla()
{
    // The picker returns an empty path when there is no choice, and the current logo then stays.
    const QString cale = alegeFisier() ? alegeFisier()(this) : QString();
    if (!cale.isEmpty())
        preiaSigla(cale);
}

// Accepts a file or explains the refusal. A refused file sets m_eroare but leaves an earlier logo
// and its preview in place.
bool FirmaNoua::preiaSigla(const QString &cale)
{
    const QString extensie = QFileInfo(cale).suffix().toLower();
    if (!extensiiSigla.contains(extensie)) {
        m_eroare = QStringLiteral("Logo-ul trebuie să fie PNG, SVG sau JPG.");
        reimprospateaza();
        return false;
    }
    const std::optional<QImage> imagine = incarcaImagineSigla(cale, extensie);
    if (!imagine) {
        m_eroare = QStringLiteral("Fișierul nu se poate deschide ca imagine.");
        reimprospateaza();
        return false;
    }
    m_eroare.reset();
    // The path and the preview are set together after decoding succeeded, so a stored logo always
    // has a picture to show. The file itself is read again at import, and must still be there
    // then.
    m_logo = cale;
    m_previzualizare = imagine;
    reimprospateaza();
    return true;
}

void FirmaNoua::scoateSigla()
{
    m_logo.reset();
    m_previzualizare.reset();
    reimprospateaza();
}

void FirmaNoua::adauga()
{
    const QString nume = m_campNume->text().trimmed();
    // Repeats the button's condition, because adauga is public and can be called without the
    // button.
    if (nume.isEmpty())
        return;
    auto *firma = new Firma(nume, m_retele);
    // The record goes in before any work on the disk, so an exception from the folder or the logo
    // cannot lose the business.
    m_depozit.insereaza(firma);
    try {
        Foldere::pregatesteFolderFirma(*firma);
    } catch (...) {
        // The business stands without its folder until it can be made.
    }
    // Comes after the attempt to make the folder. siglaSchimbata is reached only when the import
    // did not throw.
    if (m_logo) {
        try {
            Foldere::importaSigla(*m_logo, *firma);
            SiglaFirma::siglaSchimbata(firma);
        } catch (...) {
            // The logo stays only where the user picked it.
        }
    }
    // Runs while the sheet is still open, after the folder and logo attempts, so the receiver gets
    // a business whose setup has finished.
    if (m_laAdaugare)
        m_laAdaugare(firma);
    accept();
}

void FirmaNoua::renunta()
{
    reject();
}

#include "moc_firmanoua.cpp"
