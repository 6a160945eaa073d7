/*
 * Holds what the calendar shows and keeps it in step with the loaded campaigns, the window's
 * history and the server's jobs. Setters that change a field compare first, then go through
 * `dupaSchimbare`, which writes the history when its part changed and emits `schimbat`.
 * `m_vizibile` and the day index `m_peZile` are derived from the campaigns and the filter, so both
 * are replaced together in `actualizeazaVizibile`. History writes begin only after `laAparitie`
 * has run. Two self-rearming loops reload the campaigns and synchronise the jobs; a generation
 * number retires loops that were stopped or restarted.
 */
#include "calendar/starecalendar.h"

#include "model/campanii.h"
#include "platform/amanare.h"
#include "platform/eliberare.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"
#include "scheduling/sincronizarecalendar.h"
#include "server/contcorvalina.h"
#include "server/demo.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>

// `m_azi` is initialised from the member `m_carlige`, not from the parameter, which has been moved
// from by then; this relies on `m_carlige` being declared before it. A campaign store made here is
// a child of this object, while one passed in keeps its own parent. The first mode, day and month
// are written straight to the fields, so construction neither emits `schimbat` nor touches the
// history.
StareCalendar::StareCalendar(QString numeFirma, Carlige carlige, StareCampanii *stare, Navigare *navigare,
                             QObject *parinte)
    : QObject(parinte)
    , m_numeFirma(std::move(numeFirma))
    , m_carlige(std::move(carlige))
    , m_stare(stare ? stare : new StareCampanii(this))
    , m_navigare(navigare)
    , m_azi(m_carlige.azi ? m_carlige.azi : [] { return calendarComun().zi(QDateTime::currentDateTime()); })
    , m_demo(Demo::esteDemo())
{
    m_serverProgramare.citesteProgramari = [](QUuid idSeif) { return Programare::citesteProgramari(idSeif); };
    m_serverProgramare.trimiteConturile = [](QUuid idSeif) { return Programare::trimiteConturile(idSeif); };
    m_serverProgramare.reimprospateazaContul = [] { return ContCorvalina::comun().reimprospateaza(); };
    m_serverProgramare.programeazaPostarea = [](PostareCampanie p, Campanie c, QUuid idSeif, bool storyAcum) {
        return Programare::programeazaPostarea(std::move(p), std::move(c), idSeif, storyAcum);
    };
    const QString stocata = Setari::instanta().text(cheieVedere());
    // Any stored text is accepted as it is: `eZi` and `eSaptamana` match their own words, and
    // everything else is shown as the month.
    m_vedere = stocata.isEmpty() ? QStringLiteral("luna") : stocata;
    m_zi = m_azi();
    // The shown month is kept as its first day, so 17 March gives 1 March. `alegeCampania`
    // compares dates against it on that basis.
    m_luna = QDate(m_zi.year(), m_zi.month(), 1);
    actualizeazaVizibile();
    // The derived lists are rebuilt before the signal, so a listener that reads them in its slot
    // already gets the new campaigns.
    connect(m_stare, &StareCampanii::campaniiChanged, this, [this] {
        actualizeazaVizibile();
        emit schimbat();
    });
    connect(m_stare, &StareCampanii::eroriChanged, this, &StareCalendar::schimbat);
    if (m_navigare)
        connect(m_navigare, &Navigare::generatieChanged, this, &StareCalendar::laGeneratieNoua);
}

StareCalendar::~StareCalendar()
{
    // A busy business's jobs and log records are many small blocks: freed off the window's thread.
    Eliberare::inFundal(std::move(m_programari), std::move(m_trecere), std::move(m_vizibile), std::move(m_peZile));
}

// Every field is stored only when it differs; fields of the history's part also report the new
// set-up to the history once the screen is in view.
#define STARECALENDAR_SETEAZA(camp, valoare)                                                       \
    do {                                                                                           \
        if (camp == valoare)                                                                       \
            return;                                                                                \
        const Navigare::VedereCalendar inainte = vedereIstoric();                                  \
        camp = valoare;                                                                            \
        dupaSchimbare(inainte);                                                                    \
    } while (false)

