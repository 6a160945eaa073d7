#pragma once

#include "model/campanie.h"
#include "model/locfirma.h"
#include "model/navigare.h"
#include "scheduling/regulicalendar.h"
#include "scheduling/starecampanii.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <qcoro/qcorotask.h>

namespace SincronizareCalendar {
struct Trecere;
}

// The calendar screen's state: mode, shown month and day, the chosen, filtered and opened
// campaign, the chosen post, the server's jobs and the pending questions. It keeps step with the
// window's history and carries out the actions that do not talk to the server. Setters tell
// `schimbat` only about real changes.
class StareCalendar : public QObject
{
    Q_OBJECT

public:
    using Pereche = std::pair<PostareCampanie, Campanie>;
    using Actiune = std::function<void(const PostareCampanie &, const Campanie &)>;

    struct Carlige
    {
        // The business page's: open in the editor, and open as a new post.
        Actiune deschide;
        Actiune republica;
        // The server side of cancelling and of refreshing the jobs.
        std::function<void(const QString &idProgramare)> anuleazaPeServer;
        std::function<void()> reimprospateaza;
        // Drops a post from the list of those held on this computer.
        std::function<void(const QString &idProgramare)> scoateAmanata;
        // Today; the real calendar day when empty. Given here so that the shown month and day are
        // taken from the same clock as everything after them.
        std::function<QDate()> azi;
    };

    // The server steps of the three scheduling actions and of the pass; tests replace them.
    struct ServerProgramare
    {
        std::function<QCoro::Task<QList<ProgramareServer>>(QUuid)> citesteProgramari;
        std::function<QCoro::Task<QStringList>(QUuid)> trimiteConturile;
        std::function<QCoro::Task<>()> reimprospateazaContul;
        std::function<QCoro::Task<bool>(PostareCampanie, Campanie, QUuid, bool)> programeazaPostarea;
    };

    StareCalendar(QString numeFirma, Carlige carlige, StareCampanii *stare = nullptr,
                  Navigare *navigare = &Navigare::comun(), QObject *parinte = nullptr);
    ~StareCalendar() override;

    static QString cheieVedere() { return QStringLiteral("vedereCalendar"); }

    StareCampanii *stare() const { return m_stare; }
    const QString &numeFirma() const { return m_numeFirma; }

    QString vedere() const { return m_vedere; }
    // The mode as the views take it: any other stored value is the month.
    bool eZi() const { return m_vedere == u"zi"; }
    bool eSaptamana() const { return m_vedere == u"saptamana"; }
    QDate luna() const { return m_luna; }
    QDate zi() const { return m_zi; }
    const std::optional<QString> &aleasa() const { return m_aleasa; }
    const std::optional<QString> &filtru() const { return m_filtru; }
    const std::optional<QString> &deschisa() const { return m_deschisa; }
    const std::optional<QString> &postareAleasa() const { return m_postareAleasa; }
    bool campanieNoua() const { return m_campanieNoua; }
    const ReguliCalendar::Programari &programari() const { return m_programari; }
    const std::optional<QString> &progres() const { return m_progres; }
    const std::optional<QString> &eroareProgramare() const { return m_eroareProgramare; }
    const std::optional<Campanie> &deConfirmat() const { return m_deConfirmat; }
    const std::optional<Pereche> &postareDeConfirmat() const { return m_postareDeConfirmat; }
    const std::optional<Pereche> &storyDeConfirmat() const { return m_storyDeConfirmat; }

    void setVedere(const QString &vedere);
    void setLuna(const QDate &luna);
    void setZi(const QDate &zi);
    void setAleasa(const std::optional<QString> &aleasa);
    void setFiltru(const std::optional<QString> &filtru);
    void setDeschisa(const std::optional<QString> &deschisa);
    void setPostareAleasa(const std::optional<QString> &postare);
    void setCampanieNoua(bool nou);
    void setProgramari(const ReguliCalendar::Programari &programari);
    void setDeConfirmat(const std::optional<Campanie> &campanie);
    void setPostareDeConfirmat(const std::optional<Pereche> &pereche);
    void setStoryDeConfirmat(const std::optional<Pereche> &pereche);
    void setEroareProgramare(const std::optional<QString> &eroare);
    void setProgres(const std::optional<QString> &progres);
    void setServerProgramare(ServerProgramare server) { m_serverProgramare = std::move(server); }

