/*
 * Builds comment records from the comment threads of the YouTube channel chosen for a business.
 * The channel comes from the stored account record, one request brings the threads with the
 * replies included in them, and a second one tries to add the video titles. The records are built
 * only after both, from the first answer, with the titles looked up by video id. The channel id
 * selects the threads and also tells which comments are the business's own.
 */
#include "engagement/comentarii.h"

#include "engagement/jsonretea.h"
#include "model/retea.h"
#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>

namespace {

std::optional<QString> textYouTube(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// Callers chain this level by level, so a missing or mistyped level ends as nullopt rather than as
// an empty object that looks present.
std::optional<QJsonObject> obiectYouTube(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isObject())
        return std::nullopt;
    return v.toObject();
}

QString autorYouTube(const QJsonObject &snippet)
{
    return textYouTube(snippet, "authorDisplayName").value_or(QStringLiteral("Cineva"));
}

// With neither field the text is empty, and the comment is still kept.
QString textComentariuYouTube(const QJsonObject &snippet)
{
    if (const auto t = textYouTube(snippet, "textOriginal"))
        return *t;
    return textYouTube(snippet, "textDisplay").value_or(QString());
}

const QString siteYouTube = QStringLiteral("https://www.youtube.com");
const QString imaginiYouTube = QStringLiteral("https://i.ytimg.com");

} // namespace

// The author's channel id sits one level down, under "value". An author without one is not ours,
// and the comparison is exact, including case.
bool Comentarii::esteAlNostruYouTube(const QJsonObject &snippet, const QString &idCanal)
{
    const auto autor = obiectYouTube(snippet, "authorChannelId");
    if (!autor)
        return false;
    const auto valoare = textYouTube(*autor, "value");
    return valoare && *valoare == idCanal;
}

// Only the id, the snippet and a readable moment are required; author and text have fallbacks. A
// nullopt drops this one reply, and the caller keeps the others of the thread.
std::optional<RaspunsComentariu> Comentarii::raspunsYouTube(const QJsonObject &obiect, const QString &idCanal)
{
    const auto id = textYouTube(obiect, "id");
    const auto snippet = obiectYouTube(obiect, "snippet");
    if (!id || !snippet)
        return std::nullopt;
    const auto data = citesteData(snippet->value(u"publishedAt"));
    if (!data)
        return std::nullopt;
    RaspunsComentariu r;
    r.id = *id;
    r.autor = autorYouTube(*snippet);
    r.text = textComentariuYouTube(*snippet);
    r.data = *data;
    r.alNostru = esteAlNostruYouTube(*snippet, idCanal);
    return r;
}

