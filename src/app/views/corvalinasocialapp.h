#pragma once

#include "app/bucle.h"
#include "app/views/contentview.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class ContAplicatie;
class Firma;
class DepozitFirme;
class QWidget;

// The application value: prepares the process once, opens the store of businesses, shows the
// main window with its root view and starts the background work.
class CorvalinaSocialApp
{
public:
    // Start-up work of other areas; an empty entry is skipped.
    struct ServiciiPornire
    {
        std::function<void()> inregistreazaFontul;
        std::function<void()> instaleazaDelegatulNotificarilor;
        std::function<void()> pornesteTastaAjutor;
        std::function<void()> deschideAjutorul;
        // The shared updater; none in the demo build.
        std::function<bool()> existaActualizator;
        std::function<void()> pornesteActualizatorul;
        std::function<void()> verificaActualizari;
    };

    // The whole program for one build; returns the process exit code.
    static int ruleaza(int argc, char **argv, const QString &identificator);

    // The application over an open store; the main window is built by `aduFereastraPrincipala`.
    CorvalinaSocialApp(std::unique_ptr<DepozitFirme> depozit, ContAplicatie &cont, ServiciiRadacina radacina,
                       ContentView::Build build, bool cuActualizator);
    ~CorvalinaSocialApp();

    DepozitFirme &depozit() const { return *m_depozit; }

    // Shows the main window and brings it to the front. A closed main window is gone, so it is
    // built anew with a fresh root view over the same store.
    QMainWindow *aduFereastraPrincipala();
    QMainWindow *fereastraPrincipala() const { return m_fereastra; }
    // The setting that keeps the main window's size and place between launches of the normal and
    // the work build; the demo build's window always starts at its default size.
    static QString cheieGeometrie();

    // Plugs the other areas' operations into the shell; once, before the window is built.
    static void conecteazaServiciile();
    // What other areas plug into the shell, filled once before the window is built.
    static ServiciiPornire &serviciiPornire();
    static Bucle::OperatiiFundal &operatiiFundal();
    static ServiciiRadacina &serviciiRadacina();
    static ContAplicatie &cont();

    // The opening screen the root view shows, kept in step with the root's selection, account
    // choice and business list while it is on screen.
    static QWidget *ecranDeschidere(ContentView &radacina);
    // The business page of the selected business, its section bound to the root's, and the
    // new-business sheet over the root's window.
    static QWidget *paginaFirma(Firma *firma, ContentView &radacina);
    static void firmaNoua(ContentView &radacina);

    // The menu commands of the main window.
    static void comenzi(QMainWindow &fereastra, bool cuActualizator);
    // The settings window: the main folder and the PIN request.
    static QWidget *fereastraSetari();
    // Keeps a window on a visible screen: moved onto the screen that shows most of it, or centred.
    static void aduPeEcran(QWidget *fereastra);
    // Places a window opened from the main window over it, wholly on the main window's screen.
    static void aseazaLanga(QWidget *fereastra, QWidget *principala);

    // The launch loops, over the store.
    static QCoro::Task<> buclaPrincipala(DepozitFirme &depozit);
    static QCoro::Task<> buclaZilnica(DepozitFirme &depozit);
    static QCoro::Task<> buclaRaspunsuri(DepozitFirme &depozit);

private:
    static std::shared_ptr<Bucle::Mediu> mediuBucle(DepozitFirme &depozit);
    QMainWindow *construiesteFereastraPrincipala();

    std::unique_ptr<DepozitFirme> m_depozit;
    ContAplicatie &m_cont;
    ServiciiRadacina m_radacina;
    ContentView::Build m_build;
    bool m_cuActualizator;
    QPointer<QMainWindow> m_fereastra;
};
