#include "app/views/contentview.h"

#include "style/intrebare.h"
#include "style/tema.h"

#include "server/comandademo.h"

#include "app/somntrezibil.h"
#include "app/stareblocare.h"
#include "app/views/alegefolder.h"
#include "app/views/aspectprovizoriu.h"
#include "app/views/ecranlogare.h"
#include "app/views/filtrunavigare.h"
#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/navigare.h"
#include "notifications/rutenotificari.h"
#include "platform/aplicatie.h"
#include "platform/fisiere.h"
#include "platform/setari.h"
#include "server/contaplicatie.h"
#include "server/demo.h"
#include "style/cadrufundal.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QDialog>
#include <QPushButton>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

const QString cheieFolder = QStringLiteral("folderPrincipal");
const QString cheiePin = QStringLiteral("cerePin");
const QString cheieSectiune = QStringLiteral("ultimaSectiune");

// The icon of an information screen, drawn when the screen is first shown: a standard icon is read
// through the image plugins, and loading them all would hold up the first window for screens that
// most starts never show.
class IcoanaEcranInformativ : public QLabel
{
public:
    explicit IcoanaEcranInformativ(QStyle::StandardPixmap icoana)
        : m_icoana(icoana)
    {
        setFixedSize(56, 56);
    }

protected:
    void showEvent(QShowEvent *eveniment) override
    {
        if (pixmap().isNull()) {
            // Standard icons may come smaller than asked for; the screen wants them large.
            setPixmap(style()->standardIcon(m_icoana).pixmap(56, 56).scaled(56, 56, Qt::KeepAspectRatio,
                                                                            Qt::SmoothTransformation));
        }
        QLabel::showEvent(eveniment);
    }

private:
    QStyle::StandardPixmap m_icoana;
};

// A centred information screen: title, icon, description and an optional action.
QWidget *ecranInformativ(QLabel **titlu, QLabel **descriere, QStyle::StandardPixmap icoana, QWidget *actiune)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->addStretch();
    auto *ic = new IcoanaEcranInformativ(icoana);
    ic->setAlignment(Qt::AlignHCenter);
    *titlu = new QLabel;
    (*titlu)->setFont(AspectProvizoriu::afacad(26, QFont::DemiBold));
    (*titlu)->setAlignment(Qt::AlignHCenter);
    *descriere = new QLabel;
    (*descriere)->setWordWrap(true);
    (*descriere)->setAlignment(Qt::AlignHCenter);
    (*descriere)->setFixedWidth(460);
    QPalette stins = (*descriere)->palette();
    stins.setColor(QPalette::WindowText, AspectProvizoriu::culoareTextStins());
    (*descriere)->setPalette(stins);
    l->addWidget(ic, 0, Qt::AlignHCenter);
    l->addSpacing(10);
    l->addWidget(*titlu, 0, Qt::AlignHCenter);
    l->addSpacing(6);
    l->addWidget(*descriere, 0, Qt::AlignHCenter);
    if (actiune) {
        l->addSpacing(14);
        l->addWidget(actiune, 0, Qt::AlignHCenter);
    }
    l->addStretch();
    return w;
}

// Wrapped text takes all the lines it needs.
void scrieDescriere(QLabel *descriere, const QString &text)
{
    descriere->setText(text);
    descriere->setFixedHeight(descriere->heightForWidth(descriere->width()));
}

// Stand-in for the opening screen: the businesses to open, most recently opened first.
QWidget *deschidereSimpla(ContentView &cv, const QList<Firma *> &firme)
{
    auto *w = new AspectProvizoriu::Fundal;
    auto *l = new QVBoxLayout(w);
    l->addStretch();
    auto *titlu = new QLabel(QStringLiteral("Alege firma"));
    titlu->setFont(AspectProvizoriu::afacad(26, QFont::DemiBold));
    l->addWidget(titlu, 0, Qt::AlignHCenter);
    l->addSpacing(12);
    for (Firma *f : firme) {
        auto *b = new QPushButton(f->nume());
        b->setMinimumWidth(260);
        QObject::connect(b, &QPushButton::clicked, &cv, [&cv, p = QPointer<Firma>(f)] {
            if (!p)
                return;
            cv.setSelectata(p);
            cv.laDeblocare(p);
        });
        l->addWidget(b, 0, Qt::AlignHCenter);
    }
    l->addStretch();
    return w;
}

} // namespace

