/*
 * Empties a draft, fills it from a saved campaign post, and describes it again as a signature or a
 * snapshot. Loading empties the draft first, then sets texts, networks and media, and records the
 * signature last, as the baseline for areModificariNesalvate. Covers and format photos are decoded
 * in the background while the draft is already in use. Each such task checks on its return that
 * its load counter or photo id still holds, and otherwise drops its result.
 */
#include "model/ordine.h"
#include "editor/schitapostare.h"
#include "model/proportiiretele.h"
#include "scheduling/reteleprogramare.h"

#include "platform/film/infundal.h"
#include "platform/fisiere.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

// Applies to the post's main photos and, separately, to the photo set of each proportion.
constexpr int maximFotografiiCampanieSchita = 20;
// Keeps neighbouring parts apart in the signature: without it, title "ab" with text "c" would read
// the same as title "a" with text "bc".
constexpr QChar separatorSemnatura(0x0001);
constexpr QChar separatorVarianta(0x00A6);

// One calculation shared by all drafts, created on first use with the normal one as its value.
SchitaPostare::CalculTinteFilmFeed &calculTinteFilmFeed()
{
    static SchitaPostare::CalculTinteFilmFeed calcul = &Programare::reteleProgramabile;
    return calcul;
}

// A media file a campaign post names, opened only when it stays inside the campaign folder once
// links are resolved and exists; otherwise it counts as missing.
std::optional<QString> mediaCampanieSchita(const QString &folder, const QString &cale)
{
    if (cale.isEmpty() || folder.isEmpty() || !Fisiere::esteInauntru(cale, folder))
        return std::nullopt;
    if (!QFileInfo::exists(cale))
        return std::nullopt;
    // The path is returned as the campaign wrote it, not in its resolved form.
    return cale;
}

// A QSet has no fixed order, so the networks are sorted; otherwise the same choice could give two
// different signatures.
QString reteleSortateSchita(const QSet<Retea> &retele)
{
    QList<Retea> lista = retele.values();
    std::sort(lista.begin(), lista.end(), reteaVineInainte);
    QStringList texte;
    for (Retea retea : lista)
        texte << rawValue(retea);
    return texte.join(QLatin1Char(','));
}

template<typename V>
QList<Retea> cheiSortateSchita(const QMap<Retea, V> &harta)
{
    QList<Retea> chei = harta.keys();
    std::sort(chei.begin(), chei.end(), reteaVineInainte);
    return chei;
}

} // namespace

// Affects feed films loaded from now on; targets a draft has already worked out stay. An empty
// function is allowed and gives no targets.
void SchitaPostare::folosesteTinteFilmFeed(CalculTinteFilmFeed calcul)
{
    calculTinteFilmFeed() = std::move(calcul);
}

// Clears the content but not the chosen networks, the media type or the publishing mode. reseteaza
// sets all three afterwards, and incarcaDinCampanie sets the networks and the type.
void SchitaPostare::goleste()
{
    ++m_golire;
    // A story frame or strip still being taken belongs to the post being emptied.
    anuleazaSarcinaStoryGolire();
    setFotografii({});
    setFotoAratata(std::nullopt);
    setButonGoogle(std::nullopt);
    setTitlu(QString());
    setText(QString());
    setCuvinte(QString());
    setVariante({});
    setDinCampanie(std::nullopt);
    setPostareDirecta(std::nullopt);
    setFotografiiCampanie(0);
    setProportiiAlese({});
    setStory(std::nullopt);
    setStoryCoperta(std::nullopt);
    setStoryCopertaNoua(std::nullopt);
    setStoryAlegeCoperta(false);
    setStoryBanda({});
    setStoryDurata(0);
    setStorySecunda(0);
    setFilmPe({});
    setFilmInitial({});
    setReteleInitiale({});
    setProfilGoogle(std::nullopt);
    setSemnaturaSalvata(std::nullopt);
    setCampanieCitita(std::nullopt);
    opresteFilmeFeed();
    // A format photo still being decoded no longer finds its proportion or its id, so its result
    // is dropped.
    setFotografiiFormat({});
}

// The flag is raised before the pointer is let go, because after the reset this draft can no
// longer reach it to stop the task that shares it.
void SchitaPostare::anuleazaSarcinaStoryGolire()
{
    if (m_sarcinaStory)
        *m_sarcinaStory = true;
    m_sarcinaStory.reset();
}

