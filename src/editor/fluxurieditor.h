#pragma once

#include "model/campanie.h"
#include "model/instantaneupostare.h"
#include "model/locfirma.h"
#include "model/retea.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class Firma;
class SchitaPostare;
class UrmaProgramarii;

// What the post editor does beyond showing the draft: reading the campaigns off the window's
// thread, scheduling a post, putting it into a campaign, saving a campaign post back (moving its
// film along), watching the campaign file, and the demo build's scripted steps. The editor screen
// owns one, shows its state and answers the questions it raises; nothing here needs a widget.
// A flow started here goes on with files, server and draft once its editor is gone, but reaches
// only an editor that still exists.
class FluxuriEditor : public QObject
{
    Q_OBJECT

public:
    FluxuriEditor(Firma &firma, SchitaPostare &schita, QObject *parinte = nullptr);
    ~FluxuriEditor() override;

    Firma &firma() const { return m_firma; }
    SchitaPostare &schita() const { return m_schita; }

    // The editor goes away: a demo step waiting for its moment still does its last action, and a
    // put waiting for the campaigns ends. The flows already running go on.
    void laInchidere();

    // What the flows report. Setters tell `stareChanged` only on a real change.
    const std::optional<QString> &salvare() const { return m_salvare; }
    void setSalvare(const std::optional<QString> &valoare);
    bool seSalveaza() const { return m_seSalveaza; }
    void setSeSalveaza(bool valoare);
    // The scheduling state is the draft's (UrmaProgramarii): it outlives the editor.
    bool seProgrameaza() const;
    void setSeProgrameaza(bool valoare);
    const std::optional<QString> &mesajProgramare() const;
    bool mesajProgramareEsec() const;
    void setMesajProgramare(const std::optional<QString> &valoare, bool esec = false);
    const QList<Campanie> &campaniiCitite() const { return m_campaniiCitite; }
    void setCampaniiCitite(const QList<Campanie> &valoare);

    // A save or schedule to run in place of the own flow once its starter has checked and
    // captured everything (a screen's tests that only look at how a flow is started).
    using SalvareInlocuita = std::function<void(const QString &folder, const QString &idPostare, bool laToate)>;
    using ProgramareInlocuita = std::function<void(const QList<Retea> &, const QDateTime &, const InstantaneuPostare &,
                                          const LocFirma &, const QUuid &)>;
    void inlocuiesteFluxurile(SalvareInlocuita salvare, ProgramareInlocuita programare);

    // The networks a scheduled post of this draft goes to, in the order of the offered networks:
    // those the server publishes itself, a film's feed-film networks, a photo post's networks with
    // a feed film of their own.
    static QList<Retea> reteleFilm(const SchitaPostare &schita);
    // "miercuri, 16 decembrie, la 10:00".
    static QString formateazaZiOra(const QDateTime &moment);
    // "Pleacă pe …" with the networks the post goes to at its hour, then, in the outcome's words,
    // those it does not go to and why; `conectate` are the business's connected networks.
    static QString mesajIntrebareProgramare(const SchitaPostare &schita, const QSet<Retea> &conectate);
    static QString mesajIntrebareFilm(const SchitaPostare &schita);
    // What a save adds when the film moved to other scheduled posts too, by their count; nothing
    // for none.
    static QString frazaFilmMutat(int mutate);

    // The campaign post a draft is tied to, read from disk now: the first campaign of that folder
    // (compared as clean absolute paths) and in it the first post of that id.
    static std::optional<std::pair<Campanie, PostareCampanie>> cautaPostare(const QString &folder, const QString &id);
    static std::optional<Campanie> cautaCampania(const QString &folder);
    // The same lookups read on a background thread: the scan costs a file walk at least, far too
    // long for the window at a business's years of campaigns.
    static QCoro::Task<std::optional<std::pair<Campanie, PostareCampanie>>> cautaPostareInFundal(QString folder,
                                                                                                  QString id);
    static QCoro::Task<std::optional<Campanie>> cautaCampaniaInFundal(QString folder);
    static QCoro::Task<QList<Campanie>> toateCampaniileInFundal();
    // Reads every campaign on a background thread into `campaniiCitite`, then runs `apoi`. A later
    // read, or campaigns set meanwhile, supersede a read still running (what waited on it runs
    // with them); nothing reaches an editor that went away.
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

