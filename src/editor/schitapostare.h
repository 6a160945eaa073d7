#pragma once

#include "editor/modpublicare.h"
#include "model/campanie.h"
#include "model/instantaneupostare.h"
#include "model/proportie.h"
#include "model/retea.h"
#include "model/schita.h"
#include "model/tipmedia.h"
#include "platform/film/playerfilm.h"
#include "publishing/imaginepregatita.h"
#include "publishing/videopregatit.h"
#include "scheduling/plecareretele.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// One photo of the draft. The crops and the whole prepared picture exist once the photo has been
// prepared; until then only `imagine`, read from the file, is there to show.
struct FotoSchita : FotoSchitaDate
{
    QImage imagine;
    std::optional<ImaginePregatita> pregatita;
    // The prepared picture cut once for every proportion (padded instead of cut when it goes out
    // on a background).
    QMap<Proportie, QImage> decupaje;
    std::optional<QImage> intreaga;
    // Where the eye goes, in unit coordinates from the top-left corner; crops centre on it.
    QRectF zona{0, 0, 1, 1};
    // Crops touch the top edge instead of centring on `zona`.
    bool sus = false;
    // Position in the campaign post the photo came from.
    std::optional<int> indexCampanie;

    bool pregatitaSiDecupata() const { return pregatita.has_value() && !decupaje.isEmpty(); }

    // The source path, "#", then "network:x-y-zoom" of each stored framing in network-name order.
    // Two photos with the same file and framings give the same text in every locale.
    QString semnatura() const;
};

// The campaign folder and post id a draft is tied to.
using LegaturaCampanie = std::optional<std::pair<QString, QString>>;
using FisierePeProportie = QMap<Proportie, QString>;
using TintePeRetea = QMap<Retea, QString>;
using ImaginiPeFisier = QMap<QString, QImage>;
using PlayerePeFisier = QMap<QString, QSharedPointer<PlayerFilm>>;
using FotografiiPeProportie = QMap<Proportie, QList<FotoSchita>>;
using VariantePeRetea = QMap<Retea, VariantaText>;
using IncadrariPeRetea = QMap<Retea, Incadrare>;
using ProportiiPeRetea = QMap<Retea, Proportie>;
using IncadrariCampanie = QMap<Retea, QList<std::optional<Incadrare>>>;

