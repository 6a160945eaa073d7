#include "app/views/corvalinasocialapp.h"

#include "app/codpin.h"
#include "app/diagnosticfirma.h"
#include "app/setariecran.h"
#include "app/stareblocare.h"
#include "app/views/capturafereastra.h"
#include "app/views/contentview.h"
#include "app/views/dialogasteptarelogare.h"
#include "app/views/ecrandeschidere.h"
#include "app/views/fereastrasetari.h"
#include "app/views/firmanoua.h"
#include "app/views/paginafirma.h"
#include "commands/comandaprevizualizare.h"
#include "commands/comandaprogramare.h"
#include "commands/comandaraspuns.h"
#include "engagement/comentarii.h"
#include "engagement/mesaje.h"
#include "help/views/deschidereajutor.h"
#include "help/views/fereastraprimulclic.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "notifications/istoricnotificari.h"
#include "notifications/mesajenoi.h"
#include "notifications/notificaripublicare.h"
#include "notifications/rezumatdimineata.h"
#include "notifications/stareconexiuni.h"
#include "notifications/tiktoklaora.h"
#include "platform/eliberare.h"
#include "platform/instantaunica.h"
#include "platform/temporar.h"
#include "platform/traducere.h"
#include "platform/update/actualizator.h"
#include "publishing/imaginepregatita.h"
#include "publishing/views/ecrantiktok.h"
#include "scheduling/postariamanate.h"
#include "scheduling/potrivirepostari.h"
#include "server/autentificareweb.h"
#include "server/contcorvalina.h"
#include "server/conturimeta.h"
#include "server/seif.h"
#include "statistics/cifrepostari.h"
#include "statistics/statisticiconturi.h"
#include "style/fereastradespre.h"
#include "style/intrebare.h"
#include "style/stilgrafit.h"
#include "style/tema.h"
#include "update/soferactualizare.h"
#include "update/views/fereastraactualizare.h"

#include <QPointer>
#include <cstdio>

#include "app/fereastrapeecran.h"
#include "app/pornire.h"
#include "app/pornireautomata.h"
#include "app/views/aspectprovizoriu.h"
#include "app/views/filtrunavigare.h"
#include "model/depozitfirme.h"
#include "model/navigare.h"
#include "platform/amanare.h"
#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/fonturisistem.h"
#include "platform/fundal.h"
#include "platform/modulmedia.h"
#include "platform/setari.h"
#include "platform/text.h"
#include "server/demo.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QFile>
#include <QFileDialog>
#include <QFuture>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QList<FirmaNotificari> firmeNotificari(const Bucle::ListaFirme &lista)
{
    QList<FirmaNotificari> firme;
    for (const Bucle::IntrareFirma &f : lista)
        firme.append({f.id, f.nume, f.folder});
    return firme;
}

CerereFisier::FirmeComanda firmeComenzi(const Bucle::ListaFirme &lista)
{
    CerereFisier::FirmeComanda firme;
    for (const Bucle::IntrareFirma &f : lista)
        firme.append({f.id, f.nume, f.folder});
    return firme;
}

// "Ieșire" (Ctrl+Q) ends the application from whichever of its windows is active: one action,
// owned by the application and carried by the main window's menu and by the Settings window, so
// its shortcut is never claimed twice.
QAction *actiuneIesire()
{
    static QPointer<QAction> iesire;
    if (!iesire) {
        iesire = new QAction(QStringLiteral("Ieșire"), qApp);
        iesire->setObjectName(QStringLiteral("iesire"));
        iesire->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        iesire->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(iesire, &QAction::triggered, qApp, &QApplication::closeAllWindows);
    }
    return iesire;
}

} // namespace

