/*
 * Works out, for one network at a time, which proportion, photos, film, cover and crop it gets,
 * reading the draft without changing it. For the proportion shown, a feed film comes first, then a
 * ready-made photo set, then the answer of proportiaRetelei. The framing methods build on that
 * last one: a stored or derived centre and zoom become a pixel rectangle, which is then cut from
 * the whole picture. incadrariPentruCampanie goes the other way and gathers stored framings by
 * campaign position. Nothing is cached here, so answers follow the fields as they stand.
 */
#include "model/proportiiretele.h"
#include "editor/schitapostare.h"
#include "scheduling/mediapentruretea.h"

// How each network sees the draft: its proportion, its photos, their framings and crops.

Proportie SchitaPostare::proportiaRetelei(Retea retea) const
{
    const auto aleasa = m_proportiiAlese.constFind(retea);
    // A choice not allowed for the current kind of media is only set aside: it applies again
    // once the draft holds that kind again.
    if (aleasa != m_proportiiAlese.cend() && proportiiPermise(retea).contains(*aleasa))
        return *aleasa;
    // The first entry is the last resort below, so the list must hold at least one proportion.
    const QList<Proportie> &lista = proportiiPreferate(retea, m_tip);
    if (m_tip == TipMedia::foto) {
        // The first photo alone decides for the whole set, so reordering the photos can change the
        // proportion. Until it is prepared its size is unknown and the network's first preference
        // is used.
        if (!m_fotografii.isEmpty() && m_fotografii.first().pregatita && m_fotografii.first().pregatita->inaltime > 0)
            return proportiaCeaMaiApropiata(lista, m_fotografii.first().pregatita->latime,
                                            m_fotografii.first().pregatita->inaltime);
    } else if (m_video && m_video->inaltime > 0) {
        return proportiaCeaMaiApropiata(lista, m_video->latime, m_video->inaltime);
    }
    return lista.first();
}

// A proportion chosen by hand plays no part here, so a matching ready-made set wins over that
// choice in proportieAfisata.
std::optional<Proportie> SchitaPostare::proportieFotografiiFormat(Retea retea) const
{
    if (m_tip == TipMedia::video || areFilmFeed(retea))
        return std::nullopt;
    int latime = 0;
    int inaltime = 0;
    if (!m_fotografii.isEmpty() && m_fotografii.first().pregatita) {
        latime = m_fotografii.first().pregatita->latime;
        inaltime = m_fotografii.first().pregatita->inaltime;
    }
    if (m_fotografiiFormat.isEmpty())
        return std::nullopt;
    // A network takes a format set only in the proportion its own list would pick for the photo.
    const Proportie p = proportiaCeaMaiApropiata(proportiiPreferate(retea, TipMedia::foto), latime, inaltime);
    if (!m_fotografiiFormat.contains(p))
        return std::nullopt;
    return p;
}

Proportie SchitaPostare::proportieAfisata(Retea retea) const
{
    // When the network is due a feed film but none matches, the format sets are passed over too,
    // because proportieFotografiiFormat answers none for such a network; proportiaRetelei then
    // decides.
    if (areFilmFeed(retea)) {
        if (const auto film = Programare::mediaPentruRetea(retea, m_filmFeed))
            return film->proportie;
    }
    if (const auto format = proportieFotografiiFormat(retea))
        return *format;
    return proportiaRetelei(retea);
}

QSharedPointer<PlayerFilm> SchitaPostare::playerFilmFeed(Retea retea) const
{
    if (!areFilmFeed(retea))
        return {};
    const auto film = Programare::mediaPentruRetea(retea, m_filmFeed);
    if (!film)
        return {};
    // Players are keyed by film file, so networks served by the same file share one player. A file
    // without a player gives a null pointer.
    return m_playereFilmFeed.value(film->fisier);
}

std::optional<QImage> SchitaPostare::copertaFilmFeed(Retea retea) const
{
    if (!areFilmFeed(retea))
        return std::nullopt;
    const auto film = Programare::mediaPentruRetea(retea, m_filmFeed);
    if (!film)
        return std::nullopt;
    std::optional<QString> coperta;
    if (m_filmFeedCoperta.contains(film->proportie)) {
        coperta = m_filmFeedCoperta.value(film->proportie);
    } else {
        // A film fitted from another proportion carries the cover of the proportion it came from.
        for (auto it = m_filmFeedCoperta.cbegin(); it != m_filmFeedCoperta.cend(); ++it) {
            if (m_filmFeed.value(it.key()) == film->fisier) {
                coperta = it.value();
                break;
            }
        }
    }
    // A cover can be known by its path before its picture is loaded; until then there is none to
    // show.
    if (!coperta || !m_coperteFilmFeed.contains(*coperta))
        return std::nullopt;
    return m_coperteFilmFeed.value(*coperta);
}

QList<FotoSchita> SchitaPostare::fotografiiPentru(Retea retea) const
{
    const auto format = proportieFotografiiFormat(retea);
    QList<FotoSchita> lista = format ? m_fotografiiFormat.value(*format) : m_fotografii;
    // Only the local list is cut to its first photo; QList detaches on the change, so the draft
    // keeps them all.
    if (reteleOFotografie().contains(retea) && lista.size() >= 2)
        lista.resize(1);
    return lista;
}

// The format set holds photos of its own, so the shown photo is matched by position, not by id.
// With the fourth photo shown (position 3) and a set of two, the answer is min(3, 1) = 1, the last
// of the set.
std::optional<FotoSchita> SchitaPostare::fotografiaAratataPentru(Retea retea) const
{
    const auto format = proportieFotografiiFormat(retea);
    if (!format)
        return std::nullopt;
    const QList<FotoSchita> set = m_fotografiiFormat.value(*format);
    if (set.isEmpty())
        return std::nullopt;
    qsizetype pozitie = 0;
    if (const auto aratata = fotografiaAratata()) {
        for (qsizetype i = 0; i < m_fotografii.size(); ++i) {
            if (m_fotografii.at(i).id == aratata->id) {
                pozitie = i;
                break;
            }
        }
    }
    return set.at(std::min(pozitie, set.size() - 1));
}

