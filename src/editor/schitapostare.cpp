/*
 * Stores the draft's fields and announces their changes. The setters go through atribuie, which
 * compares, stores and then emits, so a slot reads the new value; the comparison function passed
 * in decides what counts as a change. Setters of heavy media also arrange for the release of what
 * leaves, and setVideo rebuilds the preview player as its last step. Edits to the photo list
 * change a copy and hand it to setFotografii, so one signal covers the whole edit. The remaining
 * methods answer from the fields whether the draft has content, is ready, or has a story or feed
 * film.
 */
#include "editor/schitapostare.h"

#include "model/proportiiretele.h"

#include "platform/eliberare.h"
#include "platform/film/film.h"
#include "platform/film/infundal.h"
#include "platform/timp.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

namespace {

template<typename T>
bool schitaEgal(const T &a, const T &b)
{
    return a == b;
}

// For fields whose setter must notify even when handed the value it already has.
template<typename T>
bool schitaNiciodataEgal(const T &, const T &)
{
    return false;
}

// QImage copies share a cache key until one is modified, so this costs no pixel comparison. The
// same file decoded twice gives two keys and counts as a change.
bool schitaAceeasiImagine(const std::optional<QImage> &a, const std::optional<QImage> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->cacheKey() == b->cacheKey();
}

bool schitaAceleasiImagini(const QList<QImage> &a, const QList<QImage> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QImage &x, const QImage &y) { return x.cacheKey() == y.cacheKey(); });
}

// QMap iterates in key order, so equal maps line up pair by pair; maps of different length compare
// unequal.
bool schitaAceleasiImaginiPeChei(const ImaginiPeFisier &a, const ImaginiPeFisier &b)
{
    return std::equal(a.keyValueBegin(), a.keyValueEnd(), b.keyValueBegin(), b.keyValueEnd(),
                      [](const auto &x, const auto &y) { return x.first == y.first && x.second.cacheKey() == y.second.cacheKey(); });
}

// Counts photos across all proportions, so a set that shrinks is noticed even when the number of
// sets stays the same.
qsizetype numarFotografiiFormatSchita(const FotografiiPeProportie &fotografii)
{
    qsizetype numar = 0;
    for (const QList<FotoSchita> &set : fotografii)
        numar += set.size();
    return numar;
}

bool schitaAcelasiPlayer(const QSharedPointer<PlayerFilm> &a, const QSharedPointer<PlayerFilm> &b)
{
    return a.data() == b.data();
}

bool schitaAceiasiPlayeriPeChei(const PlayerePeFisier &a, const PlayerePeFisier &b)
{
    return std::equal(a.keyValueBegin(), a.keyValueEnd(), b.keyValueBegin(), b.keyValueEnd(),
                      [](const auto &x, const auto &y) { return x.first == y.first && x.second.data() == y.second.data(); });
}

} // namespace

// Adding 30 minutes and taking the next whole hour keeps the result more than 30 minutes ahead:
// 14:29 becomes 14:59 and gives 15:00, while 14:30 becomes 15:00 and gives 16:00.
QDateTime momentImplicit(const QDateTime &acum)
{
    // The whole hour after it on the wall clock: the moment itself never qualifies, even when it
    // falls on a whole hour.
    const QDateTime peste = acum.addSecs(1800).toLocalTime();
    const int ora = peste.time().hour();
    // From 23:00 on, the next hour belongs to the following day: 23:10 becomes 23:40, so the date
    // moves on and (23 + 1) % 24 gives 0:00.
    const QDate zi = ora == 23 ? peste.date().addDays(1) : peste.date();
    if (const auto moment = Timp::momentLocal(zi, QTime((ora + 1) % 24, 0)))
        return *moment;
    // Reached only when no local moment can be formed for that day and hour; the given time is
    // then proposed unchanged.
    return acum;
}