ContentView::ContentView(DepozitFirme &depozit, ContAplicatie &cont, ServiciiRadacina servicii, Build build,
                         Navigare &navigare, QWidget *parinte)
    : QWidget(parinte)
    , m_depozit(depozit)
    , m_cont(cont)
    , m_servicii(std::move(servicii))
    , m_build(build)
    , m_navigare(navigare)
    , m_sectiune(Rutare::sectiuneSalvata(Setari::instanta().text(cheieSectiune)))
    , m_stiva(new QStackedLayout(this))
{
    AspectProvizoriu::aplicaTema(this);
    setAutoFillBackground(true);
    // Every text inside spaced a little apart, unless a screen sets its own spacing.
    QFont spatiat = font();
    spatiat.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    setFont(spatiat);

    // The page area: the page in front of the dotted background.
    m_principal = m_servicii.fundal ? m_servicii.fundal() : new AspectProvizoriu::Fundal;
    m_principal->setMinimumSize(1280, 800);
    CadruFundal::instanta().publica(m_principal);
    m_zonaPaginii = new QStackedLayout(m_principal);
    m_stiva->addWidget(m_principal);

    connect(&Setari::instanta(), &Setari::schimbat, this, &ContentView::laSchimbareSetare);
    connect(&m_depozit, &DepozitFirme::firmeSchimbate, this, &ContentView::laSchimbareListei);
    connect(&m_cont, &ContAplicatie::conectatChanged, this, &ContentView::ruteaza);
    connect(&RuteNotificari::comun(), &RuteNotificari::deschideCalendar, this, &ContentView::laDeschidereCalendar);
    connect(&RuteNotificari::comun(), &RuteNotificari::deschideNotificare, this,
            &ContentView::laDeschidereNotificare);
    connect(&RuteNotificari::comun(), &RuteNotificari::deschideSectiune, this, &ContentView::laDeschidereSectiune);
    connect(&m_navigare, &Navigare::generatieChanged, this, &ContentView::aplicaPasul);
    connect(this, &ContentView::sectiuneChanged, this, &ContentView::laSchimbareSectiune);

    // Outside tools drive the demo build only; every other build never listens.
    if (m_build.demo && ComandaDemo::instanta().porneste()) {
        connect(&ComandaDemo::instanta(), &ComandaDemo::primita, this, [this](const QMap<QString, QString> &texte) {
            QVariantMap comanda;
            for (auto it = texte.cbegin(); it != texte.cend(); ++it)
                comanda.insert(it.key(), it.value());
            laComandaDemo(comanda);
        });
    }

    ruteaza();
}

ContentView::~ContentView()
{
    // The pages still write what waits to be saved as they go, which touches the settings: by
    // then this view is half taken apart and must not hear of it.
    disconnect(&Setari::instanta(), nullptr, this, nullptr);
    // A window built anew opens on the PIN when one is asked, so the lock stays until then.
    StareBlocare::instanta().setBlocat(Setari::instanta().boolean(cheiePin));
    // Wakes the token loop so that it ends with the view.
    ++m_generatieSarcini;
    emit sarciniOprite();
}

QList<Firma *> ContentView::firme() const
{
    return m_depozit.firme(true);
}

QWidget *ContentView::ecranCurent() const
{
    return m_stiva->currentWidget();
}

bool ContentView::sarciniActive() const
{
    return m_ecranStabilit && (m_ecran == Rutare::Ecran::deschidere || m_ecran == Rutare::Ecran::principal);
}

