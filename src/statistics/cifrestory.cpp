/*
 * Gathers the figures of published Instagram and Facebook stories, one record per entry. In both
 * readers an age split comes first: entries a day old or more get a fixed note without any
 * request, and the live ones go on to the network. A live story's id is taken from the entry
 * (Instagram) or matched by publishing moment against the account's or page's story list, and its
 * insights are then requested by that id. Failures end up as text inside the record concerned, so
 * one unreadable story does not cost the others their figures.
 */
#include "statistics/cifrepostari.h"

#include "platform/eroare.h"
#include "scheduling/potrivirepostari.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"

#include <QDateTime>
#include <QJsonArray>
#include <functional>

namespace {

// A full day: 86,400,000 ms, which still fits the int in which the product is computed.
constexpr qint64 viataStoryMs = 86400 * 1000;
// The limit itself is outside the window: a story listed 29 min 59 s away matches, one exactly 30
// min away does not.
constexpr qint64 fereastraStoryMs = 1800 * 1000;

const QString &negasitCifreStory()
{
    static const QString text = QStringLiteral("Story-ul nu s-a găsit printre story-urile live.");
    return text;
}

// The first listed story whose moment (as `moment` reads it) lies within half an hour of the
// entry's decides, even without an id: its id under `campId`, or none.
std::optional<QString> idStoryInFereastra(const QJsonArray &lista, const QDateTime &publicat,
                                          const std::function<std::optional<QDateTime>(const QJsonObject &)> &moment,
                                          QStringView campId)
{
    for (const QJsonValue &v : lista) {
        const QJsonObject element = v.toObject();
        const std::optional<QDateTime> cand = moment(element);
        // The difference is signed, so its absolute value accepts a listed moment before or after
        // the entry's. An element without a readable moment is passed over and cannot end the
        // search.
        if (!cand || qAbs(publicat.msecsTo(*cand)) >= fereastraStoryMs)
            continue;
        const QJsonValue id = element.value(campId);
        return id.isString() ? std::optional<QString>(id.toString()) : std::nullopt;
    }
    return std::nullopt;
}

// Splits the entries by the age rule: the expired ones become their records at once, the rest are
// returned to be read.
QList<PostarePublicata> desparteCifreStory(const QList<PostarePublicata> &intrari, QList<CifrePostare> &rezultat)
{
    const QDateTime acum = QDateTime::currentDateTimeUtc();
    QList<PostarePublicata> vii;
    for (const PostarePublicata &p : intrari) {
        // An age of exactly 24 hours already counts as expired. A moment in the future gives a
        // negative age and stays among the live ones.
        if (p.data.msecsTo(acum) < viataStoryMs) {
            vii.append(p);
            continue;
        }
        CifrePostare c = Statistici::cifreNoi(p);
        c.nota = CifrePostare::notaFixa(QStringLiteral("instagramStory"));
        rezultat.append(c);
    }
    return vii;
}

} // namespace

QCoro::Task<QList<CifrePostare>> Statistici::cifreInstagramStory(QList<PostarePublicata> intrari, QUuid idSeif)
{
    QList<CifrePostare> rezultat;
    // The expired records go into the result here, before any live one, so the output need not
    // follow the order of the input.
    const QList<PostarePublicata> vii = desparteCifreStory(intrari, rezultat);
    if (vii.isEmpty())
        co_return rezultat;

    QString cheie;
    QString cont;
    // The key and the account id are needed by every request below. If either lookup throws, all
    // live entries get the same error, while the expired records already gathered are kept.
    try {
        cheie = Conturi::cheieDePublicare(idSeif, Retea::instagram);
        cont = Conturi::idCont(idSeif, Retea::instagram);
    } catch (const std::exception &) {
        rezultat.append(Statistici::cifreCuEroare(vii, QStringLiteral("Instagram nu e conectat.")));
        co_return rezultat;
    }

    const QString baza = Statistici::bazaGraph(Conturi::Interfata::instagram);
    QJsonArray lista;
    try {
        // One list serves all the entries, so it is requested once, ahead of the loop.
        const QJsonObject raspuns = co_await aduceJSON(baza + segment(cont) + QStringLiteral("/stories?fields=id,timestamp"), cheie,
                                                       QStringLiteral("instagram.storyuri"));
        lista = raspuns.value(u"data").toArray();
    } catch (const std::exception &) {
        // Without the live list only the stories with their own id can be read.
    }

    for (const PostarePublicata &p : vii) {
        CifrePostare c = Statistici::cifreNoi(p);
        // The entry's own id wins. Only an id that had to be searched for is put in `idGasit`,
        // which lets the caller tell the two apart.
        std::optional<QString> id = p.id;
        if (!id) {
            id = idStoryInFereastra(
                lista, p.data,
                [](const QJsonObject &element) { return PotrivirePostari::dataRetea(element.value(u"timestamp")); },
                u"id");
            c.idGasit = id;
        }
        if (!id) {
            c.nota = negasitCifreStory();
            rezultat.append(c);
            continue;
        }
        // Caught per story: the error goes into this record and the loop carries on with the next
        // entry.
        try {
            const QJsonObject raspuns =
                co_await aduceJSON(baza + segment(*id) + QStringLiteral("/insights?metric=views,reach,replies,shares,total_interactions"),
                                   cheie, QStringLiteral("instagram.story"));
            adaugaCifre(c.cifre, totaluri(raspuns),
                        {{"views", "Vizualizări"}, {"reach", "Oameni ajunși"}, {"replies", "Comentarii"}, {"shares", "Distribuiri"}});
        } catch (const std::exception &e) {
            c.eroare = textEroare(e);
        }
        rezultat.append(c);
    }
    co_return rezultat;
}