// The post being edited on a business page: its media, texts, networks, proportions and framings,
// and the campaign post it came from. Lives on the GUI thread. A setter that is handed a value
// equal to the stored one tells nobody; images compare by identity (cache key) and players by
// pointer. The photo lists, the campaign links and the film always notify, since a photo inside
// them can change while the list stays the same.
class SchitaPostare : public QObject, public EditareSchita
{
    Q_OBJECT
    Q_PROPERTY(TipMedia tip READ tip WRITE setTip NOTIFY tipChanged)
    Q_PROPERTY(OrientareVideo orientare READ orientare WRITE setOrientare NOTIFY orientareChanged)
    Q_PROPERTY(ModPublicare mod READ mod WRITE setMod NOTIFY modChanged)
    Q_PROPERTY(std::optional<QString> campanieAleasa READ campanieAleasa WRITE setCampanieAleasa NOTIFY campanieAleasaChanged)
    Q_PROPERTY(QDateTime cand READ cand WRITE setCand NOTIFY candChanged)
    Q_PROPERTY(QSet<Retea> alese READ alese WRITE setAlese NOTIFY aleseChanged)
    Q_PROPERTY(QList<FotoSchita> fotografii READ listaFotografii WRITE setFotografii NOTIFY fotografiiChanged)
    Q_PROPERTY(std::optional<QUuid> fotoAratata READ fotoAratata WRITE setFotoAratata NOTIFY fotoAratataChanged)
    Q_PROPERTY(std::optional<ButonGoogle> butonGoogle READ butonGoogle WRITE setButonGoogle NOTIFY butonGoogleChanged)
    Q_PROPERTY(LegaturaCampanie dinCampanie READ dinCampanie WRITE setDinCampanie NOTIFY dinCampanieChanged)
    Q_PROPERTY(std::optional<QDateTime> campanieCitita READ campanieCitita WRITE setCampanieCitita NOTIFY campanieCititaChanged)
    Q_PROPERTY(LegaturaCampanie postareDirecta READ postareDirecta WRITE setPostareDirecta NOTIFY postareDirectaChanged)
    Q_PROPERTY(int fotografiiCampanie READ fotografiiCampanie WRITE setFotografiiCampanie NOTIFY fotografiiCampanieChanged)
    Q_PROPERTY(std::optional<QString> story READ story WRITE setStory NOTIFY storyChanged)
    Q_PROPERTY(std::optional<QString> storyCoperta READ storyCoperta WRITE setStoryCoperta NOTIFY storyCopertaChanged)
    Q_PROPERTY(std::optional<QStringList> profilGoogle READ profilGoogle WRITE setProfilGoogle NOTIFY profilGoogleChanged)
    Q_PROPERTY(QSet<Retea> filmPe READ filmPe WRITE setFilmPe NOTIFY filmPeChanged)
    Q_PROPERTY(QSet<Retea> filmInitial READ filmInitial WRITE setFilmInitial NOTIFY filmInitialChanged)
    Q_PROPERTY(QSet<Retea> reteleInitiale READ reteleInitiale WRITE setReteleInitiale NOTIFY reteleInitialeChanged)
    Q_PROPERTY(FisierePeProportie filmFeed READ filmFeed WRITE setFilmFeed NOTIFY filmFeedChanged)
    Q_PROPERTY(FisierePeProportie filmFeedCoperta READ filmFeedCoperta WRITE setFilmFeedCoperta NOTIFY filmFeedCopertaChanged)
    Q_PROPERTY(TintePeRetea tinteFilmFeed READ tinteFilmFeed WRITE setTinteFilmFeed NOTIFY tinteFilmFeedChanged)
    Q_PROPERTY(ImaginiPeFisier coperteFilmFeed READ coperteFilmFeed WRITE setCoperteFilmFeed NOTIFY coperteFilmFeedChanged)
    Q_PROPERTY(PlayerePeFisier playereFilmFeed READ playereFilmFeed WRITE setPlayereFilmFeed NOTIFY playereFilmFeedChanged)
    Q_PROPERTY(FotografiiPeProportie fotografiiFormat READ fotografiiFormat WRITE setFotografiiFormat NOTIFY fotografiiFormatChanged)
    Q_PROPERTY(std::optional<QImage> storyCopertaNoua READ storyCopertaNoua WRITE setStoryCopertaNoua NOTIFY storyCopertaNouaChanged)
    Q_PROPERTY(bool storyAlegeCoperta READ storyAlegeCoperta WRITE setStoryAlegeCoperta NOTIFY storyAlegeCopertaChanged)
    Q_PROPERTY(QList<QImage> storyBanda READ storyBanda WRITE setStoryBanda NOTIFY storyBandaChanged)
    Q_PROPERTY(double storyDurata READ storyDurata WRITE setStoryDurata NOTIFY storyDurataChanged)
    Q_PROPERTY(double storySecunda READ storySecunda WRITE setStorySecunda NOTIFY storySecundaChanged)
    Q_PROPERTY(std::optional<QString> sursaFilm READ sursaFilm WRITE setSursaFilm NOTIFY sursaFilmChanged)
    Q_PROPERTY(std::optional<QString> sursaCoperta READ sursaCoperta WRITE setSursaCoperta NOTIFY sursaCopertaChanged)
    Q_PROPERTY(VariantePeRetea variante READ variante WRITE setVariante NOTIFY varianteChanged)
    Q_PROPERTY(std::optional<QImage> cadruVideo READ cadruVideo WRITE setCadruVideo NOTIFY cadruVideoChanged)
    Q_PROPERTY(IncadrariPeRetea incadrariFilm READ incadrariFilm WRITE setIncadrariFilm NOTIFY incadrariFilmChanged)
    Q_PROPERTY(QString titlu READ titlu WRITE setTitlu NOTIFY titluChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString cuvinte READ cuvinte WRITE setCuvinte NOTIFY cuvinteChanged)
    Q_PROPERTY(std::optional<Retea> inEditare READ inEditare WRITE setInEditare NOTIFY inEditareChanged)
    Q_PROPERTY(bool seIncarca READ seIncarca WRITE setSeIncarca NOTIFY seIncarcaChanged)
    Q_PROPERTY(std::optional<QString> eroareMaterial READ eroareMaterial WRITE setEroareMaterial NOTIFY eroareMaterialChanged)
    Q_PROPERTY(std::optional<VideoPregatit> video READ video WRITE setVideo NOTIFY videoChanged)
    Q_PROPERTY(QSharedPointer<PlayerFilm> playerPrevizualizare READ playerPrevizualizare WRITE setPlayerPrevizualizare NOTIFY playerPrevizualizareChanged)
    Q_PROPERTY(std::optional<QImage> copertaProprie READ copertaProprie WRITE setCopertaProprie NOTIFY copertaProprieChanged)
    Q_PROPERTY(bool folosesteProprie READ folosesteProprie WRITE setFolosesteProprie NOTIFY folosesteProprieChanged)
    Q_PROPERTY(std::optional<QImage> copertaCadru READ copertaCadru WRITE setCopertaCadru NOTIFY copertaCadruChanged)
    Q_PROPERTY(double secundaCoperta READ secundaCoperta WRITE setSecundaCoperta NOTIFY secundaCopertaChanged)
    Q_PROPERTY(QList<QImage> banda READ banda WRITE setBanda NOTIFY bandaChanged)
    Q_PROPERTY(bool caStory READ caStory WRITE setCaStory NOTIFY caStoryChanged)
    Q_PROPERTY(std::optional<QString> semnaturaSalvata READ semnaturaSalvata WRITE setSemnaturaSalvata NOTIFY semnaturaSalvataChanged)
    Q_PROPERTY(ProportiiPeRetea proportiiAlese READ proportiiAlese WRITE setProportiiAlese NOTIFY proportiiAleseChanged)

public:
    // `acum` fixes the proposed publishing moment: the next whole hour more than 30 minutes
    // ahead.
    explicit SchitaPostare(const QDateTime &acum = QDateTime::currentDateTime(), QObject *parinte = nullptr);
    ~SchitaPostare() override;

