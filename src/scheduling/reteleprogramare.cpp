/*
 * Decides which networks a scheduled film can go to for one company and under which result keys,
 * from the key records in the vault, the ticked pages and profiles, and the film files on disk.
 * reteleConectate filters the server's networks by connection; the story path (reteleDeProgramat)
 * and the feed path (reteleProgramabile) each take that list once and test their networks against
 * it. YouTube and Pinterest are judged by a renewal token instead. The two key tables are built on
 * first use and shared by all callers. Vault errors raised as Eroare end as "not connected" and do
 * not reach the caller.
 */
#include "scheduling/reteleprogramare.h"

#include "platform/eroare.h"
#include "publishing/publicaretelegram.h"
#include "scheduling/mediapentruretea.h"
#include "server/paginisiprofiluri.h"
#include "server/seif.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The key record's members; an unreadable or non-object record has none.
bool inregistrareaAreMembrul(const QUuid &idSeif, Retea retea, const QString &membru)
{
    // Only the member's presence is tested, not its value, so an empty token still counts. Text
    // that is not valid JSON gives a null document, which isObject() refuses.
    try {
        const std::optional<QByteArray> date = Seif::citeste(idSeif, retea);
        if (!date)
            return false;
        const QJsonDocument document = QJsonDocument::fromJson(*date);
        return document.isObject() && document.object().contains(membru);
    } catch (const Eroare &) {
        return false;
    }
}

} // namespace

QList<Retea> Programare::reteleServerului()
{
    // YouTube and TikTok are not in this list, so reteleConectate never returns them and a test
    // against its result always fails for them.
    QList<Retea> retele{Retea::facebook, Retea::instagram, Retea::linkedin,
                        Retea::googleBusiness, Retea::threads, Retea::telegram};
    if (pinterestActiv())
        retele << Retea::pinterest;
    return retele;
}

const QMap<Retea, QString> &Programare::cheiFilm()
{
    // One static table returned by reference: callers compare constFind() from one call with
    // constEnd() from another, which is valid only because both come from the same map. Google
    // Business has no row and so gets no film key.
    static const QMap<Retea, QString> tabel{
        {Retea::facebook, QStringLiteral("facebookStory")}, {Retea::instagram, QStringLiteral("instagramStory")},
        {Retea::youtube, QStringLiteral("youtube")},        {Retea::tiktok, QStringLiteral("tiktok")},
        {Retea::linkedin, QStringLiteral("linkedinVideo")}, {Retea::threads, QStringLiteral("threadsVideo")},
        {Retea::telegram, QStringLiteral("telegramVideo")}, {Retea::pinterest, QStringLiteral("pinterestVideo")},
    };
    return tabel;
}

const QMap<Retea, QString> &Programare::cheiFilmFeed()
{
    // Differs from the story table for Facebook and Instagram, and has no TikTok row, so TikTok
    // never takes a feed film here.
    static const QMap<Retea, QString> tabel{
        {Retea::facebook, QStringLiteral("facebookVideo")}, {Retea::instagram, QStringLiteral("instagramReel")},
        {Retea::linkedin, QStringLiteral("linkedinVideo")}, {Retea::youtube, QStringLiteral("youtube")},
        {Retea::threads, QStringLiteral("threadsVideo")},   {Retea::telegram, QStringLiteral("telegramVideo")},
        {Retea::pinterest, QStringLiteral("pinterestVideo")},
    };
    return tabel;
}

bool Programare::areConexiune(Retea retea, const QUuid &idSeif)
{
    try {
        // For Facebook and Google a stored key is not enough: with no page or profile ticked there
        // is nowhere to publish, and the network counts as not connected.
        if (retea == Retea::facebook) {
            const auto pagini = Conturi::paginiFacebook(idSeif);
            return std::any_of(pagini.begin(), pagini.end(), [](const PaginaPublicare &p) { return p.aleasa; });
        }
        if (retea == Retea::googleBusiness) {
            const auto profiluri = Conturi::profiluriGoogle(idSeif);
            return std::any_of(profiluri.begin(), profiluri.end(), [](const ProfilGoogle &p) { return p.ales; });
        }
    } catch (const Eroare &) {
        return false;
    }
    return inregistrareaAreMembrul(idSeif, retea, QStringLiteral("access_token"));
}

bool Programare::areReinnoire(Retea retea, const QUuid &idSeif)
{
    return inregistrareaAreMembrul(idSeif, retea, QStringLiteral("refresh_token"));
}

