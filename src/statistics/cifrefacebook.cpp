/*
 * Gathers Facebook figures for published posts and for films, one request after another. Both
 * coroutines load the business's pages once, then pick for each entry the page whose key signs its
 * requests. Posts may lack an id, which is then searched for through their link, and their figures
 * come from an insights request followed by a request for shares and comments. Films need a stored
 * id and make one request. A missing page or id becomes a note on the record and a failed insights
 * request becomes its error, so the remaining entries still get their turn.
 */
#include "statistics/cifrepostari.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"

#include <QJsonArray>

namespace {

// The page the entry went to, named by the second piece of its target; else the first ticked
// page; none when neither exists.
std::optional<PaginaPublicare> paginaCifreFacebook(const PostarePublicata &p, const QList<PaginaPublicare> &pagini)
{
    // Empty pieces are dropped before counting, so "a//123" gives "a" and "123", and the page with
    // id "123" is chosen.
    const QStringList bucati = p.tinta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (bucati.size() >= 2) {
        for (const PaginaPublicare &pagina : pagini) {
            if (pagina.id == bucati.at(1))
                return pagina;
        }
    }
    // Also reached when the target names a page that is not in the list, so the ticked page's key
    // is then used for it.
    for (const PaginaPublicare &pagina : pagini) {
        if (pagina.aleasa)
            return pagina;
    }
    return std::nullopt;
}

// The sum of the reaction counts of the last "post_reactions_by_type_total" item; none when the
// reply does not list that metric.
std::optional<qint64> aprecieriCifreFacebook(const QJsonObject &raspuns)
{
    std::optional<qint64> suma;
    for (const QJsonValue &element : raspuns.value(u"data").toArray()) {
        const QJsonObject o = element.toObject();
        if (o.value(u"name").toString() != u"post_reactions_by_type_total")
            continue;
        // Only the first value of the metric is read, and its members are added up: {"like": 5,
        // "love": 2} gives 7. A listed metric with no values gives 0 rather than none, so the
        // figure is still shown.
        qint64 total = 0;
        const QJsonArray valori = o.value(u"values").toArray();
        if (!valori.isEmpty()) {
            const QJsonObject pe = valori.first().toObject().value(u"value").toObject();
            for (auto it = pe.begin(); it != pe.end(); ++it) {
                if (const auto n = Statistici::numarDinJSON(it.value()))
                    total += *n;
            }
        }
        suma = total;
    }
    return suma;
}

void adaugaCifraFacebook(QList<CifraStatistica> &cifre, const char *eticheta, const std::optional<qint64> &valoare)
{
    // A figure the network did not give is left out instead of being shown as 0.
    if (valoare)
        cifre.append(CifraStatistica{QString::fromUtf8(eticheta), *valoare});
}

} // namespace