// Written out instead of using the macro because the mode is also saved to the settings, which is
// where the constructor reads it back. A mode applied from the history is saved the same way.
void StareCalendar::setVedere(const QString &vedere)
{
    if (m_vedere == vedere)
        return;
    // The snapshot has to precede the assignment: `dupaSchimbare` compares it with the state
    // afterwards to tell whether the history needs writing.
    const Navigare::VedereCalendar inainte = vedereIstoric();
    m_vedere = vedere;
    Setari::instanta().seteaza(cheieVedere(), vedere);
    dupaSchimbare(inainte);
}

// The date is stored as given, without moving it to the first of the month; that is up to the
// caller.
void StareCalendar::setLuna(const QDate &luna) { STARECALENDAR_SETEAZA(m_luna, luna); }
void StareCalendar::setZi(const QDate &zi) { STARECALENDAR_SETEAZA(m_zi, zi); }
void StareCalendar::setAleasa(const std::optional<QString> &aleasa) { STARECALENDAR_SETEAZA(m_aleasa, aleasa); }
void StareCalendar::setFiltru(const std::optional<QString> &filtru)
{
    if (m_filtru == filtru)
        return;
    const Navigare::VedereCalendar inainte = vedereIstoric();
    m_filtru = filtru;
    // Must come before `dupaSchimbare`, whose signal makes listeners read the visible campaigns.
    actualizeazaVizibile();
    dupaSchimbare(inainte);
}
void StareCalendar::setDeschisa(const std::optional<QString> &deschisa)
{
    STARECALENDAR_SETEAZA(m_deschisa, deschisa);
}
// The chosen post is not part of `vedereIstoric`, so changing it emits `schimbat` but leaves the
// history step as it is.
void StareCalendar::setPostareAleasa(const std::optional<QString> &postare)
{
    STARECALENDAR_SETEAZA(m_postareAleasa, postare);
}
void StareCalendar::setCampanieNoua(bool nou) { STARECALENDAR_SETEAZA(m_campanieNoua, nou); }
void StareCalendar::setProgramari(const ReguliCalendar::Programari &programari)
{
    if (m_programari == programari)
        return;
    const Navigare::VedereCalendar inainte = vedereIstoric();
    // The old map is swapped out and released in the background, since freeing many jobs here
    // would hold up the window.
    Eliberare::inFundal(std::exchange(m_programari, programari));
    dupaSchimbare(inainte);
}
void StareCalendar::setDeConfirmat(const std::optional<Campanie> &campanie)
{
    STARECALENDAR_SETEAZA(m_deConfirmat, campanie);
}
void StareCalendar::setPostareDeConfirmat(const std::optional<Pereche> &pereche)
{
    STARECALENDAR_SETEAZA(m_postareDeConfirmat, pereche);
}
void StareCalendar::setStoryDeConfirmat(const std::optional<Pereche> &pereche)
{
    STARECALENDAR_SETEAZA(m_storyDeConfirmat, pereche);
}

#undef STARECALENDAR_SETEAZA

// Writes the history only when three things hold: the screen has appeared, since `laAparitie` must
// first read the step it finds; no step is being applied, since a half-applied set-up would
// overwrite the step it comes from; and the history's part really differs. The signal goes out in
// every case. The current step is edited in place.
void StareCalendar::dupaSchimbare(const Navigare::VedereCalendar &inainte)
{
    const Navigare::VedereCalendar dupa = vedereIstoric();
    if (m_aparut && !m_aplica && m_navigare && !(dupa == inainte))
        m_navigare->modificaCurent([dupa](Navigare::Pas &pas) { pas.calendar = dupa; });
    emit schimbat();
}

Navigare::VedereCalendar StareCalendar::vedereIstoric() const
{
    // Filled by position: the day stands before the month and both are `QDate`, so swapping them
    // would still compile. The last three, filter, opened and chosen campaign, share a type as
    // well.
    return {m_vedere, m_zi, m_luna, m_filtru, m_deschisa, m_aleasa};
}