QList<Retea> Programare::reteleConectate(const QUuid &idSeif)
{
    QList<Retea> conectate;
    // Each network asks the vault again, so callers fetch this list once and pass it on. The
    // result keeps the server's order.
    for (const Retea retea : reteleServerului()) {
        if (areConexiune(retea, idSeif))
            conectate << retea;
    }
    return conectate;
}

std::optional<QString> Programare::cheieFilm(Retea retea, const QUuid &idSeif, const QList<Retea> &conectate)
{
    const auto cheie = cheiFilm().constFind(retea);
    if (cheie == cheiFilm().constEnd())
        return std::nullopt;
    switch (retea) {
    case Retea::tiktok:
        // Its row counts only for the editor's film networks; the server takes no tiktok story.
        return std::nullopt;
    case Retea::youtube:
        // The default test would refuse YouTube every time, since it is never among the connected
        // networks.
        return areReinnoire(retea, idSeif) ? std::optional<QString>(*cheie) : std::nullopt;
    case Retea::pinterest:
        // Pinterest can be among the connected ones with an access token alone, so the renewal
        // token is asked for separately.
        return pinterestActiv() && areReinnoire(retea, idSeif) ? std::optional<QString>(*cheie) : std::nullopt;
    default:
        return conectate.contains(retea) ? std::optional<QString>(*cheie) : std::nullopt;
    }
}

QStringList Programare::reteleDeProgramat(const PostareCampanie &postare, const QUuid &idSeif)
{
    if (!postare.story || postare.story->isEmpty() || !QFileInfo(*postare.story).isFile())
        return {};
    const QList<Retea> conectate = reteleConectate(idSeif);
    QStringList chei;
    // A film list that is set decides alone, even when empty: the job then gets no keys and does
    // not fall back to the rules below. For example YouTube and TikTok, with YouTube renewable,
    // give just "youtube".
    if (postare.film) {
        for (const Retea retea : *postare.film) {
            if (const auto cheie = cheieFilm(retea, idSeif, conectate))
                chei << *cheie;
        }
        return chei;
    }
    // Without a film list, Facebook and Instagram must be both chosen for the post and connected.
    // YouTube needs only its renewal token and is added whether or not `retele` names it; other
    // networks get no story here.
    if (postare.retele.contains(Retea::facebook) && conectate.contains(Retea::facebook))
        chei << QStringLiteral("facebookStory");
    if (postare.retele.contains(Retea::instagram) && conectate.contains(Retea::instagram))
        chei << QStringLiteral("instagramStory");
    if (areReinnoire(Retea::youtube, idSeif))
        chei << QStringLiteral("youtube");
    return chei;
}

QMap<Retea, QString> Programare::reteleProgramabile(const QMap<Proportie, QString> &filme, const QList<Retea> &retele,
                                                    const QUuid &idSeif)
{
    QMap<Retea, QString> admise;
    if (filme.isEmpty())
        return admise;
    const QList<Retea> conectate = reteleConectate(idSeif);
    for (const Retea retea : retele) {
        const auto cheie = cheiFilmFeed().constFind(retea);
        if (cheie == cheiFilmFeed().constEnd())
            continue;
        // Picks the film this network would get from those at hand; with none for it the network
        // is left out.
        const std::optional<MediaFilmFeed> media = mediaPentruRetea(retea, filme);
        if (!media)
            continue;
        bool admisa = false;
        switch (retea) {
        case Retea::telegram: {
            const QFileInfo info(media->fisier);
            // Telegram also looks at the file itself: it must exist, be no larger than the limit
            // (exactly the limit passes) and not be a mere closest match.
            admisa = info.isFile() && info.size() <= Conturi::marimeMaximaTelegram && !media->ceaMaiApropiata
                     && conectate.contains(retea);
            break;
        }
        case Retea::pinterest:
            admisa = pinterestActiv() && areReinnoire(retea, idSeif);
            break;
        case Retea::youtube:
            admisa = areReinnoire(retea, idSeif);
            break;
        default:
            admisa = conectate.contains(retea);
            break;
        }
        // The map sorts by network, so the order of `retele` is lost and a network listed twice
        // appears once.
        if (admisa)
            admise.insert(retea, *cheie);
    }
    return admise;
}

bool Programare::reteaFilmPermisa(Retea retea)
{
    // Pinterest alone depends on the build; this says nothing about whether a network is
    // connected.
    return retea != Retea::pinterest || pinterestActiv();
}

