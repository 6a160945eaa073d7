#pragma once

#include "app/meniucont.h"
#include "app/rutare.h"
#include "model/firma.h"
#include "model/sectiune.h"

#include <QPointer>
#include <QUuid>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class ContAplicatie;
class ContentView;
class DepozitFirme;
class EcranLogare;
class Navigare;
class QStackedLayout;

// What the root view reaches in other areas. Entries that are empty fall back to a plain stand-in
// (screens) or are skipped (work).
struct ServiciiRadacina
{
    // Screens.
    std::function<QWidget *(ContentView &)> ecranDeschidere;          // opening screen and account choice
    std::function<QWidget *(Firma *, ContentView &)> paginaFirma;      // the business page
    std::function<void(ContentView &)> firmaNoua;                      // the new-business sheet
    std::function<QWidget *()> alegeFolder;                            // the main-folder picker row
    std::function<QWidget *()> fundal;                                 // the dotted background

    // Work.
    std::function<void(Firma *)> pregatesteFolderFirma;                // may throw; dropped
    std::function<void(DepozitFirme &, int)> incarcaFirmeDemo;
    std::function<void()> deschideAjutorul;
    std::function<QCoro::Task<>(QUuid)> prelungesteInstagram;
    std::function<QCoro::Task<>(QUuid)> prelungesteThreads;
    std::function<void(QUuid)> stergeFirmaDinSeif;                     // may throw; ignored
    // The business of the first history entry with this id, when it exists and has one.
    std::function<std::optional<QUuid>(const QString &)> firmaDinIstoric;
    std::function<void(const QString &)> schimbaEvidentiat;
    // Businesses ordered by their last opening, most recent first.
    std::function<QList<Firma *>(const QList<Firma *> &)> firmeDupaUltimaDeschidere;
    std::function<void(Firma *)> noteazaDeschidereaFirmei;
    std::function<void(const QString &)> previzualizeazaActualizarea;
    std::function<void(const QString &, std::optional<QUuid>)> deschideMostraTikTok;
    std::function<void(const QString &, std::optional<QString>)> capturaFereastra;
    // Holds the tasks of the opening screen and the main view, and the record of an opening, back
    // until the window is on screen; without it they run at once.
    std::function<void(QObject *, std::function<void()>)> amanaSarcinile;
};

// The main window's root: decides which screen fills the window (sign-in, main-folder choice,
// opening screen, the business page) and keeps the selection, the section and their memory.
class ContentView : public QWidget
{
    Q_OBJECT

public:
    struct Build
    {
        bool demo = false;
        bool lucru = false;
    };

    ContentView(DepozitFirme &depozit, ContAplicatie &cont, ServiciiRadacina servicii, Build build,
                Navigare &navigare, QWidget *parinte = nullptr);
    ~ContentView() override;

    // Observed state.
    Rutare::Ecran ecran() const { return m_ecran; }
    QList<Firma *> firme() const;
    Firma *selectata() const { return m_selectata; }
    void setSelectata(Firma *firma);
    Sectiune sectiune() const { return m_sectiune; }
    void setSectiune(Sectiune sectiune);
    bool deblocat() const { return m_deblocat; }
    bool alegeCont() const { return m_alegeCont; }
    void setAlegeCont(bool alegeCont);
    bool adaugaFirma() const { return m_adaugaFirma; }
    void setAdaugaFirma(bool adaugaFirma);
    Firma *deSters() const { return m_deSters; }
    void setDeSters(Firma *firma);
    QWidget *ecranCurent() const;
    // Null until the sign-in screen is first shown.
    EcranLogare *ecranLogare() const { return m_logare; }
    // The business page shown now; a page being replaced may still wait for its deletion.
    QWidget *paginaAratata() const { return m_pagina; }
    DepozitFirme &depozit() const { return m_depozit; }

    // Handed to the screens.
    void laDeblocare(Firma *firma);
    void laAdaugareFirma(Firma *firma);
    void revinoLaDeschidere(bool alegeCont);
    void stergeFirma(Firma *firma);
    MeniuCont meniuCont();
    // The window's history of places, which the business page's calendar follows too.
    Navigare &navigare() const { return m_navigare; }

    // The demo build's command hook.
    void laComandaDemo(const QVariantMap &comanda);
    // The pause before a demo capture, from "pauza".
    static double pauzaCaptura(const QVariantMap &comanda);

signals:
    void ecranChanged();
    void selectataChanged();
    void sectiuneChanged();
    void deSterseChanged();
    void adaugaFirmaChanged();
    void alegeContChanged();
    // Ends the tasks of the opening screen and main view.
    void sarciniOprite();

private:
    void ruteaza();
    void laSchimbareSetare(const QString &cheie);
    void laSchimbareListei();
    void laSchimbareFirma();
    // Records the selected business's opening for the order of last use.
    void noteazaDeschiderea();
    void laSchimbareSectiune();
    void alegeUltimaFirma();
    void reconstruiestePagina(bool totusi = false);
    void construiesteDeschiderea();
    void confirmaStergerea();

    // Tasks of the opening screen and main view.
    void pornesteSarcini();
    void verificaFolderele();
    QCoro::Task<> leagaFirmeleDeCont();
    QCoro::Task<> prelungesteCheile();
    void laDeschidereCalendar();
    void laDeschidereNotificare(const QVariant &obiect);
    void laDeschidereSectiune(const QVariant &obiect);
    bool sarciniActive() const;

    // Navigation.
    void consemneazaPasul();
    void aplicaPasul();
    void pornesteGesturileNavigare();

    QWidget *construiesteAlegereFolder();
    QWidget *construiesteFaraFirma();
    QWidget *ecranAlegereFolder();

    DepozitFirme &m_depozit;
    ContAplicatie &m_cont;
    ServiciiRadacina m_servicii;
    Build m_build;
    Navigare &m_navigare;

    Rutare::Ecran m_ecran = Rutare::Ecran::logare;
    bool m_ecranStabilit = false;
    QPointer<Firma> m_selectata;
    Sectiune m_sectiune;
    bool m_adaugaFirma = false;
    QPointer<Firma> m_deSters;
    bool m_deblocat = false;
    bool m_alegeCont = false;

    QStackedLayout *m_stiva;
    EcranLogare *m_logare = nullptr;
    // The screens few starts need are made the first time they are shown.
    QWidget *m_alegereFolder = nullptr;
    QWidget *m_deschidere = nullptr;
    QWidget *m_principal;
    QStackedLayout *m_zonaPaginii;
    QWidget *m_pagina = nullptr;
    QPointer<Firma> m_firmaPagina;
    QWidget *m_faraFirma = nullptr;
    QPointer<QWidget> m_dialogStergere;
    QPointer<QWidget> m_foaieFirmaNoua;
    quint64 m_generatieSarcini = 0;
};