    void incepePostareNoua();
    // The save button: asks about a campaign file changed elsewhere, then about a moved film
    // (`intrebareCampanieSchimbata`, `intrebareFilm`), else saves.
    void apasaSalveaza();
    void intreabaDespreFilm();
    void redeschideDinCampanie();
    // Starters of the long flows: they check, capture the draft and the business, show busy and
    // start the flow.
    void salveazaInCampanie(bool laToate);
    void programeaza();
    void puneInCampanie();

    // The flows themselves. Each writes its outcome into the editor while it exists, and goes on
    // with files, server and draft when the editor is gone.
    static QCoro::Task<> trimiteProgramarea(QPointer<FluxuriEditor> fluxuri, QList<Retea> retele, QDateTime cand,
                                            InstantaneuPostare instantaneu, LocFirma loc, QUuid idSeif);
    static QCoro::Task<> scrieInCampanie(QPointer<FluxuriEditor> fluxuri, InstantaneuPostare instantaneu,
                                         QList<Retea> retele, Campanie campanie, std::optional<QString> idPostareGoala,
                                         QDateTime cand, QUuid idSeif);
    static QCoro::Task<> salveazaModificarile(QPointer<FluxuriEditor> fluxuri, QString folder, QString idPostare,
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

    // The editor came into view or left it (a window minimised and brought back does neither):
    // the demo build's command is listened to and its steps set up run while it is in view.
    void laAratare();
    void laAscundere();
    // The demo build's command and its three scripted steps; nothing happens in other builds.
    void laComandaDemo(const QMap<QString, QString> &comanda);
    void pasDemoCompleteaza();
    void pasDemoInCampanie();
    void pasDemoProgrameaza();

    // The campaign-file watch: runs while the editor is shown; one pass, and the wait between passes.
    void setUrmarire(bool activa);
    void verificaCampania();
    void setIntervalUrmarire(std::chrono::milliseconds interval);
    bool urmarireActiva() const { return m_urmarire.isActive(); }

signals:
    void stareChanged();
    void mesajProgramareChanged();
    // Questions for the user, which answers through `redeschideDinCampanie`, `intreabaDespreFilm`
    // and `salveazaInCampanie`.
    void intrebareCampanieSchimbataCeruta();
    void intrebareFilmCeruta();
    // The demo command opens or closes the publish confirmation and the media library.
    void confirmareCeruta(bool deschisa);
    void bibliotecaCeruta(bool deschisa);

private:
    void laSchimbareLegatura();
    std::optional<QString> folderUrmarit() const;
    // A demo step's last action after its wait; the editor going away ends the wait at once.
    void dupaAsteptareDemo(std::chrono::milliseconds durata, std::function<void()> actiune);
    void grabestePasiiDemo();

    Firma &m_firma;
    SchitaPostare &m_schita;
    UrmaProgramarii &m_urma;

    std::optional<QString> m_salvare;
    bool m_seSalveaza = false;
    QList<Campanie> m_campaniiCitite;
    // The last pick of the campaigns offered, with what it was made from.
    struct CampaniiOferite
    {
        QList<Campanie> citite;
        QString firma;
        QDate azi;
        QList<Campanie> oferite;
    };
    mutable std::optional<CampaniiOferite> m_oferite;
    SalvareInlocuita m_salvareInlocuita;
    ProgramareInlocuita m_programareInlocuita;

    // Campaign reads started and the last one whose result arrived.
    quint64 m_citireCampanii = 0;
    quint64 m_citireCampaniiGata = 0;
    QList<std::function<void()>> m_dupaCitire;
    bool m_punereAmanata = false;
    // The campaign-file watch's lookup and the reopening from the campaign, while they run.
    bool m_verificareInCurs = false;
    bool m_redeschidereInCurs = false;
    QTimer m_urmarire;
    std::optional<QString> m_folderUrmarit;
    QMap<quint64, std::function<void()>> m_pasiDemo;
    quint64 m_urmatorulPasDemo = 0;
    QMetaObject::Connection m_comandaDemo;
};