// Unlike the Instagram reader, this one looks the story up in the page's list even when the entry
// has an id, and works with the key of each page instead of one key for the account.
QCoro::Task<QList<CifrePostare>> Statistici::cifreFacebookStory(QList<PostarePublicata> intrari, QUuid idSeif)
{
    QList<CifrePostare> rezultat;
    const QList<PostarePublicata> vii = desparteCifreStory(intrari, rezultat);
    if (vii.isEmpty())
        co_return rezultat;

    // Every page counts, ticked or not: the story went to the page its target names.
    const QList<PaginaPublicare> pagini = Conturi::paginiFacebook(idSeif);
    const QString baza = Statistici::bazaGraph(Conturi::Interfata::facebook);

    for (const PostarePublicata &p : vii) {
        CifrePostare c = Statistici::cifreNoi(p);
        // The page id is the second piece of the target: "a/123" gives "123". A target with a
        // single piece names no page and ends in the error below.
        const QStringList bucati = p.tinta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        std::optional<PaginaPublicare> pagina;
        if (bucati.size() >= 2) {
            for (const PaginaPublicare &candidata : pagini) {
                if (candidata.id == bucati.at(1)) {
                    pagina = candidata;
                    break;
                }
            }
        }
        if (!pagina) {
            c.eroare = QStringLiteral("Pagina nu mai e în Setări.");
            rezultat.append(c);
            continue;
        }

        // Requested anew for each entry, because two entries may name different pages, each with
        // its own key.
        QJsonArray lista;
        try {
            const QJsonObject raspuns =
                co_await aduceJSON(baza + segment(pagina->id) + QStringLiteral("/stories?fields=post_id,creation_time,status"),
                                   pagina->cheie, QStringLiteral("facebook.storyuri"));
            lista = raspuns.value(u"data").toArray();
        } catch (const std::exception &) {
            // A list that cannot be read leaves the story not found.
        }

        const std::optional<QString> id = idStoryInFereastra(
            lista, p.data,
            [](const QJsonObject &element) -> std::optional<QDateTime> {
                // Here the moment is a number of seconds since the epoch, not a text as in the
                // Instagram list. An element without such a number is skipped by the search.
                if (const std::optional<qint64> creat = numarDinJSON(element.value(u"creation_time")))
                    return QDateTime::fromSecsSinceEpoch(*creat, Qt::UTC);
                return std::nullopt;
            },
            u"post_id");
        c.idGasit = id;
        if (!id) {
            c.nota = negasitCifreStory();
            rezultat.append(c);
            continue;
        }
        try {
            const QJsonObject raspuns = co_await aduceJSON(
                baza + segment(*id) +
                    QStringLiteral("/insights?metric=story_media_view,story_total_media_view_unique,story_interaction"),
                pagina->cheie, QStringLiteral("facebook.story"));
            adaugaCifre(c.cifre, totaluri(raspuns),
                        {{"story_media_view", "Vizualizări"},
                         {"story_total_media_view_unique", "Oameni ajunși"},
                         {"story_interaction", "Interacțiuni"}});
        } catch (const std::exception &e) {
            c.eroare = textEroare(e);
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
