/*
 * Publishes a draft post to its chosen networks and keeps the states that the confirmation sheet
 * shows. A press reaches apasaPrimar, which starts the film, the photo or the TikTok path; the
 * first two copy what they need from the draft and the firm, then run as coroutines in
 * FluxuriPublicare. Such a flow withdraws a waiting campaign job, sends the post, reports through
 * the setters, removes the networks that received it from the draft's choice and writes the
 * journal. The publishing flag, the hand-over flag and the results decide together, in bara(),
 * whether another send is offered. Button label, preview rows and notices are computed from the
 * same network decisions as the sending.
 */
#include "editor/starepublicare.h"

#include "model/biblioteca.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "model/instantaneupostare.h"
#include "model/locfirma.h"
#include "model/proportie.h"
#include "model/textretea.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "platform/schimbare.h"
#include "publishing/asteptareretea.h"
#include "publishing/jurnalpublicari.h"
#include "publishing/publicareacum.h"
#include "publishing/publicarefacebook.h"
#include "scheduling/mediapentruretea.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programare.h"
#include "scheduling/reteleprogramare.h"
#include "server/conturiafisare.h"
#include "server/paginisiprofiluri.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace {

const QString serverulNuARaspunsPublicare = QStringLiteral("Serverul nu a răspuns încă; uită-te în Calendar.");
const QString serverulPublicaPublicare = QStringLiteral("Serverul publică filmul (durează câteva minute)…");
// With the five-second pause below, 180 polls come to 180 × 5 = 900 seconds, so a job is watched
// for at least 15 minutes, plus the time the requests themselves take.
constexpr int pollMaximePublicare = 180;
constexpr std::chrono::seconds pauzaPollPublicare{5};

// Deletes the prepared image files once, whichever way the publication ends.
class StergereImaginiPublicare
{
public:
    // Takes the map by value: the guard keeps its own list of files, whatever the flow later does
    // with its copy.
    explicit StergereImaginiPublicare(OperatiiPublicare::Imagini imagini)
        : m_imagini(std::move(imagini))
    {
    }
    ~StergereImaginiPublicare() { sterge(); }
    // Not copyable, because two guards over one list would each delete the files, the first one
    // while the other's flow may still be reading them.
    StergereImaginiPublicare(const StergereImaginiPublicare &) = delete;
    StergereImaginiPublicare &operator=(const StergereImaginiPublicare &) = delete;

    // Lets a flow delete the files as soon as the sending is over, before the slower journal work.
    // The map is emptied afterwards, so the destructor's own call finds nothing left to do.
    void sterge()
    {
        // as_const keeps the loop from detaching the shared map and its lists just to read them.
        for (const QList<ImaginePregatita> &lista : std::as_const(m_imagini)) {
            for (const ImaginePregatita &imagine : lista)
                QFile::remove(imagine.fisier);
        }
        m_imagini.clear();
    }

private:
    OperatiiPublicare::Imagini m_imagini;
};

// Names the post in the journal: its title, or its whole text when the title is empty.
QString etichetaDinSchitaPublicare(const SchitaPostare &s)
{
    return s.titlu().isEmpty() ? s.text() : s.titlu();
}

} // namespace

// The flows run as coroutines that own a shared reference to the sheet's states; the draft is
// reached only through `vie`, which gives it while it still holds the post that went.
struct FluxuriPublicare
{
    using Stare = QSharedPointer<StareConfirmarePublicare>;

    // A draft object can be reused for another post while a flow is suspended, so the pointer
    // alone is not enough. The generation number taken at the start tells whether it still holds
    // the same post.
    struct Draft
    {
        QPointer<SchitaPostare> schita;
        quint64 generatie = 0;

        // Gives null when the draft was destroyed or its generation has changed. Ask again after
        // each co_await, since either can happen during the wait; a pointer kept from before the
        // wait may be stale.
        SchitaPostare *vie() const
        {
            return schita && StareConfirmarePublicare::generatie(*schita) == generatie ? schita.data() : nullptr;
        }
    };

    // Tells, on every way out of a flow, that it wrote its last record.
    struct Sfarsit
    {
        // Holds its own shared reference, so the states still exist when the destructor emits the
        // signal, even if the sheet has already let go of them.
        Stare st;
        ~Sfarsit() { emit st->fluxTerminat(); }
    };

    // Must be called while the draft still holds the post being sent, because the generation read
    // here is what every later vie() is compared with.
    static Draft draftDin(SchitaPostare &s) { return Draft{QPointer<SchitaPostare>(&s), StareConfirmarePublicare::generatie(s)}; }

    // Does nothing when the draft has moved on, and writes the set back only if the network was in
    // it, so repeating the call for one network leaves the draft untouched.
    static void scoateReteaua(const Draft &d, Retea retea)
    {
        if (SchitaPostare *s = d.vie()) {
            QSet<Retea> alese = s->alese();
            if (alese.remove(retea))
                s->setAlese(alese);
        }
    }

    // The marks are the library's bookkeeping: nothing waits for them.
    static void marcheaza(const QPointer<Firma> &firma, const QStringList &fisiere)
    {
        // The folder is resolved here, before the background task starts, so the task carries
        // plain values and never touches the firm object. Without a firm or a folder nothing is
        // marked.
        const std::optional<QString> folder = firma ? Foldere::folderFirma(*firma) : std::nullopt;
        if (!folder)
            return;
        // The time is taken when the lambda is built, so the marks carry the moment of publication
        // even if the queue is busy and runs the task later.
        Fundal::randul().start([fisiere, folder = *folder, acum = QDateTime::currentDateTime()] {
            Biblioteca::marcheazaPublicate(fisiere, folder, acum);
        });
    }

    // Turns a firm closed during a wait into an absent folder, so the journal calls after the
    // awaits do not dereference a dead pointer.
    static std::optional<QString> folderFirma(const QPointer<Firma> &firma)
    {
        return firma ? Foldere::folderFirma(*firma) : std::nullopt;
    }

    // Withdraws a campaign post's waiting job and its deferred copy before it goes out now; gives
    // the server's sentence when it refuses (nothing to withdraw for a post of no campaign).
    static QCoro::Task<std::optional<QString>> retrage(OperatiiPublicare operatii,
                                                       LegaturaCampanie dinCampanie, QUuid idSeif)
    {
        // An empty result means the flow may go on; a text means it must stop and show that text.
        // Parameters come by value because they have to outlive the suspension.
        if (!dinCampanie)
            co_return std::nullopt;
        std::optional<QString> eroare;
        try {
            // Awaited before the deferred copy is dropped: if the server refuses, the function
            // returns with that copy still in place.
            co_await operatii.anuleaza(dinCampanie->first, dinCampanie->second, idSeif);
        } catch (const std::exception &e) {
            eroare = textEroare(e);
        }
        if (eroare)
            co_return eroare;
        // A deferred copy left behind would be handed to the server later and go out again.
        PostariAmanate::scoate(Programare::idProgramare(dinCampanie->first, dinCampanie->second));
        co_return std::nullopt;
    }

    // Watches a job until it ends or 180 polls pass; gives the last job seen. A cancelled wait
    // throws.
    static QCoro::Task<std::optional<ProgramareServer>> urmareste(Stare st, QString idJob, QUuid idSeif, bool *final)
    {
        // Three ways out: a finished job with *final set; the last job seen, or none, with *final
        // false once the polls run out; or an exception from the pause. The pointer refers to a
        // variable of the awaiting flow, whose frame stays alive while it is suspended here.
        std::optional<ProgramareServer> ultim;
        *final = false;
        for (int poll = 0; poll < pollMaximePublicare; ++poll) {
            // Stands outside the try block, so an exception from the pause leaves the whole watch,
            // while a failed request costs only one poll.
            co_await AsteptareRetea::dormi(pauzaPollPublicare);
            std::optional<Programare::RaspunsProgramari> raspuns;
            try {
                const QStringList cale{QStringLiteral("programari")};
                const QByteArray metoda("GET");
                const std::optional<QJsonObject> faraCorp;
                const QByteArray corp = co_await Programare::cerere(cale, metoda, faraCorp, idSeif);
                raspuns = Programare::RaspunsProgramari::decodeaza(corp);
            } catch (const std::exception &) {
                continue; // an unread poll only counts
            }
            const auto gasit = std::find_if(raspuns->programari.cbegin(), raspuns->programari.cend(),
                                            [&](const ProgramareServer &p) { return p.id == idJob; });
            // A job that is not in the list yet is not an error; the poll is used up and the next
            // one looks again.
            if (gasit == raspuns->programari.cend())
                continue;
            // Rows are written at each sighting, so the sheet can show networks finishing one by
            // one. bara() ignores these rows for as long as m_sePublica is true.
            st->setRezultateFilm(StareConfirmarePublicare::randuriFilm(*gasit));
            ultim = *gasit;
            const QString &stare = gasit->stare;
            // A job in "asteapta" ends the watch only after an attempt was made: with incercari 0
            // it has not started and polling goes on, with incercari 1 it was tried and is waiting
            // again, so the result seen now is reported.
            if (stare == QLatin1String("gata") || stare == QLatin1String("esuat")
                || (stare == QLatin1String("asteapta") && gasit->incercari > 0)) {
                *final = true;
                break;
            }
        }
        co_return ultim;
    }