    TipMedia tip() const { return m_tip; }
    OrientareVideo orientare() const { return m_orientare; }
    ModPublicare mod() const { return m_mod; }
    const std::optional<QString> &campanieAleasa() const { return m_campanieAleasa; }
    const QDateTime &cand() const { return m_cand; }
    QSet<Retea> alese() const override { return m_alese; }
    const QList<FotoSchita> &listaFotografii() const { return m_fotografii; }
    const std::optional<QUuid> &fotoAratata() const { return m_fotoAratata; }
    const std::optional<ButonGoogle> &butonGoogle() const { return m_butonGoogle; }
    LegaturaCampanie dinCampanie() const override { return m_dinCampanie; }
    const std::optional<QDateTime> &campanieCitita() const { return m_campanieCitita; }
    const LegaturaCampanie &postareDirecta() const { return m_postareDirecta; }
    int fotografiiCampanie() const { return m_fotografiiCampanie; }
    const std::optional<QString> &story() const { return m_story; }
    const std::optional<QString> &storyCoperta() const { return m_storyCoperta; }
    const std::optional<QStringList> &profilGoogle() const { return m_profilGoogle; }
    const QSet<Retea> &filmPe() const { return m_filmPe; }
    const QSet<Retea> &filmInitial() const { return m_filmInitial; }
    const QSet<Retea> &reteleInitiale() const { return m_reteleInitiale; }
    const FisierePeProportie &filmFeed() const { return m_filmFeed; }
    const FisierePeProportie &filmFeedCoperta() const { return m_filmFeedCoperta; }
    const TintePeRetea &tinteFilmFeed() const { return m_tinteFilmFeed; }
    const ImaginiPeFisier &coperteFilmFeed() const { return m_coperteFilmFeed; }
    const PlayerePeFisier &playereFilmFeed() const { return m_playereFilmFeed; }
    const FotografiiPeProportie &fotografiiFormat() const { return m_fotografiiFormat; }
    const std::optional<QImage> &storyCopertaNoua() const { return m_storyCopertaNoua; }
    bool storyAlegeCoperta() const { return m_storyAlegeCoperta; }
    const QList<QImage> &storyBanda() const { return m_storyBanda; }
    double storyDurata() const { return m_storyDurata; }
    double storySecunda() const { return m_storySecunda; }
    std::optional<QString> sursaFilm() const override { return m_sursaFilm; }
    const std::optional<QString> &sursaCoperta() const { return m_sursaCoperta; }
    VariantePeRetea variante() const override { return m_variante; }
    const std::optional<QImage> &cadruVideo() const { return m_cadruVideo; }
    const IncadrariPeRetea &incadrariFilm() const { return m_incadrariFilm; }
    QString titlu() const override { return m_titlu; }
    QString text() const override { return m_text; }
    QString cuvinte() const override { return m_cuvinte; }
    const std::optional<Retea> &inEditare() const { return m_inEditare; }
    bool seIncarca() const { return m_seIncarca; }
    const std::optional<QString> &eroareMaterial() const { return m_eroareMaterial; }
    const std::optional<VideoPregatit> &video() const { return m_video; }
    const QSharedPointer<PlayerFilm> &playerPrevizualizare() const { return m_playerPrevizualizare; }
    const std::optional<QImage> &copertaProprie() const { return m_copertaProprie; }
    bool folosesteProprie() const { return m_folosesteProprie; }
    const std::optional<QImage> &copertaCadru() const { return m_copertaCadru; }
    double secundaCoperta() const { return m_secundaCoperta; }
    const QList<QImage> &banda() const { return m_banda; }
    bool caStory() const { return m_caStory; }
    const std::optional<QString> &semnaturaSalvata() const { return m_semnaturaSalvata; }
    ProportiiPeRetea proportiiAlese() const override { return m_proportiiAlese; }