Navigare::VedereCalendar StareCalendar::vedereZi(const QDate &zi)
{
    return {QStringLiteral("zi"), zi, QDate(zi.year(), zi.month(), 1), std::nullopt, std::nullopt, std::nullopt};
}

// Compares the folder text exactly and returns a copy, which stays valid when the store reloads.
// No folder, or one that no loaded campaign has, gives nothing.
std::optional<Campanie> StareCalendar::campania(const std::optional<QString> &folder) const
{
    if (!folder)
        return std::nullopt;
    for (const Campanie &c : m_stare->campanii()) {
        if (c.folder == *folder)
            return c;
    }
    return std::nullopt;
}

void StareCalendar::actualizeazaVizibile()
{
    // A filter whose campaign is not loaded shows all campaigns. `m_filtru` itself is kept, so the
    // narrowing returns if a later reload brings the campaign back.
    const std::optional<Campanie> filtrata = campania(m_filtru);
    QList<Campanie> vizibile = filtrata ? QList<Campanie>{*filtrata} : m_stare->campanii();
    // The views hold the same lists: whichever lets go last frees them, never the window's thread.
    Eliberare::inFundal(std::exchange(m_peZile, std::nullopt), std::exchange(m_vizibile, std::move(vizibile)));
}

QList<ReguliCalendar::PostareInZi> StareCalendar::postariInZi(const QDate &zi) const
{
    // Six weeks either side: a month's grid and its weeks, whichever day of it comes first.
    constexpr int zileInJur = 42;
    // A day outside the indexed span rebuilds the index around that day and drops the old one.
    // Asking first for 15 May covers 3 April to 26 June, 85 days; asking then for 1 July gathers
    // again, centred on 1 July. A day without posts gives an empty list.
    if (!m_peZile || zi < m_peZile->de || zi > m_peZile->pana) {
        const QDate de = zi.addDays(-zileInJur), pana = zi.addDays(zileInJur);
        Eliberare::inFundal(std::exchange(m_peZile, PostariPeZile{de, pana, ReguliCalendar::postariPeZile(m_vizibile, de, pana)}));
    }
    return m_peZile->zile.value(zi);
}

QList<ReguliCalendar::PostareInZi> StareCalendar::postariInZiua(const QDate &zi) const
{
    // Sorting works on this method's own list, so the order kept in the day index is untouched.
    QList<ReguliCalendar::PostareInZi> lista = postariInZi(zi);
    ReguliCalendar::sorteazaDupaOra(lista);
    return lista;
}

QString StareCalendar::titlu() const
{
    if (eZi())
        return ReguliCalendar::titluZi(m_zi);
    if (eSaptamana())
        return ReguliCalendar::titluSaptamana(m_zi);
    return ReguliCalendar::titluLuna(m_luna);
}

// False when the post has no job at all, as well as when its job is in any other state.
bool StareCalendar::asteaptaPeServer(const PostareCampanie &postare, const Campanie &campanie) const
{
    const auto job = ReguliCalendar::programareaPostarii(m_programari, campanie, postare);
    return job && job->stare == u"asteapta";
}

bool StareCalendar::postareaDeConfirmatAsteapta() const
{
    // Looked up afresh at each call, so the question and its button change together if the job's
    // state changes while the question is open.
    return m_postareDeConfirmat && asteaptaPeServer(m_postareDeConfirmat->first, m_postareDeConfirmat->second);
}

QString StareCalendar::intrebarePostare() const
{
    return postareaDeConfirmatAsteapta() ? QStringLiteral("Reprogramezi postarea?") : QStringLiteral("Programezi postarea?");
}

QString StareCalendar::butonPostare() const
{
    return postareaDeConfirmatAsteapta() ? QStringLiteral("Reprogramează") : QStringLiteral("Programează");
}

// The month mode moves only the month and leaves the chosen day behind. The other modes move the
// day, and the month follows it: in the week mode, one step from 29 January gives 5 February and
// the month 1 February. A negative `n` goes back.
void StareCalendar::muta(int n)
{
    if (!eZi() && !eSaptamana()) {
        setLuna(m_luna.addMonths(n));
        return;
    }
    const QDate zi = m_zi.addDays(eZi() ? n : 7 * n);
    setZi(zi);
    setLuna(QDate(zi.year(), zi.month(), 1));
}

