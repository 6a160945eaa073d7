/*
 * Reads the recent media of one Instagram account and, for those that report comments, the
 * comments with their replies. Besides the Comentariu list it returns ComentariiAscunse records,
 * which say how many comments Instagram counted for a media beyond those read. aduceInstagram
 * makes one request for the media list and then one for each media that passes the date and count
 * tests. Ownership is settled by esteAlNostruInstagram, for comments and replies alike.
 */
#include "engagement/comentarii.h"

#include "engagement/continstagram.h"
#include "engagement/jsonretea.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>

namespace {

// The username "ana" is shown as "@ana"; without one the author is "Cineva".
QString autorInstagram(const QJsonObject &o)
{
    if (const auto u = JsonRetea::text(o, "username"))
        return QStringLiteral("@") + *u;
    return QStringLiteral("Cineva");
}

// The address says "me", so the token alone decides whose media come back. comments_count serves
// twice: to skip media without comments and to work out how many were kept back.
const QString campuriMediaInstagram = QStringLiteral(
    "/me/media?fields=id,caption,timestamp,permalink,comments_count,media_type,media_url,thumbnail_url&limit=50");
// Braces are sent encoded: they are not address characters.
const QString campuriComentariiInstagram = QStringLiteral(
    "/comments?fields=id,text,timestamp,username,from,like_count,replies%7Bid,text,timestamp,username,from%7D&limit=50");

// A media or a comment can be read with its id and its moment; without them it is nothing.
bool citibilInstagram(const QJsonObject &o)
{
    return JsonRetea::text(o, "id") && Comentarii::citesteData(o.value(u"timestamp"));
}

} // namespace

// The author's id is tried first. When either id is missing, or the two differ, the username is
// still compared with the account's label.
bool Comentarii::esteAlNostruInstagram(const QJsonObject &obiect, const std::optional<QString> &idCont,
                                       const std::optional<QString> &eticheta)
{
    if (idCont) {
        const QJsonValue de = obiect.value(u"from");
        if (de.isObject()) {
            const auto id = JsonRetea::text(de.toObject(), "id");
            if (id && *id == *idCont)
                return true;
        }
    }
    return ContInstagram::eEticheta(JsonRetea::text(obiect, "username"), eticheta);
}