// The order of the figures in a record is the order of the append calls below. Losing the insights
// ends the work on a post with an error, while losing the shares and comments just leaves those
// figures out.
QCoro::Task<QList<CifrePostare>> Statistici::cifreFacebook(QList<PostarePublicata> intrari, QUuid idSeif)
{
    const QList<PaginaPublicare> pagini = Conturi::paginiFacebook(idSeif);
    const QString baza = Statistici::bazaGraph(Conturi::Interfata::facebook);
    QList<CifrePostare> rezultat;

    for (const PostarePublicata &p : intrari) {
        CifrePostare c = Statistici::cifreNoi(p);
        // Chosen up front because two later exits use it: no page, and no id after the search. An
        // entry with a link is told the post was not found, one without a link that it has no id.
        const QString negasit = p.link ? QStringLiteral("Postarea nu s-a găsit pe pagină după link.")
                                       : QStringLiteral("Postarea nu are ID; cifrele nu se pot aduce.");
        const std::optional<PaginaPublicare> pagina = paginaCifreFacebook(p, pagini);
        if (!pagina) {
            c.nota = negasit;
            rezultat.append(c);
            continue;
        }

        // A stored id is used as it is; the page's posts are searched only when there is none.
        std::optional<QString> idPostare = p.id;
        if (!idPostare) {
            // A short last piece of the link would match other posts of the page too.
            if (const std::optional<QString> componenta = bucataDinLink(p.link, 7)) {
                QCoro::Task<std::optional<QString>> cautare = idDupaLink(
                    baza + segment(pagina->id) + QStringLiteral("/posts?fields=id,permalink_url&limit=100"),
                    pagina->cheie, QStringLiteral("facebook.lista"), QStringLiteral("permalink_url"), *componenta);
                idPostare = co_await std::move(cautare);
                // Set only for an id found by searching. CifrePostare::json writes it out, and
                // InstantaneuPostari::iduriGasite reads it back from the figures file.
                c.idGasit = idPostare;
            }
        }
        if (!idPostare) {
            c.nota = negasit;
            rezultat.append(c);
            continue;
        }

        const QString postare = baza + segment(*idPostare);
        QJsonObject insights;
        try {
            insights = co_await aduceJSON(
                postare + QStringLiteral("/insights?metric=post_media_view,post_total_media_view_unique,post_reactions_by_type_total,post_clicks"),
                pagina->cheie, QStringLiteral("facebook.postare.insights"));
        } catch (const std::exception &e) {
            c.eroare = textEroare(e);
            rezultat.append(c);
            // Without insights the shares are not asked for, so the record carries the error and
            // no figures.
            continue;
        }
        const QMap<QString, qint64> valori = totaluri(insights);
        adaugaCifre(c.cifre, valori, {{"post_media_view", "Vizualizări"}, {"post_total_media_view_unique", "Oameni ajunși"}});
        // Reactions arrive as an object of counts by type, not as one number, so they have their
        // own sum. The call sits between the two others to place "Aprecieri" before "Clicuri".
        adaugaCifraFacebook(c.cifre, "Aprecieri", aprecieriCifreFacebook(insights));
        adaugaCifre(c.cifre, valori, {{"post_clicks", "Clicuri"}});

        // Some posts refuse the comment count; their shares are still worth asking for alone.
        std::optional<QJsonObject> distribuiri;
        bool cuComentarii = true;
        try {
            distribuiri = co_await aduceJSON(postare + QStringLiteral("?fields=shares,comments.summary(true).limit(0)"), pagina->cheie,
                                             QStringLiteral("facebook.postare.distribuiri"));
        } catch (const std::exception &) {
        }
        // The second attempt stands outside the handler because C++ does not allow co_await inside
        // a catch block; the empty optional carries the failure this far.
        if (!distribuiri) {
            cuComentarii = false;
            try {
                distribuiri = co_await aduceJSON(postare + QStringLiteral("?fields=shares"), pagina->cheie,
                                                 QStringLiteral("facebook.postare.distribuiri"));
            } catch (const std::exception &) {
            }
        }
        if (distribuiri) {
            // Once a reply came, missing shares count as 0. If both requests failed, the figure is
            // absent instead.
            c.cifre.append(CifraStatistica{QStringLiteral("Distribuiri"),
                                           numarDinJSON(distribuiri->value(u"shares").toObject().value(u"count")).value_or(0)});
            // The second request did not ask for comments, so their absence from its reply says
            // nothing and no figure is added.
            if (cuComentarii) {
                adaugaCifraFacebook(c.cifre, "Comentarii",
                                    numarDinJSON(distribuiri->value(u"comments").toObject().value(u"summary").toObject().value(u"total_count")));
            }
        }
        rezultat.append(c);
    }
    co_return rezultat;
}

// Films are never searched for by link, so an entry without an id gets a note and no request. Each
// entry yields one record, in the order given.
QCoro::Task<QList<CifrePostare>> Statistici::cifreFilmeFacebook(QList<PostarePublicata> intrari, QUuid idSeif)
{
    const QList<PaginaPublicare> pagini = Conturi::paginiFacebook(idSeif);
    const QString baza = Statistici::bazaGraph(Conturi::Interfata::facebook);
    QList<CifrePostare> rezultat;

    for (const PostarePublicata &p : intrari) {
        CifrePostare c = Statistici::cifreNoi(p);
        // One empty result covers both a missing id and a missing page, and both get the same
        // note.
        const std::optional<PaginaPublicare> pagina = p.id ? paginaCifreFacebook(p, pagini) : std::nullopt;
        if (!pagina) {
            c.nota = QStringLiteral("Filmul nu are ID; cifrele nu se pot aduce.");
            rezultat.append(c);
            continue;
        }
        try {
            const QJsonObject raspuns = co_await aduceJSON(
                baza + segment(*p.id) + QStringLiteral("/video_insights?metric=total_video_views,total_video_impressions_unique"),
                pagina->cheie, QStringLiteral("facebook.film"));
            QMap<QString, qint64> valori;
            for (const QJsonValue &element : raspuns.value(u"data").toArray()) {
                const QJsonObject o = element.toObject();
                const QJsonArray lista = o.value(u"values").toArray();
                // Items without a text name or without values are skipped, so one odd item does
                // not cost the film its other figures.
                if (!o.value(u"name").isString() || lista.isEmpty())
                    continue;
                if (const auto n = numarDinJSON(lista.first().toObject().value(u"value")))
                    valori.insert(o.value(u"name").toString(), *n);
            }
            adaugaCifre(c.cifre, valori,
                        {{"total_video_views", "Vizualizări"}, {"total_video_impressions_unique", "Oameni ajunși"}});
        } catch (const std::exception &e) {
            // The record is still appended below, with the error in place of figures.
            c.eroare = textEroare(e);
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
