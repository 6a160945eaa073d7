#pragma once

#include "editor/fluxurieditor.h"
#include "model/campanie.h"
#include "model/instantaneupostare.h"
#include "model/locfirma.h"
#include "model/retea.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class BaraActiuni;
class Firma;
class QScrollArea;
class QVBoxLayout;
class SchitaPostare;

// The post editor: the action column, the media and text column and the network and preview
// column, side by side. It edits the draft that the business page owns and keeps only view state
// of its own; what it starts and what it reports runs in its FluxuriEditor, which it drives and
// whose questions it asks. While shown it reloads the draft when its campaign file changes on disk
// and the user has nothing unsaved.
class PostariMacheta : public QWidget
{
    Q_OBJECT

public:
    // The long flows the screen starts. They run on their own, write their outcome into the
    // screen and clear its busy flag at every ending. A flow set here replaces the screen's own
    // (tests that only look at how a flow is started); an empty one leaves the screen's own.
    struct Fluxuri
    {
        // Saves the draft back into its campaign post (folder, post id, whether a changed film
        // destination applies to every post of the campaign not yet gone).
        std::function<void(PostariMacheta &, const QString &, const QString &, bool)> salveaza;
        // Schedules the post on the server: film networks, moment, snapshot, business location
        // and vault id.
        std::function<void(PostariMacheta &, const QList<Retea> &, const QDateTime &, const InstantaneuPostare &,
                           const LocFirma &, const QUuid &)>
            programeaza;
    };
    static void folosesteFluxuri(Fluxuri fluxuri);

    PostariMacheta(Firma &firma, SchitaPostare &schita, QWidget *parinte = nullptr);
    ~PostariMacheta() override;

    Firma &firma() const { return m_firma; }
    SchitaPostare &schita() const { return m_schita; }

    // View state. Setters tell `stareChanged` only on a real change.
    bool confirmare() const { return m_confirmare; }
    void setConfirmare(bool valoare);
    const std::optional<QString> &salvare() const { return m_fluxuri.salvare(); }
    void setSalvare(const std::optional<QString> &valoare) { m_fluxuri.setSalvare(valoare); }
    bool seSalveaza() const { return m_fluxuri.seSalveaza(); }
    void setSeSalveaza(bool valoare) { m_fluxuri.setSeSalveaza(valoare); }
    bool programareDeConfirmat() const { return m_programareDeConfirmat; }
    void setProgramareDeConfirmat(bool valoare);
    // The scheduling state is the draft's (UrmaProgramarii): it outlives this screen.
    bool seProgrameaza() const { return m_fluxuri.seProgrameaza(); }
    void setSeProgrameaza(bool valoare) { m_fluxuri.setSeProgrameaza(valoare); }
    const std::optional<QString> &mesajProgramare() const { return m_fluxuri.mesajProgramare(); }
    bool mesajProgramareEsec() const { return m_fluxuri.mesajProgramareEsec(); }
    void setMesajProgramare(const std::optional<QString> &valoare, bool esec = false)
    {
        m_fluxuri.setMesajProgramare(valoare, esec);
    }
    const QList<Campanie> &campaniiCitite() const { return m_fluxuri.campaniiCitite(); }
    void setCampaniiCitite(const QList<Campanie> &valoare) { m_fluxuri.setCampaniiCitite(valoare); }
    bool intrebareFilm() const { return m_intrebareFilm; }
    void setIntrebareFilm(bool valoare);
    bool biblioteca() const { return m_biblioteca; }
    void setBiblioteca(bool valoare);
    bool intrebareCampanieSchimbata() const { return m_intrebareCampanieSchimbata; }
    void setIntrebareCampanieSchimbata(bool valoare);

    // The networks the preview column shows, in the preview order.
    static QList<Retea> ordineaPrevizualizarii();
    static QList<Retea> reteleInPrevizualizare(const QSet<Retea> &alese);

    // Reads every campaign off the window's thread into `campaniiCitite`, then runs `apoi`.
    void citesteCampaniile(std::function<void()> apoi = {}) { m_fluxuri.citesteCampaniile(std::move(apoi)); }
    // The campaign choice (FluxuriEditor says what each gives).
    QList<Campanie> campaniiDeAles() const { return m_fluxuri.campaniiDeAles(); }
    std::optional<Campanie> campaniaAleasa() const { return m_fluxuri.campaniaAleasa(); }
    QString textZiCampanie(const Campanie &campanie) const { return m_fluxuri.textZiCampanie(campanie); }
    void alegeCampania(const Campanie &campanie) { m_fluxuri.alegeCampania(campanie); }

    // Actions of the action bar.
    void comutaReteaua(Retea retea);
    void actiuneButonPublica();
    void incepePostareNoua() { m_fluxuri.incepePostareNoua(); }
    void apasaSalveaza() { m_fluxuri.apasaSalveaza(); }
    void intreabaDespreFilm() { m_fluxuri.intreabaDespreFilm(); }
    void redeschideDinCampanie() { m_fluxuri.redeschideDinCampanie(); }
    // Starters of the long flows.
    void salveazaInCampanie(bool laToate) { m_fluxuri.salveazaInCampanie(laToate); }
    void programeaza() { m_fluxuri.programeaza(); }
    void puneInCampanie() { m_fluxuri.puneInCampanie(); }

    // The demo build's command; nothing happens in other builds.
    void laComandaDemo(const QMap<QString, QString> &comanda) { m_fluxuri.laComandaDemo(comanda); }

    // The campaign-file watch, which runs while the screen is shown: one pass, and the wait
    // between passes.
    void verificaCampania() { m_fluxuri.verificaCampania(); }
    void setIntervalUrmarire(std::chrono::milliseconds interval) { m_fluxuri.setIntervalUrmarire(interval); }
    bool urmarireActiva() const { return m_fluxuri.urmarireActiva(); }

    BaraActiuni *baraActiuni() const { return m_bara; }
    QScrollArea *coloanaActiuni() const { return m_coloanaActiuni; }
    QWidget *coloanaMaterial() const { return m_coloanaMaterial; }
    QWidget *coloanaPrevizualizare() const { return m_coloanaPrevizualizare; }

signals:
    void stareChanged();
    void mesajProgramareChanged();
    // The action column scrolls the row with that identifier to its bottom edge.
    void deruleazaLa(const QString &identificator);

protected:
    void showEvent(QShowEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;

private:
    void laSchimbareTip();
    void construiesteColoanaMaterial();
    void deruleaza(const QString &identificator);
    // Where the column's scroll bar brings the row with that identifier wholly into view; none
    // when it is there already or not shown.
    std::optional<int> derulareSpre(const QString &identificator) const;
    void arataConfirmarea();

    Firma &m_firma;
    SchitaPostare &m_schita;
    // Made before the columns: the action bar reads its state as it is built.
    FluxuriEditor m_fluxuri;

    bool m_confirmare = false;
    bool m_programareDeConfirmat = false;
    bool m_intrebareFilm = false;
    bool m_biblioteca = false;
    bool m_intrebareCampanieSchimbata = false;

    QScrollArea *m_coloanaActiuni;
    BaraActiuni *m_bara;
    QWidget *m_coloanaMaterial;
    QVBoxLayout *m_stivaMaterial;
    QWidget *m_continutMaterial = nullptr;
    QWidget *m_coloanaPrevizualizare;
    QPointer<QWidget> m_foaieConfirmare;
    // A row to bring into view once the editor is on screen again (an outcome that arrived while
    // the user was elsewhere).
    QString m_derulareAmanata;
};
