#pragma once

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
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class BaraActiuni;
class Firma;
class QScrollArea;
class QVBoxLayout;
class SchitaPostare;
class UrmaProgramarii;

// The post editor: the action column, the media and text column and the network and preview
// column, side by side. It edits the draft that the business page owns and keeps only view state
// of its own. While shown it reloads the draft when its campaign file changes on disk and the
// user has nothing unsaved.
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
    const std::optional<QString> &salvare() const { return m_salvare; }
    void setSalvare(const std::optional<QString> &valoare);
    bool seSalveaza() const { return m_seSalveaza; }
    void setSeSalveaza(bool valoare);
    bool programareDeConfirmat() const { return m_programareDeConfirmat; }
    void setProgramareDeConfirmat(bool valoare);
    // The scheduling state is the draft's (UrmaProgramarii): it outlives this screen.
    bool seProgrameaza() const;
    void setSeProgrameaza(bool valoare);
    const std::optional<QString> &mesajProgramare() const;
    bool mesajProgramareEsec() const;
    void setMesajProgramare(const std::optional<QString> &valoare, bool esec = false);
    const QList<Campanie> &campaniiCitite() const { return m_campaniiCitite; }
    void setCampaniiCitite(const QList<Campanie> &valoare);
    bool intrebareFilm() const { return m_intrebareFilm; }
    void setIntrebareFilm(bool valoare);
    bool biblioteca() const { return m_biblioteca; }
    void setBiblioteca(bool valoare);
    bool intrebareCampanieSchimbata() const { return m_intrebareCampanieSchimbata; }
    void setIntrebareCampanieSchimbata(bool valoare);

    // The networks the preview column shows, in the preview order.
    static QList<Retea> ordineaPrevizualizarii();
    static QList<Retea> reteleInPrevizualizare(const QSet<Retea> &alese);
    // The networks a scheduled post of this draft goes to, in the order of the offered networks:
    // those the server publishes itself, a film's feed-film networks, a photo post's networks with
    // a feed film of their own.
    static QList<Retea> reteleFilm(const SchitaPostare &schita);
    // "miercuri, 16 decembrie, la 10:00".
    static QString formateazaZiOra(const QDateTime &moment);
    // The short names of the schedule question: "Google" for Google Business Profile.
    static QString numeScurt(Retea retea);
    static QString mesajIntrebareProgramare(const SchitaPostare &schita);
    static QString mesajIntrebareFilm(const SchitaPostare &schita);
    // The campaign post a draft is tied to, read from disk now: the first campaign of that folder
    // (compared as clean absolute paths) and in it the first post of that id.
    static std::optional<std::pair<Campanie, PostareCampanie>> cautaPostare(const QString &folder, const QString &id);
    // The same two lookups read on a background thread: the scan costs a file walk at least, far
    // too long for the window at a business's years of campaigns.
    static QCoro::Task<std::optional<std::pair<Campanie, PostareCampanie>>> cautaPostareInFundal(QString folder,
                                                                                                  QString id);
    static QCoro::Task<std::optional<Campanie>> cautaCampaniaInFundal(QString folder);
    static QCoro::Task<QList<Campanie>> toateCampaniileInFundal();
    // Reads every campaign on a background thread into `campaniiCitite`, then runs `apoi`. A later
    // read, or campaigns set meanwhile, supersede a read still running (what waited on it runs
    // with them); nothing reaches a screen that went away.
    void citesteCampaniile(std::function<void()> apoi = {});
    bool seCitescCampaniile() const { return m_citireCampanii != m_citireCampaniiGata; }
    // Runs `actiune` now, or once the campaigns being read have arrived.
    void dupaCitireaCampaniilor(std::function<void()> actiune);

    // The campaigns a post can be put into: this business's (or no business's) campaigns whose
    // last day is not before `azi`, direct-posts campaigns left out.
    static QList<Campanie> campaniiDeAles(const QList<Campanie> &campanii, const QString &numeFirma, const QDate &azi);
    QList<Campanie> campaniiDeAles() const;
    // The offered campaign whose folder is the draft's choice.
    std::optional<Campanie> campaniaAleasa() const;
    // The first empty, unticked post of the campaign on the day of `cand`.
    static std::optional<PostareCampanie> postareaDinZi(const Campanie &campanie, const QDateTime &cand);
    std::optional<PostareCampanie> postareaDinZi(const Campanie &campanie) const;
    // The line under the campaign's day picker: what putting the post on the day of `cand` does.
    static QString textZiCampanie(const Campanie &campanie, const QDateTime &cand);
    QString textZiCampanie(const Campanie &campanie) const;
    // The moment choosing the campaign proposes: its first empty, unticked post more than five
    // minutes ahead, else its last post's hour on the later of its first day and tomorrow. None
    // leaves the draft's moment as it is.
    static std::optional<QDateTime> momentPropus(const Campanie &campanie, const QDateTime &acum);
    void alegeCampania(const Campanie &campanie);

    // Actions of the action bar.
    void comutaReteaua(Retea retea);
    void actiuneButonPublica();
    void incepePostareNoua();
    void apasaSalveaza();
    void intreabaDespreFilm();
    void redeschideDinCampanie();
    // Starters of the long flows.
    void salveazaInCampanie(bool laToate);
    void programeaza();
    void puneInCampanie();

    // The flows themselves. Each writes its outcome into the screen while it exists, and goes on
    // with files, server and draft when the screen is gone.
    static QCoro::Task<> trimiteProgramarea(QPointer<PostariMacheta> ecran, QList<Retea> retele, QDateTime cand,
                                            InstantaneuPostare instantaneu, LocFirma loc, QUuid idSeif);
    static QCoro::Task<> scrieInCampanie(QPointer<PostariMacheta> ecran, InstantaneuPostare instantaneu,
                                         QList<Retea> retele, Campanie campanie, std::optional<QString> idPostareGoala,
                                         QDateTime cand, QUuid idSeif);
    static QCoro::Task<> salveazaModificarile(QPointer<PostariMacheta> ecran, QString folder, QString idPostare,
                                              bool laToate);
    // After a save: re-sends the post when its job still waits on the server; gives the outcome
    // line. A failed re-send is thrown.
    static QCoro::Task<QString> urmareaServerului(QString folder, QString idPostare, QUuid idSeif);
    // Writes the film networks for the saved post and the campaign's other story posts that have
    // not gone, re-sends the waiting ones and gives how many; the first failure is thrown.
    static QCoro::Task<int> mutaFilmulLaRestul(QPointer<SchitaPostare> schita, Campanie campanie,
                                               QList<Retea> listaFilm, QStringList iduriFilm, QUuid idSeif);
    // Whether the snapshot's film is none of the stored post's film files.
    static bool filmulEsteNou(const std::optional<QString> &film, const std::optional<PostareCampanie> &stocata);
    // Whether saving needs the full re-save with media: the snapshot carries media and its photos
    // (in order) or its film differ from the stored post's. A snapshot without media never does.
    static bool mediaSchimbate(const InstantaneuPostare &instantaneu, const std::optional<PostareCampanie> &stocata);
    static std::optional<Campanie> cautaCampania(const QString &folder);

    // The demo build's command and its three scripted steps; nothing happens in other builds.
    void laComandaDemo(const QMap<QString, QString> &comanda);
    void pasDemoCompleteaza();
    void pasDemoInCampanie();
    void pasDemoProgrameaza();

    // The campaign-file watch: one pass, and the wait between passes.
    void verificaCampania();
    void setIntervalUrmarire(std::chrono::milliseconds interval);
    bool urmarireActiva() const { return m_urmarire.isActive(); }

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
    void laSchimbareLegatura();
    void arataConfirmarea();
    std::optional<QString> folderUrmarit() const;
    // A demo step's last action after its wait; the editor going away ends the wait at once.
    void dupaAsteptareDemo(std::chrono::milliseconds durata, std::function<void()> actiune);
    void grabestePasiiDemo();

    Firma &m_firma;
    SchitaPostare &m_schita;

    bool m_confirmare = false;
    std::optional<QString> m_salvare;
    bool m_seSalveaza = false;
    bool m_programareDeConfirmat = false;
    UrmaProgramarii &m_urma;
    QList<Campanie> m_campaniiCitite;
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
    QTimer m_urmarire;
    std::optional<QString> m_folderUrmarit;
    // Campaign reads started and the last one whose result arrived.
    quint64 m_citireCampanii = 0;
    quint64 m_citireCampaniiGata = 0;
    QList<std::function<void()>> m_dupaCitire;
    bool m_punereAmanata = false;
    // The campaign-file watch's lookup and the reopening from the campaign, while they run.
    bool m_verificareInCurs = false;
    bool m_redeschidereInCurs = false;
    QMap<quint64, std::function<void()>> m_pasiDemo;
    quint64 m_urmatorulPasDemo = 0;
    QMetaObject::Connection m_comandaDemo;
};
