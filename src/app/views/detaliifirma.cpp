/*
 * Builds and runs the settings page of one business, a scrolled column of sections. The
 * constructor makes the upper sections, and construiesteSubLinia makes the lower ones: at once,
 * after the first painted frame of a launch, or earlier if a scroll request needs them. The
 * actualizeaza functions copy the state of the business, the settings and the disk into the
 * controls; signals, showing the page and activating the window run them again, so those for the
 * lower sections return early while these are not made. setFirma swaps the business in place and
 * legaFirma binds the page to it.
 */
#include "app/views/detaliifirma.h"

#include "app/views/contultau.h"
#include "app/views/editorecran.h"
#include "app/views/previzualizareecran.h"
#include "connections/views/cheiproprii.h"
#include "connections/views/conexiuniretele.h"
#include "model/depozitfirme.h"
#include "model/editarenume.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "notifications/rezumatdimineata.h"
#include "platform/amanare.h"
#include "platform/eroare.h"
#include "platform/setari.h"
#include "server/comandademo.h"
#include "server/contcorvalina.h"
#include "style/bilaalegere.h"
#include "style/campsticla.h"
#include "style/dosardosaria.h"
#include "style/estomparederulare.h"
#include "style/folderdialog.h"
#include "style/intrebare.h"
#include "style/mijlocbuton.h"
#include "style/ordinetab.h"
#include "style/siglafirma.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The page's scroll area follows the focus only when the user moves it. A focused control that
// hides or turns off (a network's power button while it connects) hands the focus on too, and
// following that would carry the page away from where the user was.
class ZonaDetaliiFirma : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override
    {
        QWidget *vechi = QApplication::focusWidget();
        const int pozitie = verticalScrollBar()->value();
        const bool mutat = QScrollArea::focusNextPrevChild(next);
        // The old widget is judged after the move. If the bar stood at 300 and the base class
        // scrolled to 640 to show the next control, a hidden or disabled old widget puts it back
        // to 300, while an ordinary Tab press leaves it at 640.
        if (vechi && (!vechi->isVisible() || !vechi->isEnabled()))
            verticalScrollBar()->setValue(pozitie);
        return mutat;
    }
};

// The system font at 14 with the settings' letter spacing.
QFont fontControlDetalii()
{
    QFont f;
    f.setPixelSize(14);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return f;
}

QLabel *etichetaStinsaDetalii(const QString &text, QWidget *parinte)
{
    auto *l = new QLabel(text, parinte);
    QFont f;
    f.setPixelSize(13);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    l->setFont(f);
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(paleta));
    l->setPalette(paleta);
    return l;
}

} // namespace

// Turns the name used in a scroll request into a key of m_ancore. "chei" becomes "cheiProprii" and
// "rezumat" stays as it is; an empty or unknown name gives "sus", so such a request leads to the
// top of the page.
QString DetaliiFirma::ancoraPentru(const QString &derulare)
{
    if (derulare == QLatin1String("chei"))
        return QStringLiteral("cheiProprii");
    if (derulare == QLatin1String("rezumat"))
        return QStringLiteral("rezumat");
    return QStringLiteral("sus");
}

QString DetaliiFirma::textIndiciuNume(bool persoanaFizica)
{
    return persoanaFizica ? QStringLiteral("Numele") : QStringLiteral("Numele firmei");
}

QList<std::pair<int, QString>> DetaliiFirma::oreRezumat()
{
    QList<std::pair<int, QString>> ore;
    // Both ends count, which gives seven entries from 6:00 to 12:00. The number travels beside the
    // text because it is what gets stored as the setting.
    for (int ora = 6; ora <= 12; ++ora)
        ore.append({ora, QString::number(ora) + QStringLiteral(":00")});
    return ore;
}

