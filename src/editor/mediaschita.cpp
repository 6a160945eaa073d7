#include "editor/cadrefilm.h"
#include "editor/filmpestefotografii.h"
#include "editor/schitapostare.h"

#include "platform/film/film.h"
#include "platform/film/infundal.h"
#include "platform/fisiere.h"
#include "platform/redimensionare.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int maximFotografiiSchita = 20;
// The display copy of a photo is read at most this large: full-size decodes of many dropped
// photos would hold the window, and crops are never cut from it.
constexpr int laturaAfisareSchita = 2048;

const QString textFisierNecunoscutSchita =
    QStringLiteral("Fișierul nu e o fotografie sau un film pe care aplicația îl poate deschide.");
const QString textFisierFaraAccesSchita =
    QStringLiteral("Fișierul nu se poate citi: aplicația nu are acces la discul pe care stă (Proprietăți → Permisiuni).");
const QString textFilmFaraAccesSchita =
    QStringLiteral("Filmul nu se poate citi: aplicația nu are acces la discul pe care stă (Proprietăți → Permisiuni).");

void anuleazaSarcinaSchita(std::shared_ptr<bool> &sarcina)
{
    if (sarcina)
        *sarcina = true;
    sarcina.reset();
}

// The four results of preparing one photo, made off the GUI thread.
struct FotografiePregatita
{
    ImaginePregatita pregatita;
    QMap<Proportie, QImage> decupaje;
    QImage intreaga;
    QRectF zona;
};

std::optional<FotografiePregatita> pregatesteFotografiaInFundal(const QString &cale, bool sus, bool peFundal);

// A photo taken in, decoded off the GUI thread: its display copy (none: it does not read after
// all) and its preparation.
struct FotografieCitita
{
    std::optional<QImage> afisare;
    std::optional<FotografiePregatita> pregatita;
};

FotografieCitita citesteFotografiaInFundal(const QString &cale, bool sus, bool peFundal)
{
    FotografieCitita rezultat;
    rezultat.afisare = citesteImagineAfisare(cale);
    if (rezultat.afisare)
        rezultat.pregatita = pregatesteFotografiaInFundal(cale, sus, peFundal);
    return rezultat;
}

std::optional<FotografiePregatita> pregatesteFotografiaInFundal(const QString &cale, bool sus, bool peFundal)
{
    FotografiePregatita rezultat;
    // The draft keeps the picture itself; no prepared file stays behind for it.
    auto pregatita = ImaginePregatita::pregatesteSiCiteste(cale);
    if (!pregatita)
        return std::nullopt;
    rezultat.pregatita = pregatita->first;
    const std::optional<QImage> imagine = std::move(pregatita->second);
    rezultat.intreaga = *imagine;
    rezultat.zona = peFundal ? QRectF(0, 0, 1, 1) : zonaDeAtentie(*imagine);
    for (Proportie p : toateProportiile()) {
        if (peFundal) {
            if (const auto cu = completeazaCuAlb(*imagine, raport(p)))
                rezultat.decupaje.insert(p, *cu);
            continue;
        }
        const QRect dreptunghi =
            dreptunghiDeBaza(imagine->width(), imagine->height(), raport(p), rezultat.zona, sus).toRect();
        const QImage decupaj = imagine->copy(dreptunghi);
        if (!decupaj.isNull())
            rezultat.decupaje.insert(p, decupaj);
    }
    return rezultat;
}

bool proportiePortret(Proportie p)
{
    return p == Proportie::r9x16 || p == Proportie::r2x3 || p == Proportie::r4x5 || p == Proportie::r3x4;
}

// Whole pixels from a quotient: a hair of floating-point noise must not push an exact value
// (1920 / (16 / 9) = 1080) over to the next pixel.
int inSusIncadrare(double v)
{
    return int(std::ceil(v - 1e-9));
}

int inJosIncadrare(double v)
{
    return int(std::floor(v + 1e-9));
}

} // namespace

std::optional<QImage> citesteImagineAfisare(const QString &cale)
{
    // The image reader would wait on a pipe for ever.
    if (!Fisiere::esteObisnuit(cale))
        return std::nullopt;
    QImage imagine = Redimensionare::citesteRedusa(cale, laturaAfisareSchita);
    if (imagine.isNull())
        return std::nullopt;
    return imagine;
}

bool imagineCitibila(const QString &cale)
{
    return Fisiere::esteObisnuit(cale) && QImageReader(cale).canRead();
}