    void setTip(TipMedia tip);
    void setOrientare(OrientareVideo orientare);
    void setMod(ModPublicare mod);
    void setCampanieAleasa(const std::optional<QString> &campanieAleasa);
    void setCand(const QDateTime &cand);
    void setAlese(const QSet<Retea> &alese);
    void setFotografii(const QList<FotoSchita> &fotografii);
    void setFotoAratata(const std::optional<QUuid> &fotoAratata);
    void setButonGoogle(const std::optional<ButonGoogle> &butonGoogle);
    void setDinCampanie(const LegaturaCampanie &dinCampanie);
    void setCampanieCitita(const std::optional<QDateTime> &campanieCitita);
    void setPostareDirecta(const LegaturaCampanie &postareDirecta);
    void setFotografiiCampanie(int fotografiiCampanie);
    void setStory(const std::optional<QString> &story);
    void setStoryCoperta(const std::optional<QString> &storyCoperta);
    void setProfilGoogle(const std::optional<QStringList> &profilGoogle);
    void setFilmPe(const QSet<Retea> &filmPe);
    void setFilmInitial(const QSet<Retea> &filmInitial);
    void setReteleInitiale(const QSet<Retea> &reteleInitiale);
    void setFilmFeed(const FisierePeProportie &filmFeed);
    void setFilmFeedCoperta(const FisierePeProportie &filmFeedCoperta);
    void setTinteFilmFeed(const TintePeRetea &tinteFilmFeed);
    void setCoperteFilmFeed(const ImaginiPeFisier &coperteFilmFeed);
    void setPlayereFilmFeed(const PlayerePeFisier &playereFilmFeed);
    void setFotografiiFormat(const FotografiiPeProportie &fotografiiFormat);
    void setStoryCopertaNoua(const std::optional<QImage> &storyCopertaNoua);
    void setStoryAlegeCoperta(bool storyAlegeCoperta);
    void setStoryBanda(const QList<QImage> &storyBanda);
    void setStoryDurata(double storyDurata);
    void setStorySecunda(double storySecunda);
    void setSursaFilm(const std::optional<QString> &sursaFilm);
    void setSursaCoperta(const std::optional<QString> &sursaCoperta);
    void setVariante(const VariantePeRetea &variante);
    void setCadruVideo(const std::optional<QImage> &cadruVideo);
    void setIncadrariFilm(const IncadrariPeRetea &incadrariFilm);
    void setTitlu(const QString &titlu);
    void setText(const QString &text);
    void setCuvinte(const QString &cuvinte);
    void setInEditare(const std::optional<Retea> &inEditare);
    void setSeIncarca(bool seIncarca);
    void setEroareMaterial(const std::optional<QString> &eroareMaterial);
    void setVideo(const std::optional<VideoPregatit> &video);
    void setPlayerPrevizualizare(const QSharedPointer<PlayerFilm> &playerPrevizualizare);
    void setCopertaProprie(const std::optional<QImage> &copertaProprie);
    void setFolosesteProprie(bool folosesteProprie);
    void setCopertaCadru(const std::optional<QImage> &copertaCadru);
    void setSecundaCoperta(double secundaCoperta);
    void setBanda(const QList<QImage> &banda);
    void setCaStory(bool caStory);
    void setSemnaturaSalvata(const std::optional<QString> &semnaturaSalvata);
    void setProportiiAlese(const ProportiiPeRetea &proportiiAlese);