void StareCalendar::mergiAzi()
{
    const QDate azi = m_azi();
    // Day and month are both set whatever the mode, so switching mode afterwards still lands on
    // today.
    setZi(azi);
    setLuna(QDate(azi.year(), azi.month(), 1));
}

void StareCalendar::deschideZiua(const QDate &zi)
{
    // The day is set before the mode, so the signal for the mode change already finds the right
    // day. The month is left alone.
    setZi(zi);
    setVedere(QStringLiteral("zi"));
}

void StareCalendar::comutaCampania(const Campanie &campanie)
{
    // The chosen post is dropped in both directions, because it belonged to the choice being
    // replaced or cleared.
    setPostareAleasa(std::nullopt);
    if (m_aleasa == campanie.folder)
        setAleasa(std::nullopt);
    else
        setAleasa(campanie.folder);
}

void StareCalendar::alegePostarea(const PostareCampanie &postare, const Campanie &campanie)
{
    setAleasa(campanie.folder);
    setPostareAleasa(postare.id);
}

void StareCalendar::alegeCampania(const Campanie &campanie)
{
    const QString &folder = campanie.folder;
    // With a campaign opened, a press closes it and narrows to the pressed one without moving the
    // dates. If the filter already was that campaign it stays on, instead of being toggled off as
    // below.
    if (m_deschisa) {
        setDeschisa(std::nullopt);
        setFiltru(folder);
        return;
    }
    if (m_filtru == folder) {
        setFiltru(std::nullopt);
        return;
    }
    setFiltru(folder);
    const QDate azi = m_azi();
    // Today when the campaign is running, else its first day. For a campaign of 10 to 20 March, 14
    // March leads to 14 March, and 2 April leads to 10 March.
    const QDate tinta = (campanie.inceput <= azi && campanie.sfarsit >= azi) ? azi : campanie.inceput;
    if (!eZi() && !eSaptamana()) {
        // The campaign meets the month if it starts before the next month and ends on or after
        // this one's first day. With April shown, 28 March to 3 April passes both tests, so the
        // month stays.
        const bool seIntalnesc = campanie.inceput < m_luna.addMonths(1) && campanie.sfarsit >= m_luna;
        if (!seIntalnesc)
            setLuna(QDate(tinta.year(), tinta.month(), 1));
    } else if (!(campanie.inceput <= m_zi && campanie.sfarsit >= m_zi)) {
        setZi(tinta);
        setLuna(QDate(tinta.year(), tinta.month(), 1));
    }
    // A choice of another campaign would point at something the filter now hides; a choice of this
    // same campaign is kept.
    if (m_aleasa && *m_aleasa != folder)
        setAleasa(std::nullopt);
}

void StareCalendar::deschideCampania(const Campanie &campanie, const PostareCampanie &postare)
{
    // The month grid follows `m_luna`, not `m_zi`, so the month is taken from the shown day first.
    // The mode changes last, when the month and the choices are in place.
    setLuna(QDate(m_zi.year(), m_zi.month(), 1));
    setAleasa(campanie.folder);
    setPostareAleasa(postare.id);
    setVedere(QStringLiteral("luna"));
}

void StareCalendar::comutaDeschiderea(const QString &folder)
{
    if (m_deschisa == folder)
        setDeschisa(std::nullopt);
    else
        setDeschisa(folder);
}

// A post held on this computer, state `amanat`, is only taken off the local list. Everything else
// goes to the server, including a post for which no job is known here. The hooks may be empty, and
// an empty one is skipped.
void StareCalendar::anuleazaPostarea(const PostareCampanie &postare, const Campanie &campanie)
{
    const QString id = Programare::idProgramare(campanie.folder, postare.id);
    const auto job = m_programari.constFind(id);
    if (job != m_programari.cend() && job->stare == u"amanat") {
        if (m_carlige.scoateAmanata)
            m_carlige.scoateAmanata(id);
        // After the removal, so that a pass started by this refresh reads the held list without
        // the post.
        if (m_carlige.reimprospateaza)
            m_carlige.reimprospateaza();
        return;
    }
    if (m_carlige.anuleazaPeServer)
        m_carlige.anuleazaPeServer(id);
}