std::optional<QDateTime> dataModificareCampanie(const QString &folderCampanie)
{
    const QFileInfo info(QDir(folderCampanie).filePath(QStringLiteral("campanie.json")));
    if (!info.exists())
        return std::nullopt;
    const QDateTime data = info.lastModified();
    if (!data.isValid())
        return std::nullopt;
    return data;
}

// The starting moment and networks are set directly in the fields, so construction emits no change
// signals.
SchitaPostare::SchitaPostare(const QDateTime &acum, QObject *parinte)
    : QObject(parinte)
    , m_cand(momentImplicit(acum))
    , m_alese{Retea::facebook, Retea::instagram, Retea::linkedin, Retea::googleBusiness}
{
}

SchitaPostare::~SchitaPostare() = default;

// The value is stored even when it counts as equal; only the signal is held back. The comparison
// must come before the move, which empties the copy, and the signal after it, so that slots see
// the new value.
template<typename T>
void SchitaPostare::atribuie(T &camp, const T &valoare, void (SchitaPostare::*semnal)(), bool (*egal)(const T &, const T &))
{
    // A copy first: the value may be a reference to the very field it replaces.
    T nou = valoare;
    const bool neschimbat = egal(camp, nou);
    camp = std::move(nou);
    if (!neschimbat)
        emit(this->*semnal)();
}

// Switching the kind clears nothing: photos, story and film stay in their fields, and methods such
// as areStory and areFilmFeed check the kind when asked.
void SchitaPostare::setTip(TipMedia tip)
{
    atribuie(m_tip, tip, &SchitaPostare::tipChanged, schitaEgal);
}

void SchitaPostare::setOrientare(OrientareVideo orientare)
{
    atribuie(m_orientare, orientare, &SchitaPostare::orientareChanged, schitaEgal);
}

void SchitaPostare::setMod(ModPublicare mod)
{
    atribuie(m_mod, mod, &SchitaPostare::modChanged, schitaEgal);
}

void SchitaPostare::setCampanieAleasa(const std::optional<QString> &campanieAleasa)
{
    atribuie(m_campanieAleasa, campanieAleasa, &SchitaPostare::campanieAleasaChanged, schitaEgal);
}

// QDateTime compares moments, not time zones, so 14:00 UTC replaced by 16:00 at UTC+2 is stored
// without a signal.
void SchitaPostare::setCand(const QDateTime &cand)
{
    atribuie(m_cand, cand, &SchitaPostare::candChanged, schitaEgal);
}

void SchitaPostare::setAlese(const QSet<Retea> &alese)
{
    atribuie(m_alese, alese, &SchitaPostare::aleseChanged, schitaEgal);
}

void SchitaPostare::setFotografii(const QList<FotoSchita> &fotografii)
{
    // Photos leaving the draft take their decoded pictures, crops and prepared copies with them:
    // twenty photos are hundreds of megabytes, let go of off the window's thread.
    QList<FotoSchita> plecate = fotografii.size() < m_fotografii.size() ? m_fotografii : QList<FotoSchita>();
    atribuie(m_fotografii, fotografii, &SchitaPostare::fotografiiChanged, schitaNiciodataEgal);
    if (!plecate.isEmpty())
        Eliberare::dupaEliberareMare(std::move(plecate));
}

// The id is not checked against the photo list; fotografiaAratata falls back to the first photo
// when nothing matches.
void SchitaPostare::setFotoAratata(const std::optional<QUuid> &fotoAratata)
{
    atribuie(m_fotoAratata, fotoAratata, &SchitaPostare::fotoAratataChanged, schitaEgal);
}

void SchitaPostare::setButonGoogle(const std::optional<ButonGoogle> &butonGoogle)
{
    atribuie(m_butonGoogle, butonGoogle, &SchitaPostare::butonGoogleChanged, schitaEgal);
}

void SchitaPostare::setDinCampanie(const LegaturaCampanie &dinCampanie)
{
    atribuie(m_dinCampanie, dinCampanie, &SchitaPostare::dinCampanieChanged, schitaNiciodataEgal);
}