void CorvalinaSocialApp::conecteazaServiciile()
{
    CorvalinaSocialApp::serviciiPornire().inregistreazaFontul = [] { inregistreazaFontul(); };
    CorvalinaSocialApp::serviciiPornire().instaleazaDelegatulNotificarilor = [] {
        NotificariPublicare::comun().instaleaza();
    };
    CorvalinaSocialApp::serviciiPornire().pornesteTastaAjutor = &Ajutor::pornesteTastaAjutor;
    CorvalinaSocialApp::serviciiPornire().deschideAjutorul = [] {
        if (!Ajutor::deschideAjutorul())
            return;
        // A place saved on a screen that is gone is brought back where it can be seen; opened
        // at start, the window also stays in front of the main window shown after it.
        QTimer::singleShot(0, Ajutor::fereastra(), [] {
            FereastraPrimulClic *ajutor = Ajutor::fereastra();
            CorvalinaSocialApp::aduPeEcran(ajutor);
            ajutor->raise();
            ajutor->activateWindow();
        });
    };

    FereastraActualizare::instaleaza();
    CorvalinaSocialApp::serviciiPornire().existaActualizator = [] { return actualizator() != nullptr; };
    CorvalinaSocialApp::serviciiPornire().pornesteActualizatorul = [] {
        if (Actualizator *a = actualizator())
            a->porneste();
    };
    CorvalinaSocialApp::serviciiPornire().verificaActualizari = [] {
        if (Actualizator *a = actualizator())
            a->verificaLaCerere();
    };

    TikTokLaOra::legaturi().deschideEcran = [](const PlecareTikTok &plecare) { EcranTikTok::comun().deschide(plecare); };
    StareEcranTikTok::anuntNeconfirmat() = [](const QString &publishId, const QUuid &firma) {
        TikTokLaOra::anuntaNeconfirmat(IstoricNotificari::comun(), publishId, firma);
    };
    CorvalinaSocialApp::operatiiFundal().verificaProgramari = [](Bucle::ListaFirme lista) {
        return NotificariPublicare::comun().verificaProgramarile(firmeNotificari(lista));
    };
    CorvalinaSocialApp::operatiiFundal().cereriProgramare = [](Bucle::ListaFirme lista) {
        return ComandaProgramare::verificaCereri(firmeComenzi(lista));
    };
    CorvalinaSocialApp::operatiiFundal().cereriPrevizualizare = [](Bucle::ListaFirme lista) {
        return ComandaPrevizualizare::verificaCereri(firmeComenzi(lista));
    };
    CorvalinaSocialApp::operatiiFundal().cereriRaspuns = [](Bucle::ListaFirme lista) {
        return ComandaRaspuns::verificaCereri(firmeComenzi(lista));
    };
    CorvalinaSocialApp::operatiiFundal().rezumatDimineata = [](Bucle::ListaFirme lista) {
        return RezumatDimineata::comun().trimiteDacaEsteOra(firmeNotificari(lista));
    };
    CorvalinaSocialApp::operatiiFundal().stareConexiuni = [](Bucle::ListaNume firme, bool fortat) {
        return StareConexiuni::comun().reimprospateaza(std::move(firme), fortat);
    };

    ServiciiRadacina &radacina = CorvalinaSocialApp::serviciiRadacina();
    radacina.prelungesteInstagram = &Conturi::prelungesteInstagram;
    radacina.prelungesteThreads = &Conturi::prelungesteThreads;
    radacina.incarcaFirmeDemo = [](DepozitFirme &depozit, int numar) { Demo::incarcaFirme(depozit, numar); };
    radacina.stergeFirmaDinSeif = [](QUuid id) { Seif::stergeFirma(id); };
    radacina.capturaFereastra = [](const QString &cale, std::optional<QString> titlu) {
        Demo::capturaFereastra(cale, titlu.value_or(QString()));
    };
    radacina.deschideMostraTikTok = [](const QString &comanda, std::optional<QUuid> firma) {
        EcranTikTok::comun().deschideMostra(comanda, firma);
    };
    radacina.pregatesteFolderFirma = [](Firma *firma) { Foldere::pregatesteFolderFirma(*firma); };
    radacina.firmeDupaUltimaDeschidere = &firmeDupaUltimaDeschidere;
    radacina.noteazaDeschidereaFirmei = [](Firma *firma) { noteazaDeschidereaFirmei(*firma); };
    radacina.firmaDinIstoric = [](const QString &id) -> std::optional<QUuid> {
        for (const IstoricNotificari::Element &e : IstoricNotificari::comun().elemente()) {
            if (e.id == id)
                return e.firma;
        }
        return std::nullopt;
    };
    radacina.schimbaEvidentiat = [](const QString &id) { IstoricNotificari::comun().schimbaEvidentiat(id); };
    PaginaFirma::numarNecitite() = [](QUuid firma) { return IstoricNotificari::comun().numarNecitite(firma); };
    PaginaFirma::urmaresteNecitite() = [](QObject *context, std::function<void()> schimbat) {
        QObject::connect(&IstoricNotificari::comun(), &IstoricNotificari::elementeSchimbate, context, std::move(schimbat));
    };
    radacina.amanaSarcinile = &Amanare::dupaPrimaPictare;
    radacina.ecranDeschidere = &CorvalinaSocialApp::ecranDeschidere;
    radacina.paginaFirma = &CorvalinaSocialApp::paginaFirma;
    radacina.firmaNoua = &CorvalinaSocialApp::firmaNoua;
    radacina.previzualizeazaActualizarea = &previzualizeazaActualizarea;

    // The readers behind the diagnostic requests of the business page.
    DiagnosticFirma::operatii().statistici = &Statistici::diagnostic;
    DiagnosticFirma::operatii().postari = &Statistici::diagnosticPostari;
    DiagnosticFirma::operatii().oreOnline = [](QUuid firma, std::optional<QString>, std::optional<QString>) -> QCoro::Task<> {
        co_await Statistici::captureazaOreOnline(firma);
    };
    DiagnosticFirma::operatii().comentarii = &Comentarii::diagnostic;

    CorvalinaSocialApp::operatiiFundal().statisticiZilnic = &Statistici::citesteZilnic;
    CorvalinaSocialApp::operatiiFundal().cifreStory = &Statistici::actualizeazaCifreStory;
    CorvalinaSocialApp::operatiiFundal().cifrePostari = &Statistici::actualizeazaCifrePostari;
    CorvalinaSocialApp::operatiiFundal().potrivestePostari = [](QUuid id, QString nume, QString folder) -> QCoro::Task<> {
        co_await PotrivirePostari::potriveste(id, nume, folder);
    };
    CorvalinaSocialApp::operatiiFundal().comentarii = &Comentarii::aduceSiSalveaza;
    CorvalinaSocialApp::operatiiFundal().mesaje = &Mesaje::actualizeaza;
    CorvalinaSocialApp::operatiiFundal().postariAmanate = []() -> QCoro::Task<> {
        co_await PostariAmanate::verifica();
    };
}