DetaliiFirma::DetaliiFirma(Firma *firma, std::optional<MeniuCont> actiuni, bool demo, ContCorvalina &cont,
                           QWidget *parinte)
    : QWidget(parinte)
    , arataFolder(&Foldere::arataFolderFirma)
    , m_firma(firma)
    , m_demo(demo)
    , m_editare(new EditareNume(firma, this))
{
    setObjectName(QStringLiteral("detaliiFirma"));
    auto *stiva = new QVBoxLayout(this);
    stiva->setContentsMargins(0, 0, 0, 0);
    m_zona = new ZonaDetaliiFirma(this);
    m_zona->setFrameShape(QFrame::NoFrame);
    m_zona->setWidgetResizable(true);
    m_zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bars are only hidden: the vertical one still holds the scroll position, which
    // deruleazaLa and ZonaDetaliiFirma read and set.
    m_zona->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_zona->viewport()->setAutoFillBackground(false);
    stiva->addWidget(m_zona);

    // The column: at most 900 wide, centred in the width there is.
    auto *suprafata = new QWidget;
    auto *centru = new QHBoxLayout(suprafata);
    centru->setContentsMargins(0, 0, 0, 0);
    m_continut = new QWidget(suprafata);
    // The limit includes the side margins of 28, so 956 here leaves 900 for the sections. In a
    // page 1200 wide the two stretches share the remaining 244.
    m_continut->setMaximumWidth(900 + 2 * 28);
    centru->addStretch(0);
    centru->addWidget(m_continut, 1);
    centru->addStretch(0);
    auto *coloana = new QVBoxLayout(m_continut);
    coloana->setContentsMargins(28, 48, 28, 72);
    coloana->setSpacing(48);
    StilGrafit::aplica(m_continut);

    // Where the panel reads the businesses kept here: the store that holds this one.
    auto firmeLocale = [this]() -> QList<Firma *> {
        if (!m_firma)
            return {};
        if (auto *depozit = qobject_cast<DepozitFirme *>(m_firma->parent()))
            return depozit->firme(false);
        return {m_firma.data()};
    };
    m_contulTau = new ContulTau(std::move(actiuni), firmeLocale, cont);
    // The panel takes the column's width: its sign-out button sits at the far end.
    QWidget *sectiuneCont = sectiune(QStringLiteral("Contul tău"), m_contulTau, {});
    m_ancore.insert(QStringLiteral("sus"), sectiuneCont);
    coloana->addWidget(sectiuneCont);

    coloana->addWidget(sectiune(QStringLiteral("Utilizator"), construiesteIdentitatea()));

    // At a launch the first frame shows the page down to the networks' heading: the list under it
    // and the sections below are made once that frame is on screen.
    const bool amanaSubLinie = Amanare::lansareaAsteaptaPictarea();
    m_conexiuni = new ConexiuniRetele(firma, nullptr,
                                      amanaSubLinie ? ConexiuniRetele::Lista::laPrimaAratare : ConexiuniRetele::Lista::acum);
    m_conexiuni->incorporeaza();
    coloana->addWidget(m_conexiuni);
    m_coloana = coloana;
    faInaltimiFixe();
    // The stretch must close the column before construiesteSubLinia runs, since that function
    // takes the last item to be the stretch and inserts in front of it.
    coloana->addStretch(1);
    if (amanaSubLinie)
        Amanare::laLansareDupaPictare(this, [this] { arataAmanate(); });
    else
        construiesteSubLinia(false);

    m_zona->setWidget(suprafata);
    // QScrollArea::setWidget turns the background filling on, so it can be turned off only after
    // that call.
    suprafata->setAutoFillBackground(false);
    // The colour is passed as a function, so it can be worked out from the palette in force when
    // it is needed.
    m_estompare = new EstompareDerulare(m_zona, 36, [this] { return Tema::fundal().rezolva(palette()); });

    // The comparison keeps the field untouched when it already shows this text. Calling setText on
    // each keystroke would throw the cursor to the end and clear the undo history while the user
    // types in the middle of the name.
    connect(m_editare, &EditareNume::textChanged, this, [this] {
        QLineEdit *camp = m_campNume->camp();
        if (camp->text() != m_editare->text())
            camp->setText(m_editare->text());
    });
    // Changes made elsewhere in the program reach the controls through here, and a new main folder
    // makes the page look up the business's folder again.
    connect(&Setari::instanta(), &Setari::schimbat, this, [this](const QString &cheie) {
        if (cheie == RezumatDimineata::cheiePornit || cheie == RezumatDimineata::cheieOra)
            actualizeazaRezumatul();
        else if (cheie == QLatin1String("folderPrincipal"))
            actualizeazaFolderul();
    });
    if (m_demo) {
        ComandaDemo::instanta().porneste();
        connect(&ComandaDemo::instanta(), &ComandaDemo::primita, this, &DetaliiFirma::laComandaDemo);
    }
    m_campNume->camp()->setText(m_editare->text());
    // Runs once the name field and the logo's place exist. The preview exists by now only if the
    // lower sections were made at once; otherwise construiesteSubLinia links it to the business
    // later.
    legaFirma();
    actualizeazaRezumatul();
}