    // What the saved drafts and campaign writers read and change.
    QList<FotoSchitaDate> fotografii() const override;
    bool areContinut() const override;
    void adaugaFisier(const QString &cale, bool sus, bool peFundal, const QMap<Retea, Incadrare> &incadrari,
                      std::optional<int> indexCampanie) override;
    void schimbaFotoAratata(const std::optional<QUuid> &id) override { setFotoAratata(id); }
    void schimbaTitlu(const QString &titlu) override { setTitlu(titlu); }
    void schimbaText(const QString &text) override { setText(text); }
    void schimbaCuvinte(const QString &cuvinte) override { setCuvinte(cuvinte); }
    void schimbaVariante(const QMap<Retea, VariantaText> &variante) override { setVariante(variante); }
    void schimbaAlese(const QSet<Retea> &alese) override { setAlese(alese); }
    void schimbaProportie(Retea retea, Proportie proportie) override;

    // Every photo, those of the format sets too, is prepared and cut. False without photos.
    bool fotografiileSuntGata() const;
    // A photo post with a story film.
    bool areStory() const;
    // A photo post whose network goes out with a feed film of its own instead of the photos.
    bool areFilmFeed(Retea retea) const;
    // Takes the story cover at that second of the story film; only the latest choice lands.
    void alegeSecundaStory(double secunda);
    // The photo shown in the editor: the marked one, else the first.
    std::optional<FotoSchita> fotografiaAratata() const;

    // The photo list as the carousel changes it; the shown photo stays consistent.
    void stergeFotografia(const QUuid &id);
    void mutaFotografia(const QUuid &id, int deplasare);
    // The proportions the network allows for the draft's kind of media.
    QList<Proportie> proportiiPermise(Retea retea) const;