void SchitaPostare::setCampanieCitita(const std::optional<QDateTime> &campanieCitita)
{
    atribuie(m_campanieCitita, campanieCitita, &SchitaPostare::campanieCititaChanged, schitaEgal);
}

void SchitaPostare::setPostareDirecta(const LegaturaCampanie &postareDirecta)
{
    atribuie(m_postareDirecta, postareDirecta, &SchitaPostare::postareDirectaChanged, schitaNiciodataEgal);
}

// Stored as given; incadrariPentruCampanie uses it as its number of slots and reads a negative
// value as zero.
void SchitaPostare::setFotografiiCampanie(int fotografiiCampanie)
{
    atribuie(m_fotografiiCampanie, fotografiiCampanie, &SchitaPostare::fotografiiCampanieChanged, schitaEgal);
}

void SchitaPostare::setStory(const std::optional<QString> &story)
{
    atribuie(m_story, story, &SchitaPostare::storyChanged, schitaEgal);
}

void SchitaPostare::setStoryCoperta(const std::optional<QString> &storyCoperta)
{
    atribuie(m_storyCoperta, storyCoperta, &SchitaPostare::storyCopertaChanged, schitaEgal);
}

// No value and an empty list are different here, so going from one to the other notifies.
void SchitaPostare::setProfilGoogle(const std::optional<QStringList> &profilGoogle)
{
    atribuie(m_profilGoogle, profilGoogle, &SchitaPostare::profilGoogleChanged, schitaEgal);
}

void SchitaPostare::setFilmPe(const QSet<Retea> &filmPe)
{
    atribuie(m_filmPe, filmPe, &SchitaPostare::filmPeChanged, schitaEgal);
}

void SchitaPostare::setFilmInitial(const QSet<Retea> &filmInitial)
{
    atribuie(m_filmInitial, filmInitial, &SchitaPostare::filmInitialChanged, schitaEgal);
}

void SchitaPostare::setReteleInitiale(const QSet<Retea> &reteleInitiale)
{
    atribuie(m_reteleInitiale, reteleInitiale, &SchitaPostare::reteleInitialeChanged, schitaEgal);
}

// The targets in m_tinteFilmFeed are not recomputed here, so areFilmFeed goes on answering from
// the old ones until setTinteFilmFeed is called.
void SchitaPostare::setFilmFeed(const FisierePeProportie &filmFeed)
{
    atribuie(m_filmFeed, filmFeed, &SchitaPostare::filmFeedChanged, schitaEgal);
}

void SchitaPostare::setFilmFeedCoperta(const FisierePeProportie &filmFeedCoperta)
{
    atribuie(m_filmFeedCoperta, filmFeedCoperta, &SchitaPostare::filmFeedCopertaChanged, schitaEgal);
}

void SchitaPostare::setTinteFilmFeed(const TintePeRetea &tinteFilmFeed)
{
    atribuie(m_tinteFilmFeed, tinteFilmFeed, &SchitaPostare::tinteFilmFeedChanged, schitaEgal);
}

// Keys are the cover paths that m_filmFeedCoperta records by proportion; copertaFilmFeed needs
// both maps to find a picture.
void SchitaPostare::setCoperteFilmFeed(const ImaginiPeFisier &coperteFilmFeed)
{
    atribuie(m_coperteFilmFeed, coperteFilmFeed, &SchitaPostare::coperteFilmFeedChanged, schitaAceleasiImaginiPeChei);
}

void SchitaPostare::setPlayereFilmFeed(const PlayerePeFisier &playereFilmFeed)
{
    if (playereFilmFeed.size() < m_playereFilmFeed.size())
        Eliberare::dupaEliberareMare();
    atribuie(m_playereFilmFeed, playereFilmFeed, &SchitaPostare::playereFilmFeedChanged, schitaAceiasiPlayeriPeChei);
}