DetaliiFirma::~DetaliiFirma()
{
    // The field loses its focus as it goes: nothing is committed when the screen goes away.
    m_campNume->camp()->removeEventFilter(this);
    // The child widgets are deleted by the QWidget destructor, after this class's own members are
    // gone, so the field must no longer be able to call into the page.
    disconnect(m_campNume->camp(), nullptr, this, nullptr);
}

// Puts a heading over the content. With an empty alignment the content fills the width of the
// section; with a set one it keeps its own size at that side. The section has no parent until a
// layout takes it in.
QWidget *DetaliiFirma::sectiune(const QString &titlu, QWidget *continut, Qt::Alignment aliniere)
{
    auto *s = new QWidget;
    auto *l = new QVBoxLayout(s);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    auto *t = new QLabel(titlu, s);
    t->setFont(fontAfacad(27));
    l->addWidget(t, 0, Qt::AlignLeft);
    l->addWidget(continut, 0, aliniere);
    return s;
}

QWidget *DetaliiFirma::construiesteIdentitatea()
{
    m_identitate = new QWidget;
    auto *grila = new QGridLayout(m_identitate);
    grila->setContentsMargins(0, 0, 0, 0);
    grila->setHorizontalSpacing(18);
    grila->setVerticalSpacing(14);

    // This place stays empty here. legaFirma puts the logo in and replaces it whenever the
    // business changes.
    m_locSigla = new QVBoxLayout;
    m_locSigla->setContentsMargins(0, 0, 0, 0);
    grila->addLayout(m_locSigla, 0, 0, Qt::AlignVCenter);

    auto *bile = new QVBoxLayout;
    bile->setSpacing(12);
    m_juridica = new BilaAlegere(QStringLiteral("Persoană juridică"), m_identitate);
    m_fizica = new BilaAlegere(QStringLiteral("Persoană fizică"), m_identitate);
    auto *grup = new QButtonGroup(m_identitate);
    grup->setExclusive(true);
    for (BilaAlegere *b : {m_juridica, m_fizica}) {
        b->setFont(fontControlDetalii());
        grup->addButton(b);
        bile->addWidget(b, 0, Qt::AlignLeft);
    }
    // clicked comes from the user's press and not from a state set by code, so refreshing the pair
    // does not write to the record. After the write the pair is read back from the record, which
    // also puts it right when there is no business.
    connect(m_juridica, &QAbstractButton::clicked, this, [this] {
        if (m_firma)
            m_firma->setPersoanaFizica(false);
        actualizeazaIdentitatea();
    });
    connect(m_fizica, &QAbstractButton::clicked, this, [this] {
        if (m_firma)
            m_firma->setPersoanaFizica(true);
        actualizeazaIdentitatea();
    });
    grila->addLayout(bile, 0, 1, Qt::AlignVCenter);

    auto *nume = new QVBoxLayout;
    nume->setSpacing(14);
    m_campNume = new CampSticla(m_identitate);
    m_campNume->setFixedWidth(420);
    QFont f = m_campNume->camp()->font();
    f.setPixelSize(20);
    f.setWeight(QFont::DemiBold);
    m_campNume->camp()->setFont(f);
    m_campNume->camp()->setObjectName(QStringLiteral("numeFirma"));
    m_campNume->camp()->installEventFilter(this);
    // textEdited is sent for the user's typing but not for setText, so text copied from m_editare
    // into the field does not come back here as an edit.
    connect(m_campNume->camp(), &QLineEdit::textEdited, m_editare, &EditareNume::tasteaza);
    connect(m_campNume->camp(), &QLineEdit::returnPressed, this, &DetaliiFirma::salveazaNumele);
    nume->addWidget(m_campNume, 0, Qt::AlignLeft);
    QLabel *indiciu = etichetaStinsaDetalii(QStringLiteral("Trage sigla peste cerc (PNG, SVG sau JPG)."), m_identitate);
    indiciu->setContentsMargins(25, 2, 0, 0);
    nume->addWidget(indiciu, 0, Qt::AlignLeft);
    // The first cell of this row stays empty and sizes nothing.
    grila->addLayout(nume, 1, 1);
    grila->setColumnStretch(2, 1);
    return m_identitate;
}