    // ---- The film through the server ----

    struct DateFilm
    {
        // Copies of what the film flow needs, taken at the press. Only the cover picture, the
        // choice of networks and the direct-post link are still reached through the draft, and
        // each of them after asking vie().
        Draft draft;
        QPointer<Firma> firma;
        VideoPregatit video;
        QMap<Retea, Programare::FilmPeRetea> retele;
        bool story = false;
        bool shortYouTube = false;
        QUuid idSeif;
        LegaturaCampanie dinCampanie;
        InstantaneuPostare instantaneu;
        std::optional<LocFirma> loc;
        QString eticheta;
        QStringList fisiere;
    };

    // Arguments are taken by value because the caller does not await this flow and its locals are
    // gone after the first suspension. The steps are: withdraw, hand the film to the server, watch
    // the job, update the draft, then write the journal.
    static QCoro::Task<> film(Stare st, DateFilm d)
    {
        // Declared first and so destroyed last, which makes fluxTerminat follow the journal write
        // on the normal path and still fire on each early return.
        const Sfarsit sfarsit{st};
        // The common ending for failures. TikTok takes its film by a separate hand-off, so that
        // hand-off is still opened when the server path fails, provided the draft holds the same
        // post.
        const auto sfarsitCuEroare = [&st, &d](const QString &text) {
            st->setEroare(text);
            st->setSePublica(false);
            if (SchitaPostare *s = d.draft.vie(); s && s->filmulPleacaPeTikTok())
                st->deschideTikTokCu(*s);
        };
        // A campaign post's waiting job would publish the film a second time at its moment.
        if (const std::optional<QString> eroare = co_await retrage(st->m_operatii, d.dinCampanie, d.idSeif)) {
            sfarsitCuEroare(*eroare);
            co_return;
        }
        QString idJob;
        try {
            std::optional<QImage> coperta;
            // The cover is made from the living draft; if the draft has moved on, the film leaves
            // without one. From here on the flow works with its copies.
            if (SchitaPostare *s = d.draft.vie())
                coperta = co_await s->copertaFilmului();
            Programare::PlecareFilm plecare{d.video, d.retele, coperta, d.story, d.shortYouTube, QDateTime::currentDateTime()};
            // The callback holds the states weakly: if it is kept somewhere after the upload it
            // does not prolong their life, and a late report is simply dropped.
            const QWeakPointer<StareConfirmarePublicare> slab = st.toWeakRef();
            const std::function<void(QString)> progres = [slab](const QString &pas) {
                if (const auto s = slab.toStrongRef())
                    s->setStareFilm(pas);
            };
            idJob = co_await st->m_operatii.programeazaFilm(plecare, d.idSeif, progres);
        } catch (const std::exception &e) {
            sfarsitCuEroare(textEroare(e));
            co_return;
        }
        // Set as soon as the server has accepted the job. A failure before this line leads bara()
        // back to confirmation and the send can be repeated; a failure after it leaves only
        // closing, because a second press would create a second job.
        st->setPredat(true);
        st->setStareFilm(serverulPublicaPublicare);
        bool final = false;
        std::optional<ProgramareServer> job;
        try {
            job = co_await urmareste(st, idJob, d.idSeif, &final);
        } catch (const std::exception &e) {
            sfarsitCuEroare(textEroare(e));
            co_return;
        }

        // The networks that received the film leave the choice.
        QList<Retea> plecate;
        // Result rows carry display names, so a network is matched by a row whose name begins with
        // its short label. One published row is enough, and the break keeps a network from
        // entering the list twice.
        if (SchitaPostare *s = d.draft.vie(); s && st->m_rezultateFilm) {
            for (Retea retea : StareConfirmarePublicare::reteleAcum(*s, st->m_conectate)) {
                const QString eticheta = StareConfirmarePublicare::etichetaScurta(retea);
                for (const RandFilm &rand : std::as_const(*st->m_rezultateFilm)) {
                    if (rand.nume.startsWith(eticheta) && rand.rezultat.ePublicat()) {
                        plecate << retea;
                        break;
                    }
                }
            }
            for (Retea retea : std::as_const(plecate))
                scoateReteaua(d.draft, retea);
        }
        // Computed before the awaits below, from the rows the watch left behind, and used at the
        // very end to decide whether the library files are marked.
        const bool cevaPublicat = st->m_rezultateFilm
                                  && std::any_of(st->m_rezultateFilm->cbegin(), st->m_rezultateFilm->cend(),
                                                 [](const RandFilm &r) { return r.rezultat.ePublicat(); });
        // No job was seen in any poll, so there are no rows to show; the user gets a message that
        // points to the calendar. A job that was seen leaves its rows on the sheet instead.
        if (!job)
            st->setEroare(serverulNuARaspunsPublicare);
        // The sheet is released before the journal is written, so the user does not wait for
        // bookkeeping. The flow's own reference keeps the states alive until it ends.
        st->setSePublica(false);
        if (SchitaPostare *s = d.draft.vie(); s && s->filmulPleacaPeTikTok())
            st->deschideTikTokCu(*s);

        if (job) {
            // The pointer is passed on only while the draft still holds this post; otherwise it is
            // empty and the link of a newer post can be neither read nor replaced.
            const QPointer<SchitaPostare> deTinut = d.draft.vie() ? d.draft.schita : QPointer<SchitaPostare>();
            const LegaturaCampanie directa = deTinut ? deTinut->postareDirecta() : LegaturaCampanie();
            const LegaturaCampanie loc = co_await StareConfirmarePublicare::noteazaPostareaDirecta(
                deTinut, directa, d.instantaneu, d.loc, plecate);
            if (loc) {
                QMap<QString, JurnalPublicari::DinCampanie> dinCampanie;
                // The journal entry is keyed by the job's id and carries only the last component
                // of the folder path: a folder "/a/b/Vara" is recorded as "Vara".
                dinCampanie.insert(job->id, {QFileInfo(loc->first).fileName(), loc->second, d.eticheta});
                QList<ProgramareServer> joburi{*job};
                QCoro::Task<> noteaza = JurnalPublicari::adaugaDinProgramareInFundal(joburi, dinCampanie, folderFirma(d.firma));
                co_await std::move(noteaza);
            }
        }
        if (cevaPublicat)
            marcheaza(d.firma, d.fisiere);
    }

    // ---- Photos from this computer, feed films through the server ----

    struct DateFoto
    {
        // Shared by both photo flows. With no feed film the last four fields serve no purpose, and
        // the flow that publishes photos alone does not read them.
        Draft draft;
        QPointer<Firma> firma;
        QUuid idSeif;
        LegaturaCampanie dinCampanie;
        std::optional<ButonGoogle> butonGoogle;
        std::optional<QStringList> profilGoogle;
        QStringList fisiere;
        // Filled only for a post that belongs to no campaign. Left empty, it makes
        // noteazaPostareaDirecta return at once, so a campaign post is not saved a second time as
        // a direct one.
        std::optional<InstantaneuPostare> instantaneu;
        std::optional<LocFirma> loc;
        QList<Retea> nepublicabile;
        // Feed films only.
        QList<Retea> reteleFilmFeed;
        QMap<Retea, std::pair<QString, QString>> texteFilm; // title, text
        FisierePeProportie filmFeed;
        FisierePeProportie filmFeedCoperta;
    };