void SchitaPostare::setFotografiiFormat(const FotografiiPeProportie &fotografiiFormat)
{
    FotografiiPeProportie plecate;
    // Sets of 5 and 3 photos count 8; replacing them with one set of 6 is a drop, so the old sets
    // are kept for release after the assignment.
    if (numarFotografiiFormatSchita(fotografiiFormat) < numarFotografiiFormatSchita(m_fotografiiFormat))
        plecate = m_fotografiiFormat;
    atribuie(m_fotografiiFormat, fotografiiFormat, &SchitaPostare::fotografiiFormatChanged, schitaNiciodataEgal);
    if (!plecate.isEmpty())
        Eliberare::dupaEliberareMare(std::move(plecate));
}

void SchitaPostare::setStoryCopertaNoua(const std::optional<QImage> &storyCopertaNoua)
{
    atribuie(m_storyCopertaNoua, storyCopertaNoua, &SchitaPostare::storyCopertaNouaChanged, schitaAceeasiImagine);
}

void SchitaPostare::setStoryAlegeCoperta(bool storyAlegeCoperta)
{
    atribuie(m_storyAlegeCoperta, storyAlegeCoperta, &SchitaPostare::storyAlegeCopertaChanged, schitaEgal);
}

void SchitaPostare::setStoryBanda(const QList<QImage> &storyBanda)
{
    atribuie(m_storyBanda, storyBanda, &SchitaPostare::storyBandaChanged, schitaAceleasiImagini);
}

void SchitaPostare::setStoryDurata(double storyDurata)
{
    atribuie(m_storyDurata, storyDurata, &SchitaPostare::storyDurataChanged, schitaEgal);
}

// Doubles are compared exactly, so the smallest difference notifies.
void SchitaPostare::setStorySecunda(double storySecunda)
{
    atribuie(m_storySecunda, storySecunda, &SchitaPostare::storySecundaChanged, schitaEgal);
}

void SchitaPostare::setSursaFilm(const std::optional<QString> &sursaFilm)
{
    atribuie(m_sursaFilm, sursaFilm, &SchitaPostare::sursaFilmChanged, schitaEgal);
}

void SchitaPostare::setSursaCoperta(const std::optional<QString> &sursaCoperta)
{
    atribuie(m_sursaCoperta, sursaCoperta, &SchitaPostare::sursaCopertaChanged, schitaEgal);
}

void SchitaPostare::setVariante(const VariantePeRetea &variante)
{
    atribuie(m_variante, variante, &SchitaPostare::varianteChanged, schitaEgal);
}

void SchitaPostare::setCadruVideo(const std::optional<QImage> &cadruVideo)
{
    atribuie(m_cadruVideo, cadruVideo, &SchitaPostare::cadruVideoChanged, schitaAceeasiImagine);
}

// Framings are stored as they come, with no clamping to the film frame at this point.
void SchitaPostare::setIncadrariFilm(const IncadrariPeRetea &incadrariFilm)
{
    atribuie(m_incadrariFilm, incadrariFilm, &SchitaPostare::incadrariFilmChanged, schitaEgal);
}

// A null QString equals an empty one, so replacing one with the other sends no signal.
void SchitaPostare::setTitlu(const QString &titlu)
{
    atribuie(m_titlu, titlu, &SchitaPostare::titluChanged, schitaEgal);
}

void SchitaPostare::setText(const QString &text)
{
    atribuie(m_text, text, &SchitaPostare::textChanged, schitaEgal);
}

void SchitaPostare::setCuvinte(const QString &cuvinte)
{
    atribuie(m_cuvinte, cuvinte, &SchitaPostare::cuvinteChanged, schitaEgal);
}

void SchitaPostare::setInEditare(const std::optional<Retea> &inEditare)
{
    atribuie(m_inEditare, inEditare, &SchitaPostare::inEditareChanged, schitaEgal);
}