QWidget *CorvalinaSocialApp::ecranDeschidere(ContentView &radacina)
{
    auto *ecran = new EcranDeschidere;
    ecran->setFirme(firmeDupaUltimaDeschidere(radacina.firme()));
    ecran->setFirma(radacina.selectata());
    ecran->setAlegeCont(radacina.alegeCont());
    QPointer<ContentView> paza(&radacina);
    // The root view may rebuild this screen while it handles a change, so every hand-over waits
    // for the signal to return.
    QObject::connect(ecran, &EcranDeschidere::firmaChanged, &radacina, [paza](Firma *firma) {
        QTimer::singleShot(0, paza, [paza, firma] { if (paza) paza->setSelectata(firma); });
    });
    QObject::connect(ecran, &EcranDeschidere::alegeContChanged, &radacina, [paza](bool alege) {
        QTimer::singleShot(0, paza, [paza, alege] { if (paza) paza->setAlegeCont(alege); });
    });
    QObject::connect(ecran, &EcranDeschidere::laDeblocare, &radacina, [paza](Firma *firma) {
        QTimer::singleShot(0, paza, [paza, firma] { if (paza) paza->laDeblocare(firma); });
    });
    // What the root changes while the screen is shown (a notification click, a demo command, a
    // business added or removed) reaches the screen too; its setters never report back.
    QObject::connect(&radacina, &ContentView::selectataChanged, ecran,
                     [ecran, paza] { if (paza) ecran->setFirma(paza->selectata()); });
    QObject::connect(&radacina, &ContentView::alegeContChanged, ecran,
                     [ecran, paza] { if (paza) ecran->setAlegeCont(paza->alegeCont()); });
    QObject::connect(&radacina.depozit(), &DepozitFirme::firmeSchimbate, ecran, [ecran, paza] {
        if (paza)
            ecran->setFirme(firmeDupaUltimaDeschidere(paza->firme()));
    });
    return ecran;
}

