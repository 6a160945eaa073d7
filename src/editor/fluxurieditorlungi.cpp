#include "editor/fluxurieditor.h"
#include "editor/schitapostare.h"
#include "editor/urmaprogramarii.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "scheduling/plecareretele.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>

// The editor's three long flows: scheduling a post through the month's direct-posts campaign,
// putting it into a running campaign, and saving a campaign post back with its server job brought
// up to date. Each is an independent task on the GUI thread; what it does to files and the server
// does not depend on the editor still being there.

namespace {

const QString salvatInCampanieFluxuri = QStringLiteral("Salvat în campanie.");
const QString dupaEsecProgramareFluxuri =
    QStringLiteral(" Postarea e în Calendar, la „Postări directe”; o programezi de acolo.");
const QString pleacaDinCalendarFluxuri = QStringLiteral(" Pleacă după ce apeși „Programează campania” în Calendar.");

// Whatever the server knows to publish at its hour: these job states make a campaign count as
// already scheduled.
bool stareProgramataFluxuri(const QString &stare)
{
    return stare == QLatin1String("asteapta") || stare == QLatin1String("in_curs") || stare == QLatin1String("gata")
           || stare == QLatin1String("amanat");
}

QString caleStandardFluxuri(const QString &cale)
{
    return QDir::cleanPath(QFileInfo(cale).absoluteFilePath());
}

QStringList caiStandardFluxuri(const QStringList &cai)
{
    QStringList rezultat;
    rezultat.reserve(cai.size());
    for (const QString &c : cai)
        rezultat << caleStandardFluxuri(c);
    return rezultat;
}

// The media a snapshot can carry: photos and feed films (a story stays apart).
bool areMaterialFluxuri(const PostareCampanie &postare)
{
    return !postare.fotografii.isEmpty() || !postare.filmFeed.isEmpty();
}

// What a kept post was written from: the draft's content, the moment and the networks.
QString amprentaFluxuri(const SchitaPostare &schita, const QDateTime &cand, const QList<Retea> &retele)
{
    QStringList parti{schita.semnatura(), cand.toString(Qt::ISODateWithMs)};
    for (const Retea r : retele)
        parti << rawValue(r);
    parti << schita.filmFeed().values() << schita.sursaFilm().value_or(QString());
    return parti.join(QLatin1Char('\n'));
}

// A film post's cover as the campaign keeps it. The snapshot names an own image only; the usual
// cover, a frame of the film, lives in memory and is written into `dosar` for the campaign to copy
// in. Runs off the GUI thread.
InstantaneuPostare cuCopertaFluxuri(InstantaneuPostare instantaneu, const std::optional<QImage> &cadru, const QString &dosar)
{
    if (!instantaneu.film || instantaneu.copertaFilm || !cadru || cadru->isNull() || dosar.isEmpty())
        return instantaneu;
    const QString cale = QDir(dosar).filePath(QFileInfo(*instantaneu.film).completeBaseName() + QStringLiteral(" coperta.jpg"));
    if (cadru->save(cale, "JPEG", 92))
        instantaneu.copertaFilm = cale;
    return instantaneu;
}

// The frame that stands as the film's cover now, when the own image does not.
std::optional<QImage> cadruCopertaFluxuri(const SchitaPostare *schita)
{
    if (!schita || schita->tip() != TipMedia::video || schita->folosesteProprie())
        return std::nullopt;
    return schita->copertaCadru();
}

// Every ending of a scheduling or put-into-campaign flow: the outcome goes to the draft, whose
// editor shows it now or when it is opened again.
void incheieProgramareaFluxuri(const QPointer<SchitaPostare> &schita, const QString &linie, bool esec)
{
    if (!schita)
        return;
    UrmaProgramarii &urma = UrmaProgramarii::a(*schita);
    urma.setMesaj(linie, esec);
    urma.setSeProgrameaza(false);
}

// The server's jobs of the business, or none when they cannot be read.
QCoro::Task<std::optional<QList<ProgramareServer>>> programariFluxuri(QUuid idSeif)
{
    std::optional<QList<ProgramareServer>> lista;
    try {
        lista = co_await Programare::citesteProgramari(idSeif);
    } catch (const std::exception &) {
        // Unreadable jobs only mean nothing is known to wait there.
    }
    co_return lista;
}

} // namespace