void SchitaPostare::setSeIncarca(bool seIncarca)
{
    atribuie(m_seIncarca, seIncarca, &SchitaPostare::seIncarcaChanged, schitaEgal);
}

void SchitaPostare::setEroareMaterial(const std::optional<QString> &eroareMaterial)
{
    atribuie(m_eroareMaterial, eroareMaterial, &SchitaPostare::eroareMaterialChanged, schitaEgal);
}

void SchitaPostare::setVideo(const std::optional<VideoPregatit> &video)
{
    // Release is asked for only when a film goes away or another file takes its place, not when
    // details of the same file are updated.
    if (m_video && (!video || video->fisier != m_video->fisier))
        Eliberare::dupaEliberareMare();
    atribuie(m_video, video, &SchitaPostare::videoChanged, schitaNiciodataEgal);
    // Must follow the assignment, since refaPlayerul reads the new film from m_video. Slots of
    // videoChanged run before it and still see the previous player.
    refaPlayerul();
}

void SchitaPostare::setPlayerPrevizualizare(const QSharedPointer<PlayerFilm> &playerPrevizualizare)
{
    atribuie(m_playerPrevizualizare, playerPrevizualizare, &SchitaPostare::playerPrevizualizareChanged, schitaAcelasiPlayer);
}

void SchitaPostare::setCopertaProprie(const std::optional<QImage> &copertaProprie)
{
    atribuie(m_copertaProprie, copertaProprie, &SchitaPostare::copertaProprieChanged, schitaAceeasiImagine);
}

void SchitaPostare::setFolosesteProprie(bool folosesteProprie)
{
    atribuie(m_folosesteProprie, folosesteProprie, &SchitaPostare::folosesteProprieChanged, schitaEgal);
}

void SchitaPostare::setCopertaCadru(const std::optional<QImage> &copertaCadru)
{
    atribuie(m_copertaCadru, copertaCadru, &SchitaPostare::copertaCadruChanged, schitaAceeasiImagine);
}

void SchitaPostare::setSecundaCoperta(double secundaCoperta)
{
    atribuie(m_secundaCoperta, secundaCoperta, &SchitaPostare::secundaCopertaChanged, schitaEgal);
}

void SchitaPostare::setBanda(const QList<QImage> &banda)
{
    atribuie(m_banda, banda, &SchitaPostare::bandaChanged, schitaAceleasiImagini);
}

void SchitaPostare::setCaStory(bool caStory)
{
    atribuie(m_caStory, caStory, &SchitaPostare::caStoryChanged, schitaEgal);
}

void SchitaPostare::setSemnaturaSalvata(const std::optional<QString> &semnaturaSalvata)
{
    atribuie(m_semnaturaSalvata, semnaturaSalvata, &SchitaPostare::semnaturaSalvataChanged, schitaEgal);
}

// Choices are not checked against what a network allows; proportiaRetelei does that on each read.
void SchitaPostare::setProportiiAlese(const ProportiiPeRetea &proportiiAlese)
{
    atribuie(m_proportiiAlese, proportiiAlese, &SchitaPostare::proportiiAleseChanged, schitaEgal);
}

QList<FotoSchitaDate> SchitaPostare::fotografii() const
{
    // Builds the base part of each photo only, so the saved drafts and campaign writers receive no
    // decoded pictures or crops.
    return QList<FotoSchitaDate>(m_fotografii.begin(), m_fotografii.end());
}

// Changes one entry in place and emits even when the proportion is the same, unlike
// setProportiiAlese.
void SchitaPostare::schimbaProportie(Retea retea, Proportie proportie)
{
    m_proportiiAlese.insert(retea, proportie);
    emit proportiiAleseChanged();
}

// Only media, texts and the campaign link count; chosen networks, proportions and the publishing
// moment do not make a draft non-empty.
bool SchitaPostare::areContinut() const
{
    return !m_fotografii.isEmpty() || m_video.has_value() || m_dinCampanie.has_value() || m_story.has_value()
           || !m_titlu.isEmpty() || !m_text.isEmpty() || !m_cuvinte.isEmpty();
}