QCoro::Task<QList<Comentariu>> Comentarii::aduceYouTube(QUuid idSeif, QDateTime inceput, std::shared_ptr<CitireRetea> citire)
{
    const QJsonObject inregistrare = Conturi::inregistrarea(idSeif, Retea::youtube, Conturi::Citire::ingaduitoare);
    const auto canal = obiectYouTube(inregistrare, "canal");
    const auto idCanal = canal ? textYouTube(*canal, "id") : std::nullopt;
    // Checked before the access key is asked for, so an account without a channel makes no
    // request. Thrown inside a coroutine, this reaches the caller at its co_await, not at the
    // call.
    if (!idCanal)
        throw EroareConexiune(QStringLiteral("Canalul YouTube nu e ales în Setări."));
    // Dereferencing canal is valid here because idCanal could only have come out of it.
    const std::optional<QString> numeCanal = textYouTube(*canal, "nume");

    const QString token = co_await Conturi::cheieDeAcces(idSeif, Retea::youtube);
    const QString baza = Statistici::baza(Conturi::Interfata::youtube);
    // Ids are encoded as query values: a real channel or film id is left as it is, and a stored
    // one with "&" or "#" cannot add to the query.
    const std::optional<QJsonObject> fire = co_await Statistici::aduceJSON(
        baza + QStringLiteral("/youtube/v3/commentThreads?part=snippet,replies&allThreadsRelatedToChannelId=")
            + QString::fromLatin1(QUrl::toPercentEncoding(*idCanal))
            + QStringLiteral("&maxResults=100&order=time&textFormat=plainText"),
        token, QStringLiteral("youtube.comentarii"), *citire);
    // Having no answer gives an empty list and is not an error here, unlike the missing channel
    // above.
    if (!fire)
        co_return QList<Comentariu>{};
    // The predicate walks the same path as the building loop: video id, top comment, its id and
    // its moment. It leaves out the start moment, so a thread that is merely old still counts as
    // readable.
    JsonRetea::cereUnCitibil(fire->value(u"items"), [](const QJsonObject &e) {
        const auto snippet = obiectYouTube(e, "snippet");
        const auto principal = snippet ? obiectYouTube(*snippet, "topLevelComment") : std::nullopt;
        const auto snippetComentariu = principal ? obiectYouTube(*principal, "snippet") : std::nullopt;
        return snippet && textYouTube(*snippet, "videoId") && principal && textYouTube(*principal, "id")
            && snippetComentariu && citesteData(snippetComentariu->value(u"publishedAt"));
    });
    const QList<QJsonObject> elemente = JsonRetea::obiecte(fire->value(u"items"));

    // Distinct video ids in order of first appearance: threads on A, B, A give A, B.
    QStringList filme;
    for (const QJsonObject &e : elemente) {
        const auto snippet = obiectYouTube(e, "snippet");
        const auto film = snippet ? textYouTube(*snippet, "videoId") : std::nullopt;
        if (film && !filme.contains(*film))
            filme << *film;
    }
    QHash<QString, QString> titluri;
    if (!filme.isEmpty()) {
        QStringList cerute;
        // Only the first 50 distinct videos are asked about: with 60, comments on the last 10 come
        // back without a title. Each id is encoded before joining, so the commas between them stay
        // separators.
        for (const QString &f : filme.mid(0, 50))
            cerute << QString::fromLatin1(QUrl::toPercentEncoding(f));
        // Titles are a courtesy: without them the comments still come back.
        try {
            const std::optional<QJsonObject> raspuns = co_await Statistici::aduceJSON(
                baza + QStringLiteral("/youtube/v3/videos?part=snippet&id=") + cerute.join(QLatin1Char(',')), token,
                QStringLiteral("youtube.filme"), *citire);
            for (const QJsonObject &f : JsonRetea::obiecte(raspuns.value_or(QJsonObject()).value(u"items"))) {
                const auto id = textYouTube(f, "id");
                if (!id)
                    continue;
                const auto snippet = obiectYouTube(f, "snippet");
                const auto titlu = snippet ? textYouTube(*snippet, "title") : std::nullopt;
                // If an id comes twice, the later entry decides, even when it has no title.
                if (titlu)
                    titluri.insert(*id, *titlu);
                else
                    titluri.remove(*id);
            }
        } catch (const std::exception &) {
            // Titles read before the failure are dropped too, so they are never taken from a
            // half-read answer.
            titluri.clear();
        }
    }

    QList<Comentariu> rezultat;
    for (const QJsonObject &e : elemente) {
        const auto snippet = obiectYouTube(e, "snippet");
        if (!snippet)
            continue;
        const auto film = textYouTube(*snippet, "videoId");
        const auto principal = obiectYouTube(*snippet, "topLevelComment");
        const auto id = principal ? textYouTube(*principal, "id") : std::nullopt;
        const auto snippetComentariu = principal ? obiectYouTube(*principal, "snippet") : std::nullopt;
        const auto data = snippetComentariu ? citesteData(snippetComentariu->value(u"publishedAt")) : std::nullopt;
        // A present date proves that snippetComentariu is present, which the dereferences below
        // rely on. The start moment is held against the top comment alone: a thread opened before
        // it is skipped even if it has newer replies.
        if (!film || !id || !data || *data <= inceput)
            continue;

        QList<RaspunsComentariu> raspunsuri;
        const auto replies = obiectYouTube(e, "replies");
        if (replies) {
            for (const QJsonObject &r : JsonRetea::obiecte(replies->value(u"comments"))) {
                if (auto raspuns = raspunsYouTube(r, *idCanal))
                    raspunsuri.append(*raspuns);
            }
        }
        // Oldest first, with replies of the same moment left in the order received.
        std::stable_sort(raspunsuri.begin(), raspunsuri.end(),
                         [](const RaspunsComentariu &a, const RaspunsComentariu &b) { return a.data < b.data; });

        // The watch address serves as the post's link and as the base of the comment's: for film
        // "abc" and comment "xyz" the latter ends in "/watch?v=abc&lc=xyz".
        const QString ceas = siteYouTube + QStringLiteral("/watch?v=") + *film;
        Comentariu c;
        c.retea = QStringLiteral("youtube");
        c.idRetea = *id;
        c.cont = *idCanal;
        c.numeCont = numeCanal;
        c.autor = autorYouTube(*snippetComentariu);
        c.text = textComentariuYouTube(*snippetComentariu);
        c.data = *data;
        c.link = ceas + QStringLiteral("&lc=") + *id;
        c.idPostare = *film;
        // Without a known title textPostare stays absent, which is not the same as an empty title.
        if (titluri.contains(*film))
            c.textPostare = titluri.value(*film);
        c.linkPostare = ceas;
        c.imaginePostare = imaginiYouTube + QStringLiteral("/vi/") + *film + QStringLiteral("/mqdefault.jpg");
        // The thread's own total is preferred because the included replies may be fewer: a total
        // of 12 with 5 replies included gives 12 here and 5 in the list. The list's size is the
        // fallback.
        c.numarRaspunsuri = Statistici::numarDinJSON(snippet->value(u"totalReplyCount")).value_or(raspunsuri.size());
        c.raspunsuri = raspunsuri;
        c.alNostru = esteAlNostruYouTube(*snippetComentariu, *idCanal);
        rezultat.append(c);
    }
    co_return rezultat;
}