    // The reference to d is valid because both callers await this task at once and keep d in their
    // own frame; starting it without awaiting would leave the reference dangling.
    static QCoro::Task<QList<RezultatPublicare>> publicaImaginile(Stare st, const DateFoto &d, OperatiiPublicare::Imagini imagini,
                                                                  QMap<Retea, QString> texte, QMap<Retea, QString> titluri)
    {
        // The firm may have been closed while the waiting job was being withdrawn. The exception
        // is caught by the calling flow, which shows its text as the error.
        if (!d.firma)
            throw EroareConexiune(QStringLiteral("Firma nu mai este deschisă."));
        co_return co_await st->m_operatii.publicaAcum(imagini, texte, *d.firma, d.butonGoogle, titluri, d.profilGoogle);
    }

    // Finishes a post that went everywhere: ticks it in its campaign, on the background queue, and
    // empties the draft. Nothing happens when the draft already holds another post, which must not
    // be wiped.
    static void completeaza(const Draft &draft)
    {
        SchitaPostare *s = draft.vie();
        if (!s)
            return;
        // The link is copied into the background task before the draft is emptied, so the task
        // does not depend on the draft.
        if (const LegaturaCampanie din = s->dinCampanie()) {
            Fundal::randul().start([din] {
                try {
                    Campanii::scrieStare(din->second, true, din->first);
                } catch (const std::exception &) {
                    // The tick is bookkeeping; the post went out either way.
                }
            });
        }
        s->goleste();
    }

    // The flow for a post without feed films. A thrown error ends it with the draft untouched,
    // while the refusal of a single network arrives as a result without plecat and leaves just
    // that network in the choice.
    static QCoro::Task<> fotografii(Stare st, DateFoto d, OperatiiPublicare::Imagini imagini, QMap<Retea, QString> texte,
                                    QMap<Retea, QString> titluri, QString eticheta)
    {
        const Sfarsit sfarsit{st};
        // Declared after sfarsit, so it is destroyed before it: on each way out the image files
        // are handled before fluxTerminat is emitted.
        StergereImaginiPublicare stergere(imagini);
        // Comes before the sending: a waiting job left on the server would publish the same post
        // again at its planned time, so a refused withdrawal stops the flow.
        if (const std::optional<QString> eroare = co_await retrage(st->m_operatii, d.dinCampanie, d.idSeif)) {
            st->setEroare(*eroare);
            stergere.sterge();
            st->setSePublica(false);
            co_return;
        }
        QList<RezultatPublicare> rezultate;
        try {
            rezultate = co_await publicaImaginile(st, d, imagini, texte, titluri);
        } catch (const std::exception &e) {
            st->setEroare(textEroare(e));
            stergere.sterge();
            st->setSePublica(false);
            co_return;
        }
        // The networks have answered, so the files are no longer needed and go before the journal
        // work starts.
        stergere.sterge();
        QList<Retea> plecate;
        for (const RezultatPublicare &r : std::as_const(rezultate)) {
            if (r.plecat) {
                plecate << r.retea;
                scoateReteaua(d.draft, r.retea);
            }
        }
        // Results come before the flag. bara() then passes straight from publishing to closing; in
        // the reverse order there would be a moment with no results and no flag, and the sheet
        // would offer the publish button again.
        st->setRezultate(rezultate);
        st->setSePublica(false);

        if (!plecate.isEmpty())
            marcheaza(d.firma, d.fisiere);
        SchitaPostare *s = d.draft.vie();
        const QPointer<SchitaPostare> deTinut = s ? d.draft.schita : QPointer<SchitaPostare>();
        // Copied apart: a conditional inside the awaited call would alias the draft's own value.
        const LegaturaCampanie directa = s ? s->postareDirecta() : LegaturaCampanie();
        const LegaturaCampanie loc = co_await StareConfirmarePublicare::noteazaPostareaDirecta(
            deTinut, directa, d.instantaneu, d.loc, plecate);
        // A campaign post is recorded under its campaign; any other post goes under the direct
        // post just saved, or without a link if nothing was saved.
        const LegaturaCampanie inJurnal = d.dinCampanie ? d.dinCampanie : loc;
        QCoro::Task<> noteaza = JurnalPublicari::adaugaDePeMacInFundal(rezultate, eticheta, folderFirma(d.firma),
                                                                       QDateTime::currentDateTime(), inJurnal);
        co_await std::move(noteaza);
        // Asked again because two awaits have passed and the draft may hold another post by now.
        s = d.draft.vie();
        const bool toate = std::all_of(rezultate.cbegin(), rezultate.cend(), [](const RezultatPublicare &r) { return r.plecat; });
        // The decisions are made afresh, after the networks that went have left the choice. A
        // chosen network that could not be published now keeps the draft, so that its text and
        // pictures are not lost.
        if (s && toate && StareConfirmarePublicare::reteleNepublicabile(*s, st->m_conectate).isEmpty())
            completeaza(d.draft);
    }