Incadrare SchitaPostare::incadrareFoto(const FotoSchita &foto, Retea retea) const
{
    const auto stocata = foto.incadrari.constFind(retea);
    if (stocata != foto.incadrari.cend())
        return *stocata;
    if (!foto.intreaga)
        return Incadrare{};
    const double latime = foto.intreaga->width();
    const double inaltime = foto.intreaga->height();
    // Without a stored framing, the centre comes from the base rectangle, turned into unit
    // coordinates. In a 1000 x 800 picture, a base rectangle 800 wide starting at x = 200 over the
    // full height gives the centre (0.6, 0.5).
    const QRectF baza = dreptunghiDeBaza(latime, inaltime, raport(proportiaRetelei(retea)), foto.zona, foto.sus);
    return Incadrare{QPointF(baza.center().x() / latime, baza.center().y() / inaltime), 1.0, std::nullopt};
}

std::optional<QRectF> SchitaPostare::decupajFoto(const FotoSchita &foto, Retea retea) const
{
    // A photo that goes out on a background is padded, not cut, so it has no crop rectangle.
    if (!foto.intreaga || foto.peFundal)
        return std::nullopt;
    const Incadrare incadrare = incadrareFoto(foto, retea);
    return dreptunghiDecupaj(foto.intreaga->width(), foto.intreaga->height(), raport(proportiaRetelei(retea)),
                             incadrare.centru.x(), incadrare.centru.y(), incadrare.marire);
}

Incadrare SchitaPostare::incadrareFilm(Retea retea) const
{
    return m_incadrariFilm.value(retea, Incadrare{});
}

std::optional<QRectF> SchitaPostare::decupajFilm(Retea retea) const
{
    if (!m_video || m_video->latime <= 0 || m_video->inaltime <= 0)
        return std::nullopt;
    const Incadrare incadrare = incadrareFilm(retea);
    return dreptunghiDecupaj(m_video->latime, m_video->inaltime, raport(proportiaRetelei(retea)), incadrare.centru.x(),
                             incadrare.centru.y(), incadrare.marire);
}

std::optional<QImage> SchitaPostare::imagineDecupata(const FotoSchita &foto, Retea retea) const
{
    // Only a framing stored for this network is worth a fresh cut from the whole picture;
    // otherwise the copy already cut for the proportion serves.
    if (foto.incadrari.contains(retea) && foto.intreaga) {
        if (const auto dreptunghi = decupajFoto(foto, retea))
            return foto.intreaga->copy(dreptunghi->toRect());
    }
    const auto precalculat = foto.decupaje.constFind(proportiaRetelei(retea));
    if (precalculat != foto.decupaje.cend())
        return *precalculat;
    return std::nullopt;
}

std::optional<QImage> SchitaPostare::imaginePentru(Retea retea) const
{
    if (m_tip == TipMedia::video)
        return m_cadruVideo;
    // A photo from a format set is already in its proportion, so it is shown whole, with no crop
    // applied.
    if (const auto format = fotografiaAratataPentru(retea))
        return format->intreaga ? *format->intreaga : format->imagine;
    const auto foto = fotografiaAratata();
    if (!foto)
        return std::nullopt;
    if (foto->incadrari.contains(retea)) {
        if (const auto decupata = imagineDecupata(*foto, retea))
            return decupata;
    }
    const auto precalculat = foto->decupaje.constFind(proportiaRetelei(retea));
    if (precalculat != foto->decupaje.cend())
        return *precalculat;
    // Before preparation there are no cut copies, so the picture read from the file stands in.
    return foto->imagine;
}

std::optional<QImage> SchitaPostare::imagineAratata() const
{
    if (m_tip == TipMedia::video)
        return m_cadruVideo;
    if (const auto foto = fotografiaAratata())
        return foto->imagine;
    return std::nullopt;
}

IncadrariCampanie SchitaPostare::incadrariPentruCampanie() const
{
    QSet<Retea> retele;
    for (const FotoSchita &foto : m_fotografii) {
        for (auto it = foto.incadrari.cbegin(); it != foto.incadrari.cend(); ++it)
            retele.insert(it.key());
    }
    IncadrariCampanie rezultat;
    // A negative count is treated as zero slots, since a list cannot have a negative size.
    const int locuri = std::max(m_fotografiiCampanie, 0);
    for (Retea retea : retele) {
        QList<std::optional<Incadrare>> lista(locuri);
        // The leading :: is needed: the local name already hides the function of the same name at
        // this point.
        const QString eticheta = ::eticheta(proportiaRetelei(retea));
        for (const FotoSchita &foto : m_fotografii) {
            // The index doubles as the slot number, so it must lie within the list. With 3 slots,
            // index 2 fills the last one and index 3 is skipped.
            if (foto.peFundal || !foto.indexCampanie || *foto.indexCampanie < 0 || *foto.indexCampanie >= locuri)
                continue;
            const auto stocata = foto.incadrari.constFind(retea);
            if (stocata == foto.incadrari.cend())
                continue;
            lista[*foto.indexCampanie] = Incadrare{stocata->centru, stocata->marire, eticheta};
        }
        // A network whose framings all belong to skipped photos is left out, rather than returned
        // with empty slots only.
        if (std::any_of(lista.begin(), lista.end(), [](const auto &slot) { return slot.has_value(); }))
            rezultat.insert(retea, lista);
    }
    return rezultat;
}