// Goes further than goleste: the film, the custom cover, the film framings and the material error
// go too, and the starting choices come back.
void SchitaPostare::reseteaza()
{
    // A film still loading belongs to the post being left.
    ++m_intrareMedia;
    stergeFilmul();
    goleste();
    setCopertaProprie(std::nullopt);
    setSursaCoperta(std::nullopt);
    setFolosesteProprie(false);
    setEroareMaterial(std::nullopt);
    setIncadrariFilm({});
    setMod(ModPublicare::acum);
    setAlese({Retea::facebook, Retea::instagram, Retea::linkedin, Retea::googleBusiness});
    setTip(TipMedia::foto);
}

// Replaces the whole draft with a campaign post. The order matters: goleste would wipe anything
// set before it, and the signature at the end must see the finished draft.
void SchitaPostare::incarcaDinCampanie(const PostareCampanie &postare, const Campanie &campanie, const QUuid &idSeif)
{
    ++m_intrareMedia;
    goleste();
    setTip(TipMedia::foto);
    setButonGoogle(campanie.butonGoogle(postare));
    // The post's own profile wins over the one set for the whole campaign.
    setProfilGoogle(postare.profilGoogle ? postare.profilGoogle : campanie.profilGoogle);
    setAlese(QSet<Retea>(postare.retele.begin(), postare.retele.end()));
    m_reteleLuateDeFilm.clear();
    setTitlu(postare.titlu);
    setText(postare.text);
    setCuvinte(postare.hashtaguri);
    setVariante(postare.peRetea);
    setDinCampanie(std::make_pair(campanie.folder, postare.id));
    setStory(postare.story ? mediaCampanieSchita(campanie.folder, *postare.story) : std::nullopt);
    setStoryCoperta(postare.storyCoperta ? mediaCampanieSchita(campanie.folder, *postare.storyCoperta) : std::nullopt);
    // Counts all photos the post names, including missing ones and those over the limit: for a
    // post with 23 photos this is 23, while 20 are opened below.
    setFotografiiCampanie(int(postare.fotografii.size()));

    QSet<Retea> reteleFilm{Retea::facebook, Retea::instagram, Retea::tiktok,  Retea::youtube,
                           Retea::linkedin, Retea::threads,   Retea::telegram};
    if (pinterestActiv())
        reteleFilm.insert(Retea::pinterest);
    const QList<Retea> filmPostare = postare.reteleFilm();
    QSet<Retea> filmPe(filmPostare.begin(), filmPostare.end());
    // Networks the post lists for film but that are not in the set above are dropped.
    filmPe.intersect(reteleFilm);
    setFilmPe(filmPe);
    // Both baselines are read back from the members, so they hold what the setters actually
    // stored.
    setFilmInitial(m_filmPe);
    setReteleInitiale(m_alese);

    const bool intreaga = campanie.incadrareIntreaga(postare);
    const bool sus = campanie.ancoraSus(postare);
    const int numar = int(std::min<qsizetype>(postare.fotografii.size(), maximFotografiiCampanieSchita));
    for (int k = 0; k < numar; ++k) {
        // Gathers the framings of photo k. A network's list may be shorter than the photo list or
        // have an empty place: with 3 photos and a list of 2, the third photo gets no framing for
        // that network.
        QMap<Retea, Incadrare> incadrari;
        for (auto it = postare.incadrari.cbegin(); it != postare.incadrari.cend(); ++it) {
            if (k < it.value().size() && it.value().at(k))
                incadrari.insert(it.key(), *it.value().at(k));
        }
        // The proportion saved with a framing becomes the network's choice, provided it can be
        // read and the network allows it for photos. This comes before the photo is added.
        for (auto it = incadrari.cbegin(); it != incadrari.cend(); ++it) {
            const std::optional<Proportie> proportie = proportieDin(it.value().proportie.value_or(QString()));
            if (proportie && ::proportiiPermise(it.key(), TipMedia::foto).contains(*proportie))
                schimbaProportie(it.key(), *proportie);
        }
        // A path outside the folder is handed on as no path at all: it opens as a missing file.
        adaugaFisier(mediaCampanieSchita(campanie.folder, postare.fotografii.at(k)).value_or(QString()), sus, intreaga,
                     incadrari, k);
    }
    setFotoAratata(m_fotografii.isEmpty() ? std::nullopt : std::optional<QUuid>(m_fotografii.first().id));

    // Beside photos, the feed films are extra material in their own proportions. Without photos, a
    // single film becomes the post's material.
    if (!postare.fotografii.isEmpty()) {
        if (!postare.filmFeed.isEmpty())
            incarcaFilmeFeed(postare, campanie.folder, idSeif);
        incarcaFotografiiFormat(postare, campanie.folder);
    } else {
        // Prefers 9:16, then 4:5, then the first in map order: a post with a 4:5 film and no 9:16
        // one opens the 4:5 film.
        std::optional<QString> film;
        if (postare.filmFeed.contains(Proportie::r9x16))
            film = postare.filmFeed.value(Proportie::r9x16);
        else if (postare.filmFeed.contains(Proportie::r4x5))
            film = postare.filmFeed.value(Proportie::r4x5);
        else if (!postare.filmFeed.isEmpty())
            film = postare.filmFeed.first();
        if (film) {
            if (const auto sigur = mediaCampanieSchita(campanie.folder, *film))
                adaugaFisier(*sigur, false, false, {}, std::nullopt);
            else
                adaugaFisier(QString(), false, false, {}, std::nullopt);
        }
    }
    // Taken after everything above is set, so the loading itself does not count as a change by the
    // user.
    setSemnaturaSalvata(semnatura());
    setCampanieCitita(dataModificareCampanie(campanie.folder));
}

