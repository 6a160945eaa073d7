/*
 * Turns one campaign post into a timed job on the server, and works out beforehand which networks
 * and which media that job would carry. One helper picks the networks for feed film, photos and
 * story; both the sending path and the list of networks left out start from it, so the two agree.
 * Sending then refuses or defers the post before anything is uploaded, uploads the files, gathers
 * one JSON entry per network into a shared object and posts it in a single request. The preview
 * picks its networks separately and stops at choosing media. The replaceable clock is state shared
 * by the whole process.
 */
#include "scheduling/programarepostare.h"

#include "model/ordine.h"
#include "model/textretea.h"
#include "platform/eroare.h"
#include "platform/film/film.h"
#include "platform/film/infundal.h"
#include "platform/fisiere.h"
#include "platform/timp.h"
#include "publishing/imaginepregatita.h"
#include "scheduling/filmprogramare.h"
#include "scheduling/mediapentruretea.h"
#include "scheduling/plecareretele.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programare.h"
#include "scheduling/reteleprogramare.h"
#include "server/paginisiprofiluri.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// Returns a reference so that `seteazaCeas` can assign through it and `acum` can test it. The
// static is built empty on first use, and empty stands for the system clock.
std::function<QDateTime()> &ceasProgramare()
{
    static std::function<QDateTime()> ceas;
    return ceas;
}

// A story film or cover goes up as it is, so it counts only inside the campaign folder, links
// resolved; anywhere else it is as good as missing.
bool inFolderulCampaniei(const std::optional<QString> &cale, const Campanie &campanie)
{
    // An unset path, an empty path or a campaign without a folder fails before the disk is
    // touched. `isFile` also turns away a directory that happens to lie inside the folder.
    return cale && !cale->isEmpty() && !campanie.folder.isEmpty() && QFileInfo(*cale).isFile()
           && Fisiere::esteInauntru(*cale, campanie.folder);
}

// The photo networks of a post, in its order: those the server publishes photos on and that do
// not take a feed film instead.
QList<Retea> reteleFotoPostare(const PostareCampanie &postare, const QMap<Retea, QString> &reteleFilm)
{
    // A network ticked twice in the post is kept once, at its first place, so it gets one photo
    // entry.
    const QList<Retea> permise = Programare::reteleServerului();
    QList<Retea> retele;
    for (const Retea retea : postare.retele) {
        if (permise.contains(retea) && !reteleFilm.contains(retea) && !retele.contains(retea))
            retele << retea;
    }
    return retele;
}

// The story film's length in seconds; none when it cannot be read or the container states no
// finite length, so that no such value ever reaches a whole-second conversion.
QCoro::Task<std::optional<double>> durataStory(QString cale)
{
    // The probe runs off the calling thread with its own copy of the path. Its exceptions are
    // turned into "no length" inside the lambda, so a film that cannot be probed does not fail the
    // scheduling.
    auto lucru = [cale]() -> std::optional<double> {
        try {
            const double durata = Film::sondeaza(cale).durata;
            // The finite test is needed beside the sign test: NaN compares false with 0 and would
            // pass `durata < 0`.
            if (!std::isfinite(durata) || durata < 0)
                return std::nullopt;
            return durata;
        } catch (const std::exception &) {
            return std::nullopt;
        }
    };
    std::optional<double> durata = co_await Film::inFundal(std::move(lucru));
    co_return durata;
}

// Story and photo entries ask for the title inside the text; the feed film path passes false,
// because it hands the title over through a callback of its own.
QString textPostare(Retea retea, const PostareCampanie &postare, bool cuTitlu)
{
    return compuneTextRetea(retea, postare.titlu, postare.text, postare.hashtaguri, postare.peRetea, cuTitlu);
}

// The network a story key belongs to, by the story-key table.
std::optional<Retea> reteaCheiiStory(const QString &cheie)
{
    // The table maps network to key, so the reverse lookup walks it and takes the first match. A
    // key the table lacks gives no network, and its job entry then carries no title.
    const QMap<Retea, QString> &tabel = Programare::cheiFilm();
    for (auto it = tabel.constBegin(); it != tabel.constEnd(); ++it) {
        if (it.value() == cheie)
            return it.key();
    }
    return std::nullopt;
}