    // --- scheduling from the calendar ---
    // The posts a campaign scheduling sends, in the campaign's order: not ticked, with media, due
    // more than two minutes from now, on a network the server publishes, not already gone or going.
    QList<PostareCampanie> postariDeProgramat(const Campanie &campanie) const;
    bool deProgramat(const PostareCampanie &postare, const Campanie &campanie, const QDateTime &limita) const;
    // The messages of the three questions.
    QString rezumatCampanie(const Campanie &campanie) const;
    QString textConfirmarePostare(const PostareCampanie &postare) const;
    QString textConfirmareStory(const PostareCampanie &postare) const;
    // The three confirmed actions. While one runs (`progres` holds a text) the others are ignored;
    // each ends with a synchronisation. They outlive the screen: the server work finishes, the
    // state is written only while it exists.
    void programeazaCampania(const Campanie &campanie);
    void programeazaPostarea(const PostareCampanie &postare, const Campanie &campanie);
    void publicaStory(const PostareCampanie &postare, const Campanie &campanie);

    // --- the demo build's commands ---
    // Where the business keeps its files, for the ready-made campaign; none without a folder.
    void setLocFirma(std::function<std::optional<LocFirma>()> loc) { m_locFirma = std::move(loc); }
    void setDemo(bool demo) { m_demo = demo; }
    // Run each time the screen comes into view, and for each demo command received. Nothing at
    // all outside the demo build.
    QCoro::Task<> laAparitieDemo();
    QCoro::Task<> laComandaDemo(QMap<QString, QString> comanda);

    // The business the server passes are for: its vault id and where its working folder is.
    void setServer(const QUuid &idSeif, std::function<std::optional<QString>()> folderFirma);
    const QUuid &idSeif() const { return m_idSeif; }
    // The reload and synchronisation loops of a shown calendar.
    void pornesteBuclele();
    void opresteBuclele();

    // The loaded campaign whose folder is the path, if any.
    std::optional<Campanie> campania(const std::optional<QString> &folder) const;
    // The campaigns the grids show: the filtered one alone, else all. Kept as a member, so day
    // lists gathered from it stay valid until the campaigns or the filter change.
    const QList<Campanie> &campaniiVizibile() const { return m_vizibile; }
    QList<ReguliCalendar::PostareInZi> postariInZi(const QDate &zi) const;
    // The posts of a day as the day view and the week columns list them: by hour text.
    QList<ReguliCalendar::PostareInZi> postariInZiua(const QDate &zi) const;
    // The side list: running today, the one ending soonest first; and still to come. The filter
    // does not narrow either.
    QList<Campanie> inDerulare() const { return ReguliCalendar::inDerulare(m_stare->campanii(), m_azi()); }
    QList<Campanie> urmeaza() const { return ReguliCalendar::urmeaza(m_stare->campanii(), m_azi()); }
    QList<QList<QDate>> saptamaniLuna() const { return ReguliCalendar::saptamaniLuna(m_luna); }
    QString titlu() const;
    bool asteaptaPeServer(const PostareCampanie &postare, const Campanie &campanie) const;
    // "Reprogramezi postarea?" or "Programezi postarea?", and the button that answers it.
    QString intrebarePostare() const;
    QString butonPostare() const;

    Navigare::VedereCalendar vedereIstoric() const;
    // The set-up that shows one day on its own, as a notice about a post of that day opens it:
    // the day mode, with no campaign narrowing, chosen or opened over it.
    static Navigare::VedereCalendar vedereZi(const QDate &zi);

    // Today, now and the settings come from outside so tests can fix them.
    void setAzi(std::function<QDate()> azi) { m_azi = std::move(azi); }
    QDate azi() const { return m_azi(); }

public slots:
    void muta(int n);
    void mergiAzi();
    void deschideZiua(const QDate &zi);
    void comutaCampania(const Campanie &campanie);
    void alegePostarea(const PostareCampanie &postare, const Campanie &campanie);
    // A campaign box pressed: narrows the calendar to the campaign (or back to all) and brings
    // its days into view unless the shown period already meets them.
    void alegeCampania(const Campanie &campanie);
    void toateCampaniile() { setFiltru(std::nullopt); }
    // From a day card: the month of the shown day, with the campaign and the post chosen.
    void deschideCampania(const Campanie &campanie, const PostareCampanie &postare);
    void comutaDeschiderea(const QString &folder);
    void ceriConfirmareCampanie(const Campanie &campanie) { setDeConfirmat(campanie); }
    void ceriConfirmarePostare(const PostareCampanie &p, const Campanie &c) { setPostareDeConfirmat(Pereche{p, c}); }
    void ceriConfirmareStory(const PostareCampanie &p, const Campanie &c) { setStoryDeConfirmat(Pereche{p, c}); }
    void inchidePanoul() { setDeschisa(std::nullopt); }
    void renuntaLaAlegere() { setAleasa(std::nullopt); }
    void ceriCampanieNoua() { setCampanieNoua(true); }