void StareCalendar::deschidePostarea(const PostareCampanie &postare, const Campanie &campanie)
{
    PostareCampanie copie = postare;
    if (const auto job = ReguliCalendar::programareaPostarii(m_programari, campanie, postare)) {
        const QSet<Retea> publicate = job->retelePublicate();
        // Only the networks still to be published reach the editor: of three networks with one
        // already out, two remain. The copy keeps the campaign's own post unchanged.
        copie.retele.removeIf([&publicate](Retea r) { return publicate.contains(r); });
    }
    if (m_carlige.deschide)
        m_carlige.deschide(copie, campanie);
}

void StareCalendar::republicaPostarea(const PostareCampanie &postare, const Campanie &campanie)
{
    // Passes the post with all its networks, unlike `deschidePostarea`, since this one opens as a
    // new post.
    if (m_carlige.republica)
        m_carlige.republica(postare, campanie);
}

QCoro::Task<> StareCalendar::reincarca()
{
    co_await m_stare->incarca(m_numeFirma);
}

// The arguments are taken by value because the coroutine goes on after the caller's objects may be
// gone. The order is write, reload, then cancel any waiting job.
QCoro::Task<> StareCalendar::bifeazaPostarea(PostareCampanie postare, bool postata, Campanie campanie)
{
    QPointer<StareCalendar> viu(this);
    auto bifeaza = [id = postare.id, postata, folder = campanie.folder] { Campanii::scrieStare(id, postata, folder); };
    try {
        co_await Film::inFundalPe(Fundal::randul(), std::move(bifeaza));
    } catch (...) {
        // The reload below shows what the file holds.
    }
    if (!viu)
        co_return;
    co_await m_stare->incarca(m_numeFirma);
    // Only ticking goes further; clearing a tick does not touch the server's jobs.
    if (!viu || !postata)
        co_return;
    // A post marked as published whose job still waits would otherwise be sent by the server when
    // its time comes.
    if (asteaptaPeServer(postare, campanie))
        anuleazaPostarea(postare, campanie);
}

QCoro::Task<> StareCalendar::laCampanieCreata(QUrl folder)
{
    QPointer<StareCalendar> viu(this);
    co_await m_stare->incarca(m_numeFirma);
    if (!viu)
        co_return;
    // Campaigns are matched by the last part of the path, so the URL and the loaded path need not
    // be spelled alike. The first match is opened, and without one nothing changes.
    const QString nume = QFileInfo(folder.toLocalFile()).fileName();
    for (const Campanie &c : m_stare->campanii()) {
        if (QFileInfo(c.folder).fileName() == nume) {
            setAleasa(std::nullopt);
            setDeschisa(c.folder);
            co_return;
        }
    }
}

// A step that already holds a calendar set-up is applied to the screen; a step without one
// receives the present set-up, so returning to it has something to restore.
void StareCalendar::laAparitie()
{
    if (m_navigare) {
        if (const auto &calendar = m_navigare->curent().calendar) {
            aplicaVedere(*calendar);
        } else {
            const Navigare::VedereCalendar v = vedereIstoric();
            m_navigare->modificaCurent([v](Navigare::Pas &pas) { pas.calendar = v; });
        }
    }
    // Set last: from here on, `dupaSchimbare` may write to the history.
    m_aparut = true;
}

void StareCalendar::laGeneratieNoua()
{
    // `m_navigare` needs no check, since this slot is connected only when there is one. A step
    // without a calendar part leaves the screen as it is.
    if (const auto &calendar = m_navigare->deAplicat().calendar)
        aplicaVedere(*calendar);
}