Incadrare incadrareLimitata(int latime, int inaltime, Proportie proportie, const Incadrare &ceruta)
{
    const double W = latime;
    const double H = inaltime;
    const double r = raport(proportie);
    const double z = std::min(3.0, std::max(1.0, ceruta.marire));
    // Only the base width matters: the crop's height follows from its width and the ratio.
    double bw = W;
    if (W / H > r)
        bw = std::min<double>(proportiePortret(proportie) ? inSusIncadrare(r * H) : inJosIncadrare(r * H), W);
    const double w = std::max(1, inJosIncadrare(bw / z));
    const double hNelimitat = proportiePortret(proportie) ? inJosIncadrare(w / r) : inSusIncadrare(w / r);
    const double h = std::min(std::max(hNelimitat, 1.0), H);
    const double x = std::floor(std::min(W - w, std::max(0.0, ceruta.centru.x() * W - w / 2)));
    const double y = std::floor(std::min(H - h, std::max(0.0, ceruta.centru.y() * H - h / 2)));
    Incadrare rezultat;
    rezultat.centru = QPointF((x + w / 2) / W, (y + h / 2) / H);
    rezultat.marire = z;
    rezultat.proportie = ceruta.proportie;
    return rezultat;
}

void SchitaPostare::adaugaFisier(const QString &cale, bool sus, bool peFundal, const QMap<Retea, Incadrare> &incadrari,
                                 std::optional<int> indexCampanie)
{
    if (esteFisierFilm(cale)) {
        m_ultimulFilm = ++m_intrareMedia;
        setSeIncarca(true);
        incarcaFilmul(cale, m_ultimulFilm);
        return;
    }
    // A 12-megapixel photo takes a tenth of a second to decode, and a campaign post brings up to
    // twenty: only the header is read here, the picture itself in the photo's task.
    if (!imagineCitibila(cale)) {
        setEroareMaterial(QFileInfo(cale).isReadable() ? textFisierNecunoscutSchita : textFisierFaraAccesSchita);
        return;
    }
    // A photo taken in makes a film still loading out of date.
    ++m_intrareMedia;
    setEroareMaterial(std::nullopt);
    stergeFilmul();
    setTip(TipMedia::foto);
    if (m_fotografii.size() >= maximFotografiiSchita)
        return;

    FotoSchita foto;
    foto.id = QUuid::createUuid();
    foto.incadrari = peFundal ? QMap<Retea, Incadrare>() : incadrari;
    foto.indexCampanie = indexCampanie;
    foto.sursa = cale;
    QList<FotoSchita> noua = m_fotografii;
    noua.append(foto);
    setFotografii(noua);
    setFotoAratata(foto.id);
    pregatesteFotografia(foto.id, cale, sus, peFundal);
}

void SchitaPostare::pregatesteFotografia(const QUuid &id, const QString &cale, bool sus, bool peFundal)
{
    auto sarcina = [](QPointer<SchitaPostare> schita, QUuid id, QString cale, bool sus, bool peFundal) -> QCoro::Task<> {
        auto lucru = [cale, sus, peFundal] { return citesteFotografiaInFundal(cale, sus, peFundal); };
        FotografieCitita citita = co_await Film::inFundal(std::move(lucru));
        if (!schita)
            co_return;
        // Found again by id: the photo may have moved, or be gone, while it was being prepared.
        QList<FotoSchita> fotografii = schita->m_fotografii;
        const auto foto = std::find_if(fotografii.begin(), fotografii.end(), [&id](const FotoSchita &f) { return f.id == id; });
        if (foto == fotografii.end())
            co_return;
        if (!citita.afisare) {
            // Its header promised a picture that does not decode: it goes, as if never taken in.
            const bool aratata = schita->m_fotoAratata == id;
            fotografii.erase(foto);
            schita->setEroareMaterial(textFisierNecunoscutSchita);
            schita->setFotografii(fotografii);
            if (aratata)
                schita->setFotoAratata(fotografii.isEmpty() ? std::nullopt : std::optional<QUuid>(fotografii.last().id));
            co_return;
        }
        foto->imagine = *citita.afisare;
        if (!citita.pregatita) {
            schita->setFotografii(fotografii);
            co_return;
        }
        const FotografiePregatita *rezultat = &*citita.pregatita;
        foto->pregatita = rezultat->pregatita;
        foto->decupaje = rezultat->decupaje;
        foto->intreaga = rezultat->intreaga;
        foto->zona = rezultat->zona;
        foto->sus = sus;
        foto->peFundal = peFundal;
        schita->setFotografii(fotografii);
    };
    sarcina(QPointer<SchitaPostare>(this), id, cale, sus, peFundal);
}