    // The flow for photos combined with feed films. Photos are published first from this computer,
    // then the film goes as a server job, and one closing part records both. An error in either
    // half is shown but does not skip the closing.
    static QCoro::Task<> foto(Stare st, DateFoto d, OperatiiPublicare::Imagini imagini, QMap<Retea, QString> texte,
                              QMap<Retea, QString> titluri, QString eticheta, QString titluPostare)
    {
        const Sfarsit sfarsit{st};
        StergereImaginiPublicare stergere(imagini);
        if (const std::optional<QString> eroare = co_await retrage(st->m_operatii, d.dinCampanie, d.idSeif)) {
            st->setEroare(*eroare);
            stergere.sterge();
            st->setSePublica(false);
            co_return;
        }
        QList<RezultatPublicare> rezultateFoto;
        // Empty when no network takes photos, for example when each one that goes now receives the
        // feed film; the flow then passes directly to the server part.
        if (!imagini.isEmpty()) {
            st->setStareFilm(QStringLiteral("Se publică fotografia…"));
            try {
                rezultateFoto = co_await publicaImaginile(st, d, imagini, texte, titluri);
            } catch (const std::exception &e) {
                // No return here: the film is still sent after a photo failure. If the film fails
                // as well, its error replaces this text.
                st->setEroare(textEroare(e));
            }
            for (const RezultatPublicare &r : std::as_const(rezultateFoto)) {
                if (r.plecat)
                    scoateReteaua(d.draft, r.retea);
            }
        }
        stergere.sterge();

        // The job of a campaign post keeps the post's own id, so the calendar finds it.
        const QString idJob = d.dinCampanie ? Programare::idProgramare(d.dinCampanie->first, d.dinCampanie->second)
                                            : QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        // Declared outside the try so that the closing part can use whatever was reached. If a
        // step throws before the watch returns, job stays empty and final stays false.
        std::optional<ProgramareServer> job;
        bool final = false;
        QList<Retea> prinServer;
        try {
            st->setStareFilm(QStringLiteral("Se pregătesc conturile…"));
            // From here to the end of the block each step depends on the one before: accounts,
            // choice of networks, upload, job, watch. An exception in any of them lands in the
            // single catch, and the photos already published are still recorded.
            co_await st->m_operatii.trimiteConturile(d.idSeif);
            const QList<Retea> cuText = d.texteFilm.keys();
            QList<Retea> ordonate;
            // Keeps the order of reteleFilmFeed rather than the key order of the map, and leaves
            // out a network for which no film text was prepared.
            for (Retea r : std::as_const(d.reteleFilmFeed)) {
                if (cuText.contains(r))
                    ordonate << r;
            }
            // Maps each network that can take the film to a string that pregatesteFilmul needs. An
            // empty map stops the flow before anything is uploaded.
            const QMap<Retea, QString> reteleFilm = st->m_operatii.reteleProgramabile(d.filmFeed, ordonate, d.idSeif);
            if (reteleFilm.isEmpty())
                throw EroareConexiune(QStringLiteral("Filmul nu poate pleca pe nicio rețea aleasă."));
            st->setStareFilm(QStringLiteral("Se urcă filmul și coperta…"));
            // Passed by reference to pregatesteFilmul, so it has to live in this frame across the
            // await; its content becomes the "retele" part of the job.
            QJsonObject elemente;
            // The lambdas below hold their own copy of the texts, so they stay usable even if they
            // are kept longer than this block.
            const auto texteFilm = d.texteFilm;
            // Callables made before the await: temporaries inside an awaited call are not safe here.
            const std::function<QString(Retea)> titluFilm = [texteFilm](Retea r) { return texteFilm.value(r).first; };
            const std::function<QString(Retea)> textFilm = [texteFilm](Retea r) { return texteFilm.value(r).second; };
            co_await st->m_operatii.pregatesteFilmul(d.filmFeed, d.filmFeedCoperta, reteleFilm, elemente, d.idSeif,
                                                     titluFilm, textFilm);
            const auto acum = std::chrono::system_clock::now().time_since_epoch();
            // Microseconds since the epoch divided by 1000 give milliseconds with a fraction:
            // 1700000000123456 becomes 1700000000123.456. The moment is the present one, so the
            // job is due at once.
            const double cand = double(std::chrono::duration_cast<std::chrono::microseconds>(acum).count()) / 1000.0;
            const QJsonObject corp{{QStringLiteral("id"), idJob},
                                   {QStringLiteral("cand"), cand},
                                   {QStringLiteral("continut"), QJsonObject{{QStringLiteral("retele"), elemente}}}};
            const QStringList cale{QStringLiteral("programari")};
            const QByteArray metoda("POST");
            const std::optional<QJsonObject> cuCorp = corp;
            co_await Programare::cerere(cale, metoda, cuCorp, d.idSeif);
            // Reached only when the request did not throw. From now on the sheet offers closing
            // instead of a second send, even if the watch below fails.
            st->setPredat(true);
            st->setStareFilm(serverulPublicaPublicare);
            job = co_await urmareste(st, idJob, d.idSeif, &final);
            if (st->m_rezultateFilm) {
                // Collects the networks the server reports as published, matched by the beginning
                // of the row name. prinServer is later compared with the whole list to decide
                // whether the post is complete.
                for (Retea retea : std::as_const(d.reteleFilmFeed)) {
                    const QString eticheta = StareConfirmarePublicare::etichetaScurta(retea);
                    for (const RandFilm &rand : std::as_const(*st->m_rezultateFilm)) {
                        if (rand.nume.startsWith(eticheta) && rand.rezultat.ePublicat()) {
                            scoateReteaua(d.draft, retea);
                            prinServer << retea;
                            break;
                        }
                    }
                }
            }
        } catch (const std::exception &e) {
            st->setEroare(textEroare(e));
        }
        // True only for a watched job that ended as "gata" with each of its results published; a
        // finished job with one refused network does not count.
        const bool totulPublicat = final && job && job->stare == QLatin1String("gata")
                                   && std::all_of(job->rezultate.cbegin(), job->rezultate.cend(),
                                                  [](const ProgramareServer::RezultatServer &r) { return r.ePublicat(); });

        // Closing: records, rows, marks.
        QList<Retea> plecate;
        for (const RezultatPublicare &r : std::as_const(rezultateFoto)) {
            if (r.plecat)
                plecate << r.retea;
        }
        // Photo networks come first, then film networks. The joined list is what gets saved as the
        // networks of the direct post.
        plecate << prinServer;
        LegaturaCampanie loc = d.dinCampanie;
        // A campaign post already has its place. Other posts are saved now, and the draft's link
        // is read only if it still holds the same post.
        if (!loc) {
            SchitaPostare *s = d.draft.vie();
            const QPointer<SchitaPostare> deTinut = s ? d.draft.schita : QPointer<SchitaPostare>();
            const LegaturaCampanie directa = s ? s->postareDirecta() : LegaturaCampanie();
            loc = co_await StareConfirmarePublicare::noteazaPostareaDirecta(deTinut, directa, d.instantaneu, d.loc, plecate);
        }
        // With no images the journal label was built from empty maps and is empty too, so the
        // post's title stands in. A post with photos keeps its label even when that is empty.
        if (eticheta.isEmpty() && imagini.isEmpty())
            eticheta = titluPostare;
        QCoro::Task<> noteaza = JurnalPublicari::adaugaDePeMacInFundal(rezultateFoto, eticheta, folderFirma(d.firma),
                                                                       QDateTime::currentDateTime(), loc);
        co_await std::move(noteaza);
        // The server job gets its own journal entries next to those of the photos. Without a saved
        // place there is nothing to tie it to, so it is not written here.
        if (job && loc) {
            QMap<QString, JurnalPublicari::DinCampanie> dinCampanie;
            dinCampanie.insert(job->id, {QFileInfo(loc->first).fileName(), loc->second, eticheta});
            QList<ProgramareServer> joburi{*job};
            QCoro::Task<> noteazaJob = JurnalPublicari::adaugaDinProgramareInFundal(joburi, dinCampanie, folderFirma(d.firma));
            co_await std::move(noteazaJob);
        }
        // Skipped when there are no photo results, because a present but empty list would already
        // make bara() offer closing and would enter into the title.
        if (!rezultateFoto.isEmpty())
            st->setRezultate(rezultateFoto);
        // The last resort: neither rows nor an error has reached the sheet, so the user is sent to
        // look in the calendar instead of facing an empty sheet.
        if (!st->m_rezultateFilm && !st->m_rezultate && !st->m_eroare)
            st->setEroare(serverulNuARaspunsPublicare);
        const bool fotoPlecate = std::any_of(rezultateFoto.cbegin(), rezultateFoto.cend(), [](const RezultatPublicare &r) { return r.plecat; });
        const bool filmPublicat = st->m_rezultateFilm
                                  && std::any_of(st->m_rezultateFilm->cbegin(), st->m_rezultateFilm->cend(),
                                                 [](const RandFilm &r) { return r.rezultat.ePublicat(); });
        if (fotoPlecate || filmPublicat)
            marcheaza(d.firma, d.fisiere);
        st->setStareFilm(QString());
        // Lowered last, after the results and the errors are in place, so the sheet goes directly
        // from publishing to its final state.
        st->setSePublica(false);

        // Complete only when every network went: the photos, and each feed film through the server.
        const bool toateFotografiile = std::all_of(rezultateFoto.cbegin(), rezultateFoto.cend(), [](const RezultatPublicare &r) { return r.plecat; });
        const bool toateFilmele = std::all_of(d.reteleFilmFeed.cbegin(), d.reteleFilmFeed.cend(),
                                              [&prinServer](Retea r) { return prinServer.contains(r); });
        if (d.nepublicabile.isEmpty() && totulPublicat && toateFotografiile && toateFilmele)
            completeaza(d.draft);
    }

    // ---- TikTok completion ----

    struct DateTikTok
    {
        // Everything the completion needs, copied at the hand-off. It is carried by the completion
        // callback and does not need the sheet to be open any more.
        Draft draft;
        QPointer<Firma> firma;
        QStringList fisiere;
        LegaturaCampanie dinCampanie;
        LegaturaCampanie directa; // as the draft held it at the hand-off
        std::optional<InstantaneuPostare> instantaneu;
        std::optional<LocFirma> loc;
        // Resolved at the hand-off, unlike in the other flows, so the journal entry finds its
        // folder even if the firm is closed before the user finishes on TikTok.
        std::optional<QString> folderFirma;
        QString eticheta;
    };

    // Takes its arguments by value because tiktokPostat starts it and returns without waiting, so
    // references to the caller's data would not last.
    static QCoro::Task<> noteazaTikTok(DateTikTok d, RezultatPublicare rezultat)
    {
        LegaturaCampanie loc = d.dinCampanie;
        if (!loc) {
            SchitaPostare *s = d.draft.vie();
            const QPointer<SchitaPostare> deTinut = s ? d.draft.schita : QPointer<SchitaPostare>();
            const QList<Retea> tiktok{Retea::tiktok};
            // The draft's present link is preferred to the one from the hand-off: the film flow
            // opens TikTok before it saves the direct post, so the link may have appeared since.
            // Using it adds TikTok to that post instead of saving another.
            const LegaturaCampanie directa = s ? s->postareDirecta() : d.directa;
            loc = co_await StareConfirmarePublicare::noteazaPostareaDirecta(deTinut, directa, d.instantaneu, d.loc, tiktok);
        }
        QList<RezultatPublicare> rezultate{rezultat};
        QCoro::Task<> noteaza = JurnalPublicari::adaugaDePeMacInFundal(rezultate, d.eticheta, d.folderFirma,
                                                                       QDateTime::currentDateTime(), loc);
        co_await std::move(noteaza);
    }