void StareCalendar::aplicaVedere(const Navigare::VedereCalendar &v)
{
    if (v == vedereIstoric())
        return;
    // Stops the setters below from writing the intermediate states back to the history. They still
    // emit `schimbat` one by one, so listeners can see the set-up partly applied.
    m_aplica = true;
    setVedere(v.vedere);
    setZi(v.zi);
    setLuna(v.luna);
    setFiltru(v.filtru);
    setDeschisa(v.deschisa);
    setAleasa(v.aleasa);
    // The history does not record the chosen post, so it is cleared here when the applied step has
    // no chosen campaign.
    if (!m_aleasa)
        setPostareAleasa(std::nullopt);
    m_aplica = false;
}

// Like the progress text, the error is outside the history, so it skips `dupaSchimbare` and only
// signals.
void StareCalendar::setEroareProgramare(const std::optional<QString> &eroare)
{
    if (m_eroareProgramare == eroare)
        return;
    m_eroareProgramare = eroare;
    emit schimbat();
}

void StareCalendar::setProgres(const std::optional<QString> &progres)
{
    if (m_progres == progres)
        return;
    m_progres = progres;
    emit schimbat();
}

void StareCalendar::setServer(const QUuid &idSeif, std::function<std::optional<QString>()> folderFirma)
{
    // The folder function is replaced at every call, as two functions cannot be compared. Only a
    // new id restarts the loops, and only if they run; the restart begins a pass for the new
    // business at once instead of waiting out the old period.
    const bool alta = idSeif != m_idSeif;
    m_idSeif = idSeif;
    m_folderFirma = std::move(folderFirma);
    if (alta && m_bucleaPornite)
        pornesteBuclele();
}

void StareCalendar::pornesteBuclele()
{
    // Stopping first raises the generation, so timers left from an earlier start find a different
    // number and end. If that start ran as generation 5, this one runs as 6 or higher.
    opresteBuclele();
    // Must be set before the calls below: each loop runs straight away up to its first wait and
    // would return at once if this were false. The returned tasks are dropped, which does not stop
    // the coroutines.
    m_bucleaPornite = true;
    reincarcarePeriodica(m_generatieBucle);
    sincronizarePeriodica(m_generatieBucle);
}

void StareCalendar::opresteBuclele()
{
    // A pass already under way is not interrupted; it finishes its work and then does not rearm.
    ++m_generatieBucle;
    m_bucleaPornite = false;
}

QCoro::Task<> StareCalendar::sincronizarePeriodica(quint64 generatie)
{
    if (generatie != m_generatieBucle || !m_bucleaPornite)
        co_return;
    QPointer<StareCalendar> viu(this);
    co_await sincronizeaza();
    // The next pass comes a full period after this one ended, so passes never overlap. Waits go
    // through the monotonic clock, so a change of the wall clock neither rushes nor stalls them.
    if (viu && generatie == viu->m_generatieBucle && viu->m_bucleaPornite)
        Amanare::dupa(intervalSincronizare, viu, [viu, generatie] {
            if (viu)
                viu->sincronizarePeriodica(generatie);
        });
}

// Waits 3 seconds after a reload has ended, so a reload lasting 2 seconds makes the starts 5
// seconds apart. The state is checked on entry and again after the wait, as the loop may have been
// stopped or the screen closed in between.
QCoro::Task<> StareCalendar::reincarcarePeriodica(quint64 generatie)
{
    if (generatie != m_generatieBucle || !m_bucleaPornite)
        co_return;
    QPointer<StareCalendar> viu(this);
    co_await reincarca();
    if (viu && generatie == viu->m_generatieBucle && viu->m_bucleaPornite)
        Amanare::dupa(intervalReincarcare, viu, [viu, generatie] {
            if (viu)
                viu->reincarcarePeriodica(generatie);
        });
}