bool SchitaPostare::fotografiileSuntGata() const
{
    if (m_fotografii.isEmpty())
        return false;
    const auto gata = [](const QList<FotoSchita> &lista) {
        return std::all_of(lista.begin(), lista.end(), [](const FotoSchita &f) { return f.pregatitaSiDecupata(); });
    };
    if (!gata(m_fotografii))
        return false;
    // Iterating the map yields its photo lists. With no format sets this is true, so the draft's
    // own photos decide alone.
    return std::all_of(m_fotografiiFormat.begin(), m_fotografiiFormat.end(), gata);
}

bool SchitaPostare::areStory() const
{
    return m_tip == TipMedia::foto && m_story.has_value();
}

bool SchitaPostare::areFilmFeed(Retea retea) const
{
    return m_tip == TipMedia::foto && m_tinteFilmFeed.contains(retea);
}

// A marked id that is no longer in the list is treated like no mark at all.
std::optional<FotoSchita> SchitaPostare::fotografiaAratata() const
{
    if (m_fotografii.isEmpty())
        return std::nullopt;
    if (m_fotoAratata) {
        for (const FotoSchita &foto : m_fotografii) {
            if (foto.id == *m_fotoAratata)
                return foto;
        }
    }
    return m_fotografii.first();
}

void SchitaPostare::stergeFotografia(const QUuid &id)
{
    QList<FotoSchita> ramase = m_fotografii;
    ramase.removeIf([&id](const FotoSchita &foto) { return foto.id == id; });
    // The list is replaced before the mark, so the first photo picked below is one that remains.
    // In between, slots of fotografiiChanged may find a mark without a photo, which
    // fotografiaAratata covers by giving the first.
    setFotografii(ramase);
    if (!m_fotoAratata || *m_fotoAratata != id)
        return;
    // After the last photo is removed there is nothing to mark, and the mark is cleared.
    setFotoAratata(m_fotografii.isEmpty() ? std::nullopt : std::optional<QUuid>(m_fotografii.first().id));
}

// Swaps two photos rather than shifting those in between: moving A by 2 in A, B, C, D gives C, B,
// A, D. A target outside the list changes nothing. The shown photo stays the same, as it is marked
// by id.
void SchitaPostare::mutaFotografia(const QUuid &id, int deplasare)
{
    const auto gasita = std::find_if(m_fotografii.begin(), m_fotografii.end(),
                                     [&id](const FotoSchita &foto) { return foto.id == id; });
    if (gasita == m_fotografii.end())
        return;
    const qsizetype i = gasita - m_fotografii.begin();
    const qsizetype j = i + deplasare;
    if (j < 0 || j >= m_fotografii.size())
        return;
    QList<FotoSchita> noua = m_fotografii;
    noua.swapItemsAt(i, j);
    setFotografii(noua);
}

QList<Proportie> SchitaPostare::proportiiPermise(Retea retea) const
{
    // The leading :: reaches the free function; without it the member of the same name would hide
    // it.
    return ::proportiiPermise(retea, m_tip);
}

void SchitaPostare::refaPlayerul()
{
    // Others may still hold the shared pointer, so dropping it here does not guarantee that the
    // old player stops; it is paused first.
    if (m_playerPrevizualizare)
        m_playerPrevizualizare->pauza();
    if (!m_video) {
        setPlayerPrevizualizare({});
        return;
    }
    // With deleteLater the last owner to let go only schedules the deletion, so a player released
    // during one of its own signals is not destroyed in the middle of it.
    QSharedPointer<PlayerFilm> player(new PlayerFilm(m_video->fisier), &QObject::deleteLater);
    player->porneste();
    setPlayerPrevizualizare(player);
}

#include "moc_schitapostare.cpp"