    // Proportions, photos, framings and crops of one network. Rectangles are whole pixels of
    // the prepared photo or film frame.
    Proportie proportiaRetelei(Retea retea) const;
    std::optional<Proportie> proportieFotografiiFormat(Retea retea) const;
    Proportie proportieAfisata(Retea retea) const;
    QSharedPointer<PlayerFilm> playerFilmFeed(Retea retea) const;
    std::optional<QImage> copertaFilmFeed(Retea retea) const;
    QList<FotoSchita> fotografiiPentru(Retea retea) const;
    std::optional<FotoSchita> fotografiaAratataPentru(Retea retea) const;
    Incadrare incadrareFoto(const FotoSchita &foto, Retea retea) const;
    std::optional<QRectF> decupajFoto(const FotoSchita &foto, Retea retea) const;
    Incadrare incadrareFilm(Retea retea) const;
    std::optional<QRectF> decupajFilm(Retea retea) const;
    std::optional<QImage> imagineDecupata(const FotoSchita &foto, Retea retea) const;
    std::optional<QImage> imaginePentru(Retea retea) const;
    std::optional<QImage> imagineAratata() const;
    // The framings written back into the campaign post: one slot per photo the post listed.
    IncadrariCampanie incadrariPentruCampanie() const;

    // Where the film may go. The reason is the short text shown beside the network.
    std::optional<QString> motivFaraFilm(Retea retea) const;
    QSet<Retea> reteleFaraFilm() const;
    bool esteShortYouTube() const;
    bool filmulPleacaPeTikTok() const;

    // What leaves for one network.
    QString textPentru(Retea retea) const;
    QString titluPentru(Retea retea) const;
    // Each chosen network served at once, with its photos cut and written as upload-ready
    // JPEGs off the GUI thread. Throws EroareConexiune, also when a photo is not ready.
    QCoro::Task<QMap<Retea, QList<ImaginePregatita>>> imaginiPregatite() const;
    // The media files the post uses: the photos' sources, then the feed films and format photos
    // of the chosen networks; for a film post its source and the cover in use.
    QStringList fisiereFolosite() const;

    // Replaces the preview player after every change of the film.
    void refaPlayerul();

    // The film and its cover. Removing deletes the prepared copy and every variant made from it.
    void stergeFilmul();
    // The film of a film post, all photos of a photo post.
    void stergeMaterialul();
    // The frame at that second becomes the cover; only the latest choice lands.
    void alegeSecundaCoperta(double secunda);
    // An image file of the user's own becomes the cover; a file that is no image changes nothing.
    void incarcaCopertaProprie(const QString &cale);
    // The cover that leaves with the film: the own image in use, else the frame at
    // `secundaCoperta` at full size. Throws Film::EroareFilm when that frame cannot be made.
    QCoro::Task<std::optional<QImage>> copertaFilmului();
    // Opens the story-cover choice and, the first time, measures the story film and takes its
    // strip of 12 frames.
    QCoro::Task<> pregatesteStory();

    // Framings clamped so the network's crop stays inside the prepared photo or film frame.
    void seteazaIncadrareFoto(const QUuid &id, Retea retea, const std::optional<Incadrare> &incadrare);
    void seteazaIncadrareFilm(Retea retea, const std::optional<Incadrare> &incadrare);
    void schimbaInEditare(const std::optional<Retea> &retea) { setInEditare(retea); }

    // A campaign post's ready-made media: feed films with their covers and players, and the
    // photo sets already made in one proportion.
    // Files that lie outside `folderCampanie` once links are resolved count as missing.
    void incarcaFilmeFeed(const PostareCampanie &postare, const QString &folderCampanie, const QUuid &idSeif);
    void incarcaFotografiiFormat(const PostareCampanie &postare, const QString &folderCampanie);
    void opresteFilmeFeed();