QCoro::Task<> SchitaPostare::incarcaFilmul(QString cale, quint64 intrare)
{
    QPointer<SchitaPostare> schita(this);
    PregatireFilm pregatire = m_pregatireFilm ? m_pregatireFilm : PregatireFilm(&VideoPregatit::pregateste);
    std::optional<VideoPregatit::Pregatire> pregatit;
    QString mesaj;
    try {
        pregatit = co_await pregatire(cale);
    } catch (const EroareFaraPermisiune &) {
        mesaj = textFilmFaraAccesSchita;
    } catch (const Eroare &e) {
        mesaj = QStringLiteral("Filmul nu s-a putut deschide: ") + e.errorDescription();
    } catch (const std::exception &e) {
        mesaj = QStringLiteral("Filmul nu s-a putut deschide: ") + QString::fromUtf8(e.what());
    }
    const auto incheie = [&schita, intrare] {
        if (schita && schita->m_ultimulFilm == intrare)
            schita->setSeIncarca(false);
    };
    if (!schita || schita->m_intrareMedia != intrare) {
        // Out of date: the user has moved on, and the copy made for it is nobody's.
        if (pregatit)
            VideoPregatit::stergeVariantele(pregatit->video.fisier);
        incheie();
        co_return;
    }
    if (!pregatit) {
        setEroareMaterial(mesaj);
        incheie();
        co_return;
    }
    // A campaign post's signature is taken before its film arrives: when nothing was edited
    // meanwhile, the film's arrival is no edit either.
    const bool neatinsa = m_semnaturaSalvata && semnatura() == *m_semnaturaSalvata;

    setEroareMaterial(std::nullopt);
    stergeFilmul();
    setFotografii({});
    setFotoAratata(std::nullopt);
    setCadruVideo(pregatit->coperta);
    setVideo(pregatit->video);
    setSursaFilm(cale);
    // The choice is taken before the type changes: a page watching the type already unticks
    // what the film refuses, and what it unticks must still be known to come back with the film gone.
    QSet<Retea> alese = m_alese;
    setTip(TipMedia::video);
    setOrientare(pregatit->video.latime >= pregatit->video.inaltime ? OrientareVideo::orizontal : OrientareVideo::vertical);
    const QSet<Retea> faraFilm = reteleFaraFilm();
    m_reteleLuateDeFilm = alese & faraFilm;
    alese = m_alese - faraFilm;
    m_alese = alese;
    emit aleseChanged();
    setCopertaCadru(pregatit->coperta);
    alegeSecundaCoperta(0.15 * pregatit->video.durata);
    if (neatinsa)
        setSemnaturaSalvata(semnatura());

    const VideoPregatit video = pregatit->video;
    QList<QImage> banda = co_await extrageCadre(video, 12);
    if (schita && schita->m_intrareMedia == intrare && schita->m_video && schita->m_video->fisier == video.fisier)
        schita->setBanda(banda);
    incheie();
}

void SchitaPostare::stergeFilmul()
{
    anuleazaSarcinaSchita(m_sarcinaCadru);
    if (m_video)
        VideoPregatit::stergeVariantele(m_video->fisier);
    setVideo(std::nullopt);
    setSursaFilm(std::nullopt);
    setIncadrariFilm({});
    setCadruVideo(std::nullopt);
    setBanda({});
    setCopertaCadru(std::nullopt);
    setCaStory(false);
    if (!m_copertaProprie)
        setFolosesteProprie(false);
    // What the film took off the choice comes back with it gone.
    if (!m_reteleLuateDeFilm.isEmpty())
        setAlese(m_alese | std::exchange(m_reteleLuateDeFilm, {}));
}

void SchitaPostare::stergeMaterialul()
{
    if (m_tip == TipMedia::video) {
        // Without its film the post is a photo post again: no cover section, no film proportions.
        stergeFilmul();
        setTip(TipMedia::foto);
        return;
    }
    setFotografii({});
    setFotoAratata(std::nullopt);
}

void SchitaPostare::alegeSecundaCoperta(double secunda)
{
    setFolosesteProprie(false);
    setSecundaCoperta(secunda);
    anuleazaSarcinaSchita(m_sarcinaCadru);
    m_sarcinaCadru = std::make_shared<bool>(false);
    porneseCopertaDinCadru();
}

void SchitaPostare::porneseCopertaDinCadru()
{
    if (!m_video)
        return;
    auto sarcina = [](QPointer<SchitaPostare> schita, std::shared_ptr<bool> anulata, QString fisier,
                      double secunda) -> QCoro::Task<> {
        auto cadru = [fisier, secunda]() -> std::optional<QImage> {
            try {
                return Film::cadruLa(fisier, secunda, QSize(800, 800));
            } catch (const Film::EroareFilm &) {
                return std::nullopt;
            }
        };
        std::optional<QImage> imagine = co_await Film::inFundal(std::move(cadru));
        if (!imagine || imagine->isNull() || *anulata || !schita)
            co_return;
        schita->setCopertaCadru(imagine);
    };
    sarcina(QPointer<SchitaPostare>(this), m_sarcinaCadru, m_video->fisier, m_secundaCoperta);
}