    // Runs when the TikTok step reports its end. The choice is changed at once, while the marks
    // and the journal are left to work in the background.
    static void tiktokPostat(const DateTikTok &d, const RezultatPublicare &rezultat)
    {
        scoateReteaua(d.draft, Retea::tiktok);
        marcheaza(d.firma, d.fisiere);
        noteazaTikTok(d, rezultat);
    }
};

// ---- Operations ----

OperatiiPublicare OperatiiPublicare::aplicatiei()
{
    // Builds the set used by the running application. Each entry just forwards to the real
    // function, so another set can be put in its place without changing the flows.
    OperatiiPublicare o;
    o.imaginiPregatite = [](const SchitaPostare &s) { return s.imaginiPregatite(); };
    o.anuleaza = [](QString folder, QString id, QUuid idSeif) { return Programare::anuleaza(folder, id, idSeif); };
    o.publicaAcum = [](Imagini imagini, QMap<Retea, QString> texte, Firma &firma, std::optional<ButonGoogle> buton,
                       QMap<Retea, QString> titluri, std::optional<QStringList> profiluri) {
        // The leading :: is needed: inside this class the plain name would find the member
        // publicaAcum, not the free function.
        return ::publicaAcum(imagini, texte, firma, buton, titluri, profiluri);
    };
    o.programeazaFilm = [](Programare::PlecareFilm film, QUuid idSeif, std::function<void(QString)> progres) {
        return Programare::programeazaFilm(std::move(film), idSeif, std::move(progres));
    };
    o.trimiteConturile = [](QUuid idSeif) { return Programare::trimiteConturile(idSeif); };
    o.reteleProgramabile = [](const QMap<Proportie, QString> &filme, const QList<Retea> &retele, const QUuid &idSeif) {
        return Programare::reteleProgramabile(filme, retele, idSeif);
    };
    // elemente is the one output parameter; the function that awaits this task must keep the
    // object alive until it ends.
    o.pregatesteFilmul = [](QMap<Proportie, QString> filme, QMap<Proportie, QString> coperti, QMap<Retea, QString> retele,
                            QJsonObject &elemente, QUuid idSeif, std::function<QString(Retea)> titlu,
                            std::function<QString(Retea)> text) {
        return Programare::pregatesteFilmul(filme, coperti, retele, elemente, idSeif, std::move(titlu), std::move(text));
    };
    o.conectate = [](QUuid idSeif) { return PlecareRetele::conectate(idSeif); };
    return o;
}

// Gives a modifiable reference to one shared set. Each states object copies it when constructed,
// so a replacement made here reaches only the objects created afterwards.
OperatiiPublicare &StareConfirmarePublicare::operatii()
{
    static OperatiiPublicare o = OperatiiPublicare::aplicatiei();
    return o;
}

// ---- The states ----

QSharedPointer<StareConfirmarePublicare> StareConfirmarePublicare::creeaza(Firma &firma, SchitaPostare &schita)
{
    // States must be created here, under a shared pointer, because the publish methods call
    // sharedFromThis() to keep the object alive during a flow; on an object without a shared owner
    // that call gives null.
    return QSharedPointer<StareConfirmarePublicare>(new StareConfirmarePublicare(firma, schita));
}

// m_conectate is computed from m_operatii, so the header must declare m_operatii first, since
// members are initialised in declaration order. The connected networks are read once, here; an
// account connected later is not seen by an open sheet.
StareConfirmarePublicare::StareConfirmarePublicare(Firma &firma, SchitaPostare &schita)
    : m_firma(&firma)
    , m_schita(&schita)
    , m_operatii(operatii())
    , m_deschideAdresa([](const QUrl &adresa) { QDesktopServices::openUrl(adresa); })
    , m_conectate(m_operatii.conectate ? m_operatii.conectate(firma.idSeif()) : QSet<Retea>())
{
}

StareConfirmarePublicare::~StareConfirmarePublicare() = default;

quint64 StareConfirmarePublicare::generatie(const SchitaPostare &schita)
{
    return schita.generatie();
}

// Like the setters after it, emits schimbat only when schimba reports a change. A flow calling
// several of them in a row can cause a redraw between any two, which is why the order of the calls
// matters.
void StareConfirmarePublicare::setSePublica(bool v)
{
    if (schimba(m_sePublica, v))
        emit schimbat();
}

void StareConfirmarePublicare::setRezultate(const std::optional<QList<RezultatPublicare>> &v)
{
    if (schimba(m_rezultate, v))
        emit schimbat();
}

void StareConfirmarePublicare::setEroare(const std::optional<QString> &v)
{
    if (schimba(m_eroare, v))
        emit schimbat();
}

void StareConfirmarePublicare::setStareFilm(const QString &v)
{
    if (schimba(m_stareFilm, v))
        emit schimbat();
}

void StareConfirmarePublicare::setRezultateFilm(const std::optional<QList<RandFilm>> &v)
{
    if (schimba(m_rezultateFilm, v))
        emit schimbat();
}

// The flows only ever pass true: a job accepted by the server is not taken back by a later error,
// and the sheet cannot return to confirmation.
void StareConfirmarePublicare::setPredat(bool v)
{
    if (schimba(m_predat, v))
        emit schimbat();
}

void StareConfirmarePublicare::setTextDistribuire(const QString &text)
{
    // The editor's own text changes need no redraw of the sheet.
    m_textDistribuire = text;
}

// Decides which buttons the sheet shows, and the order of the tests matters. Film rows that arrive
// while polling still give publishing, because m_sePublica is true; the same rows give closing
// once it is lowered. An error before the hand-over leaves all of them unset and brings
// confirmation back.
StareConfirmarePublicare::Bara StareConfirmarePublicare::bara() const
{
    if (m_rezultate || (m_rezultateFilm && !m_sePublica))
        return Bara::inchide;
    if (m_sePublica)
        return Bara::publicare;
    // Once the server holds a job from this sheet, only closing is offered.
    if (m_predat)
        return Bara::inchide;
    return Bara::confirmare;
}

QString StareConfirmarePublicare::titlu() const
{
    if (m_rezultate || m_rezultateFilm)
        return titluRezultat(m_rezultate, m_rezultateFilm);
    // The draft may be gone while the sheet still exists; the general question is then used.
    if (m_schita && m_schita->tip() == TipMedia::video)
        return QStringLiteral("Publici filmul?");
    return QStringLiteral("Publici postarea?");
}

// ---- Decisions ----

QString StareConfirmarePublicare::etichetaScurta(Retea retea)
{
    return PlecareRetele::numeScurt(retea);
}

// The single source for which networks go now. Button label, preview, notices and both publish
// paths ask through it, so changing the rule here, or in PlecareRetele, changes all of them
// together.
QList<PlecareRetele::Decizie> StareConfirmarePublicare::decizii(const SchitaPostare &s, const QSet<Retea> &conectate)
{
    return PlecareRetele::decide(plecareaSchitei(s, PlecareRetele::Cale::acum, conectate));
}

QList<Retea> StareConfirmarePublicare::reteleAcum(const SchitaPostare &s, const QSet<Retea> &conectate)
{
    return PlecareRetele::pleaca(decizii(s, conectate));
}

// Lists the networks that get a film inside a photo post. It is empty for a video post, whose film
// travels by the other path; a filled list makes publicaFotografiile choose the combined flow.
QList<Retea> StareConfirmarePublicare::reteleCuFilmFeed(const SchitaPostare &s, const QSet<Retea> &conectate)
{
    QList<Retea> r;
    if (s.tip() == TipMedia::video)
        return r;
    for (Retea retea : reteleAcum(s, conectate)) {
        if (s.tinteFilmFeed().contains(retea))
            r << retea;
    }
    return r;
}