QWidget *CorvalinaSocialApp::paginaFirma(Firma *firma, ContentView &radacina)
{
    QPointer<ContentView> paza(&radacina);
    Legatura<Sectiune> sectiune{[paza] { return paza ? paza->sectiune() : Sectiune::postari; },
                                [paza](const Sectiune &s) { if (paza) paza->setSectiune(s); }};
    auto *pagina = new PaginaFirma(firma, sectiune, radacina.meniuCont(), Demo::esteDemo(), radacina.navigare());
    QObject::connect(&radacina, &ContentView::sectiuneChanged, pagina, &PaginaFirma::reimprospateazaSectiunea);
    return pagina;
}

void CorvalinaSocialApp::firmaNoua(ContentView &radacina)
{
    QPointer<ContentView> paza(&radacina);
    auto *foaie = new FirmaNoua(radacina.depozit(), [paza](Firma *firma) { if (paza) paza->laAdaugareFirma(firma); },
                                radacina.window());
    foaie->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(foaie, &QDialog::finished, &radacina, [paza] { if (paza) paza->setAdaugaFirma(false); });
    foaie->open();
}

CorvalinaSocialApp::ServiciiPornire &CorvalinaSocialApp::serviciiPornire()
{
    static ServiciiPornire servicii;
    return servicii;
}

Bucle::OperatiiFundal &CorvalinaSocialApp::operatiiFundal()
{
    static Bucle::OperatiiFundal operatii;
    return operatii;
}

ServiciiRadacina &CorvalinaSocialApp::serviciiRadacina()
{
    static ServiciiRadacina servicii;
    return servicii;
}

ContAplicatie &CorvalinaSocialApp::cont()
{
    return ContCorvalina::comun();
}

std::shared_ptr<Bucle::Mediu> CorvalinaSocialApp::mediuBucle(DepozitFirme &depozit)
{
    auto mediu = std::make_shared<Bucle::Mediu>();
    mediu->firme = [&depozit] { return depozit.firme(false); };
    mediu->folderFirma = &Bucle::folderFirmaImplicit;
    mediu->demo = Demo::esteDemo();
    return mediu;
}

QCoro::Task<> CorvalinaSocialApp::buclaPrincipala(DepozitFirme &depozit)
{
    auto operatii = std::make_shared<const Bucle::OperatiiFundal>(operatiiFundal());
    co_await Bucle::buclaPrincipala(mediuBucle(depozit), operatii);
}

QCoro::Task<> CorvalinaSocialApp::buclaZilnica(DepozitFirme &depozit)
{
    auto operatii = std::make_shared<const Bucle::OperatiiFundal>(operatiiFundal());
    co_await Bucle::buclaZilnica(mediuBucle(depozit), operatii);
}

QCoro::Task<> CorvalinaSocialApp::buclaRaspunsuri(DepozitFirme &depozit)
{
    auto operatii = std::make_shared<const Bucle::OperatiiFundal>(operatiiFundal());
    co_await Bucle::buclaRaspunsuri(mediuBucle(depozit), operatii);
}

