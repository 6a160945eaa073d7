/*
 * Starts the editor's long flows and keeps the state they report through. Each starter checks its
 * conditions, raises a busy flag and then hands over to a coroutine or to a replacement set
 * beforehand. The coroutines hold the editor through a QPointer and test it after each wait,
 * before touching any member. They then compare the draft or a read number with what they started
 * from, so a late result does not overwrite newer state. Scheduling state sits in m_urma, while
 * the saving state belongs to this object.
 */
#include "editor/fluxurieditor.h"

#include "editor/schitapostare.h"
#include "editor/urmaprogramarii.h"
#include "model/firma.h"
#include "platform/schimbare.h"
#include "platform/timp.h"
#include "scheduling/plecareretele.h"
#include "scheduling/reteleprogramare.h"

#include <utility>

// The editor's state that the flows report through, the starters of the flows, the save button's
// questions and the campaign-file watch.


FluxuriEditor::FluxuriEditor(Firma &firma, SchitaPostare &schita, QObject *parinte)
    : QObject(parinte)
    , m_firma(firma)
    , m_schita(schita)
    , m_urma(UrmaProgramarii::a(schita))
{
    // Changes in m_urma are passed on as this object's own signals, which is why the scheduling
    // setters below emit nothing themselves.
    connect(&m_urma, &UrmaProgramarii::seProgrameazaChanged, this, &FluxuriEditor::stareChanged);
    connect(&m_urma, &UrmaProgramarii::mesajChanged, this, [this] {
        emit mesajProgramareChanged();
        emit stareChanged();
    });

    m_urmarire.setInterval(std::chrono::seconds(2));
    m_urmarire.setTimerType(Qt::CoarseTimer);
    connect(&m_urmarire, &QTimer::timeout, this, &FluxuriEditor::verificaCampania);
    connect(&m_schita, &SchitaPostare::dinCampanieChanged, this, &FluxuriEditor::laSchimbareLegatura);
    // Remembers the starting folder, so laSchimbareLegatura can tell a real change of campaign
    // from a repeated signal. The timer is only prepared here; setUrmarire starts it.
    m_folderUrmarit = folderUrmarit();
}

FluxuriEditor::~FluxuriEditor()
{
    laInchidere();
}

void FluxuriEditor::laInchidere()
{
    // A demo step waiting for its moment still does its last action.
    grabestePasiiDemo();
    // A put that waited for the campaigns ends with the editor; the draft's busy state outlives it.
    if (std::exchange(m_punereAmanata, false))
        setSeProgrameaza(false);
}

// ---- State ----

void FluxuriEditor::setSalvare(const std::optional<QString> &v)
{
    if (schimba(m_salvare, v))
        emit stareChanged();
}

void FluxuriEditor::setSeSalveaza(bool v)
{
    if (schimba(m_seSalveaza, v))
        emit stareChanged();
}

bool FluxuriEditor::seProgrameaza() const
{
    return m_urma.seProgrameaza();
}

void FluxuriEditor::setSeProgrameaza(bool v)
{
    m_urma.setSeProgrameaza(v);
}

const std::optional<QString> &FluxuriEditor::mesajProgramare() const
{
    return m_urma.mesaj();
}

bool FluxuriEditor::mesajProgramareEsec() const
{
    return m_urma.esec();
}

void FluxuriEditor::setMesajProgramare(const std::optional<QString> &v, bool esec)
{
    m_urma.setMesaj(v, esec);
}

void FluxuriEditor::setCampaniiCitite(const QList<Campanie> &v)
{
    // Campaigns handed over now are fresher than any reading still on its way.
    m_citireCampaniiGata = m_citireCampanii;
    if (schimba(m_campaniiCitite, v))
        emit stareChanged();
    // The queue is emptied before it runs: a callback that starts another read appends to a fresh
    // list, not to the one being walked. The callbacks run even when the campaigns came back
    // unchanged.
    const QList<std::function<void()>> asteptate = std::exchange(m_dupaCitire, {});
    for (const std::function<void()> &f : asteptate)
        f();
}

void FluxuriEditor::inlocuiesteFluxurile(SalvareInlocuita salvare, ProgramareInlocuita programare)
{
    m_salvareInlocuita = std::move(salvare);
    m_programareInlocuita = std::move(programare);
}

// ---- Decisions ----

QList<Retea> FluxuriEditor::reteleFilm(const SchitaPostare &schita)
{
    const QList<Retea> aleServerului = Programare::reteleServerului();
    QList<Retea> lista;
    for (Retea r : reteleDisponibile()) {
        if (!schita.alese().contains(r))
            continue;
        // Three ways in: the server publishes to the network itself, the post is a film and the
        // network takes feed films, or the post is photos and the network has its own feed film. A
        // chosen network that meets none of them is left out.
        const bool intra = aleServerului.contains(r)
                           || (schita.tip() == TipMedia::video && Programare::cheiFilmFeed().contains(r))
                           || (schita.tip() == TipMedia::foto && schita.areFilmFeed(r));
        if (intra)
            lista << r;
    }
    return lista;
}