// Chosen networks that stay behind for a reason, such as a missing account. Those that go through
// TikTok are left out, since they have their own hand-off.
QList<Retea> StareConfirmarePublicare::reteleNepublicabile(const SchitaPostare &s, const QSet<Retea> &conectate)
{
    QList<Retea> r;
    for (const PlecareRetele::Decizie &d : decizii(s, conectate)) {
        if (d.motiv != PlecareRetele::Motiv::pleaca && d.motiv != PlecareRetele::Motiv::prinTikTok)
            r << d.retea;
    }
    return r;
}

// Adds up both kinds of result before judging. Two photo results with one error and one published
// film row give total 3 and bune 2, so the title says the post did not go everywhere.
QString StareConfirmarePublicare::titluRezultat(const std::optional<QList<RezultatPublicare>> &rezultate,
                                                const std::optional<QList<RandFilm>> &rezultateFilm)
{
    qsizetype total = 0;
    qsizetype bune = 0;
    if (rezultate) {
        total += rezultate->size();
        bune += std::count_if(rezultate->cbegin(), rezultate->cend(), [](const RezultatPublicare &r) { return !r.eroare; });
    }
    if (rezultateFilm) {
        total += rezultateFilm->size();
        bune += std::count_if(rezultateFilm->cbegin(), rezultateFilm->cend(), [](const RandFilm &r) { return r.rezultat.ePublicat(); });
    }
    if (bune == total)
        return QStringLiteral("Postarea a plecat");
    if (bune == 0)
        return QStringLiteral("Postarea n-a plecat");
    return QStringLiteral("Postarea n-a plecat peste tot");
}

// The first test must stay the same as the one in apasaPrimar, or the label would promise
// something other than what the press does. Two networks are both named, joined by "și"; three
// give "Publică pe toate (3)".
QString StareConfirmarePublicare::etichetaPrimar(const SchitaPostare &s, const QSet<Retea> &conectate)
{
    const QList<Retea> acum = reteleAcum(s, conectate);
    if (acum.isEmpty() && s.filmulPleacaPeTikTok())
        return QStringLiteral("Continuă pe TikTok");
    if (acum.size() <= 2) {
        QStringList etichete;
        for (Retea r : acum)
            etichete << etichetaScurta(r);
        return QStringLiteral("Publică pe ") + etichete.join(QStringLiteral(" și "));
    }
    return QStringLiteral("Publică pe toate (%1)").arg(acum.size());
}

// Turns the job's result map into rows for display. The flows later recognise networks by the
// beginning of these names, so the names must keep starting with the short label.
QList<RandFilm> StareConfirmarePublicare::randuriFilm(const ProgramareServer &job)
{
    QList<RandFilm> r;
    // QMap keeps its keys in ascending order.
    for (auto it = job.rezultate.cbegin(); it != job.rezultate.cend(); ++it)
        r << RandFilm{Programare::etichetaRezultat(it.key()), it.value()};
    return r;
}

// Lets through only web links that have a host. A local file link falls out for lack of a host, an
// ftp link because of its scheme; the caller gets nothing instead of an address to open.
std::optional<QUrl> StareConfirmarePublicare::linkDeschis(const std::optional<QUrl> &link)
{
    if (!link || !link->isValid() || link->host().isEmpty())
        return std::nullopt;
    const QString schema = link->scheme().toLower();
    if (schema != QLatin1String("http") && schema != QLatin1String("https"))
        return std::nullopt;
    return link;
}

// Strict parsing makes malformed text an invalid URL, which the other overload refuses; tolerant
// parsing would try to repair it. Surrounding spaces are removed first, as they do not count as a
// mistake.
std::optional<QUrl> StareConfirmarePublicare::linkDeschis(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return linkDeschis(std::optional<QUrl>(QUrl(text->trimmed(), QUrl::StrictMode)));
}

// Picks one label for a post whose texts differ by network, going through the networks in their
// fixed order. The first non-empty title wins, then the first text present in the map, even an
// empty one. titluPostare is used only when both maps are empty.
QString StareConfirmarePublicare::etichetaJurnal(const QMap<Retea, QString> &titluri, const QMap<Retea, QString> &texte,
                                                 const QString &titluPostare)
{
    for (Retea r : reteleDisponibile()) {
        if (!titluri.value(r).isEmpty())
            return titluri.value(r);
    }
    for (Retea r : reteleDisponibile()) {
        if (texte.contains(r))
            return texte.value(r);
    }
    return titluri.isEmpty() && texte.isEmpty() ? titluPostare : QString();
}

// ---- Preview ----

QString StareConfirmarePublicare::antetPostare(const SchitaPostare &s, Retea retea)
{
    QString tip;
    // The kind of film is named per network; YouTube depends on whether the draft counts as a
    // Short. Video posts leave right after the proportion is added, so the photo counting below
    // does not concern them.
    if (s.tip() == TipMedia::video) {
        if (retea == Retea::instagram)
            tip = QStringLiteral("Instagram Reel");
        else if (retea == Retea::youtube)
            tip = s.esteShortYouTube() ? QStringLiteral("YouTube Short") : QStringLiteral("YouTube video");
        else if (retea == Retea::googleBusiness)
            tip = QStringLiteral("Google video");
        else
            tip = nume(retea) + QStringLiteral(" video");
    } else {
        tip = retea == Retea::googleBusiness ? QStringLiteral("Google") : nume(retea);
    }
    QString antet = tip + QStringLiteral(" · ") + eticheta(s.proportieAfisata(retea));
    if (s.tip() == TipMedia::video)
        return antet;
    // The count uses the network's own photos only when it has photos prepared in a format;
    // otherwise, and for Google, the whole list counts. With four photos in a format, Google reads
    // "doar prima fotografie" and the others "carusel, 4 fotografii", each followed by "gata în
    // format".
    const std::optional<Proportie> format = s.proportieFotografiiFormat(retea);
    const qsizetype numarate = (!format || retea == Retea::googleBusiness) ? s.listaFotografii().size()
                                                                          : s.fotografiiPentru(retea).size();
    const QString gata = format ? QStringLiteral(" · gata în format") : QString();
    if (numarate < 2)
        return antet + gata;
    if (retea == Retea::googleBusiness)
        return antet + QStringLiteral(" · doar prima fotografie") + gata;
    return antet + QStringLiteral(" · carusel, %1 fotografii").arg(numarate) + gata;
}

// Describes the file that mediaPentruRetea picks for the network out of the feed films. YouTube is
// called a video only when that choice is 16:9; any other proportion, or no file at all, makes it
// a Short.
QString StareConfirmarePublicare::antetFilmFeed(const SchitaPostare &s, Retea retea)
{
    const std::optional<Programare::MediaFilmFeed> media = Programare::mediaPentruRetea(retea, s.filmFeed());
    QString tip;
    if (retea == Retea::instagram)
        tip = QStringLiteral("Instagram Reel");
    else if (retea == Retea::youtube)
        tip = media && media->proportie == Proportie::r16x9 ? QStringLiteral("YouTube video") : QStringLiteral("YouTube Short");
    else if (retea == Retea::googleBusiness)
        tip = QStringLiteral("Google video");
    else
        tip = nume(retea) + QStringLiteral(" video");
    QString antet = tip + QStringLiteral(" · ");
    // key() searches the map backwards, from the file to the proportion it was stored under, and
    // falls back to the chosen proportion if the file is not found.
    if (media) {
        // The film as it is on disk: a film cut on the centre still shows its own shape.
        antet += eticheta(media->ceaMaiApropiata ? s.filmFeed().key(media->fisier, media->proportie) : media->proportie);
        if (media->ceaMaiApropiata)
            antet += QStringLiteral(" · tăiat pe centru");
    }
    return antet;
}

// Also supplies the default for a network without an entry in the preview's account map: an empty
// list reads as not connected.
QString StareConfirmarePublicare::liniaCont(const QStringList &nume)
{
    if (nume.isEmpty())
        return QStringLiteral("Pe contul: neconectat");
    if (nume.size() == 1)
        return QStringLiteral("Pe contul: ") + nume.first();
    return QStringLiteral("Pe: ") + nume.join(QStringLiteral(", "));
}