void ContentView::ruteaza()
{
    const Rutare::Stare stare{m_cont.conectat(),
                              Setari::instanta().text(cheieFolder),
                              m_deblocat,
                              m_depozit.numar(),
                              Setari::instanta().boolean(cheiePin),
                              m_alegeCont};
    const Rutare::Ecran nou = Rutare::ecranPentru(stare);
    // The opening screen waits for the PIN: nothing elsewhere may undo that.
    StareBlocare::instanta().setBlocat(nou == Rutare::Ecran::deschidere && stare.cerePin);
    const bool eraActiv = sarciniActive();
    if (m_ecranStabilit && nou == m_ecran)
        return;
    const bool dinDeschidere = m_ecranStabilit && m_ecran == Rutare::Ecran::deschidere;
    m_ecran = nou;
    m_ecranStabilit = true;
    const bool esteActiv = sarciniActive();
    if (eraActiv && !esteActiv) {
        ++m_generatieSarcini;
        emit sarciniOprite();
    }

    switch (nou) {
    case Rutare::Ecran::logare: {
        QList<QUuid> ids;
        for (Firma *f : firme())
            ids << f->idSeif();
        // Made when first needed: a signed-in start never shows it.
        if (!m_logare) {
            m_logare = new EcranLogare(m_cont);
            m_stiva->addWidget(m_logare);
        }
        m_logare->setFirme(ids);
        m_stiva->setCurrentWidget(m_logare);
        break;
    }
    case Rutare::Ecran::alegereFolder:
        m_stiva->setCurrentWidget(ecranAlegereFolder());
        break;
    case Rutare::Ecran::deschidere:
        alegeUltimaFirma();
        construiesteDeschiderea();
        break;
    case Rutare::Ecran::principal:
        if (m_deschidere) {
            m_deschidere->deleteLater();
            m_deschidere = nullptr;
        }
        m_stiva->setCurrentWidget(m_principal);
        window()->setWindowTitle(QString());
        {
            // Choosing the business makes its page already; coming back to the same one makes a
            // fresh page here, once.
            Firma *inainte = m_selectata;
            alegeUltimaFirma();
            if (m_selectata == inainte) {
                reconstruiestePagina(true);
                // The business picked in the account grid without a PIN was chosen while the grid
                // still showed: it opens now. With a PIN the unlock has recorded it.
                if (dinDeschidere && !stare.cerePin)
                    noteazaDeschiderea();
            }
        }
        consemneazaPasul();
        pornesteGesturileNavigare();
        break;
    }
    if (!eraActiv && esteActiv) {
        if (m_servicii.amanaSarcinile) {
            const quint64 generatie = m_generatieSarcini;
            m_servicii.amanaSarcinile(this, [this, generatie] {
                // Stopped (and maybe started again) meanwhile: that start has its own turn.
                if (m_generatieSarcini == generatie && sarciniActive())
                    pornesteSarcini();
            });
        } else {
            pornesteSarcini();
        }
    }
    emit ecranChanged();
}

void ContentView::laSchimbareSetare(const QString &cheie)
{
    if (cheie != cheieFolder && cheie != cheiePin)
        return;
    const bool eraActiv = sarciniActive();
    ruteaza();
    // The folder check runs again for a new main folder.
    if (cheie == cheieFolder && eraActiv && sarciniActive())
        verificaFolderele();
}

void ContentView::setSelectata(Firma *firma)
{
    if (m_selectata == firma)
        return;
    m_selectata = firma;
    emit selectataChanged();
    laSchimbareFirma();
}

void ContentView::laSchimbareFirma()
{
    if (m_ecran != Rutare::Ecran::principal)
        return;
    // The main screen shows only once unlocked; the unlock records its own business, and any
    // business chosen after it (a notification, a step back, the account menu) is a use as well,
    // with or without a PIN.
    noteazaDeschiderea();
    reconstruiestePagina();
    consemneazaPasul();
}

void ContentView::noteazaDeschiderea()
{
    if (!m_selectata || !m_servicii.noteazaDeschidereaFirmei)
        return;
    // Writing the settings file is no reason to keep the window from appearing.
    auto noteaza = [this, firma = QPointer<Firma>(m_selectata)] {
        if (firma)
            m_servicii.noteazaDeschidereaFirmei(firma);
    };
    if (m_servicii.amanaSarcinile)
        m_servicii.amanaSarcinile(this, noteaza);
    else
        noteaza();
}

void ContentView::setSectiune(Sectiune sectiune)
{
    if (m_sectiune == sectiune)
        return;
    m_sectiune = sectiune;
    emit sectiuneChanged();
    if (m_ecran == Rutare::Ecran::principal)
        consemneazaPasul();
}