QString FluxuriEditor::formateazaZiOra(const QDateTime &moment)
{
    return Timp::localeRomana().toString(moment, QStringLiteral("dddd, d MMMM, 'la' HH:mm"));
}

QString FluxuriEditor::mesajIntrebareProgramare(const SchitaPostare &schita, const QSet<Retea> &conectate)
{
    const QList<PlecareRetele::Decizie> decizii =
        PlecareRetele::decide(plecareaSchitei(schita, PlecareRetele::Cale::programat, conectate));
    return QStringLiteral("Pleacă pe ") + PlecareRetele::numeScurte(PlecareRetele::pleaca(decizii)).join(QStringLiteral(", "))
           + QStringLiteral(" ") + formateazaZiOra(schita.cand())
           + QStringLiteral(", singură, și cu calculatorul închis. O găsești în Calendar, la „Postări directe”.")
           + PlecareRetele::frazaNuPleaca(decizii);
}

QString FluxuriEditor::frazaFilmMutat(int mutate)
{
    if (mutate <= 0)
        return {};
    if (mutate == 1)
        return QStringLiteral(" Filmul s-a mutat pe rețelele noi și la încă o postare programată.");
    return QStringLiteral(" Filmul s-a mutat pe rețelele noi și la alte ") + QString::number(mutate)
           + QStringLiteral(" postări programate.");
}

QString FluxuriEditor::mesajIntrebareFilm(const SchitaPostare &schita)
{
    QStringList lista;
    // Walking the offered networks, not the chosen ones, gives the names a fixed order.
    for (Retea r : reteleDisponibile()) {
        if (schita.filmPe().contains(r))
            lista << ::nume(r);
    }
    return QStringLiteral("Filmul pleacă pe: ") + lista.join(QStringLiteral(", "))
           + QStringLiteral(". Postările programate se trimit din nou pe server cu alegerea nouă.");
}

// ---- Reading the campaigns ----

void FluxuriEditor::citesteCampaniile(std::function<void()> apoi)
{
    // Each read takes its own number. If read 2 starts while 1 is running, result 1 is dropped
    // because 1 is not 2, and result 2 then runs the callbacks of both. If campaigns are handed
    // over while 2 is running, m_citireCampaniiGata becomes 2 and its result is dropped as well.
    const quint64 citire = ++m_citireCampanii;
    if (apoi)
        m_dupaCitire.append(std::move(apoi));
    // The lambda captures nothing and takes its values as parameters, because those are copied
    // into the coroutine's frame. Captures would live in the temporary lambda, which is gone by
    // the time the wait ends.
    [](QPointer<FluxuriEditor> fluxuri, quint64 citire) -> QCoro::Task<> {
        auto scanare = toateCampaniileInFundal();
        QList<Campanie> campanii = co_await std::move(scanare);
        // A later read, or campaigns handed over meanwhile, are fresher than these.
        if (!fluxuri || citire != fluxuri->m_citireCampanii || fluxuri->m_citireCampaniiGata == citire)
            co_return;
        fluxuri->setCampaniiCitite(campanii);
    }(QPointer<FluxuriEditor>(this), citire);
}

void FluxuriEditor::dupaCitireaCampaniilor(std::function<void()> actiune)
{
    if (seCitescCampaniile())
        m_dupaCitire.append(std::move(actiune));
    else
        actiune();
}

// ---- Actions ----

void FluxuriEditor::incepePostareNoua()
{
    m_schita.reseteaza();
    setSalvare(std::nullopt);
    // A new post is no retry: the post a failed schedule kept stays as it is.
    m_urma.setPastrata(std::nullopt);
}

void FluxuriEditor::apasaSalveaza()
{
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    if (legatura && m_schita.campanieCitita()) {
        const std::optional<QDateTime> acum = dataModificareCampanie(legatura->first);
        // When no modification time can be had there is nothing to compare, and the save goes on
        // to the film question.
        if (acum && *acum != *m_schita.campanieCitita()) {
            emit intrebareCampanieSchimbataCeruta();
            return;
        }
    }
    intreabaDespreFilm();
}

void FluxuriEditor::intreabaDespreFilm()
{
    // Asks only when a draft with a story has its film networks changed since filmInitial().
    // Otherwise it saves this post alone, with laToate false.
    if (m_schita.areStory() && m_schita.filmPe() != m_schita.filmInitial()) {
        emit intrebareFilmCeruta();
        return;
    }
    salveazaInCampanie(false);
}

void FluxuriEditor::redeschideDinCampanie()
{
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    if (!legatura)
        return;
    // One reading at a time: a second press while the file is read would load the post twice.
    if (m_redeschidereInCurs)
        return;
    m_redeschidereInCurs = true;
    [](QPointer<FluxuriEditor> fluxuri, LegaturaCampanie legatura) -> QCoro::Task<> {
        auto cautare = cautaPostareInFundal(legatura->first, legatura->second);
        const auto gasita = co_await std::move(cautare);
        if (!fluxuri)
            co_return;
        // Lowered before the checks below, so a post that was not found or is no longer wanted
        // does not block the next reopening.
        fluxuri->m_redeschidereInCurs = false;
        // The draft moved on to another post meanwhile: this one is no longer asked for.
        if (!gasita || fluxuri->m_schita.dinCampanie() != legatura)
            co_return;
        fluxuri->m_schita.incarcaDinCampanie(gasita->second, gasita->first, fluxuri->m_firma.idSeif());
        fluxuri->setSalvare(std::nullopt);
    }(QPointer<FluxuriEditor>(this), legatura);
}