// Films that are missing or outside the folder are left out first, so the targets and the players
// are worked out only for files that can be opened.
void SchitaPostare::incarcaFilmeFeed(const PostareCampanie &postare, const QString &folderCampanie, const QUuid &idSeif)
{
    FisierePeProportie filme;
    for (auto it = postare.filmFeed.cbegin(); it != postare.filmFeed.cend(); ++it) {
        if (mediaCampanieSchita(folderCampanie, it.value()))
            filme.insert(it.key(), it.value());
    }
    setFilmFeed(filme);
    setFilmFeedCoperta(postare.filmFeedCoperta);
    const auto &calcul = calculTinteFilmFeed();
    setTinteFilmFeed(calcul ? calcul(m_filmFeed, reteleDisponibile(), idSeif) : TintePeRetea());

    // The covers are photos too: decoded off the window's thread, and taken in only while the feed
    // films they belong to are still the draft's.
    const quint64 incarcare = ++m_incarcareFilmeFeed;
    // The lambda captures nothing on purpose: captures live in the lambda object, which is gone
    // after this function, while parameters are copied into the coroutine and last through the
    // wait. The task starts at the call and goes on by itself, so its result need not be kept.
    auto sarcina = [](QPointer<SchitaPostare> schita, quint64 incarcare, QString folder, QList<QString> coperte) -> QCoro::Task<> {
        using Citite = QList<std::pair<QString, std::optional<QImage>>>;
        auto lucru = [folder, coperte] {
            Citite citite;
            for (const QString &coperta : coperte)
                citite.append({coperta, mediaCampanieSchita(folder, coperta) ? citesteImagineAfisare(coperta) : std::nullopt});
            return citite;
        };
        QCoro::Task<Citite> citire = Film::inFundal(std::move(lucru));
        const Citite citite = co_await std::move(citire);
        if (!schita || schita->m_incarcareFilmeFeed != incarcare)
            co_return;
        // Starts from the covers the draft has now: those read replace their entry, those that
        // could not be read lose it, and the others stay.
        ImaginiPeFisier imagini = schita->m_coperteFilmFeed;
        for (const auto &[coperta, imagine] : citite) {
            if (imagine)
                imagini.insert(coperta, *imagine);
            else
                imagini.remove(coperta);
        }
        schita->setCoperteFilmFeed(imagini);
    };
    // Passing through a set reads a cover shared by several proportions only once.
    sarcina(QPointer<SchitaPostare>(this), incarcare, folderCampanie,
            QSet<QString>(postare.filmFeedCoperta.begin(), postare.filmFeedCoperta.end()).values());

    PlayerePeFisier playere = m_playereFilmFeed;
    // One player per file: two proportions that name the same film share it.
    for (const QString &film : QSet<QString>(m_filmFeed.begin(), m_filmFeed.end())) {
        // Deleted through the event loop, so a player is not destroyed in the middle of its own
        // call when the last pointer goes.
        QSharedPointer<PlayerFilm> player(new PlayerFilm(film), &QObject::deleteLater);
        player->porneste();
        playere.insert(film, player);
    }
    setPlayereFilmFeed(playere);
}