void ContentView::laSchimbareSectiune()
{
    // The demo build leaves the user's own memory of the section alone.
    if (!m_build.demo)
        Setari::instanta().seteaza(cheieSectiune, rawValue(m_sectiune));
}

void ContentView::setAlegeCont(bool alegeCont)
{
    const bool schimbat = std::exchange(m_alegeCont, alegeCont) != alegeCont;
    ruteaza();
    if (schimbat)
        emit alegeContChanged();
}

void ContentView::setAdaugaFirma(bool adaugaFirma)
{
    if (m_adaugaFirma == adaugaFirma)
        return;
    m_adaugaFirma = adaugaFirma;
    emit adaugaFirmaChanged();
    if (!adaugaFirma || m_foaieFirmaNoua)
        return;
    if (m_servicii.firmaNoua)
        m_servicii.firmaNoua(*this);
    else
        setAdaugaFirma(false);
}

void ContentView::setDeSters(Firma *firma)
{
    if (m_deSters == firma)
        return;
    m_deSters = firma;
    emit deSterseChanged();
    if (m_deSters)
        confirmaStergerea();
    else if (m_dialogStergere)
        m_dialogStergere->close();
}

void ContentView::confirmaStergerea()
{
    if (m_dialogStergere)
        m_dialogStergere->close();
    auto *dialog = new Intrebare(window(),
                                 QStringLiteral("Ștergi firma „") + (m_deSters ? m_deSters->nume() : QString()) +
                                     QStringLiteral("”?"),
                                 QStringLiteral("Firma, setările și conexiunile ei la rețele se șterg din aplicație. "
                                                "Folderul ei rămâne pe disc, cu toate fișierele."));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *sterge = dialog->addButton(QStringLiteral("Șterge"), QMessageBox::DestructiveRole);
    QPushButton *anuleaza = dialog->addButton(QStringLiteral("Anulează"), QMessageBox::RejectRole);
    // Enter keeps the business: deleting it is never the default.
    dialog->setDefaultButton(anuleaza);
    dialog->setEscapeButton(anuleaza);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog ends (and clears `deSters`) before any handler of its buttons runs, so the business
    // is taken now and the choice read once the dialog has finished.
    connect(dialog, &QMessageBox::finished, this, [this, dialog, sterge, firma = QPointer<Firma>(m_deSters)] {
        const bool confirmat = dialog->clickedButton() == sterge;
        setDeSters(nullptr);
        if (confirmat && firma)
            stergeFirma(firma);
    });
    m_dialogStergere = dialog;
    dialog->open();
}

void ContentView::stergeFirma(Firma *firma)
{
    if (!firma)
        return;
    if (m_selectata == firma)
        setSelectata(nullptr);
    const QUuid id = firma->idSeif();
    if (m_servicii.stergeFirmaDinSeif) {
        try {
            m_servicii.stergeFirmaDinSeif(id);
        } catch (...) {
            // The record goes all the same; its tokens stay behind in the vault.
        }
    }
    // The folder and every file in it stay on disk.
    m_depozit.sterge(firma);
}

void ContentView::laSchimbareListei()
{
    if (m_ecran == Rutare::Ecran::principal) {
        const QList<Firma *> lista = firme();
        if (!m_selectata || !lista.contains(m_selectata.data()))
            setSelectata(lista.isEmpty() ? nullptr : lista.first());
        reconstruiestePagina();
    }
    const Rutare::Ecran inainte = m_ecran;
    ruteaza();
    // The stand-in opening screen lists the businesses itself.
    if (inainte == Rutare::Ecran::deschidere && m_ecran == inainte && !m_servicii.ecranDeschidere)
        construiesteDeschiderea();
}

void ContentView::construiesteDeschiderea()
{
    QWidget *vechi = m_deschidere;
    m_deschidere = m_servicii.ecranDeschidere
                       ? m_servicii.ecranDeschidere(*this)
                       : deschidereSimpla(*this, m_servicii.firmeDupaUltimaDeschidere
                                                     ? m_servicii.firmeDupaUltimaDeschidere(firme())
                                                     : firme());
    m_stiva->addWidget(m_deschidere);
    m_stiva->setCurrentWidget(m_deschidere);
    if (vechi)
        vechi->deleteLater();
}

