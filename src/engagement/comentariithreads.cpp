/*
 * Collects the replies under a business's own Threads posts as comment records. One request lists
 * the posts, each post that passes the date and type checks costs a request for its replies, and a
 * reply that reports answers costs another. The requests run one after the other and share one
 * token and one CitireRetea. JSON fields are read by type, so a value of the wrong type counts as
 * absent.
 */
#include "engagement/comentarii.h"

#include "engagement/jsonretea.h"
#include "model/retea.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>

namespace {

QString bazaThreads()
{
    return Statistici::baza(Conturi::Interfata::threads) + QStringLiteral("/v1.0");
}

// A missing key and a non-string value both give nullopt, but an empty string is still a present
// value.
std::optional<QString> textThreads(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// Only a JSON true counts: a missing key, null, 1 or the string "true" all read as false.
bool adevaratThreads(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    return v.isBool() && v.toBool();
}

// A missing or non-array "data" gives an empty list, because toArray() falls back to an empty
// array. Elements that are not objects are skipped.
QList<QJsonObject> obiecteThreads(const QJsonObject &raspuns)
{
    QList<QJsonObject> rezultat;
    for (const QJsonValue &v : raspuns.value(u"data").toArray()) {
        if (v.isObject())
            rezultat.append(v.toObject());
    }
    return rezultat;
}

// A post or a reply can be read with its id and its moment; without them it is nothing.
bool citibilThreads(const QJsonObject &o)
{
    return textThreads(o, "id") && Comentarii::citesteData(o.value(u"timestamp"));
}

QString autorThreads(const QJsonObject &o)
{
    if (const auto u = textThreads(o, "username"))
        return QStringLiteral("@") + *u;
    return QStringLiteral("Cineva");
}

// Ids come from the replies and go into the address as one path segment.
QString segmentThreads(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

const QString campuriFireThreads =
    QStringLiteral("/me/threads?fields=id,text,timestamp,permalink,media_type,media_url,thumbnail_url&limit=25");
// A suffix for the path of a post or of a reply, so both levels read the same fields. It ends
// inside the query, which lets the callers append "&reverse=...".
const QString campuriRaspunsuriThreads =
    QStringLiteral("/replies?fields=id,text,username,timestamp,permalink,is_reply_owned_by_me,has_replies,hide_status");

} // namespace

// The parameters are taken by value because the coroutine can outlive the caller's expression: the
// copies live in its frame, and the shared pointer keeps the CitireRetea alive across each
// co_await.
QCoro::Task<QList<Comentariu>> Comentarii::aduceThreads(QUuid idSeif, QDateTime inceput, std::shared_ptr<CitireRetea> citire)
{
    const QString token = Conturi::cheieDePublicare(idSeif, Retea::threads);
    const std::optional<QString> eticheta = Conturi::numeCont(idSeif, Retea::threads);
    const QString baza = bazaThreads();

    const std::optional<QJsonObject> fire =
        co_await Statistici::aduceJSON(baza + campuriFireThreads, token, QStringLiteral("threads.fire"), *citire);
    QList<Comentariu> rezultat;
    if (!fire)
        co_return rezultat;
    // The predicate asks for the same two fields the loop below needs, an id and a moment. Keep
    // the two in step.
    JsonRetea::cereUnCitibil(fire->value(u"data"), &citibilThreads);
    for (const QJsonObject &fir : obiecteThreads(*fire)) {
        const auto idFir = textThreads(fir, "id");
        const auto dataFir = citesteData(fir.value(u"timestamp"));
        // The start moment is held against the post, not its replies, and a post dated exactly at
        // it is skipped. With a start of 1 March, a post of 28 February is left out even if it got
        // a reply on 2 March.
        if (!idFir || !dataFir || *dataFir <= inceput)
            continue;
        const auto tip = textThreads(fir, "media_type");
        // An absent media_type compares unequal to the text, so such a post goes on.
        if (tip == QLatin1String("REPOST_FACADE"))
            continue;

        const std::optional<QJsonObject> raspunsuri = co_await Statistici::aduceJSON(
            baza + QLatin1Char('/') + segmentThreads(*idFir) + campuriRaspunsuriThreads + QStringLiteral("&reverse=true"), token,
            QStringLiteral("threads.raspunsuri"), *citire);
        // No answer ends the whole loop, not just this post, and the replies gathered from earlier
        // posts are still returned.
        if (!raspunsuri)
            break;
        JsonRetea::cereUnCitibil(raspunsuri->value(u"data"), &citibilThreads);
        // For a video, media_url would be the film itself, so the still image is taken instead.
        const std::optional<QString> imagine = textThreads(fir, tip == QLatin1String("VIDEO") ? "thumbnail_url" : "media_url");

        for (const QJsonObject &r : obiecteThreads(*raspunsuri)) {
            const auto id = textThreads(r, "id");
            const auto data = citesteData(r.value(u"timestamp"));
            if (!id || !data)
                continue;
            QList<RaspunsComentariu> raspunsuriLui;
            // This flag spares a request for replies without answers. The answers' own flag is not
            // looked at, so reading stops at this level.
            if (adevaratThreads(r, "has_replies")) {
                // Answers are a courtesy: a failure leaves the reply without them.
                try {
                    const std::optional<QJsonObject> sub = co_await Statistici::aduceJSON(
                        baza + QLatin1Char('/') + segmentThreads(*id) + campuriRaspunsuriThreads + QStringLiteral("&reverse=false"),
                        token, QStringLiteral("threads.sub"), *citire);
                    for (const QJsonObject &a : obiecteThreads(sub.value_or(QJsonObject()))) {
                        const auto idA = textThreads(a, "id");
                        const auto dataA = citesteData(a.value(u"timestamp"));
                        if (!idA || !dataA)
                            continue;
                        RaspunsComentariu rc;
                        rc.id = *idA;
                        rc.autor = autorThreads(a);
                        rc.text = textThreads(a, "text").value_or(QString());
                        rc.data = *dataA;
                        rc.alNostru = adevaratThreads(a, "is_reply_owned_by_me");
                        raspunsuriLui.append(rc);
                    }
                    // Oldest first; answers of the same moment keep the order they came in.
                    std::stable_sort(raspunsuriLui.begin(), raspunsuriLui.end(),
                                     [](const RaspunsComentariu &a, const RaspunsComentariu &b) { return a.data < b.data; });
                } catch (const std::exception &) {
                    // Answers already gathered are dropped too, so a failure never leaves a
                    // partial list.
                    raspunsuriLui.clear();
                }
            }

            Comentariu c;
            c.retea = QStringLiteral("threads");
            c.idRetea = *id;
            c.cont = QStringLiteral("threads");
            c.numeCont = eticheta;
            c.autor = autorThreads(r);
            c.text = textThreads(r, "text").value_or(QString());
            c.data = *data;
            c.link = textThreads(r, "permalink");
            c.idPostare = *idFir;
            c.textPostare = scurteazaText(textThreads(fir, "text"));
            c.linkPostare = textThreads(fir, "permalink");
            c.imaginePostare = imagine;
            // This counts the answers read above, not a total given by the network, so it is 0
            // after a failed request.
            c.numarRaspunsuri = raspunsuriLui.size();
            c.raspunsuri = raspunsuriLui;
            c.alNostru = adevaratThreads(r, "is_reply_owned_by_me");
            rezultat.append(c);
        }
    }
    co_return rezultat;
}
