/*
 * Gathers the figures of published YouTube videos in two passes. The first requests the statistics
 * of the distinct ids in batches and keeps them in a map by id; the second walks the entries in
 * their order and builds each record from that map. An exception in the first pass becomes the
 * error of every record.
 */
#include "statistics/cifrepostari.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QSet>
#include <QUrl>

QCoro::Task<QList<CifrePostare>> Statistici::cifreYouTube(QList<PostarePublicata> intrari, QUuid idSeif)
{
    QStringList iduri;
    // The set answers whether an id was seen, the list keeps the order of first appearance. Two
    // entries with one id cost one place in a batch, yet each still gets its record below.
    QSet<QString> vazute;
    for (const PostarePublicata &p : intrari) {
        if (p.id && !vazute.contains(*p.id)) {
            vazute.insert(*p.id);
            iduri.append(*p.id);
        }
    }

    QMap<QString, QJsonObject> statistici;
    std::optional<QString> eroare;
    // Without ids there is nothing to ask, so not even the access token is requested.
    if (!iduri.isEmpty()) {
        try {
            const QString token = co_await Conturi::cheieDeAcces(idSeif, Retea::youtube);
            QString baza = Statistici::baza(Conturi::Interfata::youtube);
            baza += QStringLiteral("/youtube/v3/videos?part=statistics&id=");
            // At most 50 ids per request: 120 ids go out as 50, 50 and 20, since `mid` stops at
            // the end of the list.
            for (qsizetype inceput = 0; inceput < iduri.size(); inceput += 50) {
                // Each id is one query value: only the joining commas stay literal.
                QStringList lot;
                for (const QString &id : iduri.mid(inceput, 50))
                    lot.append(QString::fromLatin1(QUrl::toPercentEncoding(id)));
                const QJsonObject raspuns = co_await aduceJSON(baza + lot.join(QLatin1Char(',')), token, QStringLiteral("youtube.filme"));
                for (const QJsonValue &v : raspuns.value(u"items").toArray()) {
                    const QJsonObject element = v.toObject();
                    if (!element.value(u"id").isString())
                        continue;
                    if (element.value(u"statistics").isObject())
                        statistici.insert(element.value(u"id").toString(), element.value(u"statistics").toObject());
                    else
                        statistici.remove(element.value(u"id").toString());
                }
            }
        } catch (const std::exception &e) {
            eroare = textEroare(e);
        }
    }

    QList<CifrePostare> rezultat;
    for (const PostarePublicata &p : intrari) {
        CifrePostare c = cifreNoi(p);
        if (eroare) {
            // Figures of batches read before the failure are not shown: one reading, one outcome.
            c.eroare = eroare;
        } else if (p.id && statistici.contains(*p.id)) {
            const QJsonObject s = statistici.value(*p.id);
            static const std::pair<const char *, const char *> tabel[] = {
                {"viewCount", "Vizualizări"}, {"likeCount", "Aprecieri"}, {"commentCount", "Comentarii"}};
            for (const auto &[camp, eticheta] : tabel) {
                // A field that is absent or not a number adds no row, so an unknown count is not
                // shown as 0.
                if (const auto n = numarDinJSON(s.value(QLatin1String(camp))))
                    c.cifre.append(CifraStatistica{QString::fromUtf8(eticheta), *n});
            }
        } else {
            // Also the outcome for an entry that has no id at all.
            c.nota = QStringLiteral("Filmul nu s-a găsit pe canal.");
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