void SchitaPostare::incarcaCopertaProprie(const QString &cale)
{
    if (!Fisiere::esteObisnuit(cale))
        return;
    QImageReader cititor(cale);
    cititor.setAutoTransform(true);
    const QImage imagine = cititor.read();
    if (imagine.isNull())
        return;
    setCopertaProprie(imagine);
    setSursaCoperta(cale);
    setFolosesteProprie(true);
}

QCoro::Task<std::optional<QImage>> SchitaPostare::copertaFilmului()
{
    if (m_folosesteProprie && m_copertaProprie) {
        if (m_copertaProprie->isNull())
            co_return std::nullopt;
        co_return *m_copertaProprie;
    }
    if (!m_video)
        co_return std::nullopt;
    const QString fisier = m_video->fisier;
    const double secunda = m_secundaCoperta;
    QImage cadru = co_await VideoPregatit::extrageCadrul(fisier, secunda);
    co_return cadru;
}

void SchitaPostare::alegeSecundaStory(double secunda)
{
    setStorySecunda(secunda);
    if (!m_story)
        return;
    anuleazaSarcinaSchita(m_sarcinaStory);
    m_sarcinaStory = std::make_shared<bool>(false);
    auto sarcina = [](QPointer<SchitaPostare> schita, std::shared_ptr<bool> anulata, QString fisier,
                      double secunda) -> QCoro::Task<> {
        auto cadru = [fisier, secunda]() -> std::optional<QImage> {
            try {
                return Film::cadruLa(fisier, secunda, QSize(1080, 1920));
            } catch (const Film::EroareFilm &) {
                return std::nullopt;
            }
        };
        std::optional<QImage> imagine = co_await Film::inFundal(std::move(cadru));
        if (!imagine || imagine->isNull() || *anulata || !schita || schita->m_story != fisier)
            co_return;
        schita->setStoryCopertaNoua(imagine);
    };
    sarcina(QPointer<SchitaPostare>(this), m_sarcinaStory, *m_story, secunda);
}

QCoro::Task<> SchitaPostare::pregatesteStory()
{
    QPointer<SchitaPostare> schita(this);
    setStoryAlegeCoperta(true);
    if (!m_storyBanda.isEmpty() || !m_story)
        co_return;
    const QString fisier = *m_story;
    const quint64 golire = m_golire;
    // The strip belongs to this story file of this post only.
    const auto inca = [&schita, fisier, golire] {
        return schita && schita->m_golire == golire && schita->m_story == fisier;
    };
    auto masoara = [fisier]() -> double {
        try {
            return Film::sondeaza(fisier).durata;
        } catch (const Film::EroareFilm &) {
            return 0;
        }
    };
    const double durata = co_await Film::inFundal(std::move(masoara));
    if (!inca() || !std::isfinite(durata) || durata <= 0)
        co_return;
    setStoryDurata(durata);
    VideoPregatit film;
    film.fisier = fisier;
    film.durata = durata;
    QList<QImage> banda = co_await extrageCadre(film, 12);
    if (inca())
        schita->setStoryBanda(banda);
}

void SchitaPostare::seteazaIncadrareFoto(const QUuid &id, Retea retea, const std::optional<Incadrare> &incadrare)
{
    QList<FotoSchita> fotografii = m_fotografii;
    const auto foto = std::find_if(fotografii.begin(), fotografii.end(), [&id](const FotoSchita &f) { return f.id == id; });
    if (foto == fotografii.end())
        return;
    if (!incadrare || !foto->intreaga || foto->intreaga->isNull())
        foto->incadrari.remove(retea);
    else
        foto->incadrari.insert(retea, incadrareLimitata(foto->intreaga->width(), foto->intreaga->height(),
                                                        proportiaRetelei(retea), *incadrare));
    setFotografii(fotografii);
}

void SchitaPostare::seteazaIncadrareFilm(Retea retea, const std::optional<Incadrare> &incadrare)
{
    IncadrariPeRetea incadrari = m_incadrariFilm;
    if (!incadrare || !m_video || m_video->latime <= 0 || m_video->inaltime <= 0)
        incadrari.remove(retea);
    else
        incadrari.insert(retea, incadrareLimitata(m_video->latime, m_video->inaltime, proportiaRetelei(retea), *incadrare));
    setIncadrariFilm(incadrari);
}