    // Empties the post's content, keeping the working settings and the film.
    void goleste();
    // A new post: no film, default networks, kind and mode.
    void reseteaza();
    // Fills the draft from a campaign post. Media that lie outside the campaign folder once links
    // are resolved count as missing.
    void incarcaDinCampanie(const PostareCampanie &postare, const Campanie &campanie, const QUuid &idSeif);
    // One text for the editable content: equal texts mean nothing to save.
    QString semnatura() const;
    bool areModificariNesalvate() const;
    InstantaneuPostare instantaneu() const;
    // Changes whenever the draft stops being the post it was: emptied, another post or film
    // taken in. Work that finishes later touches the draft only while this is unchanged.
    quint64 generatie() const { return m_golire + m_intrareMedia; }

    // How a film file becomes a prepared copy; tests hold it back to order its arrival.
    using PregatireFilm = std::function<QCoro::Task<VideoPregatit::Pregatire>(QString)>;
    void folosestePregatireFilm(PregatireFilm pregatire) { m_pregatireFilm = std::move(pregatire); }
    // The networks that get one of the post's feed films, with the result key of each.
    using CalculTinteFilmFeed = std::function<TintePeRetea(const FisierePeProportie &, const QList<Retea> &, const QUuid &)>;
    static void folosesteTinteFilmFeed(CalculTinteFilmFeed calcul);

signals:
    void tipChanged();
    void orientareChanged();
    void modChanged();
    void campanieAleasaChanged();
    void candChanged();
    void aleseChanged();
    void fotografiiChanged();
    void fotoAratataChanged();
    void butonGoogleChanged();
    void dinCampanieChanged();
    void campanieCititaChanged();
    void postareDirectaChanged();
    void fotografiiCampanieChanged();
    void storyChanged();
    void storyCopertaChanged();
    void profilGoogleChanged();
    void filmPeChanged();
    void filmInitialChanged();
    void reteleInitialeChanged();
    void filmFeedChanged();
    void filmFeedCopertaChanged();
    void tinteFilmFeedChanged();
    void coperteFilmFeedChanged();
    void playereFilmFeedChanged();
    void fotografiiFormatChanged();
    void storyCopertaNouaChanged();
    void storyAlegeCopertaChanged();
    void storyBandaChanged();
    void storyDurataChanged();
    void storySecundaChanged();
    void sursaFilmChanged();
    void sursaCopertaChanged();
    void varianteChanged();
    void cadruVideoChanged();
    void incadrariFilmChanged();
    void titluChanged();
    void textChanged();
    void cuvinteChanged();
    void inEditareChanged();
    void seIncarcaChanged();
    void eroareMaterialChanged();
    void videoChanged();
    void playerPrevizualizareChanged();
    void copertaProprieChanged();
    void folosesteProprieChanged();
    void copertaCadruChanged();
    void secundaCopertaChanged();
    void bandaChanged();
    void caStoryChanged();
    void semnaturaSalvataChanged();
    void proportiiAleseChanged();

private:
    template<typename T>
    void atribuie(T &camp, const T &valoare, void (SchitaPostare::*semnal)(), bool (*egal)(const T &, const T &));
    void pregatesteFotografia(const QUuid &id, const QString &cale, bool sus, bool peFundal);
    QCoro::Task<> incarcaFilmul(QString cale, quint64 intrare);
    void porneseCopertaDinCadru();
    void adaugaFotografieFormat(Proportie proportie, const QString &cale, const QString &folderCampanie);
    void anuleazaSarcinaStoryGolire();