    void anuleazaPostarea(const PostareCampanie &postare, const Campanie &campanie);
    void deschidePostarea(const PostareCampanie &postare, const Campanie &campanie);
    void republicaPostarea(const PostareCampanie &postare, const Campanie &campanie);

    // The history: taking its step when the screen comes into view, then writing each change.
    void laAparitie();
    void aplicaVedere(const Navigare::VedereCalendar &v);

public:
    QCoro::Task<> bifeazaPostarea(PostareCampanie postare, bool postata, Campanie campanie);
    QCoro::Task<> laCampanieCreata(QUrl folder);
    QCoro::Task<> reincarca();
    // One pass over the server's jobs, the held films and the log; never fails. A pass whose job
    // list cannot be had leaves everything as it was.
    QCoro::Task<> sincronizeaza();
    QCoro::Task<> reimprospateaza() { return sincronizeaza(); }
    // Cancels a job on the server; a refusal lands in `eroareProgramare`. A pass follows.
    QCoro::Task<> anuleazaPeServer(QString idProgramare);

signals:
    void schimbat();

private:
    QCoro::Task<> sincronizarePeriodica(quint64 generatie);
    QCoro::Task<> reincarcarePeriodica(quint64 generatie);
    // Sends the accounts, then each post in turn until one fails. A whole campaign refreshes the
    // account first and shows how far it got.
    QCoro::Task<> sarcina(Campanie campanie, QList<PostareCampanie> postari, bool storyAcum, bool toataCampania);
    std::optional<QString> folderCampaniei(const QString &nume) const;
    void laGeneratieNoua();
    void actualizeazaVizibile();
    void dupaSchimbare(const Navigare::VedereCalendar &inainte);
    bool postareaDeConfirmatAsteapta() const;

    QString m_numeFirma;
    Carlige m_carlige;
    StareCampanii *m_stare;
    Navigare *m_navigare;
    std::function<QDate()> m_azi;

    QString m_vedere;
    QDate m_luna;
    QDate m_zi;
    std::optional<QString> m_aleasa;
    std::optional<QString> m_filtru;
    std::optional<QString> m_deschisa;
    std::optional<QString> m_postareAleasa;
    bool m_campanieNoua = false;
    ReguliCalendar::Programari m_programari;
    // The last pass's inputs and map, with what the business's log gave the campaigns: a pass
    // that finds them as they were does no work.
    std::shared_ptr<const SincronizareCalendar::Trecere> m_trecere;
    std::optional<QString> m_progres;
    std::optional<QString> m_eroareProgramare;
    std::optional<Campanie> m_deConfirmat;
    std::optional<Pereche> m_postareDeConfirmat;
    std::optional<Pereche> m_storyDeConfirmat;
    QList<Campanie> m_vizibile;
    // The posts of `m_vizibile` by day, for the weeks around the first day asked for, gathered in
    // one pass: the week view asks for seven days at every change of the screen, and years of
    // campaigns are hundreds of thousands of posts. Made again for a day outside those weeks.
    struct PostariPeZile
    {
        QDate de;
        QDate pana;
        QHash<QDate, QList<ReguliCalendar::PostareInZi>> zile;
    };
    mutable std::optional<PostariPeZile> m_peZile;
    QUuid m_idSeif;
    std::function<std::optional<QString>()> m_folderFirma;
    static constexpr std::chrono::milliseconds intervalReincarcare{3000};
    static constexpr std::chrono::milliseconds intervalSincronizare{30000};
    bool m_bucleaPornite = false;
    // Bumped on every start and stop, so a pass of a stopped loop does not rearm it.
    quint64 m_generatieBucle = 0;
    bool m_aparut = false;
    bool m_aplica = false;
    ServerProgramare m_serverProgramare;
    std::function<std::optional<LocFirma>()> m_locFirma;
    bool m_demo = false;
};