QCoro::Task<> StareCalendar::sincronizeaza()
{
    // The screen may go while the server answers: after each wait, only the guard reaches it.
    QPointer<StareCalendar> viu(this);
    // Copied before the request, so the request and the matching below use the same id even if
    // `setServer` changes it meanwhile.
    const QUuid idSeif = m_idSeif;
    QList<ProgramareServer> joburi;
    try {
        // Held in a local: the step may be replaced while the request is out. A replacement
        // that leaves it out keeps the server's.
        const auto citeste = m_serverProgramare.citesteProgramari
                                 ? m_serverProgramare.citesteProgramari
                                 : std::function<QCoro::Task<QList<ProgramareServer>>(QUuid)>(&Programare::citesteProgramari);
        joburi = co_await citeste(idSeif);
    } catch (...) {
        co_return;
    }
    if (!viu)
        co_return;
    // The held films and the log are files, the log years long in a busy business: read,
    // decoded and matched to the campaigns away from the window, and dropped there too.
    const std::optional<QString> folder = m_folderFirma ? m_folderFirma() : std::nullopt;
    const QList<Campanie> campanii = m_stare->campanii();
    // The log is decoded and matched again only when it or the campaigns' posts changed since the
    // last pass, and nothing is worked out at all when no input changed. The posts to tick are
    // found there too, and ticked there: a weekend of finished jobs is hundreds of posts, each
    // campaign's file written once with all of its own.
    struct Potrivire
    {
        std::shared_ptr<const SincronizareCalendar::Trecere> trecere;
        // True once at least one campaign file was written, which is what calls for the reload at
        // the end.
        bool bifate = false;
    };
    // Everything is captured by value, so the background work never touches this object, which may
    // be destroyed while it runs.
    auto potriveste = [joburi, idSeif, folder, campanii, avuta = m_trecere, aratate = m_programari] {
        Potrivire p;
        p.trecere = SincronizareCalendar::trece(joburi, PostariAmanate::citeste(), idSeif, folder, campanii, aratate, avuta);
        // Grouped by campaign folder: two posts of one campaign and one of another make two
        // writes, not three. A campaign whose write fails does not keep the others from being
        // ticked.
        QMap<QString, QStringList> peCampanii;
        for (const auto &[idPostare, folderCampanie] : p.trecere->deBifat)
            peCampanii[folderCampanie].append(idPostare);
        for (auto it = peCampanii.cbegin(); it != peCampanii.cend(); ++it) {
            try {
                Campanii::scrieStare(it.value(), true, it.key());
                p.bifate = true;
            } catch (...) {
                // Tried again at the next pass.
            }
        }
        return p;
    };
    QCoro::Task<Potrivire> inCurs = Film::inFundal(std::move(potriveste));
    Potrivire potrivire = co_await std::move(inCurs);
    if (!viu)
        co_return;
    // Copied before the swap, which leaves the previous pass in `potrivire.trecere`; on the first
    // pass that is null.
    const ReguliCalendar::Programari harta = potrivire.trecere->harta;
    // The records a changed log replaced are many: they are let go off the window's thread.
    std::swap(viu->m_trecere, potrivire.trecere);
    Eliberare::inFundal(std::move(potrivire.trecere));
    viu->setProgramari(harta);
    // The ticks were written to the files only, so the campaigns in memory are read again. A pass
    // that ticked nothing skips this.
    if (potrivire.bifate)
        co_await viu->m_stare->incarca(viu->m_numeFirma);
}

QCoro::Task<> StareCalendar::anuleazaPeServer(QString idProgramare)
{
    QPointer<StareCalendar> viu(this);
    const QUuid idSeif = m_idSeif;
    std::optional<QString> eroare;
    try {
        QStringList cale{QStringLiteral("programari"), idProgramare};
        // Left empty so that the request carries no body.
        std::optional<QJsonObject> faraCorp;
        co_await Programare::cerere(cale, QByteArray("DELETE"), faraCorp, idSeif);
    } catch (const Eroare &e) {
        eroare = e.errorDescription();
    } catch (const std::exception &e) {
        eroare = QString::fromUtf8(e.what());
    }
    if (!viu)
        co_return;
    // Only a failure sets the text; a successful cancel leaves an earlier error in place.
    if (eroare)
        viu->setEroareProgramare(eroare);
    // Runs after a refusal too, so the calendar is brought in line with the jobs the server really
    // holds.
    co_await viu->sincronizeaza();
}

#include "moc_starecalendar.cpp"