// Makes only the frame and the button. The tab, the button's text and the path line come from
// actualizeazaFolderul, which takes a null m_mijloc to mean that this section is not made yet.
QWidget *DetaliiFirma::construiesteFolderul()
{
    m_butonFolder = new QPushButton;
    connect(m_butonFolder, &QPushButton::clicked, this, &DetaliiFirma::alegeFolderul);
    m_mijloc = new MijlocButon(nullptr, m_butonFolder, 22, 10);
    return m_mijloc;
}

QWidget *DetaliiFirma::construiesteRezumatul()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    m_rezumat = new QCheckBox(QStringLiteral("O notificare pe zi: ce pleacă azi, ce a plecat ieri și comentariile noi"), w);
    m_rezumat->setFont(fontControlDetalii());
    // Only stores the choice; showing or hiding the hour row is left to actualizeazaRezumatul.
    connect(m_rezumat, &QCheckBox::toggled, this, [](bool pornit) {
        Setari::instanta().seteaza(RezumatDimineata::cheiePornit, pornit);
    });
    l->addWidget(m_rezumat, 0, Qt::AlignLeft);

    m_randOra = new QWidget(w);
    auto *rand = new QHBoxLayout(m_randOra);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(10);
    auto *eticheta = new QLabel(QStringLiteral("Ora"), m_randOra);
    eticheta->setFont(fontControlDetalii());
    m_ora = new QComboBox(m_randOra);
    m_ora->setFont(fontControlDetalii());
    m_ora->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const auto &[ora, text] : oreRezumat())
        m_ora->addItem(text, ora);
    eticheta->setBuddy(m_ora);
    // activated is sent for a choice by the user, not for setCurrentIndex, so
    // actualizeazaRezumatul can select an entry without storing it again.
    connect(m_ora, &QComboBox::activated, this, [this](int index) {
        Setari::instanta().seteaza(RezumatDimineata::cheieOra, m_ora->itemData(index).toInt());
    });
    rand->addWidget(eticheta);
    rand->addWidget(m_ora);
    rand->addStretch(1);
    l->addWidget(m_randOra, 0, Qt::AlignLeft);
    return w;
}

// Ties the page to m_firma, both at construction and after setFirma. The old logo goes first;
// without a business none replaces it, but the two refreshes still run and put the controls in
// their empty state.
void DetaliiFirma::legaFirma()
{
    if (m_sigla) {
        m_locSigla->removeWidget(m_sigla);
        delete m_sigla.data();
    }
    if (m_firma) {
        m_sigla = new SiglaFirma(m_firma, 60, m_identitate);
        m_locSigla->addWidget(m_sigla);
        connect(m_firma, &Firma::persoanaFizicaChanged, this, &DetaliiFirma::actualizeazaIdentitatea);
        connect(m_firma, &Firma::numeFolderChanged, this, &DetaliiFirma::actualizeazaFolderul);
        connect(m_firma, &Firma::caleFolderPropriuChanged, this, &DetaliiFirma::actualizeazaFolderul);
        // While the lower sections are still to come there is no preview to link, and
        // construiesteSubLinia makes this link when it creates one.
        if (m_previzualizare)
            connect(m_firma, &Firma::numeChanged, m_previzualizare, qOverload<>(&QWidget::update));
    }
    actualizeazaIdentitatea();
    actualizeazaFolderul();
}

void DetaliiFirma::setFirma(Firma *firma)
{
    // Setting the same business again changes nothing, so a name being typed is not reset.
    if (firma == m_firma)
        return;
    if (m_firma)
        disconnect(m_firma, nullptr, this, nullptr);
    m_firma = firma;
    m_editare->setFirma(firma);
    m_conexiuni->setFirma(firma);
    if (m_previzualizare)
        m_previzualizare->setFirma(firma);
    // Comes last because it reads m_firma and, where there is one, the preview.
    legaFirma();
}