void ContentView::alegeUltimaFirma()
{
    if (m_selectata)
        return;
    const QList<Firma *> lista =
        m_servicii.firmeDupaUltimaDeschidere ? m_servicii.firmeDupaUltimaDeschidere(firme()) : firme();
    if (!lista.isEmpty())
        setSelectata(lista.first());
}

void ContentView::laDeblocare(Firma *firma)
{
    setSelectata(firma);
    if (firma && m_servicii.noteazaDeschidereaFirmei)
        m_servicii.noteazaDeschidereaFirmei(firma);
    const Sectiune salvata = Rutare::sectiuneSalvata(Setari::instanta().text(cheieSectiune));
    setSectiune(salvata);
    m_deblocat = true;
    ruteaza();
}

void ContentView::laAdaugareFirma(Firma *firma)
{
    setSelectata(firma);
}

void ContentView::revinoLaDeschidere(bool alegeCont)
{
    const bool schimbat = std::exchange(m_alegeCont, alegeCont) != alegeCont;
    m_deblocat = false;
    ruteaza();
    if (schimbat)
        emit alegeContChanged();
}

MeniuCont ContentView::meniuCont()
{
    QPointer<ContentView> self(this);
    return {[self] { if (self) self->revinoLaDeschidere(false); },
            [self] { if (self) self->revinoLaDeschidere(true); },
            [self] { if (self) self->setAdaugaFirma(true); },
            [self] { if (self) self->setDeSters(self->m_selectata); }};
}

QWidget *ContentView::construiesteFaraFirma()
{
    QLabel *titlu = nullptr;
    QLabel *descriere = nullptr;
    auto *adauga = new QPushButton(QStringLiteral("Adaugă firmă"));
    connect(adauga, &QPushButton::clicked, this, [this] { setAdaugaFirma(true); });
    QWidget *w = ecranInformativ(&titlu, &descriere, QStyle::SP_ComputerIcon, adauga);
    titlu->setObjectName(QStringLiteral("titlu"));
    descriere->setObjectName(QStringLiteral("descriere"));
    adauga->setObjectName(QStringLiteral("adauga"));
    return w;
}

QWidget *ContentView::ecranAlegereFolder()
{
    if (m_alegereFolder)
        return m_alegereFolder;
    QLabel *titlu = nullptr;
    QLabel *descriere = nullptr;
    m_alegereFolder = ecranInformativ(&titlu, &descriere, QStyle::SP_DirIcon,
                                      m_servicii.alegeFolder ? m_servicii.alegeFolder()
                                                             : new AlegeFolder(QStringLiteral("Alege folderul…")));
    titlu->setText(QStringLiteral("Alege folderul principal"));
    scrieDescriere(descriere, Rutare::descriereAlegereFolder(
                                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()));
    m_alegereFolder->setMinimumSize(1280, 800);
    m_stiva->addWidget(m_alegereFolder);
    return m_alegereFolder;
}

void ContentView::reconstruiestePagina(bool totusi)
{
    // A change of the list (a rename, another business added) keeps the page and the post being
    // written on it; only another business, or coming back to the page, makes a new one.
    if (!totusi && m_pagina && m_selectata && m_firmaPagina == m_selectata) {
        m_zonaPaginii->setCurrentWidget(m_pagina);
        return;
    }
    if (m_pagina) {
        // Hidden first, so the page writes what waits to be saved before the next one reads.
        m_pagina->hide();
        m_zonaPaginii->removeWidget(m_pagina);
        m_pagina->deleteLater();
        m_pagina = nullptr;
        m_firmaPagina = nullptr;
    }
    if (m_selectata) {
        m_pagina = m_servicii.paginaFirma ? m_servicii.paginaFirma(m_selectata, *this) : new QWidget;
        m_firmaPagina = m_selectata;
        m_zonaPaginii->addWidget(m_pagina);
        m_zonaPaginii->setCurrentWidget(m_pagina);
        return;
    }
    if (!m_faraFirma) {
        m_faraFirma = construiesteFaraFirma();
        m_zonaPaginii->addWidget(m_faraFirma);
    }
    const bool exista = m_depozit.numar() > 0;
    m_faraFirma->findChild<QLabel *>(QStringLiteral("titlu"))
        ->setText(exista ? QStringLiteral("Alege o firmă") : QStringLiteral("Nicio firmă încă"));
    scrieDescriere(m_faraFirma->findChild<QLabel *>(QStringLiteral("descriere")),
                   exista ? QStringLiteral("Alege firma din „Schimbă contul”.")
                          : QStringLiteral("Adaugă prima firmă a aplicației."));
    m_faraFirma->findChild<QPushButton *>(QStringLiteral("adauga"))->setVisible(!exista);
    m_zonaPaginii->setCurrentWidget(m_faraFirma);
}

