/*
 * Gathers the figures of published Threads posts, one record per entry and in the order of the
 * entries. A post without an id is first searched for among the account's posts by the last piece
 * of its public link, and the insights are then requested by id. A missing connection gives all
 * entries the same error; a failed insights request touches just its own record.
 */
#include "statistics/cifrepostari.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/statistici.h"

#include <QJsonArray>

QCoro::Task<QList<CifrePostare>> Statistici::cifreThreads(QList<PostarePublicata> intrari, QUuid idSeif)
{
    const QString negasit = QStringLiteral("Postarea nu s-a găsit în contul de Threads.");
    QList<CifrePostare> rezultat;
    QString cheie;
    try {
        cheie = Conturi::cheieDePublicare(idSeif, Retea::threads);
    } catch (const std::exception &) {
        co_return cifreCuEroare(intrari, QStringLiteral("Threads nu e conectat."));
    }

    const QString baza = Statistici::baza(Conturi::Interfata::threads) + QStringLiteral("/v1.0/");
    for (const PostarePublicata &p : intrari) {
        CifrePostare c = cifreNoi(p);

        // The stored id spares the search; `idGasit` is filled from the search alone.
        std::optional<QString> id = p.id;
        if (!id) {
            // The post's code: the last piece of its public link's path.
            if (const std::optional<QString> cod = bucataDinLink(p.link)) {
                QCoro::Task<std::optional<QString>> cautare =
                    idDupaLink(baza + QStringLiteral("me/threads?fields=id,permalink&limit=100"), cheie,
                               QStringLiteral("threads.lista"), QStringLiteral("permalink"), *cod);
                id = co_await std::move(cautare);
                c.idGasit = id;
            }
        }
        // Reached without an id in two ways: the link gave no code, or the search found no post
        // with it.
        if (!id) {
            c.nota = negasit;
            rezultat.append(c);
            continue;
        }

        try {
            const QJsonObject raspuns = co_await aduceJSON(baza + segment(*id) +
                                                               QStringLiteral("/insights?metric=views,likes,replies,reposts,quotes,shares"),
                                                           cheie, QStringLiteral("threads.postare"));
            const QMap<QString, qint64> valori = totaluri(raspuns);
            adaugaCifre(c.cifre, valori, {{"views", "Vizualizări"}, {"likes", "Aprecieri"}, {"replies", "Comentarii"}});
            // Three kinds of passing a post on make one figure: 4 reposts, 1 quote and 2 shares
            // give 7. A metric missing from the reply counts as 0, so this figure is added even
            // when all three are absent.
            c.cifre.append(CifraStatistica{QStringLiteral("Distribuiri"), valori.value(QStringLiteral("reposts")) +
                                                                              valori.value(QStringLiteral("quotes")) +
                                                                              valori.value(QStringLiteral("shares"))});
        } catch (const std::exception &e) {
            const QString text = textEroare(e);
            const QString mic = text.toLower();
            // A refusal for lack of rights is told by its text, compared in lower case. It becomes
            // a note asking for a new connection, since repeating the request with the same key
            // would not help; other failures are shown as errors.
            if (mic.contains(u"permission") || mic.contains(u"(#10)"))
                c.nota = QStringLiteral("Conectează din nou Threads din Setări, pentru cifre.");
            else
                c.eroare = text;
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