std::optional<Campanie> FluxuriEditor::cautaCampania(const QString &folder)
{
    const QString tinta = caleStandardFluxuri(folder);
    // Read errors of other campaigns do not matter here.
    for (const Campanie &c : Campanii::citesteToate().first) {
        if (caleStandardFluxuri(c.folder) == tinta)
            return c;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<Campanie>> FluxuriEditor::cautaCampaniaInFundal(QString folder)
{
    auto cauta = [folder] { return cautaCampania(folder); };
    co_return co_await Film::inFundal(std::move(cauta));
}

std::optional<std::pair<Campanie, PostareCampanie>> FluxuriEditor::cautaPostare(const QString &folder, const QString &id)
{
    const std::optional<Campanie> campanie = cautaCampania(folder);
    if (!campanie)
        return std::nullopt;
    for (const PostareCampanie &p : campanie->postari) {
        if (p.id == id)
            return std::make_pair(*campanie, p);
    }
    return std::nullopt;
}

QCoro::Task<std::optional<std::pair<Campanie, PostareCampanie>>> FluxuriEditor::cautaPostareInFundal(QString folder,
                                                                                                     QString id)
{
    auto cauta = [folder, id] { return cautaPostare(folder, id); };
    co_return co_await Film::inFundal(std::move(cauta));
}

QCoro::Task<QList<Campanie>> FluxuriEditor::toateCampaniileInFundal()
{
    // Read errors of single campaigns do not matter to the editor.
    auto scaneaza = [] { return Campanii::citesteToate().first; };
    co_return co_await Film::inFundal(std::move(scaneaza));
}

bool FluxuriEditor::filmulEsteNou(const std::optional<QString> &film, const std::optional<PostareCampanie> &stocata)
{
    if (!film)
        return false;
    if (!stocata)
        return true;
    const QString cautat = caleStandardFluxuri(*film);
    return std::none_of(stocata->filmFeed.cbegin(), stocata->filmFeed.cend(),
                        [&cautat](const QString &f) { return caleStandardFluxuri(f) == cautat; });
}

bool FluxuriEditor::mediaSchimbate(const InstantaneuPostare &instantaneu, const std::optional<PostareCampanie> &stocata)
{
    if (!instantaneu.areMedia())
        return false;
    const QStringList fotografiiStocate = stocata ? caiStandardFluxuri(stocata->fotografii) : QStringList();
    return fotografiiStocate != caiStandardFluxuri(instantaneu.fotografii) || filmulEsteNou(instantaneu.film, stocata);
}

// ---- Scheduling from the editor ----

QCoro::Task<> FluxuriEditor::trimiteProgramarea(QPointer<FluxuriEditor> fluxuri, QList<Retea> retele, QDateTime cand,
                                                InstantaneuPostare instantaneu, LocFirma loc, QUuid idSeif)
{
    QPointer<SchitaPostare> schita(fluxuri ? &fluxuri->schita() : nullptr);
    // Read before the first suspension: the draft as it was when the user confirmed.
    const QString amprenta = schita ? amprentaFluxuri(*schita, cand, retele) : QString();
    // Where it goes and why not elsewhere, as the question said it.
    const QList<PlecareRetele::Decizie> decizii =
        schita ? PlecareRetele::decide(plecareaSchitei(*schita, PlecareRetele::Cale::programat, PlecareRetele::conectate(idSeif)))
               : QList<PlecareRetele::Decizie>();
    const std::optional<UrmaProgramarii::PostarePastrata> dinainte =
        schita ? UrmaProgramarii::a(*schita).pastrata() : std::nullopt;
    const std::optional<QImage> cadru = cadruCopertaFluxuri(schita);
    QTemporaryDir dosarCoperta;
    QString linie;
    bool reusita = false;
    try {
        if (retele.isEmpty())
            throw EroareConexiune(QStringLiteral("Bifează o rețea pe care serverul publică singur (Facebook, Instagram, "
                                                 "LinkedIn, Google, Threads, Telegram)."));
        if (cand <= Programare::acum().addSecs(120))
            throw EroareConexiune(QStringLiteral("Alege o oră de peste cel puțin două minute."));

        // A retry after a failure schedules the post the failed attempt kept instead of writing
        // one more copy of it; a draft changed since then rewrites that post. A post the user
        // removed meanwhile, or one in another month's campaign, is written anew.
        auto coperta = [instantaneu, cadru, dosar = dosarCoperta.isValid() ? dosarCoperta.path() : QString()] {
            return cuCopertaFluxuri(instantaneu, cadru, dosar);
        };
        instantaneu = co_await Film::inFundal(std::move(coperta));
        std::pair<QString, QString> pastrata;
        std::optional<std::pair<Campanie, PostareCampanie>> veche;
        if (dinainte) {
            auto cautare = cautaPostareInFundal(dinainte->folder, dinainte->id);
            veche = co_await std::move(cautare);
        }
        const QDate ziua = calendarComun().zi(cand);
        const bool refolosita = veche && veche->second.data.year() == ziua.year()
                                && veche->second.data.month() == ziua.month();
        if (refolosita) {
            pastrata = {dinainte->folder, dinainte->id};
            if (dinainte->amprenta != amprenta) {
                const QString folder = dinainte->folder;
                const QString id = dinainte->id;
                auto scrie = [instantaneu, retele, folder, id, cand]() {
                    return salveazaPostareInCampanie(instantaneu, retele, folder, id, cand);
                };
                co_await Film::inFundal(std::move(scrie));
            }
        } else {
            const bool postata = false;
            pastrata = co_await salveazaPostareDirecta(loc, cand, instantaneu, retele, postata);
        }
        if (schita)
            UrmaProgramarii::a(*schita).setPastrata(UrmaProgramarii::PostarePastrata{pastrata.first, pastrata.second, amprenta});
        auto cautare = cautaPostareInFundal(pastrata.first, pastrata.second);
        const auto gasita = co_await std::move(cautare);
        if (!gasita)
            throw EroareConexiune(QStringLiteral("Postarea nu s-a putut păstra în „Postări directe”."));

        // From here on the post stays in the calendar whatever fails.
        QStringList probleme;
        bool trimisa = false;
        std::optional<QString> esec;
        try {
            probleme = co_await Programare::trimiteConturile(idSeif);
        } catch (const std::exception &e) {
            esec = textEroare(e);
        }
        if (!esec) {
            try {
                const bool storyAcum = false;
                trimisa = co_await Programare::programeazaPostarea(gasita->second, gasita->first, idSeif, storyAcum);
            } catch (const std::exception &e) {
                esec = textEroare(e);
            }
        }
        if (esec)
            throw EroareConexiune(*esec + dupaEsecProgramareFluxuri);

        linie = QStringLiteral("Programată ") + formateazaZiOra(cand)
                + (trimisa ? QStringLiteral(". O vezi în Calendar.")
                           : QStringLiteral(". Urcă pe server cu 10 zile înainte; până atunci stă în Calendar."));
        if (!probleme.isEmpty())
            linie += QLatin1Char(' ') + probleme.join(QLatin1Char(' '));

        linie += PlecareRetele::frazaNuPleaca(decizii);
        // What the job itself left out besides (a film too large for Telegram, a proportion missing).
        const QList<Retea> farajob = Programare::reteleCareNuPleaca(gasita->second, gasita->first, idSeif);
        QList<Retea> lasate = PlecareRetele::pleaca(decizii);
        lasate.removeIf([&farajob](Retea r) { return !farajob.contains(r); });
        if (!lasate.isEmpty())
            linie += QLatin1Char(' ') + Programare::textNuPleacaAutomat(PlecareRetele::numeScurte(lasate));
        reusita = true;
    } catch (const std::exception &e) {
        linie = textEroare(e);
    }
    if (reusita && schita) {
        UrmaProgramarii::a(*schita).setPastrata(std::nullopt);
        schita->goleste();
        schita->setMod(ModPublicare::programat);
    }
    incheieProgramareaFluxuri(schita, linie, !reusita);
}

// ---- Putting a post into a campaign ----

QCoro::Task<> FluxuriEditor::scrieInCampanie(QPointer<FluxuriEditor> fluxuri, InstantaneuPostare instantaneu,
                                             QList<Retea> retele, Campanie campanie,
                                             std::optional<QString> idPostareGoala, QDateTime cand, QUuid idSeif)
{
    QPointer<SchitaPostare> schita(fluxuri ? &fluxuri->schita() : nullptr);
    const std::optional<QImage> cadru = cadruCopertaFluxuri(schita);
    QTemporaryDir dosarCoperta;
    QString idScris;
    try {
        auto coperta = [instantaneu, cadru, dosar = dosarCoperta.isValid() ? dosarCoperta.path() : QString()] {
            return cuCopertaFluxuri(instantaneu, cadru, dosar);
        };
        instantaneu = co_await Film::inFundal(std::move(coperta));
        const QString folder = campanie.folder;
        auto scrie = [instantaneu, retele, folder, idPostareGoala, cand]() {
            return salveazaPostareInCampanie(instantaneu, retele, folder, idPostareGoala, cand);
        };
        idScris = co_await Film::inFundal(std::move(scrie));
    } catch (const std::exception &e) {
        incheieProgramareaFluxuri(schita, textEroare(e), true);
        co_return;
    }

    QString linie = QStringLiteral("Pusă în „") + campanie.nume + QStringLiteral("”, ") + formateazaZiOra(cand)
                    + QLatin1Char('.');

    const std::optional<QList<ProgramareServer>> programari = co_await programariFluxuri(idSeif);
    QSet<QString> programate;
    for (const ProgramareServer &p : programari.value_or(QList<ProgramareServer>())) {
        if (stareProgramataFluxuri(p.stare))
            programate.insert(p.id);
    }
    // Job ids repeat across businesses whose campaign folders share a name: a deferred entry
    // counts only when it is this business's.
    auto citesteAmanate = [] { return PostariAmanate::citeste(); };
    const QList<PostariAmanate::Film> amanate = co_await Film::inFundal(std::move(citesteAmanate));
    const bool campaniaProgramata =
        std::any_of(campanie.postari.cbegin(), campanie.postari.cend(), [&](const PostareCampanie &p) {
            const QString id = Programare::idProgramare(campanie.folder, p.id);
            return programate.contains(id)
                   || std::any_of(amanate.cbegin(), amanate.cend(),
                                  [&](const PostariAmanate::Film &f) { return f.id == id && f.firma == idSeif; });
        });

    if (!campaniaProgramata || cand <= Programare::acum().addSecs(120)) {
        linie += pleacaDinCalendarFluxuri;
    } else {
        auto recitire = cautaCampaniaInFundal(campanie.folder);
        const std::optional<Campanie> recitita = co_await std::move(recitire);
        std::optional<PostareCampanie> postare;
        if (recitita) {
            for (const PostareCampanie &p : recitita->postari) {
                if (p.id == idScris) {
                    postare = p;
                    break;
                }
            }
        }
        if (!postare) {
            linie += pleacaDinCalendarFluxuri;
        } else {
            std::optional<QString> esec;
            try {
                const bool storyAcum = false;
                co_await Programare::programeazaPostarea(*postare, *recitita, idSeif, storyAcum);
            } catch (const std::exception &e) {
                esec = textEroare(e);
            }
            // The error's own full stop would close the sentence inside the brackets.
            if (esec && esec->endsWith(QLatin1Char('.')) && !esec->endsWith(QLatin1String("..")))
                esec->chop(1);
            linie += esec ? QStringLiteral(" Nu s-a putut programa (") + *esec + QStringLiteral("); o programezi din Calendar.")
                          : QStringLiteral(" Campania e programată, deci pleacă singură la ora ei.");
        }
    }

    if (schita)
        schita->goleste();
    // The campaign list shows the post in it once read again; the outcome does not wait for that.
    if (fluxuri)
        fluxuri->citesteCampaniile();
    incheieProgramareaFluxuri(schita, linie, false);
}

// ---- Saving a campaign post back ----

QCoro::Task<QString> FluxuriEditor::urmareaServerului(QString folder, QString idPostare, QUuid idSeif)
{
    auto cautare = cautaPostareInFundal(folder, idPostare);
    const auto gasita = co_await std::move(cautare);
    if (!gasita)
        co_return salvatInCampanieFluxuri;
    const std::optional<QList<ProgramareServer>> programari = co_await programariFluxuri(idSeif);
    if (!programari)
        co_return salvatInCampanieFluxuri;
    const QString id = Programare::idProgramare(gasita->first.folder, gasita->second.id);
    const auto job = std::find_if(programari->cbegin(), programari->cend(),
                                  [&id](const ProgramareServer &p) { return p.id == id; });
    if (job == programari->cend() || job->stare != QLatin1String("asteapta"))
        co_return salvatInCampanieFluxuri;
    // The job is rebuilt from the file just written, so it leaves with what the save wrote.
    const bool storyAcum = false;
    co_await Programare::programeazaPostarea(gasita->second, gasita->first, idSeif, storyAcum);
    co_return QStringLiteral(
        "Salvat în campanie și pe server: postarea programată pleacă cu textul, încadrarea și rețelele noi.");
}

QCoro::Task<int> FluxuriEditor::mutaFilmulLaRestul(QPointer<SchitaPostare> schita, Campanie campanie,
                                                   QList<Retea> listaFilm, QStringList iduriFilm, QUuid idSeif)
{
    const QString idSalvat = iduriFilm.value(0);
    const std::optional<QList<ProgramareServer>> programari = co_await programariFluxuri(idSeif);
    // A repeated job id keeps the state it had first.
    QHash<QString, QString> stari;
    for (const ProgramareServer &p : programari.value_or(QList<ProgramareServer>())) {
        if (!stari.contains(p.id))
            stari.insert(p.id, p.stare);
    }
    auto stareaPostarii = [&stari, &campanie](const QString &idPostare) {
        return stari.value(Programare::idProgramare(campanie.folder, idPostare));
    };

    QStringList ramase;
    for (const PostareCampanie &p : campanie.postari) {
        if (p.id == idSalvat || !p.story || campanie.postate.contains(p.id))
            continue;
        const QString stare = stareaPostarii(p.id);
        if (stare == QLatin1String("gata") || stare == QLatin1String("in_curs"))
            continue;
        ramase << p.id;
    }
    iduriFilm << ramase;
    auto film = [folder = campanie.folder, iduriFilm, listaFilm] {
        Campanii::scrieReteleFilmPostare(folder, iduriFilm, listaFilm);
    };
    co_await Film::inFundalPe(Fundal::randul(), std::move(film));

    int mutate = 0;
    auto recitire = cautaCampaniaInFundal(campanie.folder);
    const std::optional<Campanie> recitita = co_await std::move(recitire);
    if (recitita) {
        for (const PostareCampanie &p : recitita->postari) {
            if (!ramase.contains(p.id) || stareaPostarii(p.id) != QLatin1String("asteapta"))
                continue;
            const bool storyAcum = false;
            co_await Programare::programeazaPostarea(p, *recitita, idSeif, storyAcum);
            ++mutate;
        }
    }
    if (schita)
        schita->setFilmInitial(schita->filmPe());
    co_return mutate;
}

QCoro::Task<> FluxuriEditor::salveazaModificarile(QPointer<FluxuriEditor> fluxuri, QString folder, QString idPostare,
                                                  bool laToate)
{
    if (!fluxuri)
        co_return;
    QPointer<SchitaPostare> schita(&fluxuri->schita());
    const QUuid idSeif = fluxuri->firma().idSeif();
    QString mesaj;
    try {
        const InstantaneuPostare instantaneu = schita->instantaneu();
        auto cautare = cautaPostareInFundal(folder, idPostare);
        const auto gasita = co_await std::move(cautare);
        if (!schita)
            co_return;
        const std::optional<PostareCampanie> stocata =
            gasita ? std::optional<PostareCampanie>(gasita->second) : std::nullopt;

        const bool schimbate = mediaSchimbate(instantaneu, stocata);
        // A draft whose media were all taken out does not empty the stored post: the file keeps
        // them, and the user is told so instead of reading a plain success.
        const bool materialRamas = !instantaneu.areMedia() && stocata && areMaterialFluxuri(*stocata);

        if (schimbate) {
            const QList<Retea> retele = inOrdine(schita->alese());
            // The re-save writes neither the film networks nor a new story cover, and the reload
            // after it would forget both: they are carried across it.
            const QSet<Retea> filmPe = schita->filmPe();
            const std::optional<QImage> copertaNoua = schita->storyCopertaNoua();
            auto scrie = [instantaneu, retele, folder, idPostare]() {
                return salveazaPostareInCampanie(instantaneu, retele, folder, idPostare, std::nullopt);
            };
            co_await Film::inFundal(std::move(scrie));
            if (!schita)
                co_return;
            auto recitire = cautaPostareInFundal(folder, idPostare);
            const auto rescrisa = co_await std::move(recitire);
            if (!schita)
                co_return;
            if (rescrisa) {
                schita->incarcaDinCampanie(rescrisa->second, rescrisa->first, idSeif);
                schita->setFilmPe(filmPe);
                schita->setStoryCopertaNoua(copertaNoua);
            }
        }

        // Every kind of post: a changed choice of networks would otherwise be lost while the
        // draft counts as saved.
        const QSet<Retea> alese = schita->alese();
        const bool reteleSchimbate = alese != schita->reteleInitiale();
        auto texte = [folder, idPostare, titlu = schita->titlu(), text = schita->text(), cuvinte = schita->cuvinte(),
                      variante = schita->variante(), reteleSchimbate, retele = inOrdine(alese)] {
            Campanii::scrieTextePostare(folder, idPostare, titlu, text, cuvinte, variante);
            if (reteleSchimbate)
                Campanii::scrieRetelePostare(folder, idPostare, retele);
        };
        co_await Film::inFundalPe(Fundal::randul(), std::move(texte));
        if (!schita)
            co_return;
        if (reteleSchimbate)
            schita->setReteleInitiale(alese);

        int mutate = 0;
        if (schita->areStory() && schita->filmPe() != schita->filmInitial()) {
            const QList<Retea> listaFilm = inOrdine(schita->filmPe());
            const QStringList iduriFilm{idPostare};
            std::optional<Campanie> campanie;
            if (laToate) {
                auto cautareCampanie = cautaCampaniaInFundal(folder);
                campanie = co_await std::move(cautareCampanie);
                if (!schita)
                    co_return;
            }
            if (campanie) {
                mutate = co_await mutaFilmulLaRestul(schita, *campanie, listaFilm, iduriFilm, idSeif);
                if (!schita)
                    co_return;
            } else {
                const QSet<Retea> filmPe = schita->filmPe();
                auto film = [folder, iduriFilm, listaFilm] { Campanii::scrieReteleFilmPostare(folder, iduriFilm, listaFilm); };
                co_await Film::inFundalPe(Fundal::randul(), std::move(film));
                if (!schita)
                    co_return;
                schita->setFilmInitial(filmPe);
            }
        }

        auto incadrari = [folder, idPostare, dupaRetea = schita->incadrariPentruCampanie()] {
            Campanii::scrieIncadrariPostare(folder, idPostare, dupaRetea);
        };
        co_await Film::inFundalPe(Fundal::randul(), std::move(incadrari));
        if (!schita)
            co_return;

        if (const std::optional<QImage> coperta = schita->storyCopertaNoua()) {
            auto scriereCoperta = [imagine = *coperta, folder, idPostare] {
                return Campanii::scrieCopertaStory(imagine, folder, idPostare);
            };
            const QString fisier = co_await Film::inFundalPe(Fundal::randul(), std::move(scriereCoperta));
            if (!schita)
                co_return;
            schita->setStoryCoperta(fisier);
            schita->setStoryCopertaNoua(std::nullopt);
            schita->setStoryAlegeCoperta(false);
        }

        mesaj = co_await urmareaServerului(folder, idPostare, idSeif);
        if (!schita)
            co_return;
        mesaj += FluxuriEditor::frazaFilmMutat(mutate);
        if (materialRamas)
            mesaj += QStringLiteral(" Materialul postării din campanie a rămas neschimbat.");
        // Recorded even when the file kept its media: the draft counts as saved, so the campaign
        // watch is free to reload it at the next change made to the file elsewhere.
        schita->setSemnaturaSalvata(schita->semnatura());
        schita->setCampanieCitita(dataModificareCampanie(folder));
    } catch (const std::exception &e) {
        mesaj = textEroare(e);
    }
    if (fluxuri) {
        fluxuri->setSalvare(mesaj);
        fluxuri->setSeSalveaza(false);
    }
}
