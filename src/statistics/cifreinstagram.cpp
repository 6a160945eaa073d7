/*
 * Gathers Instagram figures for published posts with one insights request per post. The publishing
 * key comes first, and without it every entry gets the same error. When some entry lacks an id,
 * the account's recent media are listed once and shared by all such entries, each matched by link
 * or else by time and kind. An entry still without an id gets a note, and a failed insights
 * request marks only its own record.
 */
#include "statistics/cifrepostari.h"

#include "platform/eroare.h"
#include "scheduling/potrivirepostari.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/statistici.h"

#include <QJsonArray>

namespace {

const QString &negasitCifreInstagram()
{
    static const QString text = QStringLiteral("Postarea nu s-a găsit în contul de Instagram.");
    return text;
}

QString faraBareCifreInstagram(QString text)
{
    // Slashes at either end do not count in the comparison: "/p/abc/" and "p/abc" both become
    // "p/abc".
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

bool Statistici::potrivesteMediaInstagram(const QJsonObject &element, const PostarePublicata &intrare, bool reel)
{
    // A known link decides alone: when it differs, a close time does not make a match.
    if (intrare.link) {
        const QJsonValue permalink = element.value(u"permalink");
        return permalink.isString() && faraBareCifreInstagram(permalink.toString()) == faraBareCifreInstagram(*intrare.link);
    }
    const std::optional<QDateTime> moment = PotrivirePostari::dataRetea(element.value(u"timestamp"));
    // The limit is 1200 seconds, or 20 minutes, before or after the logged time. A gap of 19
    // minutes passes and one of exactly 20 does not.
    if (!moment || qAbs(intrare.data.msecsTo(*moment)) >= 1200 * 1000)
        return false;
    const QJsonValue tip = element.value(u"media_product_type");
    if (reel)
        return tip.toString() == u"REELS";
    // An ordinary post also accepts an element that states no kind, whereas a reel must be marked
    // "REELS".
    return !tip.isString() || (tip.toString() != u"REELS" && tip.toString() != u"STORY");
}

QCoro::Task<QList<CifrePostare>> Statistici::cifreInstagram(QList<PostarePublicata> intrari, QUuid idSeif)
{
    QList<CifrePostare> rezultat;
    QString cheie;
    try {
        cheie = Conturi::cheieDePublicare(idSeif, Retea::instagram);
    } catch (const std::exception &) {
        co_return cifreCuEroare(intrari, QStringLiteral("Instagram nu e conectat."));
    }

    const QString baza = Statistici::bazaGraph(Conturi::Interfata::instagram);
    QJsonArray media;
    // The list costs a request, so it is skipped when every entry already has its id.
    const bool faraId = std::any_of(intrari.cbegin(), intrari.cend(), [](const PostarePublicata &p) { return !p.id; });
    if (faraId) {
        try {
            const QJsonObject lista = co_await aduceJSON(
                baza + QStringLiteral("me/media?fields=id,permalink,timestamp,media_product_type&limit=100"), cheie,
                QStringLiteral("instagram.lista"));
            media = lista.value(u"data").toArray();
        } catch (const std::exception &) {
            // Without the list the posts lacking an id are simply not found.
        }
    }

    for (const PostarePublicata &p : intrari) {
        CifrePostare c = cifreNoi(p);

        std::optional<QString> id = p.id;
        if (!id) {
            const bool reel = p.tinta == u"instagramReel";
            // The first match in the list's order wins; if its id is not text, the search ends
            // with none.
            id = idDinListaRetelei(media, [&](const QJsonObject &element) { return potrivesteMediaInstagram(element, p, reel); });
            c.idGasit = id;
        }
        if (!id) {
            c.nota = negasitCifreInstagram();
            rezultat.append(c);
            continue;
        }

        try {
            const QJsonObject raspuns = co_await aduceJSON(
                baza + segment(*id) +
                    QStringLiteral("/insights?metric=views,reach,likes,comments,shares,saved"),
                cheie, QStringLiteral("instagram.postare"));
            adaugaCifre(c.cifre, totaluri(raspuns),
                        {{"views", "Vizualizări"}, {"reach", "Oameni ajunși"}, {"likes", "Aprecieri"},
                         {"comments", "Comentarii"}, {"shares", "Distribuiri"}, {"saved", "Salvări"}});
        } catch (const std::exception &e) {
            c.eroare = textEroare(e);
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