// Without a business fizica is false, so the legal-person choice is marked, the hint asks for the
// firm's name and the field is disabled.
void DetaliiFirma::actualizeazaIdentitatea()
{
    const bool fizica = m_firma && m_firma->persoanaFizica();
    m_juridica->setAleasa(!fizica);
    m_fizica->setAleasa(fizica);
    m_campNume->camp()->setPlaceholderText(textIndiciuNume(fizica));
    m_campNume->setEnabled(m_firma);
}

// Both Enter and leaving the field end here. A returned text means that saving failed, and an
// empty result means there is nothing to report.
void DetaliiFirma::salveazaNumele()
{
    if (const std::optional<QString> eroare = m_editare->salveaza())
        arataEroarea(*eroare);
}

// False in three cases: no business, no folder known for it, or a known path that is no longer on
// disk.
bool DetaliiFirma::folderulExista() const
{
    if (!m_firma)
        return false;
    const std::optional<QString> folder = Foldere::folderFirma(*m_firma);
    return folder && QFileInfo::exists(*folder);
}

void DetaliiFirma::actualizeazaFolderul()
{
    if (!m_mijloc)
        return;
    const bool exista = folderulExista();
    // The optional is opened only when folderulExista has just found a value in it. Cleaning drops
    // a trailing slash, without which fileName() below would be empty: "/a/Alfa/" becomes
    // "/a/Alfa" and shows as ".../ Alfa".
    const QString cale = exista ? QDir::cleanPath(*Foldere::folderFirma(*m_firma)) : QString();
    // The tab is told at construction whether the folder exists, so it is made again only when
    // that answer changes. With the same answer the tab stays and only the texts around it are
    // renewed.
    if (!m_dosar || m_dosarPlin != exista) {
        auto *dosar = new DosarDosaria(exista, std::nullopt, QStringLiteral("Deschide"), 112, QColor(243, 161, 73),
                                       QColor(201, 120, 44));
        dosar->setCursor(Qt::PointingHandCursor);
        dosar->setAccessibleName(QStringLiteral("Folderul de lucru"));
        connect(dosar, &DosarDosaria::clicked, this, &DetaliiFirma::laClicDosar);
        m_mijloc->setStanga(dosar);
        m_dosar = dosar;
        m_dosarPlin = exista;
        // The tab stays before its button in the Tab order.
        QWidget::setTabOrder(dosar, m_butonFolder);
    }
    m_dosar->setToolTip(exista ? cale : QStringLiteral("Alege folderul de lucru"));
    m_butonFolder->setText(exista ? QStringLiteral("Schimbă") : QStringLiteral("Alege"));
    if (exista) {
        QLabel *linie = m_textCale;
        // The path line is made the first time a folder is there and reused after that. When the
        // folder goes, the pointer is cleared too, so the next one gets a new label.
        if (!linie) {
            linie = etichetaStinsaDetalii(QString(), nullptr);
            linie->setTextFormat(Qt::PlainText);
            m_mijloc->setSub(linie);
            m_textCale = linie;
        }
        linie->setText(QStringLiteral(".../ ") + QFileInfo(cale).fileName());
        linie->setToolTip(cale);
    } else if (m_textCale) {
        m_mijloc->setSub(nullptr);
        m_textCale = nullptr;
    }
}

void DetaliiFirma::laClicDosar()
{
    if (!m_firma)
        return;
    // With no folder to open, the click leads to choosing one.
    if (!folderulExista()) {
        alegeFolderul();
        return;
    }
    // Failures become a message here because Qt does not support exceptions that leave a slot.
    // Eroare is caught first, for its own description.
    try {
        if (arataFolder)
            arataFolder(*m_firma);
    } catch (const Eroare &e) {
        arataEroarea(e.errorDescription());
    } catch (const std::exception &e) {
        arataEroarea(textEroare(e));
    }
    // Showing it may have made the folder again.
    actualizeazaFolderul();
}