void CorvalinaSocialApp::comenzi(QMainWindow &fereastra, bool cuActualizator)
{
    QMenuBar *bara = fereastra.menuBar();

    // What the platform's application menu holds elsewhere: information, updates, settings, quit.
    QMenu *aplicatie = bara->addMenu(Aplicatie::nume());
    aplicatie->setObjectName(QStringLiteral("meniuAplicatie"));
    QAction *despre = aplicatie->addAction(QStringLiteral("Despre %1").arg(Aplicatie::nume()));
    despre->setObjectName(QStringLiteral("despre"));
    QObject::connect(despre, &QAction::triggered, &fereastra, [&fereastra] {
        FereastraDespre despre(Aplicatie::nume(), QApplication::applicationVersion(), Demo::esteDemo(), &fereastra);
        despre.exec();
    });
    if (cuActualizator) {
        QAction *actualizari = aplicatie->addAction(QStringLiteral("Caută actualizări…"));
        actualizari->setObjectName(QStringLiteral("actualizari"));
        QObject::connect(actualizari, &QAction::triggered, &fereastra, [] {
            if (serviciiPornire().verificaActualizari)
                serviciiPornire().verificaActualizari();
        });
    }
    aplicatie->addSeparator();
    QAction *setari = aplicatie->addAction(QStringLiteral("Setări…"));
    setari->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Behind the PIN the settings stay shut: they could turn the PIN off.
    setari->setEnabled(!StareBlocare::instanta().blocat());
    QObject::connect(&StareBlocare::instanta(), &StareBlocare::blocatChanged, setari,
                     [setari](bool blocat) { setari->setEnabled(!blocat); });
    QObject::connect(setari, &QAction::triggered, &fereastra, [&fereastra] {
        if (StareBlocare::instanta().blocat())
            return;
        static QPointer<QWidget> deschisa;
        if (!deschisa) {
            deschisa = fereastraSetari();
            aseazaLanga(deschisa, &fereastra);
        }
        deschisa->show();
        deschisa->raise();
        deschisa->activateWindow();
    });
    aplicatie->addSeparator();
    aplicatie->addAction(actiuneIesire());

    QMenu *mergi = bara->addMenu(QStringLiteral("Mergi"));
    mergi->setObjectName(QStringLiteral("meniuMergi"));
    QAction *inapoi = mergi->addAction(QStringLiteral("Înapoi"));
    inapoi->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    QObject::connect(inapoi, &QAction::triggered, &fereastra, [] { Navigare::comun().mergiInapoi(); });
    QAction *inainte = mergi->addAction(QStringLiteral("Înainte"));
    inainte->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    QObject::connect(inainte, &QAction::triggered, &fereastra, [] { Navigare::comun().mergiInainte(); });

    QMenu *ajutor = bara->addMenu(QStringLiteral("Ajutor"));
    ajutor->setObjectName(QStringLiteral("meniuAjutor"));
    QAction *ghid = ajutor->addAction(QStringLiteral("Ajutor Corvalina Dezido"));
    // "?" is Shift-/ on most keyboards; both spellings open the same window.
    ghid->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Slash)});
    QObject::connect(ghid, &QAction::triggered, &fereastra, [] {
        if (serviciiPornire().deschideAjutorul)
            serviciiPornire().deschideAjutorul();
    });
}

QWidget *CorvalinaSocialApp::fereastraSetari()
{
    auto *w = new FereastraSetari;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Quitting reaches the Settings window also after the main window, with its menu, is gone.
    w->addAction(actiuneIesire());
    return w;
}

void CorvalinaSocialApp::aseazaLanga(QWidget *fereastra, QWidget *principala)
{
    QScreen *ecran = principala->screen();
    if (!ecran)
        return;
    // The frame is known only once the window is on screen: placed first by its own size, then
    // again by its frame, so a title bar never pushes its bottom off the screen.
    const auto aseaza = [fereastra, principala, ecran](const QSize &margini) {
        fereastra->ensurePolished();
        const QSize marime = fereastra->size().isValid() && fereastra->testAttribute(Qt::WA_Resized)
                                 ? fereastra->size()
                                 : fereastra->sizeHint().expandedTo(fereastra->minimumSize());
        const QRect cadru = FereastraPeEcran::langa(marime + margini, principala->frameGeometry(), ecran->availableGeometry());
        fereastra->resize(cadru.size() - margini);
        fereastra->move(cadru.topLeft());
    };
    aseaza(QSize());
    QPointer<QWidget> paza(fereastra);
    QPointer<QWidget> pazaPrincipala(principala);
    QTimer::singleShot(0, fereastra, [paza, pazaPrincipala, aseaza] {
        if (!paza || !pazaPrincipala)
            return;
        aseaza(paza->frameGeometry().size() - paza->size());
    });
}