// Only Facebook and Instagram are named, whichever of them go now; other networks that receive the
// film are not mentioned. Posts that are not a video marked for story have no such line.
std::optional<QString> StareConfirmarePublicare::liniaStory(const SchitaPostare &s, const QSet<Retea> &conectate)
{
    if (s.tip() != TipMedia::video || !s.caStory())
        return std::nullopt;
    QStringList etichete;
    for (Retea r : reteleAcum(s, conectate)) {
        if (r == Retea::facebook || r == Retea::instagram)
            etichete << etichetaScurta(r);
    }
    return QStringLiteral("Și story pe ") + etichete.join(QStringLiteral(" și ")) + QStringLiteral(", din filmul în 9:16.");
}

// Here and in liniaNeconectate an empty sentence becomes an absent value, so the sheet can leave
// the line out instead of showing a blank one.
std::optional<QString> StareConfirmarePublicare::liniaNuAcum(const SchitaPostare &s, const QSet<Retea> &conectate)
{
    const QString linie = PlecareRetele::frazaNuAcum(decizii(s, conectate), s.tip() == TipMedia::video);
    return linie.isEmpty() ? std::nullopt : std::optional<QString>(linie);
}

std::optional<QString> StareConfirmarePublicare::liniaNeconectate(const SchitaPostare &s, const QSet<Retea> &conectate)
{
    const QString linie = PlecareRetele::frazaNeconectate(decizii(s, conectate)).trimmed();
    return linie.isEmpty() ? std::nullopt : std::optional<QString>(linie);
}

// Facebook pages and Google profiles can be several, and only the ones ticked by the user are
// returned; any other network gives at most one name. An empty list means no account or none
// ticked.
QStringList StareConfirmarePublicare::numeConturi(const QUuid &idSeif, Retea retea)
{
    QStringList nume;
    if (retea == Retea::facebook) {
        for (const PaginaPublicare &p : Conturi::paginiFacebook(idSeif)) {
            if (p.aleasa)
                nume << p.nume;
        }
    } else if (retea == Retea::googleBusiness) {
        for (const ProfilGoogle &p : Conturi::profiluriGoogle(idSeif)) {
            if (p.ales)
                nume << p.nume;
        }
    } else if (const std::optional<QString> n = Conturi::numeCont(idSeif, retea)) {
        nume << *n;
    }
    return nume;
}

QList<RandPrevizualizare> StareConfirmarePublicare::randuriPrevizualizare(const SchitaPostare &s,
                                                                         const QMap<Retea, QString> &conturi,
                                                                         const QSet<Retea> &conectate)
{
    QList<RandPrevizualizare> randuri;
    // Goes through the same networks that a press would publish to, so a chosen network that stays
    // behind gets no preview row.
    for (Retea retea : reteleAcum(s, conectate)) {
        RandPrevizualizare r;
        r.retea = retea;
        r.filmFeed = s.areFilmFeed(retea);
        r.cont = conturi.value(retea, liniaCont({}));
        const QString titlu = s.titluPentru(retea);
        // The feed film text is composed with the same arguments as in publicaFotografiile, so the
        // preview shows what will be sent. Change the two together.
        if (r.filmFeed) {
            r.antet = antetFilmFeed(s, retea);
            if (retea != Retea::instagram && !titlu.isEmpty())
                r.titlu = QStringLiteral("Titlu: ") + titlu;
            r.text = compuneTextRetea(retea, s.titlu(), s.text(), s.cuvinte(), s.variante(), false);
        } else {
            r.antet = antetPostare(s, retea);
            // For photos the title row is not shown. Instagram gets none for films either, here
            // and in the feed film branch above.
            if (s.tip() == TipMedia::video && retea != Retea::instagram && !titlu.isEmpty())
                r.titlu = QStringLiteral("Titlu: ") + titlu;
            // The link is optional, so a button without one shows only its label.
            if (retea == Retea::googleBusiness && s.butonGoogle()) {
                QString buton = QStringLiteral("Buton: ") + s.butonGoogle()->eticheta();
                if (s.butonGoogle()->link)
                    buton += QStringLiteral(" → ") + s.butonGoogle()->link->toString();
                r.buton = buton;
            }
            r.text = s.textPentru(retea);
        }
        randuri << r;
    }
    return randuri;
}

// ---- Direct posts ----