void FluxuriEditor::salveazaInCampanie(bool laToate)
{
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    if (!legatura)
        return;
    // While this flag is up verificaCampania skips its passes, so the watch does not reload the
    // draft in the middle of a save.
    setSeSalveaza(true);
    setSalvare(std::nullopt);
    if (m_salvareInlocuita)
        m_salvareInlocuita(legatura->first, legatura->second, laToate);
    else
        salveazaModificarile(QPointer<FluxuriEditor>(this), legatura->first, legatura->second, laToate);
}

void FluxuriEditor::programeaza()
{
    // One schedule at a time: the busy state below is raised before anything is awaited.
    if (seProgrameaza())
        return;
    const std::optional<LocFirma> loc = LocFirma::din(m_firma);
    if (!loc) {
        setMesajProgramare(QStringLiteral("Firma nu are folder de lucru."), true);
        return;
    }
    // Networks, moment and snapshot are taken together before the flow starts, so they describe
    // the same draft even if the user goes on editing during the sending.
    const QList<Retea> retele = reteleFilm(m_schita);
    const QDateTime cand = m_schita.cand();
    const InstantaneuPostare instantaneu = m_schita.instantaneu();
    const QUuid idSeif = m_firma.idSeif();
    setSeProgrameaza(true);
    setMesajProgramare(std::nullopt);
    if (m_programareInlocuita)
        m_programareInlocuita(retele, cand, instantaneu, *loc, idSeif);
    else
        trimiteProgramarea(QPointer<FluxuriEditor>(this), retele, cand, instantaneu, *loc, idSeif);
}

// ---- The campaign-file watch ----

std::optional<QString> FluxuriEditor::folderUrmarit() const
{
    // Only the folder counts, not the post: moving to another post of the same campaign does not
    // restart the wait.
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    return legatura ? std::optional<QString>(legatura->first) : std::nullopt;
}

void FluxuriEditor::setIntervalUrmarire(std::chrono::milliseconds interval)
{
    m_urmarire.setInterval(interval);
}

void FluxuriEditor::setUrmarire(bool activa)
{
    // The first pass comes one full interval after the start, not at once. Calling this again with
    // true starts the interval over.
    if (activa)
        m_urmarire.start();
    else
        m_urmarire.stop();
}

void FluxuriEditor::laSchimbareLegatura()
{
    const std::optional<QString> folder = folderUrmarit();
    if (folder == m_folderUrmarit)
        return;
    // Stored even while the watch is stopped, so the next change is compared with the current
    // folder.
    m_folderUrmarit = folder;
    // A new campaign starts a fresh wait.
    if (m_urmarire.isActive())
        m_urmarire.start();
}

void FluxuriEditor::verificaCampania()
{
    // A lookup may take longer than the interval; this keeps a second one from starting beside it.
    if (m_seSalveaza || m_verificareInCurs)
        return;
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    const std::optional<QDateTime> citita = m_schita.campanieCitita();
    if (!legatura || !citita)
        return;
    const std::optional<QDateTime> data = dataModificareCampanie(legatura->first);
    // The file time is compared first, and the post is read only when it differs. A draft with
    // unsaved edits is left alone; its stored time stays old, so apasaSalveaza still notices the
    // difference and asks.
    if (!data || *data == *citita || m_schita.areModificariNesalvate())
        return;
    m_verificareInCurs = true;
    [](QPointer<FluxuriEditor> fluxuri, LegaturaCampanie legatura, QDateTime data,
       QDateTime citita) -> QCoro::Task<> {
        auto cautare = cautaPostareInFundal(legatura->first, legatura->second);
        const auto gasita = co_await std::move(cautare);
        if (!fluxuri)
            co_return;
        fluxuri->m_verificareInCurs = false;
        // What the user did while the file was read wins: a save started, an edit, another post
        // opened or the post reloaded already.
        SchitaPostare &schita = fluxuri->m_schita;
        if (fluxuri->m_seSalveaza || schita.dinCampanie() != legatura || schita.campanieCitita() != citita
            || schita.areModificariNesalvate())
            co_return;
        // If the post is not found, the draft keeps its content and takes over the new file time.
        // Without that, each later pass would see the same difference and search again.
        if (gasita)
            schita.incarcaDinCampanie(gasita->second, gasita->first, fluxuri->m_firma.idSeif());
        else
            schita.setCampanieCitita(data);
    }(QPointer<FluxuriEditor>(this), legatura, *data, *citita);
}

#include "moc_fluxurieditor.cpp"