// One prepared photo: made into the private temporary folder, uploaded, and deleted whatever
// the upload did.
QCoro::Task<ImaginePregatita> pregatesteImagineaPostarii(Programare::ImagineDePublicat imagine)
{
    // A rendition comes either from a file on disk or from a crop already held in memory. The crop
    // is prepared in the background; copying the `QImage` into the lambda shares its pixels
    // instead of duplicating them.
    if (imagine.sursa == Programare::ImagineDePublicat::Sursa::fisier) {
        const QString fisier = imagine.fisier;
        ImaginePregatita dinFisier = co_await Programare::pregatesteImaginea(fisier);
        co_return dinFisier;
    }
    const QImage decupaj = imagine.decupaj;
    auto lucru = [decupaj] { return ImaginePregatita::pregatesteImagine(decupaj); };
    ImaginePregatita dinDecupaj = co_await Film::inFundal(std::move(lucru));
    co_return dinDecupaj;
}

// Returns the key the server gave the uploaded photo. The preparation stands outside the `try`,
// since until it succeeds there is no file name to delete; after that, both the success path and
// the rethrow delete the file first.
QCoro::Task<QString> urcaImagineaPostarii(Programare::ImagineDePublicat imagine, QUuid idSeif)
{
    const ImaginePregatita pregatita = co_await pregatesteImagineaPostarii(imagine);
    const QString fisier = pregatita.fisier;
    try {
        const QString tip = QStringLiteral("image/jpeg");
        const QString cheie = co_await Programare::urcaFisier(fisier, idSeif, tip);
        Programare::stergeFisierul(fisier);
        co_return cheie;
    } catch (...) {
        Programare::stergeFisierul(fisier);
        throw;
    }
}

// Where each network of a post goes in its job: a feed film, the photos or the story film.
struct ReteleJobProgramare
{
    // Filled before `foto`, because a network that takes a feed film is left out of the photos.
    QMap<Retea, QString> film;
    QList<Retea> foto;
    // The photo networks the user ticked, connected or not: a post without photos is refused for
    // them even when none of them could go.
    bool cereFotografii = false;
    // Story keys, not networks: `reteaCheiiStory` leads from a key back to its network.
    QStringList cheiStory;
    bool areStory = false;
};

// The job carries only the networks the questions and outcomes said go at the post's hour: one
// the business has no account on would otherwise wait on the server and go the moment the user
// connects it, unannounced.
ReteleJobProgramare reteleJobuluiProgramare(const PostareCampanie &postare, const Campanie &campanie,
                                            const QUuid &idSeif, bool storyAcum)
{
    ReteleJobProgramare alese;
    // With `storyAcum` the film and photo lists stay empty and `cereFotografii` stays false, so a
    // post without photos can still send its story.
    if (!storyAcum) {
        const QList<Retea> pleaca = PlecareRetele::pleaca(
            PlecareRetele::decide(PlecareRetele::dinPostare(postare, PlecareRetele::conectate(idSeif))));
        alese.film = Programare::reteleProgramabile(postare.filmFeed, postare.retele, idSeif);
        alese.film.removeIf([&pleaca](QMap<Retea, QString>::iterator it) { return !pleaca.contains(it.key()); });
        // Photos matter when the post has some, or when it has no feed film either. A post with a
        // feed film and no photos skips this block and so is not refused for lacking photos.
        if (!postare.fotografii.isEmpty() || postare.filmFeed.isEmpty()) {
            alese.foto = reteleFotoPostare(postare, alese.film);
            // Has to be read before the next line drops the networks that will not go; afterwards
            // an empty list could no longer tell "none ticked" from "none connected".
            alese.cereFotografii = !alese.foto.isEmpty();
            alese.foto.removeIf([&pleaca](Retea r) { return !pleaca.contains(r); });
        }
    }
    alese.areStory = inFolderulCampaniei(postare.story, campanie);
    // The story keys are chosen from a copy whose story is cleared when the file is missing or
    // outside the campaign folder, so the key choice sees such a post as one without a story. The
    // caller's post is not changed.
    PostareCampanie pentruStory = postare;
    if (!alese.areStory)
        pentruStory.story.reset();
    alese.cheiStory = Programare::reteleDeProgramat(pentruStory, idSeif);
    return alese;
}

} // namespace