void DetaliiFirma::alegeFolderul()
{
    // One dialog at a time: a second request brings the open one forward.
    if (m_dialogFolder) {
        m_dialogFolder->raise();
        return;
    }
    auto *dialog = new QFileDialog(window(), QStringLiteral("Folder de lucru"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowModality(Qt::WindowModal);
    FolderDialog::pregateste(*dialog);
    // Starts in the parent, so that the current folder is seen among its neighbours: for
    // "/x/Firme/Alfa" it opens "/x/Firme". With no folder known the dialog keeps its own starting
    // place.
    if (const auto folder = m_firma ? Foldere::folderFirma(*m_firma) : std::nullopt)
        dialog->setDirectory(QFileInfo(*folder).absolutePath());
    // Bound to the business it was opened for: a switch in between leaves the other one alone.
    QPointer<Firma> pentru(m_firma);
    connect(dialog, &QFileDialog::fileSelected, this, [this, pentru](const QString &cale) {
        if (pentru && pentru == m_firma)
            laFolderAles(cale);
    });
    m_dialogFolder = dialog;
    // open() returns at once and the choice arrives later through fileSelected, when the page may
    // already show another business.
    dialog->open();
}

void DetaliiFirma::laFolderAles(const QString &cale)
{
    if (!m_firma || cale.isEmpty() || !QFileInfo(cale).isDir())
        return;
    // Stored absolute and cleaned: "/x/Firme/../Alfa/" is kept as "/x/Alfa". The refresh is called
    // outright as well, so it also happens if the path is the same as before.
    m_firma->setCaleFolderPropriu(QDir::cleanPath(QFileInfo(cale).absoluteFilePath()));
    actualizeazaFolderul();
}

void DetaliiFirma::actualizeazaRezumatul()
{
    // Not made yet: it reads the setting as it is made.
    if (!m_rezumat)
        return;
    // A setting never stored counts as on, and the hour falls back to oraImplicita in the same
    // way.
    const bool pornit = Setari::instanta().boolean(RezumatDimineata::cheiePornit, true);
    // Without the blocker setChecked would send toggled, and merely showing the state would write
    // it to the settings.
    const QSignalBlocker blocare(m_rezumat);
    m_rezumat->setChecked(pornit);
    m_randOra->setVisible(pornit);
    const int ora = Setari::instanta().valoare(RezumatDimineata::cheieOra, RezumatDimineata::oraImplicita).toInt();
    // A stored hour outside the list matches no entry.
    m_ora->setCurrentIndex(m_ora->findData(ora));
}

void DetaliiFirma::arataEroarea(const QString &text)
{
    // An error that comes while the message is still open replaces its text, so messages do not
    // pile up.
    if (m_alerta) {
        m_alerta->setInformativeText(text);
        return;
    }
    auto *alerta = new Intrebare(window(), QStringLiteral("Problemă cu folderul"), text);
    alerta->setAttribute(Qt::WA_DeleteOnClose);
    alerta->setWindowModality(Qt::WindowModal);
    alerta->setStandardButtons(QMessageBox::Ok);
    m_alerta = alerta;
    alerta->open();
}

void DetaliiFirma::deschideEditorul()
{
    if (!m_firma)
        return;
    // An editor already open is brought forward rather than doubled.
    if (m_editorEcran) {
        m_editorEcran->raise();
        return;
    }
    auto *editor = new EditorEcran(*m_firma, window());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Saved or not, the preview is read again from what is on disk.
    connect(editor, &QDialog::finished, this, [this] {
        ++m_versiuneEcran;
        m_previzualizare->reconstruieste();
    });
    m_editorEcran = editor;
    editor->open();
}

// Makes the sections under the networks. dupaRest is false inside the constructor, which goes on
// to bind and fill them itself, and true on a finished page, where that work and the Tab order are
// done here. m_chei marks the job as done, so the launch callback and a scroll request may both
// ask for it.
void DetaliiFirma::construiesteSubLinia(bool dupaRest)
{
    if (m_chei)
        return;
    QList<QWidget *> sectiuni;
    m_chei = new CheiProprii;
    m_ancore.insert(QStringLiteral("cheiProprii"), m_chei);
    sectiuni << m_chei;

    sectiuni << sectiune(QStringLiteral("Folder de lucru"), construiesteFolderul());

    QWidget *rezumat = sectiune(QStringLiteral("Rezumatul de dimineață"), construiesteRezumatul());
    m_ancore.insert(QStringLiteral("rezumat"), rezumat);
    sectiuni << rezumat;

    m_previzualizare = new PrevizualizareEcran(m_firma);
    connect(m_previzualizare, &PrevizualizareEcran::editeaza, this, &DetaliiFirma::deschideEditorul);
    sectiuni << sectiune(QStringLiteral("Ecran de deschidere"), m_previzualizare);

    // Looked up before the new sections go in; the Tab order is later continued from this widget.
    QWidget *inainte = OrdineTab::ultimulDin(m_conexiuni);
    // Before the stretch that closes the column.
    const int loc = m_coloana->count() - 1;
    for (int i = 0; i < sectiuni.size(); ++i) {
        m_coloana->insertWidget(loc + i, sectiuni.at(i));
        // On a page already on screen the layout would only show them a turn later.
        if (dupaRest)
            sectiuni.at(i)->show();
    }
    // Run again because the sections just inserted did not exist at the first pass.
    faInaltimiFixe();
    if (!dupaRest)
        return;
    // Made after the rest of the window, they take the place in its Tab order they have in a page
    // made whole: right after the networks.
    OrdineTab::aseazaDupa(inainte, sectiuni);
    if (m_firma)
        connect(m_firma, &Firma::numeChanged, m_previzualizare, qOverload<>(&QWidget::update));
    // When these ran during construction they returned early for lack of controls, so the new
    // sections are filled now.
    actualizeazaFolderul();
    actualizeazaRezumatul();
}

void DetaliiFirma::faInaltimiFixe()
{
    // Every section keeps its full height: the page scrolls rather than squeezing them into the
    // window.
    for (int i = 0; i < m_coloana->count(); ++i)
        if (QWidget *w = m_coloana->itemAt(i)->widget())
            w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// May be called repeatedly: each half checks whether it is already done. The networks' list is
// shown first, so that construiesteSubLinia looks for its Tab order anchor in a panel that has its
// list.
void DetaliiFirma::arataAmanate()
{
    if (!m_conexiuni->listaVizibila())
        m_conexiuni->setListaVizibila(true);
    construiesteSubLinia(true);
}

void DetaliiFirma::deruleazaLa(const QString &derulare)
{
    // The target may lie in a section not made yet, which would have no anchor in m_ancore.
    arataAmanate();
    QWidget *tinta = m_ancore.value(ancoraPentru(derulare));
    if (!tinta)
        return;
    // Sections added just now have no final position until the layout runs, so it is made to run
    // before the position is measured.
    m_zona->widget()->layout()->activate();
    const int y = tinta->mapTo(m_zona->widget(), QPoint(0, 0)).y();
    // The scroll bar limits the value to its range, so a section near the end may stop below the
    // top edge.
    m_zona->verticalScrollBar()->setValue(y);
}

// Acts only on a visible page in demo mode and only if the command carries "derulare". The value
// "rezumat" goes to the summary, while an empty value still counts and goes to the top.
void DetaliiFirma::laComandaDemo(const QMap<QString, QString> &comanda)
{
    if (!m_demo || !isVisible() || !comanda.contains(QStringLiteral("derulare")))
        return;
    deruleazaLa(comanda.value(QStringLiteral("derulare")));
}

bool DetaliiFirma::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // Leaving the field commits, unless the screen itself is going away or a menu of the field
    // took the focus for a moment.
    if (m_campNume && obiect == m_campNume->camp() && eveniment->type() == QEvent::FocusOut && isVisible()
        && static_cast<QFocusEvent *>(eveniment)->reason() != Qt::PopupFocusReason)
        salveazaNumele();
    // The event is only watched: the field still gets its own focus handling.
    return QWidget::eventFilter(obiect, eveniment);
}

void DetaliiFirma::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // A spontaneous show comes from the window system, as when a minimised window is restored. A
    // name half typed is then kept rather than replaced by the record's.
    if (eveniment->spontaneous())
        return;
    // Coming on screen, the field shows the record's name.
    m_editare->setFirma(m_firma);
    actualizeazaFolderul();
}

void DetaliiFirma::changeEvent(QEvent *eveniment)
{
    QWidget::changeEvent(eveniment);
    // A folder removed or brought back while the window was in the background.
    if (eveniment->type() == QEvent::ActivationChange && isActiveWindow())
        actualizeazaFolderul();
}

#include "moc_detaliifirma.cpp"
