/*
 * Finds campaign posts that went out without a log entry naming them, and writes the missing
 * entries from what the networks report. A pass first reads the campaigns and the log off the GUI
 * thread into a list of candidates and a set of network ids already logged. Each network that has
 * candidates is then read once, and its replies are reduced to one common record whatever their
 * shape. Candidates claim records in turn by closeness in time, and the shared id set keeps a
 * record from being claimed twice. The new entries reach the log in a single call at the end.
 */
#include "scheduling/potrivirepostari.h"

#include "model/campanii.h"
#include "platform/eliberare.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "platform/text.h"
#include "platform/timp.h"
#include "publishing/cerereformular.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/demo.h"
#include "server/http.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSet>

namespace {

// The limit itself is outside the window: a network post 1799 seconds from the planned moment can
// match, one at 1800 cannot.
constexpr qint64 fereastraPotrivireSecunde = 1800;
// 90 days of 86400 seconds; a campaign post planned that long ago or longer is no longer looked
// for.
constexpr qint64 vechimeMaximaSecunde = 7776000;

// Keep this in step with the switch in `citesteRetea`: a network listed only here would give
// candidates that are read as an empty list and never matched.
const QSet<Retea> &reteleCitite()
{
    static const QSet<Retea> retele{Retea::facebook, Retea::instagram, Retea::threads, Retea::youtube};
    return retele;
}

// The path is cleaned first because a trailing slash would leave the file name empty: "/a/Vara/"
// gives "Vara".
QString numeFolderPotrivire(const QString &folder)
{
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

// Built the same way for log entries and for campaign posts, so both sides must pass the bare
// folder name and not a path.
QString cheieLogataPotrivire(const QString &campanie, const QString &postare, Retea retea)
{
    return campanie + QLatin1Char('|') + postare + QLatin1Char('|') + rawValue(retea);
}

std::optional<QString> textOptionalPotrivire(const QJsonObject &element, const char *cheie)
{
    const QJsonValue v = element.value(QLatin1String(cheie));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// A missing or mistyped list counts as empty and items that are not objects are dropped, so
// callers can read fields without checking the shape again.
QList<QJsonObject> elementePotrivire(const QJsonObject &raspuns, const char *cheie)
{
    QList<QJsonObject> elemente;
    const QJsonValue lista = raspuns.value(QLatin1String(cheie));
    if (!lista.isArray())
        return elemente;
    for (const QJsonValue &v : lista.toArray()) {
        if (v.isObject())
            elemente.append(v.toObject());
    }
    return elemente;
}

// A failed request is a reply with no items.
QCoro::Task<QJsonObject> aducePotrivire(QUrl adresa, QString token, QString cheieInregistrare)
{
    try {
        co_return co_await Statistici::aduceJSON(adresa.toString(QUrl::FullyEncoded), token, cheieInregistrare);
    } catch (const Eroare &) {
        co_return QJsonObject();
    }
}

// One campaign post on one network: a post meant for Facebook and YouTube gives two candidates,
// matched independently.
struct CandidatPotrivire
{
    QString campanie; // folder name
    QString postare;  // post id
    QString titlu;
    Retea retea = Retea::facebook;
    QDateTime moment;
};

// What the matching looks for, from the campaigns and the log: the posts gone out in the last
// days on a network whose posts are read that the log does not name yet, and the network
// identifiers the log already holds.
struct CautarePotrivire
{
    QList<CandidatPotrivire> candidati;
    QSet<QString> folosite;
};

// Reads every campaign and the business's log: run it off the GUI thread. None when the campaigns
// cannot be read.
std::optional<CautarePotrivire> cautarePotrivire(const QString &numeFirma, const QString &folderFirma)
{
    QList<Campanie> campanii;
    try {
        // A campaign that names no business is taken for every business; otherwise the names are
        // compared without regard to diacritics.
        for (Campanie &c : Campanii::citesteToate().first) {
            if (c.firma.isEmpty() || Text::egaleIgnorandDiacritice(c.firma, numeFirma))
                campanii.append(std::move(c));
        }
    } catch (const std::exception &) {
        return std::nullopt;
    }
    const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(folderFirma);

    // Job identifiers are hashes and cannot be turned back into a campaign and a post, so the
    // identifier of every known post is computed and mapped to its pair. This resolves log entries
    // that carry only a "programare:" source.
    QHash<QString, QPair<QString, QString>> programari;
    for (const Campanie &c : campanii) {
        const QString nume = numeFolderPotrivire(c.folder);
        for (const PostareCampanie &p : c.postari)
            programari.insert(QStringLiteral("programare:") + Programare::idProgramare(nume, p.id), {nume, p.id});
    }
    CautarePotrivire cautare;
    for (const PostarePublicata &intrare : jurnal) {
        if (intrare.id)
            cautare.folosite.insert(*intrare.id);
    }
    QSet<QString> logate;
    // An entry's own campaign field wins over its source. An entry with neither a campaign nor a
    // known job belongs to no campaign post and rules out no candidate.
    for (const PostarePublicata &intrare : jurnal) {
        QPair<QString, QString> postare;
        if (intrare.campanie)
            postare = {*intrare.campanie, intrare.postare.value_or(QString())};
        else if (const auto gasit = programari.constFind(intrare.sursa); gasit != programari.constEnd())
            postare = *gasit;
        else
            continue;
        // The key holds the network and not the full target, so a post logged on one Facebook page
        // counts as logged for Facebook as a whole.
        if (const auto retea = reteaDinTinta(intrare.tinta))
            logate.insert(cheieLogataPotrivire(postare.first, postare.second, *retea));
    }

    const QDateTime acum = QDateTime::currentDateTimeUtc();
    for (const Campanie &c : campanii) {
        const QString nume = numeFolderPotrivire(c.folder);
        for (const PostareCampanie &p : c.postari) {
            const QDateTime moment = Programare::momentPostare(p);
            // A ticked post stays even when its moment is still ahead: planned for tomorrow, it
            // gives about -86400 seconds here, which is below the age limit. An unticked post must
            // already be past.
            if (!(moment < acum || c.postate.contains(p.id)) || moment.secsTo(acum) >= vechimeMaximaSecunde)
                continue;
            for (const Retea retea : p.retele) {
                if (reteleCitite().contains(retea) && !logate.contains(cheieLogataPotrivire(nume, p.id, retea)))
                    cautare.candidati.append({nume, p.id, p.titlu, retea, moment});
            }
        }
    }
    return cautare;
}

// Pages are read one after another, and a page whose address cannot be built or whose request
// fails is passed over without losing the others.
QCoro::Task<QList<PotrivirePostari::Gasita>> citesteFacebook(QUuid idSeif)
{
    QList<PotrivirePostari::Gasita> gasite;
    QList<PaginaPublicare> pagini;
    try {
        pagini = Conturi::paginiFacebook(idSeif);
    } catch (const Eroare &) {
        co_return gasite;
    }
    const QUrl radacina = Conturi::adresa(Conturi::Interfata::facebook);
    for (const PaginaPublicare &pagina : pagini) {
        if (!pagina.aleasa)
            continue;
        QUrl adresa;
        try {
            adresa = CaleRetea::adresa(radacina, {QStringLiteral("v26.0"), pagina.id, QStringLiteral("posts")},
                                       QStringLiteral("fields=id,created_time,permalink_url&limit=100"));
        } catch (const Eroare &) {
            continue;
        }
        const QJsonObject raspuns = co_await aducePotrivire(adresa, pagina.cheie, QStringLiteral("potrivire.facebook"));
        for (const QJsonObject &element : elementePotrivire(raspuns, "data")) {
            const QJsonValue id = element.value(u"id");
            const auto data = PotrivirePostari::dataRetea(element.value(u"created_time"));
            // The id and the date are required because matching rests on them; a missing link is
            // kept as none.
            if (!id.isString() || !data)
                continue;
            // The page id goes into the target, which later lets a campaign post be matched once
            // on each page.
            gasite.append({QStringLiteral("facebook/") + pagina.id, id.toString(),
                           textOptionalPotrivire(element, "permalink_url"), *data});
        }
    }
    co_return gasite;
}

// Serves Instagram and Threads, whose replies both list their items under "data". Any network
// other than Instagram is treated as Threads, so call it with these two only.
QCoro::Task<QList<PotrivirePostari::Gasita>> citesteCuCheieDePublicare(Retea retea, QUuid idSeif)
{
    QList<PotrivirePostari::Gasita> gasite;
    QString token;
    try {
        token = Conturi::cheieDePublicare(idSeif, retea);
    } catch (const Eroare &) {
        co_return gasite;
    }
    const bool instagram = retea == Retea::instagram;
    const Conturi::Interfata interfata = instagram ? Conturi::Interfata::instagram : Conturi::Interfata::threads;
    const QUrl adresa = instagram
        ? Conturi::adresa(interfata, QStringLiteral("v26.0/me/media"),
                          QStringLiteral("fields=id,timestamp,permalink,media_product_type&limit=100"))
        : Conturi::adresa(interfata, QStringLiteral("v1.0/me/threads"), QStringLiteral("fields=id,timestamp,permalink&limit=100"));
    const QJsonObject raspuns = co_await aducePotrivire(
        adresa, token, instagram ? QStringLiteral("potrivire.instagram") : QStringLiteral("potrivire.threads"));
    for (const QJsonObject &element : elementePotrivire(raspuns, "data")) {
        const auto gasita = instagram ? PotrivirePostari::dinInstagram(element) : PotrivirePostari::dinThreads(element);
        if (gasita)
            gasite.append(*gasita);
    }
    co_return gasite;
}

// Takes two requests: the first gives the id of the channel's uploads playlist, the second lists
// that playlist's items. Any gap in the first reply ends the read with an empty list.
QCoro::Task<QList<PotrivirePostari::Gasita>> citesteYouTube(QUuid idSeif)
{
    QList<PotrivirePostari::Gasita> gasite;
    QString token;
    try {
        token = co_await Conturi::cheieDeAcces(idSeif, Retea::youtube);
    } catch (const Eroare &) {
        co_return gasite;
    }
    const QJsonObject canal = co_await aducePotrivire(
        Conturi::adresa(Conturi::Interfata::youtube, QStringLiteral("youtube/v3/channels"),
                        QStringLiteral("part=contentDetails&mine=true")),
        token, QStringLiteral("potrivire.youtube.canal"));
    const QJsonArray toate = canal.value(u"items").toArray();
    if (toate.isEmpty() || !toate.first().isObject())
        co_return gasite;
    // `toObject` gives an empty object for a value of another type, so the whole chain can be
    // walked first and its types checked together below.
    const QJsonValue detalii = toate.first().toObject().value(u"contentDetails");
    const QJsonValue liste = detalii.toObject().value(u"relatedPlaylists");
    const QJsonValue incarcari = liste.toObject().value(u"uploads");
    if (!detalii.isObject() || !liste.isObject() || !incarcari.isString())
        co_return gasite;
    // The playlist id comes from a reply: as a query value it stays one value whatever it holds.
    const QString interogare = QStringLiteral("part=contentDetails&maxResults=50&playlistId=")
        + QString::fromLatin1(QUrl::toPercentEncoding(incarcari.toString()));
    const QJsonObject lista = co_await aducePotrivire(
        Conturi::adresa(Conturi::Interfata::youtube, QStringLiteral("youtube/v3/playlistItems"), interogare), token,
        QStringLiteral("potrivire.youtube"));
    for (const QJsonObject &element : elementePotrivire(lista, "items")) {
        if (const auto gasita = PotrivirePostari::dinYouTube(element))
            gasite.append(*gasita);
    }
    co_return gasite;
}

} // namespace

std::optional<QDateTime> PotrivirePostari::dataRetea(const QJsonValue &valoare)
{
    if (!valoare.isString())
        return std::nullopt;
    QString text = valoare.toString();
    // Turns "2024-05-01T10:00:00+0000" into "2024-05-01T10:00:00Z"; text with any other offset
    // goes to the strict reader unchanged.
    text.replace(QStringLiteral("+0000"), QStringLiteral("Z"));
    return Timp::dinIsoStrict(text);
}

QString PotrivirePostari::linkYouTube(const QString &idFilm)
{
    QUrl adresa = Http::adresaDeBaza(QStringLiteral("adresaYouTubeWeb"), "CORVALINA_YOUTUBE_WEB",
                                     QStringLiteral("https://www.youtube.com"));
    adresa.setPath(QStringLiteral("/watch"));
    // The id is encoded before it joins the query, so an "&" or "#" in it stays part of the "v"
    // value.
    adresa.setQuery(QStringLiteral("v=") + QString::fromLatin1(QUrl::toPercentEncoding(idFilm)), QUrl::StrictMode);
    return adresa.toString(QUrl::FullyEncoded);
}

std::optional<PotrivirePostari::Gasita> PotrivirePostari::dinInstagram(const QJsonObject &element)
{
    const QJsonValue id = element.value(u"id");
    const auto data = dataRetea(element.value(u"timestamp"));
    if (!id.isString() || !data)
        return std::nullopt;
    // An item without this field is an ordinary post. The distinction only sets the target written
    // to the log; both kinds compete for the same Instagram candidate.
    const bool reel = element.value(u"media_product_type") == QJsonValue(QStringLiteral("REELS"));
    return Gasita{reel ? QStringLiteral("instagramReel") : QStringLiteral("instagram"), id.toString(),
                  textOptionalPotrivire(element, "permalink"), *data};
}

std::optional<PotrivirePostari::Gasita> PotrivirePostari::dinThreads(const QJsonObject &element)
{
    const QJsonValue id = element.value(u"id");
    const auto data = dataRetea(element.value(u"timestamp"));
    if (!id.isString() || !data)
        return std::nullopt;
    return Gasita{QStringLiteral("threads"), id.toString(), textOptionalPotrivire(element, "permalink"), *data};
}

// Unlike the other two, the fields sit one level down in "contentDetails", and the link is built
// from the video id instead of being read from the item.
std::optional<PotrivirePostari::Gasita> PotrivirePostari::dinYouTube(const QJsonObject &element)
{
    const QJsonValue detalii = element.value(u"contentDetails");
    if (!detalii.isObject())
        return std::nullopt;
    const QJsonValue id = detalii.toObject().value(u"videoId");
    const auto data = dataRetea(detalii.toObject().value(u"videoPublishedAt"));
    if (!id.isString() || !data)
        return std::nullopt;
    return Gasita{QStringLiteral("youtube"), id.toString(), linkYouTube(id.toString()), *data};
}

QCoro::Task<QList<PotrivirePostari::Gasita>> PotrivirePostari::citesteRetea(Retea retea, QUuid idSeif)
{
    switch (retea) {
    case Retea::facebook: co_return co_await citesteFacebook(idSeif);
    case Retea::instagram:
    case Retea::threads: co_return co_await citesteCuCheieDePublicare(retea, idSeif);
    case Retea::youtube: co_return co_await citesteYouTube(idSeif);
    default: co_return QList<Gasita>();
    }
}

QCoro::Task<int> PotrivirePostari::potriveste(QUuid idSeif, QString numeFirma, QString folderFirma)
{
    // Checked before the campaigns and the log are read, so the demo build does no work here at
    // all.
    if (Demo::esteDemo())
        co_return 0;
    co_return co_await potrivesteCu(idSeif, std::move(numeFirma), std::move(folderFirma), &citesteRetea);
}

QCoro::Task<int> PotrivirePostari::potrivesteCu(QUuid idSeif, QString numeFirma, QString folderFirma,
                                                CititorRetea citeste)
{
    // The names are captured by value because the lambda runs on another thread.
    auto cauta = [numeFirma, folderFirma] { return cautarePotrivire(numeFirma, folderFirma); };
    std::optional<CautarePotrivire> cautare = co_await Film::inFundal(std::move(cauta));
    if (!cautare)
        co_return 0;
    // Every network id of years of log: freed on the window's thread, they held it for a tenth of
    // a second. They go on the pool however this ends.
    const auto lasa = qScopeGuard([&cautare] { Eliberare::inFundal(std::move(cautare)); });
    const QList<CandidatPotrivire> &candidati = cautare->candidati;
    // A reference into `cautare`, extended below as records are claimed; it stays valid because
    // the guard moves `cautare` away only when the coroutine ends.
    QSet<QString> &folosite = cautare->folosite;
    if (candidati.isEmpty())
        co_return 0;

    QHash<Retea, QList<Gasita>> gasite;
    for (const CandidatPotrivire &c : candidati) {
        // An empty answer is stored too, so a network that failed is not asked again for the next
        // candidate.
        if (!gasite.contains(c.retea))
            gasite.insert(c.retea, co_await citeste(c.retea, idSeif));
    }

    QList<PostarePublicata> noi;
    // Candidates are served in campaign order, not by best overall fit. With posts planned at
    // 10:00 and 10:20 and one network post at 10:15, the first candidate takes it at 900 seconds,
    // although the second is only 300 away.
    for (const CandidatPotrivire &c : candidati) {
        // Per target: Facebook keeps one choice per page, the others have one target each.
        QList<QString> ordine;
        QHash<QString, Gasita> alese;
        for (const Gasita &g : gasite.value(c.retea)) {
            if (folosite.contains(g.id))
                continue;
            // The distance counts both ways: a network post may be earlier or later than the plan.
            const qint64 distanta = qAbs(c.moment.secsTo(g.data));
            if (distanta >= fereastraPotrivireSecunde)
                continue;
            // Outside Facebook all records share one group, so an Instagram post and a reel
            // compete and a single one is kept.
            const QString grup = c.retea == Retea::facebook ? g.tinta : QString();
            const auto ales = alese.constFind(grup);
            if (ales == alese.constEnd()) {
                // Remembers the order in which groups were first met, since iterating the hash
                // would give the log entries an arbitrary order.
                ordine.append(grup);
                alese.insert(grup, g);
            } else if (distanta < qAbs(c.moment.secsTo(ales->data))) {
                // Replaces the group's earlier choice. The comparison is strict, so of two records
                // equally far away the one that came first in the reply stays.
                alese.insert(grup, g);
            }
        }
        for (const QString &grup : ordine) {
            const Gasita &g = alese.value(grup);
            // Marked at once, so the candidates that follow cannot claim the same network post.
            folosite.insert(g.id);
            PostarePublicata intrare;
            intrare.tinta = g.tinta;
            intrare.id = g.id;
            intrare.link = g.link;
            intrare.data = g.data;
            // The text is the campaign post's title, as the records read from the networks carry
            // no text.
            intrare.text = c.titlu;
            intrare.sursa = QStringLiteral("potrivire:") + g.id;
            // With the campaign and the post recorded, the next pass finds this entry under its
            // key and does not make the post a candidate again.
            intrare.campanie = c.campanie;
            intrare.postare = c.postare;
            noi.append(std::move(intrare));
        }
    }
    // The log is read and written again under its own lock, so this too leaves the GUI thread.
    if (!noi.isEmpty()) {
        // `noi` is copied and not moved, because its size is still needed for the result.
        auto scrie = [noi, folderFirma] { JurnalPublicari::adauga(noi, folderFirma); };
        co_await Film::inFundal(std::move(scrie));
    }
    co_return int(noi.size());
}