// Makes the same choice as a real job and reports the networks found in none of its three parts. A
// network whose feed part is dropped but whose story goes is therefore not reported, and one
// listed twice is named once.
QList<Retea> Programare::reteleCareNuPleaca(const PostareCampanie &postare, const Campanie &campanie,
                                            const QUuid &idSeif)
{
    const ReteleJobProgramare alese = reteleJobuluiProgramare(postare, campanie, idSeif, false);
    QList<Retea> lasate;
    for (const Retea retea : postare.retele) {
        const bool pleaca = alese.film.contains(retea) || alese.foto.contains(retea)
                            || std::any_of(alese.cheiStory.cbegin(), alese.cheiStory.cend(),
                                           [retea](const QString &c) { return reteaCheiiStory(c) == retea; });
        if (!pleaca && !lasate.contains(retea))
            lasate << retea;
    }
    return lasate;
}

QString Programare::textNuPleacaAutomat(const QStringList &retele)
{
    return QStringLiteral("Nu pleacă automat (neprogramabile sau neconectate): ") + retele.join(QStringLiteral(", "))
           + QLatin1Char('.');
}

QDateTime Programare::acum()
{
    const std::function<QDateTime()> &ceas = ceasProgramare();
    return ceas ? ceas() : QDateTime::currentDateTime();
}

void Programare::seteazaCeas(std::function<QDateTime()> ceas)
{
    ceasProgramare() = std::move(ceas);
}