// Raising the counter makes a cover load still under way drop its result. The players are paused
// before they are let go, since another holder of the shared pointer could keep one playing.
void SchitaPostare::opresteFilmeFeed()
{
    ++m_incarcareFilmeFeed;
    for (const QSharedPointer<PlayerFilm> &player : std::as_const(m_playereFilmFeed))
        player->pauza();
    setPlayereFilmFeed({});
    setFilmFeed({});
    setFilmFeedCoperta({});
    setTinteFilmFeed({});
    setCoperteFilmFeed({});
}

void SchitaPostare::incarcaFotografiiFormat(const PostareCampanie &postare, const QString &folderCampanie)
{
    for (auto it = postare.fotografiiFormat.cbegin(); it != postare.fotografiiFormat.cend(); ++it) {
        // The limit counts files, not the photos that could be read.
        for (const QString &cale : it.value().mid(0, maximFotografiiCampanieSchita))
            adaugaFotografieFormat(it.key(), cale, folderCampanie);
    }
}

// The photo joins its set at once, with only an id and a source, and its picture follows later.
// The set therefore keeps the order of the files, whichever finishes decoding first.
void SchitaPostare::adaugaFotografieFormat(Proportie proportie, const QString &cale, const QString &folderCampanie)
{
    // Only the header is read here: the picture is decoded in the photo's task.
    if (!mediaCampanieSchita(folderCampanie, cale) || !imagineCitibila(cale))
        return;
    FotoSchita foto;
    foto.id = QUuid::createUuid();
    foto.peFundal = true;
    foto.sursa = cale;
    FotografiiPeProportie seturi = m_fotografiiFormat;
    seturi[proportie].append(foto);
    setFotografiiFormat(seturi);

    // As with the covers, everything is passed as a parameter because captures would not outlive
    // this function.
    auto sarcina = [](QPointer<SchitaPostare> schita, QUuid id, QString cale, Proportie proportie) -> QCoro::Task<> {
        struct Citita
        {
            std::optional<QImage> afisare;
            std::optional<std::pair<ImaginePregatita, QImage>> pregatita;
        };
        auto lucru = [cale]() -> Citita {
            Citita c;
            c.afisare = citesteImagineAfisare(cale);
            if (!c.afisare)
                return c;
            c.pregatita = ImaginePregatita::pregatesteSiCiteste(cale);
            return c;
        };
        Citita citita = co_await Film::inFundal(std::move(lucru));
        // Asked before the lookup below, because operator[] would create an empty set for a
        // proportion that has been removed.
        if (!schita || !schita->m_fotografiiFormat.contains(proportie))
            co_return;
        FotografiiPeProportie seturi = schita->m_fotografiiFormat;
        QList<FotoSchita> &set = seturi[proportie];
        // Found by id, not by position: photos before it may have been removed during the wait.
        const auto foto = std::find_if(set.begin(), set.end(), [&id](const FotoSchita &f) { return f.id == id; });
        if (foto == set.end())
            co_return;
        if (!citita.afisare) {
            // A file that does not decode after all is left out, as one that does not read.
            set.erase(foto);
            // No empty set stays behind, so a proportion in the map has at least one photo.
            if (set.isEmpty())
                seturi.remove(proportie);
            schita->setFotografiiFormat(seturi);
            co_return;
        }
        foto->imagine = *citita.afisare;
        // The picture could be read for display but not prepared: it stays in the set with its
        // image alone.
        if (!citita.pregatita) {
            schita->setFotografiiFormat(seturi);
            co_return;
        }
        const std::pair<ImaginePregatita, QImage> *rezultat = &*citita.pregatita;
        // Already in its proportion: its crop there is the whole prepared photo.
        foto->pregatita = rezultat->first;
        foto->intreaga = rezultat->second;
        foto->decupaje = {{proportie, rezultat->second}};
        schita->setFotografiiFormat(seturi);
    };
    sarcina(QPointer<SchitaPostare>(this), foto.id, cale, proportie);
}