QCoro::Task<Comentarii::RezultatRetea> Comentarii::aduceInstagram(QUuid idSeif, QDateTime inceput,
                                                                  std::shared_ptr<CitireRetea> citire)
{
    const ContInstagram cont = ContInstagram::al(idSeif);
    // These are references into cont, a local of the coroutine, so they stay valid across each
    // co_await below. Cont must not be made a temporary.
    const QString &token = cont.cheie;
    const std::optional<QString> &idCont = cont.id;
    const std::optional<QString> &eticheta = cont.eticheta;

    const QString baza = ContInstagram::baza() + QStringLiteral("/v26.0");
    const std::optional<QJsonObject> media = co_await Statistici::aduceJSON(baza + campuriMediaInstagram, token,
                                                                            QStringLiteral("instagram.media"), *citire);
    QList<Comentariu> comentarii;
    QList<ComentariiAscunse> ascunse;
    if (!media)
        co_return RezultatRetea{};
    JsonRetea::cereUnCitibil(media->value(u"data"), &citibilInstagram);
    for (const QJsonObject &m : JsonRetea::obiecte(media->value(u"data"))) {
        const auto idMedia = JsonRetea::text(m, "id");
        const auto publicata = citesteData(m.value(u"timestamp"));
        // Media published at or before inceput are skipped whole, whatever the age of their
        // comments.
        if (!idMedia || !publicata || *publicata <= inceput)
            continue;
        const auto numar = Statistici::numarDinJSON(m.value(u"comments_count"));
        if (!numar || *numar < 1)
            continue;
        // All media share one list, so this marks where the current one's comments begin; the
        // count below starts from it.
        const qsizetype primul = comentarii.size();
        const std::optional<QJsonObject> raspuns = co_await Statistici::aduceJSON(
            baza + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(*idMedia)) + campuriComentariiInstagram,
            token, QStringLiteral("instagram.comentarii"), *citire);
        // Unread, a media's comments are not counted as ones Instagram kept back.
        if (!raspuns)
            break;
        JsonRetea::cereUnCitibil(raspuns->value(u"data"), &citibilInstagram);

        // For a video, media_url leads to the film itself, so its thumbnail is taken. A missing
        // type is treated as not a video.
        const std::optional<QString> imagine =
            JsonRetea::text(m, "media_type") == QStringLiteral("VIDEO") ? JsonRetea::text(m, "thumbnail_url")
                                                                      : JsonRetea::text(m, "media_url");
        const std::optional<QString> link = JsonRetea::text(m, "permalink");
        const std::optional<QString> textPostare = scurteazaText(JsonRetea::text(m, "caption"));

        qint64 citite = 0;
        for (const QJsonObject &o : JsonRetea::obiecte(raspuns->value(u"data"))) {
            const auto id = JsonRetea::text(o, "id");
            const auto data = citesteData(o.value(u"timestamp"));
            if (!id || !data)
                continue;
            QList<RaspunsComentariu> raspunsuri;
            for (const QJsonObject &r : JsonRetea::obiecte(o.value(u"replies").toObject().value(u"data"))) {
                const auto idR = JsonRetea::text(r, "id");
                const auto dataR = citesteData(r.value(u"timestamp"));
                if (!idR || !dataR)
                    continue;
                // The values follow the order of the fields in RaspunsComentariu, so reordering
                // that type means changing this line as well.
                raspunsuri.append(RaspunsComentariu{*idR, autorInstagram(r), JsonRetea::text(r, "text").value_or(QString()), *dataR,
                                   esteAlNostruInstagram(r, idCont, eticheta)});
            }
            std::stable_sort(raspunsuri.begin(), raspunsuri.end(),
                             [](const RaspunsComentariu &a, const RaspunsComentariu &b) { return a.data < b.data; });
            Comentariu c;
            c.retea = QStringLiteral("instagram");
            c.idRetea = *id;
            // With no known account id the network's name fills the field, so it is not left
            // empty.
            c.cont = idCont.value_or(QStringLiteral("instagram"));
            c.numeCont = eticheta;
            c.autor = autorInstagram(o);
            c.text = JsonRetea::text(o, "text").value_or(QString());
            c.data = *data;
            // The request asks for no link per comment, so a comment carries its post's link.
            c.link = link;
            c.idPostare = *idMedia;
            c.textPostare = textPostare;
            c.linkPostare = link;
            c.imaginePostare = imagine;
            // The size is taken before the move on the next line, which leaves the local list
            // without its replies.
            c.numarRaspunsuri = raspunsuri.size();
            c.raspunsuri = std::move(raspunsuri);
            c.alNostru = esteAlNostruInstagram(o, idCont, eticheta);
            comentarii.append(std::move(c));
        }
        // Each comment counts as one plus its replies, because comments_count is compared with
        // both together. With 10 reported and 3 comments of 2 replies each, 9 were read and 1 is
        // recorded below.
        for (qsizetype i = primul; i < comentarii.size(); ++i)
            citite += 1 + comentarii.at(i).raspunsuri.size();
        // A record is made only for a real gap, so its number is at least 1. Entries skipped above
        // for lacking an id or a moment were not counted as read, so they are part of the gap.
        if (citite < *numar) {
            ComentariiAscunse a;
            a.retea = QStringLiteral("instagram");
            a.idPostare = *idMedia;
            a.numar = *numar - citite;
            // Nothing is known of when the unread comments were written, so the record carries the
            // media's own publication moment.
            a.data = *publicata;
            a.textPostare = textPostare;
            a.linkPostare = link;
            a.imaginePostare = imagine;
            ascunse.append(std::move(a));
        }
    }
    co_return RezultatRetea{std::move(comentarii), std::move(ascunse)};
}