// ---- Tasks of the opening screen and the main view ----

void ContentView::pornesteSarcini()
{
    verificaFolderele();
    if (m_build.demo && m_servicii.incarcaFirmeDemo)
        m_servicii.incarcaFirmeDemo(m_depozit, m_depozit.numar());
    if (m_build.demo && Setari::instanta().boolean(QStringLiteral("demoAjutor")) && m_servicii.deschideAjutorul)
        m_servicii.deschideAjutorul();
    leagaFirmeleDeCont();
    prelungesteCheile();
}

void ContentView::verificaFolderele()
{
    if (!m_servicii.pregatesteFolderFirma)
        return;
    for (Firma *f : firme()) {
        try {
            m_servicii.pregatesteFolderFirma(f);
        } catch (...) {
            // One business's folder failing never stops the others.
        }
    }
}

QCoro::Task<> ContentView::leagaFirmeleDeCont()
{
    QList<QUuid> ids;
    for (Firma *f : firme())
        ids << f->idSeif();
    try {
        co_await m_cont.legaFirmele(ids);
    } catch (...) {
    }
}

QCoro::Task<> ContentView::prelungesteCheile()
{
    QPointer<ContentView> self(this);
    const quint64 generatie = m_generatieSarcini;
    while (self && self->m_generatieSarcini == generatie && !m_build.lucru) {
        QList<QPointer<Firma>> lista;
        for (Firma *f : firme())
            lista << f;
        for (const QPointer<Firma> &f : lista) {
            for (const auto *prelungeste : {&m_servicii.prelungesteInstagram, &m_servicii.prelungesteThreads}) {
                if (!self)
                    co_return;
                if (!f || !*prelungeste)
                    continue;
                try {
                    co_await (*prelungeste)(f->idSeif());
                } catch (...) {
                }
            }
        }
        if (!self || self->m_generatieSarcini != generatie)
            co_return;
        // A day on the monotonic clock. The end of the tasks wakes it early to finish; the view's
        // destructor ends the tasks too, so the loop never outlives the view.
        SomnTrezibil somn(24h, this, &ContentView::sarciniOprite);
        co_await somn.asteapta();
    }
}

void ContentView::laDeschidereCalendar()
{
    if (sarciniActive())
        setSectiune(Sectiune::calendar);
}

void ContentView::laDeschidereNotificare(const QVariant &obiect)
{
    if (!sarciniActive() || obiect.typeId() != QMetaType::QString)
        return;
    const QString id = obiect.toString();
    if (const std::optional<QUuid> firma = m_servicii.firmaDinIstoric ? m_servicii.firmaDinIstoric(id) : std::nullopt) {
        for (Firma *f : firme()) {
            if (f->idSeif() == *firma) {
                setSelectata(f);
                break;
            }
        }
    }
    if (m_servicii.schimbaEvidentiat)
        m_servicii.schimbaEvidentiat(id);
    setSectiune(Sectiune::notificari);
}

void ContentView::laDeschidereSectiune(const QVariant &obiect)
{
    if (!sarciniActive() || obiect.typeId() != QMetaType::QString)
        return;
    if (const std::optional<Sectiune> s = sectiuneDin(obiect.toString()))
        setSectiune(*s);
}

// ---- Navigation ----

void ContentView::consemneazaPasul()
{
    const std::optional<QUuid> firma = m_selectata ? std::optional(m_selectata->idSeif()) : std::nullopt;
    const QString sectiune = rawValue(m_sectiune);
    m_navigare.modificaCurent([&](Navigare::Pas &pas) {
        pas.firma = firma;
        pas.sectiune = sectiune;
    });
}