// The arguments are taken by value because the coroutine still uses them after it suspends, when
// the caller's own objects may be gone. The order matters: choose networks, refuse, check the
// time, upload, send, and clear the deferred entry last.
QCoro::Task<bool> Programare::programeazaPostarea(PostareCampanie postare, Campanie campanie, QUuid idSeif,
                                                   bool storyAcum)
{
    const ReteleJobProgramare alese = reteleJobuluiProgramare(postare, campanie, idSeif, storyAcum);
    const QMap<Retea, QString> &reteleFilm = alese.film;
    const QList<Retea> &reteleFoto = alese.foto;
    const QStringList &cheiStory = alese.cheiStory;
    const bool areFotografii = !postare.fotografii.isEmpty();
    const bool areStory = alese.areStory;

    // Comes before the general refusal below: with no photo network connected the photo list may
    // already be empty, and the user would be told about networks instead of the missing photos.
    if (alese.cereFotografii && !areFotografii)
        throw EroareConexiune(QStringLiteral("Postarea nu are fotografii."));
    if (reteleFoto.isEmpty() && cheiStory.isEmpty() && reteleFilm.isEmpty())
        throw EroareConexiune(QStringLiteral("Nicio rețea care se poate programa."));

    const QDateTime moment = momentPostare(postare);
    if (!storyAcum) {
        // 7776000 s is 90 days. A post 91 days ahead is refused with "90" in the message, while
        // one exactly 90 days ahead passes.
        if (moment > acum().addSecs(orizontSecunde)) {
            const QString zile = QString::number(orizontSecunde / 86400);
            throw EroareConexiune(QStringLiteral("„%1” e la peste %2 de zile. Campaniile se programează cu cel mult "
                                                 "%2 de zile înainte; restul îl programezi mai târziu.")
                                      .arg(postare.titlu, zile));
        }
        // 863400 s is ten minutes short of 10 days. A post due in 12 days is put in the deferred
        // list and nothing is uploaded; one due in 5 days goes on to the server now.
        if (moment.addSecs(-fereastraSecunde) > acum()) {
            PostariAmanate::amana(postare, campanie, idSeif);
            co_return false;
        }
    }

    // Built from the campaign folder and the post's id. The calendar finds the job again with the
    // same pair, and the deferred entry is removed under this id at the end.
    const QString id = idProgramare(campanie.folder, postare.id);
    QJsonObject retele;
    std::optional<double> dataStory;

    if (areStory && !cheiStory.isEmpty()) {
        const QString story = *postare.story;
        dataStory = dataModificarii(story);
        const std::optional<double> durata = co_await durataStory(story);
        // Checked before the upload, so a film that is too long sends nothing. Exactly 60.0 s
        // passes; 75.8 s is refused and shown as 75. A film of unknown length is let through.
        if (durata && *durata > 60.0)
            throw EroareConexiune(QStringLiteral("Story-ul „%1” are %2 s; Facebook și Instagram primesc cel mult 60 s.")
                                      .arg(postare.titlu, QString::number(qint64(std::trunc(*durata)))));
        const QString tipFilm = QStringLiteral("video/mp4");
        const QString cheieStory = co_await urcaFisier(story, idSeif, tipFilm);

        std::optional<QString> cheieCoperta;
        // A cover is uploaded only if at least one of these three keys is in the job, and one
        // upload then serves the entries that take it.
        const auto cuCoperta = std::find_if(cheiStory.begin(), cheiStory.end(), [](const QString &c) {
            return c == QLatin1String("youtube") || c == QLatin1String("linkedinVideo")
                   || c == QLatin1String("pinterestVideo");
        });
        if (cuCoperta != cheiStory.end() && inFolderulCampaniei(postare.storyCoperta, campanie)) {
            const QString coperta = *postare.storyCoperta;
            const QFileInfo info(coperta);
            // A cover of 2000000 bytes or more is left out without an error, and the story goes
            // without it.
            if (info.size() < 2000000) {
                const QString tipCoperta = QStringLiteral("image/jpeg");
                const QString cheie = co_await urcaFisier(coperta, idSeif, tipCoperta);
                cheieCoperta = cheie;
            }
        }

        const QJsonArray fisiereStory{cheieStory};
        const QString textYoutube = textPostare(Retea::youtube, postare, true);
        // Every entry points at the same uploaded film. YouTube and the other known networks get a
        // title and text; the Facebook and Instagram story keys, and a key with no known network,
        // get an empty text.
        for (const QString &cheie : cheiStory) {
            QJsonObject intrare{{QStringLiteral("fisiere"), fisiereStory}};
            const std::optional<Retea> retea = reteaCheiiStory(cheie);
            if (cheie == QLatin1String("youtube")) {
                intrare.insert(QStringLiteral("text"), textYoutube);
                intrare.insert(QStringLiteral("titlu"), postare.titlu);
                if (cheieCoperta)
                    intrare.insert(QStringLiteral("coperta"), *cheieCoperta);
            } else if (retea && cheie != QLatin1String("facebookStory") && cheie != QLatin1String("instagramStory")) {
                intrare.insert(QStringLiteral("titlu"), postare.titlu);
                intrare.insert(QStringLiteral("text"), textPostare(*retea, postare, true));
                if (*retea == Retea::telegram) {
                    // Telegram's entry carries the frame size and length instead of a cover. The
                    // length is rounded, so 12.6 s is sent as 13, and an unknown length as 0.
                    const QSize marime = co_await marimeFilm(story);
                    intrare.insert(QStringLiteral("latime"), marime.width());
                    intrare.insert(QStringLiteral("inaltime"), marime.height());
                    intrare.insert(QStringLiteral("durata"), durata ? qint64(std::round(*durata)) : qint64(0));
                } else if (cheieCoperta) {
                    intrare.insert(QStringLiteral("coperta"), *cheieCoperta);
                }
            } else {
                intrare.insert(QStringLiteral("text"), QString());
            }
            // `insert` replaces an entry that has the same key, so a photo entry written further
            // down under this key would take its place.
            retele.insert(cheie, intrare);
        }
    }

    if (!reteleFilm.isEmpty()) {
        const QString titlu = postare.titlu;
        // The title is the same for every network, so the callback ignores its argument; the text
        // callback keeps its own copy of the post.
        std::function<QString(Retea)> titluPostare = [titlu](Retea) { return titlu; };
        std::function<QString(Retea)> textRetea = [postare](Retea retea) { return textPostare(retea, postare, false); };
        const std::optional<QString> folder(campanie.folder);
        co_await pregatesteFilmul(postare.filmFeed, postare.filmFeedCoperta, reteleFilm, retele, idSeif, titluPostare,
                                  textRetea, folder);
    }

    if (!reteleFoto.isEmpty()) {
        const QList<ImaginiRetea> imagini = co_await imaginiDePublicat(postare, campanie, reteleFoto);
        // One upload per rendition, however many networks show it.
        QHash<QString, QString> urcate;
        // Renditions with an equal `semn` share one upload: if two networks show the same photo,
        // the second finds the server key in `urcate` and lists it again. Each network keeps its
        // own photo order.
        for (const ImaginiRetea &peRetea : imagini) {
            QJsonArray fisiere;
            for (const ImagineDePublicat &imagine : peRetea.imagini) {
                auto gasita = urcate.constFind(imagine.semn);
                if (gasita == urcate.constEnd()) {
                    const QString cheie = co_await urcaImagineaPostarii(imagine, idSeif);
                    gasita = urcate.insert(imagine.semn, cheie);
                }
                fisiere.append(*gasita);
            }
            QJsonObject intrare{{QStringLiteral("text"), textPostare(peRetea.retea, postare, true)},
                                {QStringLiteral("fisiere"), fisiere}};
            if (peRetea.retea == Retea::googleBusiness) {
                // The post's own profile list wins over the campaign's. With neither, the
                // `profiluri` field is left out altogether, which is different from the empty
                // array sent when the lookup fails.
                const std::optional<QStringList> nume = postare.profilGoogle ? postare.profilGoogle : campanie.profilGoogle;
                if (nume) {
                    QJsonArray profiluri;
                    try {
                        for (const ProfilGoogle &profil : Conturi::alegeProfiluriGoogle(nume, idSeif))
                            profiluri.append(profil.id);
                    } catch (const std::exception &) {
                        // The server publishes on no location rather than the job failing.
                        profiluri = QJsonArray();
                    }
                    intrare.insert(QStringLiteral("profiluri"), profiluri);
                }
            }
            retele.insert(rawValue(peRetea.retea), intrare);
        }
    }

    QJsonObject continut{{QStringLiteral("retele"), retele}};
    if (dataStory)
        continut.insert(QStringLiteral("storyData"), *dataStory);
    // The button is added once for the whole job, and only when Google Business is among its photo
    // networks.
    if (reteleFoto.contains(Retea::googleBusiness)) {
        if (const std::optional<ButonGoogle> buton = campanie.butonGoogle(postare)) {
            QJsonObject b{{QStringLiteral("tip"), buton->tip}};
            if (buton->link)
                b.insert(QStringLiteral("link"), buton->link->toString(QUrl::FullyEncoded));
            continut.insert(QStringLiteral("buton"), b);
        }
    }
    // An immediate story takes the time read here, after the uploads, not the time the call began.
    // JSON numbers are doubles; milliseconds since 1970 are about 1.7e12, far below 2^53, so the
    // conversion loses nothing.
    const QDateTime cand = storyAcum ? acum() : momentPostare(postare);
    const QJsonObject corp{{QStringLiteral("id"), id},
                           {QStringLiteral("cand"), double(cand.toMSecsSinceEpoch())},
                           {QStringLiteral("continut"), continut}};
    const QStringList cale{QStringLiteral("programari")};
    const QByteArray metoda("POST");
    const std::optional<QJsonObject> deTrimis(corp);
    // The reply says nothing the application needs.
    const QByteArray raspuns = co_await cerere(cale, metoda, deTrimis, idSeif);
    Q_UNUSED(raspuns);

    // Reached only after the request came back without throwing. Removing the entry any earlier
    // would lose a deferred post whose upload or request then failed.
    PostariAmanate::scoate(id);
    co_return true;
}