// Joins the parts in a fixed order, so equal drafts give equal strings. What is not added here,
// such as the publishing mode, does not count as an unsaved change. A variant's missing field and
// an empty one read the same.
QString SchitaPostare::semnatura() const
{
    QStringList parti;
    parti << m_titlu << m_text << m_cuvinte;

    QStringList variante;
    for (Retea retea : cheiSortateSchita(m_variante)) {
        const VariantaText &v = m_variante[retea];
        variante << rawValue(retea) + QLatin1Char('=') + v.titlu.value_or(QString()) + separatorVarianta
                        + v.text.value_or(QString()) + separatorVarianta + v.hashtaguri.value_or(QString());
    }
    parti << variante.join(QLatin1Char(';'));
    parti << reteleSortateSchita(m_alese) << reteleSortateSchita(m_filmPe);

    QStringList fotografii;
    for (const FotoSchita &foto : m_fotografii)
        fotografii << foto.semnatura();
    parti << fotografii.join(QLatin1Char(';'));

    QStringList proportii;
    for (Retea retea : cheiSortateSchita(m_proportiiAlese))
        proportii << rawValue(retea) + QLatin1Char(':') + eticheta(m_proportiiAlese[retea]);
    parti << proportii.join(QLatin1Char(','));

    parti << (m_storyCopertaNoua ? QStringLiteral("coperta") : QString());
    parti << m_sursaFilm.value_or(QString());
    parti << (m_butonGoogle ? m_butonGoogle->tip + (m_butonGoogle->link ? m_butonGoogle->link->toString() : QString())
                            : QString());
    parti << (m_profilGoogle ? m_profilGoogle->join(QLatin1Char(',')) : QString());
    return parti.join(separatorSemnatura);
}

// A draft that did not come from a campaign, or has no recorded signature, has nothing to be
// compared with and counts as unchanged.
bool SchitaPostare::areModificariNesalvate() const
{
    if (!m_dinCampanie || !m_semnaturaSalvata)
        return false;
    return semnatura() != *m_semnaturaSalvata;
}

// Describes the draft in the form of a post, using source paths instead of pictures; photos
// without a source add no path.
InstantaneuPostare SchitaPostare::instantaneu() const
{
    InstantaneuPostare i;
    i.titlu = m_titlu;
    i.text = m_text;
    i.hashtaguri = m_cuvinte;
    i.variante = m_variante;
    const bool foto = m_tip == TipMedia::foto;
    // Empty for a film, so the photo steps below then do nothing.
    const QList<FotoSchita> fotografii = foto ? m_fotografii : QList<FotoSchita>();
    for (const FotoSchita &f : fotografii) {
        if (f.sursa)
            i.fotografii << *f.sursa;
    }
    if (!fotografii.isEmpty()) {
        // The first photo decides the whole-photo and top settings for the entire post.
        i.intreaga = fotografii.first().peFundal;
        i.sus = fotografii.first().sus;
    }
    QSet<Retea> retele;
    for (const FotoSchita &f : fotografii) {
        for (auto it = f.incadrari.cbegin(); it != f.incadrari.cend(); ++it)
            retele.insert(it.key());
    }
    for (Retea retea : retele) {
        // A photo without a framing still takes its place as an empty entry, so later ones do not
        // slide forward: framings on photos 1 and 3 give framing, empty, framing.
        QList<std::optional<Incadrare>> lista;
        bool vreuna = false;
        for (const FotoSchita &f : fotografii) {
            if (f.peFundal || !f.incadrari.contains(retea)) {
                lista << std::nullopt;
                continue;
            }
            Incadrare incadrare = f.incadrari.value(retea);
            // Written for the proportion the network shows now, whatever it was framed for.
            incadrare.proportie = eticheta(proportiaRetelei(retea));
            lista << incadrare;
            vreuna = true;
        }
        // A network whose framings all belong to whole photos would have only empty entries and is
        // left out.
        if (vreuna)
            i.incadrari.insert(retea, lista);
    }
    // Feed films and format photos go only with a photo post. A film post carries its one film,
    // and a cover only when the user's own is in use.
    if (foto) {
        i.filmFeed = m_filmFeed;
        i.filmFeedCoperta = m_filmFeedCoperta;
        for (auto it = m_fotografiiFormat.cbegin(); it != m_fotografiiFormat.cend(); ++it) {
            QStringList surse;
            for (const FotoSchita &f : it.value()) {
                if (f.sursa)
                    surse << *f.sursa;
            }
            if (!surse.isEmpty())
                i.fotografiiFormat.insert(it.key(), surse);
        }
    } else {
        i.film = m_sursaFilm;
        if (m_folosesteProprie)
            i.copertaFilm = m_sursaCoperta;
    }
    i.filmVertical = m_orientare == OrientareVideo::vertical;
    i.buton = m_butonGoogle;
    i.profilGoogle = m_profilGoogle;
    return i;
}