void CorvalinaSocialApp::aduPeEcran(QWidget *fereastra)
{
    if (!fereastra || !fereastra->isWindow())
        return;
    QList<QRect> zone;
    const QList<QScreen *> ecrane = QGuiApplication::screens();
    for (QScreen *e : ecrane)
        zone << e->availableGeometry();
    const QRect cadru = fereastra->frameGeometry();
    const FereastraPeEcran::Decizie d = FereastraPeEcran::decide(cadru, zone);
    switch (d.fel) {
    case FereastraPeEcran::Decizie::Fel::neschimbata:
        return;
    case FereastraPeEcran::Decizie::Fel::constransa: {
        const QSize margini = cadru.size() - fereastra->size();
        fereastra->resize(d.cadru.size() - margini);
        fereastra->move(d.cadru.topLeft());
        return;
    }
    case FereastraPeEcran::Decizie::Fel::centrata: {
        const QScreen *principal = QGuiApplication::primaryScreen();
        if (!principal)
            return;
        QRect centrat = cadru;
        centrat.moveCenter(principal->availableGeometry().center());
        fereastra->move(centrat.topLeft());
        return;
    }
    }
}

namespace {

// The main window: it goes away when closed, and outside the demo build it keeps its size and
// place for the next launch.
class FereastraPrincipalaCorvalina : public QMainWindow
{
public:
    explicit FereastraPrincipalaCorvalina(bool tineMinte)
        : m_tineMinte(tineMinte)
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent *eveniment) override
    {
        if (m_tineMinte)
            Setari::instanta().seteaza(CorvalinaSocialApp::cheieGeometrie(), saveGeometry());
        QMainWindow::closeEvent(eveniment);
    }

private:
    bool m_tineMinte;
};

} // namespace

CorvalinaSocialApp::CorvalinaSocialApp(std::unique_ptr<DepozitFirme> depozit, ContAplicatie &cont,
                                       ServiciiRadacina radacina, ContentView::Build build, bool cuActualizator)
    : m_depozit(std::move(depozit))
    , m_cont(cont)
    , m_radacina(std::move(radacina))
    , m_build(build)
    , m_cuActualizator(cuActualizator)
{
}

CorvalinaSocialApp::~CorvalinaSocialApp()
{
    // The root view works on the store, so the window goes first.
    delete m_fereastra.data();
}

QString CorvalinaSocialApp::cheieGeometrie()
{
    return QStringLiteral("geometrieFereastra");
}

QMainWindow *CorvalinaSocialApp::construiesteFereastraPrincipala()
{
    auto *fereastra = new FereastraPrincipalaCorvalina(!m_build.demo);
    fereastra->setWindowTitle(Aplicatie::nume());
    fereastra->setProperty(FiltruNavigare::proprietateFereastra, true);
    // Dark whatever the desktop's scheme, menus included.
    AspectProvizoriu::aplicaTema(fereastra);
    fereastra->setCentralWidget(new ContentView(*m_depozit, m_cont, m_radacina, m_build, Navigare::comun()));
    comenzi(*fereastra, m_cuActualizator);
    fereastra->resize(1200, 800);
    if (!m_build.demo)
        fereastra->restoreGeometry(Setari::instanta().valoare(cheieGeometrie()).toByteArray());
    return fereastra;
}