QCoro::Task<Programare::MediaPeRetele> Programare::mediaPeRetele(PostareCampanie postare, Campanie campanie,
                                                                 QUuid idSeif)
{
    // Feed film networks come first here too, since the photo list is made of what they leave.
    const QMap<Retea, QString> reteleFilm = reteleProgramabile(postare.filmFeed, postare.retele, idSeif);
    QList<Retea> reteleFoto;
    if (!postare.fotografii.isEmpty())
        reteleFoto = reteleFotoPostare(postare, reteleFilm);

    const QList<ImaginiRetea> imagini = co_await imaginiDePublicat(postare, campanie, reteleFoto);
    MediaPeRetele media;
    media.imagini = imagini;

    QList<Retea> ordine = reteleFilm.keys();
    // The map's keys come in the order of the enum's values; the preview promises the order of the
    // networks' raw values, so they are sorted again.
    std::sort(ordine.begin(), ordine.end(), reteaVineInainte);
    for (const Retea retea : ordine) {
        const std::optional<MediaFilmFeed> ales = mediaPentruRetea(retea, postare.filmFeed);
        if (!ales)
            continue;
        std::optional<QString> coperta;
        // A cover stored for the chosen proportion wins. Otherwise, if the same film file is
        // stored under two proportions and only the other one has a cover, that cover is used,
        // since it belongs to the same film.
        if (postare.filmFeedCoperta.contains(ales->proportie)) {
            coperta = postare.filmFeedCoperta.value(ales->proportie);
        } else {
            // The first proportion in their fixed order that stores the same film with a cover.
            for (auto it = postare.filmFeedCoperta.constBegin(); it != postare.filmFeedCoperta.constEnd(); ++it) {
                if (postare.filmFeed.value(it.key()) == ales->fisier) {
                    coperta = it.value();
                    break;
                }
            }
        }
        media.filme << FilmPrevizualizat{retea, ales->proportie, ales->fisier, ales->ceaMaiApropiata, coperta};
    }
    co_return media;
}