void ContentView::aplicaPasul()
{
    if (m_ecran != Rutare::Ecran::principal)
        return;
    const Navigare::Pas pas = m_navigare.deAplicat();
    if (pas.firma) {
        for (Firma *f : firme()) {
            if (f->idSeif() == *pas.firma) {
                if (f != m_selectata)
                    setSelectata(f);
                break;
            }
        }
    }
    if (const std::optional<Sectiune> s = sectiuneDin(pas.sectiune); s && *s != m_sectiune)
        setSectiune(*s);
}

void ContentView::pornesteGesturileNavigare()
{
    window()->setProperty(FiltruNavigare::proprietateFereastra, true);
    if (m_navigare.pornit())
        return;
    m_navigare.setPornit(true);
    m_navigare.setSemnalSonor([] { QApplication::beep(); });
    qApp->installEventFilter(new FiltruNavigare(m_navigare, qApp));
}

// ---- Demo build ----

double ContentView::pauzaCaptura(const QVariantMap &comanda)
{
    QMap<QString, QString> texte;
    for (auto it = comanda.cbegin(); it != comanda.cend(); ++it)
        texte.insert(it.key(), it.value().toString());
    return ComandaDemo::pauzaMs(texte) / 1000.0;
}

void ContentView::laComandaDemo(const QVariantMap &comanda)
{
    if (!m_build.demo)
        return;
    // Text keys and text values only, or nothing at all.
    for (const QVariant &v : comanda)
        if (v.typeId() != QMetaType::QString)
            return;
    auto text = [&](const char *cheie) { return comanda.value(QString::fromLatin1(cheie)).toString(); };
    auto are = [&](const char *cheie) { return comanda.contains(QString::fromLatin1(cheie)); };

    if (are("firma")) {
        for (Firma *f : firme()) {
            if (f->nume() == text("firma")) {
                setSelectata(f);
                break;
            }
        }
    }
    if (are("sectiune"))
        if (const std::optional<Sectiune> s = sectiuneDin(text("sectiune")))
            setSectiune(*s);
    m_deblocat = true;
    const bool alegeaContul = m_alegeCont;
    m_alegeCont = are("ecran") && text("ecran") == QLatin1String("alegeCont");
    if (are("firmaNoua"))
        setAdaugaFirma(text("firmaNoua") == QLatin1String("deschide"));
    if (text("ajutor") == QLatin1String("deschide") && m_servicii.deschideAjutorul)
        m_servicii.deschideAjutorul();
    if (text("navigare") == QLatin1String("inapoi"))
        m_navigare.mergiInapoi();
    else if (text("navigare") == QLatin1String("inainte"))
        m_navigare.mergiInainte();
    if (are("actualizare") && m_servicii.previzualizeazaActualizarea)
        m_servicii.previzualizeazaActualizarea(text("actualizare"));
    if (are("tiktok") && m_servicii.deschideMostraTikTok)
        m_servicii.deschideMostraTikTok(text("tiktok"),
                                        m_selectata ? std::optional(m_selectata->idSeif()) : std::nullopt);
    if (m_alegeCont)
        m_deblocat = false;
    ruteaza();
    if (alegeaContul != m_alegeCont)
        emit alegeContChanged();

    if (!are("captura"))
        return;
    const QString cale = text("captura");
    // Captures are PNG files inside the demo folder, nothing else.
    if (!cale.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) || !QFileInfo(cale).isAbsolute() ||
        !Fisiere::esteInauntru(cale, Demo::folder()))
        return;
    const std::optional<QString> titlu = are("fereastra") ? std::optional(text("fereastra")) : std::nullopt;
    QPointer<ContentView> self(this);
    QTimer::singleShot(int(pauzaCaptura(comanda) * 1000), this, [self, cale, titlu] {
        if (!self)
            return;
        if (self->m_servicii.capturaFereastra) {
            self->m_servicii.capturaFereastra(cale, titlu);
            return;
        }
        QWidget *fereastra = self->window();
        if (titlu) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->windowTitle() == *titlu) {
                    fereastra = w;
                    break;
                }
            }
        }
        fereastra->grab().save(cale, "PNG");
    });
}

#include "moc_contentview.cpp"