    TipMedia m_tip = TipMedia::foto;
    OrientareVideo m_orientare = OrientareVideo::vertical;
    ModPublicare m_mod = ModPublicare::acum;
    std::optional<QString> m_campanieAleasa;
    QDateTime m_cand;
    QSet<Retea> m_alese;
    QList<FotoSchita> m_fotografii;
    std::optional<QUuid> m_fotoAratata;
    std::optional<ButonGoogle> m_butonGoogle;
    LegaturaCampanie m_dinCampanie;
    std::optional<QDateTime> m_campanieCitita;
    LegaturaCampanie m_postareDirecta;
    int m_fotografiiCampanie = 0;
    std::optional<QString> m_story;
    std::optional<QString> m_storyCoperta;
    std::optional<QStringList> m_profilGoogle;
    QSet<Retea> m_filmPe;
    QSet<Retea> m_filmInitial;
    QSet<Retea> m_reteleInitiale;
    FisierePeProportie m_filmFeed;
    FisierePeProportie m_filmFeedCoperta;
    TintePeRetea m_tinteFilmFeed;
    ImaginiPeFisier m_coperteFilmFeed;
    PlayerePeFisier m_playereFilmFeed;
    FotografiiPeProportie m_fotografiiFormat;
    std::optional<QImage> m_storyCopertaNoua;
    bool m_storyAlegeCoperta = false;
    QList<QImage> m_storyBanda;
    double m_storyDurata = 0;
    double m_storySecunda = 0;
    std::optional<QString> m_sursaFilm;
    std::optional<QString> m_sursaCoperta;
    VariantePeRetea m_variante;
    std::optional<QImage> m_cadruVideo;
    IncadrariPeRetea m_incadrariFilm;
    QString m_titlu;
    QString m_text;
    QString m_cuvinte;
    std::optional<Retea> m_inEditare;
    bool m_seIncarca = false;
    std::optional<QString> m_eroareMaterial;
    std::optional<VideoPregatit> m_video;
    QSharedPointer<PlayerFilm> m_playerPrevizualizare;
    std::optional<QImage> m_copertaProprie;
    bool m_folosesteProprie = false;
    std::optional<QImage> m_copertaCadru;
    double m_secundaCoperta = 0;
    QList<QImage> m_banda;
    bool m_caStory = false;
    std::optional<QString> m_semnaturaSalvata;
    ProportiiPeRetea m_proportiiAlese;
    // Cancelling sets the token; the task looks at it when its result arrives.
    std::shared_ptr<bool> m_sarcinaStory;
    std::shared_ptr<bool> m_sarcinaCadru;
    // Media intake is numbered: a later import, reset or campaign load makes a running film
    // loading stale, and a stale loading changes nothing.
    quint64 m_intrareMedia = 0;
    quint64 m_ultimulFilm = 0;
    // Numbers each loading of a campaign post's feed films: covers read for an earlier one are dropped.
    quint64 m_incarcareFilmeFeed = 0;
    // The chosen networks the loaded film took off the choice (it cannot go there); they come back
    // when the film goes.
    QSet<Retea> m_reteleLuateDeFilm;
    // Bumped by every emptying: story work started before it lands nowhere.
    quint64 m_golire = 0;
    PregatireFilm m_pregatireFilm;
};

// A photo as shown: orientation applied, scaled to fit 2,048 pixels. None when it is no image.
std::optional<QImage> citesteImagineAfisare(const QString &cale);
// Whether the file is a picture the application can read, from its header alone: the decode of a
// large photo is left to a background task.
bool imagineCitibila(const QString &cale);

// The framing stored for a network: zoom kept between 1 and 3 and the crop of `proportie` pulled
// back inside the `latime` x `inaltime` frame.
Incadrare incadrareLimitata(int latime, int inaltime, Proportie proportie, const Incadrare &ceruta);

// The proposed moment of a new post: the first whole hour that lies more than 30 minutes after
// `acum`, on the local wall clock (past a skipped hour, the first moment after it).
QDateTime momentImplicit(const QDateTime &acum);

// When "campanie.json" of the campaign folder was last changed; none when that cannot be read.
std::optional<QDateTime> dataModificareCampanie(const QString &folderCampanie);

// Whether the network goes out with the draft's own feed film, and the networks of a set that do.
bool areFilmFeedPentru(const SchitaPostare &schita, Retea retea);
QSet<Retea> reteleCuFilmFeed(const QSet<Retea> &retele, const SchitaPostare &schita);

// The draft as the rule of where a post goes reads it.
PlecareRetele::Postare plecareaSchitei(const SchitaPostare &schita, PlecareRetele::Cale cale, const QSet<Retea> &conectate);