QMainWindow *CorvalinaSocialApp::aduFereastraPrincipala()
{
    if (!m_fereastra) {
        m_fereastra = construiesteFereastraPrincipala();
        m_fereastra->show();
        // Once the first frame is up and what the launch queued for after it has begun: while
        // the module opens, a thread the window starts waits for the program loader.
        Amanare::dupaPrimaPictare(m_fereastra, [] { QTimer::singleShot(0, qApp, &ModulMedia::deschideInFundal); });
        // The demo build leaves the window where it was put, so captures are repeatable.
        if (!m_build.demo)
            QTimer::singleShot(0, m_fereastra, [w = m_fereastra] { aduPeEcran(w); });
    } else if (m_fereastra->isMinimized()) {
        m_fereastra->showNormal();
    } else {
        m_fereastra->show();
    }
    m_fereastra->raise();
    m_fereastra->activateWindow();
    return m_fereastra;
}

int CorvalinaSocialApp::ruleaza(int argc, char **argv, const QString &identificator)
{
    Eliberare::stabilestePolitica();
    Aplicatie::stabilesteIdentificator(identificator);
    // A shell without a session has no runtime folder: Qt would warn and make one of its own.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        try {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Temporar::folderRulare()));
        } catch (const Eroare &) {
        }
    }
    FonturiSistem::citesteConfigurareaInFundal();
    Text::pregatesteColatorulInFundal();
    // A plain launch (no sign-in callback to hand on) takes its lock beside the rest of the set-up.
    if (argc <= 1)
        InstantaUnica::incepePreluarea(Aplicatie::identificator());
    // Dialogs drawn by the application itself follow its language and its dark look.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication aplicatie(argc, argv);
    DepozitFirme::pregatesteDriverulInFundal();
    QApplication::setApplicationName(Aplicatie::identificator());
    QApplication::setApplicationVersion(QStringLiteral(CORVALINA_VERSIUNE));
    QApplication::setApplicationDisplayName(Aplicatie::nume());
    QApplication::setDesktopFileName(Aplicatie::identificator());
    Setari::aseazaStareaDialogurilor(Aplicatie::identificator());
    // Qt's own words and dates (a file dialog's columns, a calendar's month names) in the language
    // of the rest of the application, whatever the system's.
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    Traducere::instaleaza();
    StilGrafit::instaleaza();
    // A window is handed the icon in every size as it is made; drawing them waits until the first
    // window is on screen.
    Amanare::dupaPrimaPictare(&aplicatie, [] { QApplication::setWindowIcon(iconitaAplicatiei()); });

    // One process per build: a later launch hands itself (and the browser's callback address at
    // the end of a web sign-in) to the running one, which shows its main window.
    const QUrl callback = InstantaUnica::adresaDinArgumente(QApplication::arguments(), AutentificareWeb::schemaCallback());
    InstantaUnica instanta(Aplicatie::identificator());
    try {
        if (AutentificareWeb::predaBuilduluiCareACerut(callback))
            return 0;
        if (!instanta.preia() && instanta.trimiteInstanteiPornite(callback))
            return 0;
    } catch (const EroareInstantaBlocata &e) {
        // Said on the terminal too: a launch from there may have no one looking at a window.
        std::fprintf(stderr, "%s\n", e.what());
        Intrebare(nullptr, Aplicatie::nume(), e.errorDescription()).exec();
        return 1;
    }
    // The running instance ended while this launch waited for it: this one takes its place.
    if (!instanta.preia()) {
        Intrebare(nullptr, Aplicatie::nume(),
                  QStringLiteral("%1 rulează deja, dar nu răspunde. Închide-o și pornește-o din nou.").arg(Aplicatie::nume()))
            .exec();
        return 1;
    }
    // Reaching the session bus takes a while (and starts a bus where the session has none). The
    // notifications and the demo's command listener want it soon after: it begins beside the rest
    // of the start-up rather than in front of the first window.
    Fundal::fire().start([] { QDBusConnection::sessionBus(); });
    QObject::connect(&instanta, &InstantaUnica::adresaPrimita, [](const QUrl &adresa) { FereastraWeb::livreaza(adresa); });
    FereastraWeb::seteazaFabricaDialog([] { return std::make_unique<DialogAsteptareLogare>(); });

    conecteazaServiciile();
    const bool demo = Demo::esteDemo();
    const bool lucru = Aplicatie::esteLucru();
    ServiciiPornire &servicii = serviciiPornire();
    // The application's typeface is read and registered on a pool thread while the store opens;
    // the launch waits for it at its own step, before any text is measured.
    QFuture<void> fontInregistrat;
    if (servicii.inregistreazaFontul)
        fontInregistrat = QtConcurrent::run(&Fundal::fire(), servicii.inregistreazaFontul);
    std::unique_ptr<DepozitFirme> depozit;
    DepozitFirme *depozitDeschis = nullptr;
    QList<std::function<void()>> sarcini;

    for (const Pornire::Pas pas : Pornire::pasi(demo, lucru)) {
        switch (pas) {
        case Pornire::Pas::demo:
            Demo::porneste();
            if (demo) {
                Q_INIT_RESOURCE(demo);
                Demo::instaleazaDate(QStringLiteral(":/demo"), QDateTime::currentDateTime());
                EcranTikTok::pregatesteFilmulMostra();
            }
            break;
        case Pornire::Pas::setariBuildNormal:
            Setari::instanta().reincarca();
            break;
        case Pornire::Pas::depozit:
            try {
                depozit = std::make_unique<DepozitFirme>(Demo::caleDepozit());
                depozitDeschis = depozit.get();
            } catch (const Eroare &e) {
                // Without the store there are no businesses: say why and stop.
                Intrebare(nullptr, Aplicatie::nume(), e.errorDescription()).exec();
                return 1;
            }
            break;
        case Pornire::Pas::font:
            fontInregistrat.waitForFinished();
            break;
        case Pornire::Pas::delegatNotificari:
            if (servicii.instaleazaDelegatulNotificarilor)
                servicii.instaleazaDelegatulNotificarilor();
            break;
        case Pornire::Pas::elementPornire:
            PornireAutomata::inregistreazaOData(QCoreApplication::applicationFilePath());
            break;
        case Pornire::Pas::tastaAjutor:
            sarcini << [&servicii] {
                if (servicii.pornesteTastaAjutor)
                    servicii.pornesteTastaAjutor();
            };
            break;
        case Pornire::Pas::actualizator:
            sarcini << [&servicii] {
                if (servicii.existaActualizator && servicii.existaActualizator() && servicii.pornesteActualizatorul)
                    servicii.pornesteActualizatorul();
            };
            break;
        case Pornire::Pas::buclaPrincipala:
            sarcini << [&depozitDeschis] { buclaPrincipala(*depozitDeschis); };
            break;
        case Pornire::Pas::buclaZilnica:
            sarcini << [&depozitDeschis] { buclaZilnica(*depozitDeschis); };
            break;
        case Pornire::Pas::buclaRaspunsuri:
            sarcini << [&depozitDeschis] { buclaRaspunsuri(*depozitDeschis); };
            break;
        }
    }

    // Prepared photos that earlier runs left in the private folder go once the window is up, off
    // its thread.
    sarcini << [] {
        Fundal::fire().start([] { ImaginePregatita::stergeRamase(QDateTime::currentDateTimeUtc()); });
    };

    Navigare::comun().setSemnalSonor([] { QApplication::beep(); });
    ServiciiRadacina radacina = serviciiRadacina();
    if (!radacina.deschideAjutorul)
        radacina.deschideAjutorul = servicii.deschideAjutorul;

    const bool cuActualizator = servicii.existaActualizator && servicii.existaActualizator();
    CorvalinaSocialApp app(std::move(depozit), cont(), radacina, {demo, lucru}, cuActualizator);
    app.aduFereastraPrincipala();
    // A later launch brings the main window back, built anew if it was closed while another
    // window (Settings) kept the application running.
    QObject::connect(&instanta, &InstantaUnica::lansare, &aplicatie, [&app] { app.aduFereastraPrincipala(); });

    // The launch tasks start once the window is on screen, on the main thread, and live with the
    // process.
    Amanare::dupaPrimaPictare(&aplicatie, [sarcini] {
        for (const auto &sarcina : sarcini)
            sarcina();
    });

    return aplicatie.exec();
}