QCoro::Task<LegaturaCampanie> StareConfirmarePublicare::noteazaPostareaDirecta(QPointer<SchitaPostare> schita,
                                                                               LegaturaCampanie directa,
                                                                               std::optional<InstantaneuPostare> instantaneu,
                                                                               std::optional<LocFirma> loc, QList<Retea> retele)
{
    // Without a snapshot, a place or at least one network that received the post there is nothing
    // to save, and the empty result tells the caller that no link exists.
    if (!instantaneu || !loc || retele.isEmpty())
        co_return std::nullopt;
    // The post was saved by an earlier send: the new networks are added to it instead of creating
    // a duplicate. The file work runs on the background queue, and the same link is returned even
    // if it fails.
    if (directa) {
        auto adauga = [directa, retele] { adaugaReteleLaPostare(directa->first, directa->second, retele); };
        try {
            co_await Film::inFundalPe(Fundal::randul(), std::move(adauga));
        } catch (const std::exception &) {
            // The post keeps its former networks; the publication itself stands.
        }
        co_return directa;
    }
    // The generation the draft had before the save: a draft that moved on meanwhile keeps its own link.
    const std::optional<quint64> generatieInainte = schita ? std::optional<quint64>(generatie(*schita)) : std::nullopt;
    LegaturaCampanie nou;
    // The draft is not needed for saving: the snapshot is a copy, so a post whose draft has gone
    // is still saved and its link returned for the journal. A failed save returns no link.
    try {
        const QDateTime acum = QDateTime::currentDateTime();
        nou = co_await salveazaPostareDirecta(*loc, acum, *instantaneu, retele, true);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    // The link goes into the draft only if it still holds the post that was saved; otherwise the
    // next post would be tied to this one and its networks added to the wrong record.
    if (schita && generatieInainte && generatie(*schita) == *generatieInainte)
        schita->setPostareDirecta(nou);
    co_return nou;
}

// ---- Actions ----

void StareConfirmarePublicare::apasaPrimar()
{
    if (!m_schita || bara() != Bara::confirmare)
        return;
    if (reteleAcum(*m_schita, m_conectate).isEmpty() && m_schita->filmulPleacaPeTikTok())
        continuaPeTikTok();
    else
        publica();
}

void StareConfirmarePublicare::publica()
{
    if (!m_schita)
        return;
    if (m_schita->tip() == TipMedia::video)
        publicaFilmul();
    else
        publicaFotografiile();
}

void StareConfirmarePublicare::publicaFilmul()
{
    // Repeats the guard because publica() can be called without passing through apasaPrimar.
    // m_predat blocks a second job even after an error during the watch.
    if (m_sePublica || m_predat || !m_schita || !m_firma || !m_schita->video())
        return;
    SchitaPostare &s = *m_schita;
    // Raised before the coroutine starts, so a second press during the first await is turned away
    // by the guard above.
    setSePublica(true);
    setEroare(std::nullopt);
    FluxuriPublicare::DateFilm d;
    d.draft = FluxuriPublicare::draftDin(s);
    d.firma = m_firma;
    d.video = *s.video();
    d.idSeif = m_firma->idSeif();
    // Fixes proportion, optional crop, text and title for each network at the moment of the press;
    // edits made to the draft during the upload do not reach the film.
    for (Retea r : reteleAcum(s, m_conectate)) {
        d.retele.insert(r, Programare::FilmPeRetea{s.proportiaRetelei(r),
                                                   s.incadrariFilm().contains(r) ? std::optional<Incadrare>(s.incadrariFilm().value(r))
                                                                                 : std::nullopt,
                                                   s.textPentru(r), s.titluPentru(r)});
    }
    // A story needs both the user's choice and a film under the limit: a durata of 59.9 qualifies,
    // 60 does not.
    d.story = s.caStory() && d.video.durata < 60;
    d.shortYouTube = s.esteShortYouTube();
    d.fisiere = s.fisiereFolosite();
    d.instantaneu = s.instantaneu();
    d.loc = LocFirma::din(*m_firma);
    d.eticheta = etichetaDinSchitaPublicare(s);
    d.dinCampanie = s.dinCampanie();
    // The task is not awaited. It starts running at once and continues alone, holding the states
    // through the shared pointer even if the sheet is closed.
    FluxuriPublicare::film(sharedFromThis(), std::move(d));
}

void StareConfirmarePublicare::publicaFotografiile()
{
    if (m_sePublica || m_predat || !m_schita || !m_firma)
        return;
    SchitaPostare &s = *m_schita;
    const QList<Retea> cuFilmFeed = reteleCuFilmFeed(s, m_conectate);
    setSePublica(true);
    setEroare(std::nullopt);
    // Clears the progress text of an earlier attempt; the combined flow writes its own steps into
    // it.
    if (!cuFilmFeed.isEmpty())
        setStareFilm(QString());
    // Kept apart from the draft because the draft is emptied after a complete publication, while
    // the Facebook share button still needs the text. It is assigned without a setter, hence the
    // signal by hand.
    m_textDistribuire = s.textPentru(Retea::facebook);
    emit schimbat();

    FluxuriPublicare::DateFoto d;
    d.draft = FluxuriPublicare::draftDin(s);
    d.firma = m_firma;
    d.idSeif = m_firma->idSeif();
    d.dinCampanie = s.dinCampanie();
    d.butonGoogle = s.butonGoogle();
    d.profilGoogle = s.profilGoogle();
    d.fisiere = s.fisiereFolosite();
    // Taken only for posts outside a campaign; its absence is what later prevents a direct copy
    // from being saved.
    if (!d.dinCampanie)
        d.instantaneu = s.instantaneu();
    d.loc = LocFirma::din(*m_firma);
    d.nepublicabile = reteleNepublicabile(s, m_conectate);
    d.reteleFilmFeed = cuFilmFeed;
    // Title and text of the feed films are fixed now, while the photo texts are read later, once
    // the images are ready.
    for (Retea r : cuFilmFeed)
        d.texteFilm.insert(r, {s.titluPentru(r), compuneTextRetea(r, s.titlu(), s.text(), s.cuvinte(), s.variante(), false)});
    d.filmFeed = s.filmFeed();
    d.filmFeedCoperta = s.filmFeedCoperta();
    const QString titluPostare = s.titlu();

    // Preparing runs first; the draft is looked at again only through the guarded pointer.
    [](QSharedPointer<StareConfirmarePublicare> st, FluxuriPublicare::DateFoto d, QString titluPostare) -> QCoro::Task<> {
        // The lambda receives its data as parameters, which live in the coroutine's frame.
        // Captures would belong to the temporary lambda object and be gone after the first
        // suspension.
        OperatiiPublicare::Imagini imagini;
        try {
            SchitaPostare *s = d.draft.vie();
            if (!s)
                throw EroareConexiune(QStringLiteral("Fotografiile nu sunt gata."));
            imagini = co_await st->m_operatii.imaginiPregatite(*s);
        } catch (const std::exception &e) {
            st->setEroare(textEroare(e));
            st->setStareFilm(QString());
            st->setSePublica(false);
            // Emitted by hand because no Sfarsit exists yet at this stage; the flows called
            // further down create their own, so the signal must not be sent there as well.
            emit st->fluxTerminat();
            co_return;
        }
        SchitaPostare *s = d.draft.vie();
        // The draft moved on while the images were being prepared. The files belong to a post that
        // is no longer there, so the guard deletes them and the flow ends without an error text.
        if (!s) {
            StergereImaginiPublicare stergere(imagini);
            st->setSePublica(false);
            emit st->fluxTerminat();
            co_return;
        }
        {
            // Only where the post goes: a network without its account is not even tried.
            const QList<Retea> acum = reteleAcum(*s, st->m_conectate);
            // Images of networks that do not go now are moved out of the map and their files
            // deleted at the end of this block. With images for A, B and C and only A and C
            // leaving, B's files go and the other two stay.
            OperatiiPublicare::Imagini lasate;
            for (auto it = imagini.begin(); it != imagini.end();) {
                if (acum.contains(it.key())) {
                    ++it;
                } else {
                    // Copied before the erase, which invalidates the iterator; erase then gives
                    // the next valid position.
                    lasate.insert(it.key(), it.value());
                    it = imagini.erase(it);
                }
            }
            StergereImaginiPublicare stergere(lasate);
        }
        QMap<Retea, QString> texte;
        QMap<Retea, QString> titluri;
        // Only networks that still have images get texts and titles, so the three maps handed to
        // the flow have the same keys.
        for (auto it = imagini.cbegin(); it != imagini.cend(); ++it) {
            texte.insert(it.key(), s->textPentru(it.key()));
            titluri.insert(it.key(), s->titluPentru(it.key()));
        }
        const QString eticheta = etichetaJurnal(titluri, texte, QString());
        // From this call on, the flow's own guard owns the remaining image files and deletes them.
        // There is no suspension between the draft check above and this point, so the pointer is
        // still good while the texts are read.
        if (d.reteleFilmFeed.isEmpty())
            co_await FluxuriPublicare::fotografii(st, std::move(d), imagini, texte, titluri, eticheta);
        else
            co_await FluxuriPublicare::foto(st, std::move(d), imagini, texte, titluri, eticheta, titluPostare);
    }(sharedFromThis(), std::move(d), titluPostare);
}

void StareConfirmarePublicare::deschideTikTok()
{
    if (m_schita)
        deschideTikTokCu(*m_schita);
}

// Prepares the hand-off and gives it to the m_deschideTikTok hook. Called from the sheet's button
// and also from the end of the film flow. Without a film or a firm it does nothing.
void StareConfirmarePublicare::deschideTikTokCu(SchitaPostare &s)
{
    if (!s.video() || !m_firma)
        return;
    FluxuriPublicare::DateTikTok d;
    // Records the generation now, so that TikTok is later removed only from the draft of this
    // post, however long the user takes to finish.
    d.draft = FluxuriPublicare::draftDin(s);
    d.firma = m_firma;
    d.fisiere = s.fisiereFolosite();
    d.dinCampanie = s.dinCampanie();
    d.directa = s.postareDirecta();
    if (!d.dinCampanie)
        d.instantaneu = s.instantaneu();
    d.loc = LocFirma::din(*m_firma);
    d.folderFirma = Foldere::folderFirma(*m_firma);
    d.eticheta = etichetaDinSchitaPublicare(s);

    PlecareTikTok plecare;
    plecare.firma = m_firma->idSeif();
    plecare.video = *s.video();
    if (s.incadrariFilm().contains(Retea::tiktok))
        plecare.incadrare = s.incadrariFilm().value(Retea::tiktok);
    plecare.text = s.textPentru(Retea::tiktok);
    plecare.secundaCoperta = s.secundaCoperta();
    // Captures a copy of the data and not this object, so the completion still works after the
    // sheet and its states are gone.
    plecare.laFinal = [d](const RezultatPublicare &rezultat) { FluxuriPublicare::tiktokPostat(d, rezultat); };
    // The hook may be unset; the prepared data is then simply discarded.
    if (m_deschideTikTok)
        m_deschideTikTok(plecare);
}

// The hand-off comes first because it reads the draft and the firm; the request to close the sheet
// follows once everything has been copied.
void StareConfirmarePublicare::continuaPeTikTok()
{
    deschideTikTok();
    emit inchideCerut();
}

// Result links come from the networks' replies, so the link is tested again right before opening;
// one that is not a web link is silently ignored.
void StareConfirmarePublicare::deschideLinkul(const QUrl &link)
{
    if (const std::optional<QUrl> sigur = linkDeschis(std::optional<QUrl>(link)); sigur && m_deschideAdresa)
        m_deschideAdresa(*sigur);
}

// Puts the text saved at publication on the clipboard, for the user to paste, and then opens
// Facebook's share page for the link.
void StareConfirmarePublicare::copiazaSiDeschideFacebook(const QUrl &link)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(m_textDistribuire);
    }
    // Raised once and left so: the sheet is redrawn on the first copy, while later presses copy
    // and open again without another signal.
    if (!m_textCopiat) {
        m_textCopiat = true;
        emit schimbat();
    }
    if (m_deschideAdresa)
        m_deschideAdresa(adresaDistribuireFacebook(link));
}

#include "moc_starepublicare.cpp"
