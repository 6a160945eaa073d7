#include "statistics/cifrepostari.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>

namespace {

// The Graph base with the version, as address text ending in "/".
QString bazaGraphCifreFacebook()
{
    QString baza = Conturi::adresa(Conturi::Interfata::facebook).toString(QUrl::FullyEncoded);
    while (baza.endsWith(QLatin1Char('/')))
        baza.chop(1);
    return baza + QStringLiteral("/v26.0/");
}

// Identifiers come from the business's log and from the network's lists: each stays one path
// segment, so none can turn the request into one for another object read with the page's token.
QString segmentCifreFacebook(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// The page the entry went to, named by the second piece of its target; else the first ticked
// page; none when neither exists.
std::optional<PaginaPublicare> paginaCifreFacebook(const PostarePublicata &p, const QList<PaginaPublicare> &pagini)
{
    const QStringList bucati = p.tinta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (bucati.size() >= 2) {
        for (const PaginaPublicare &pagina : pagini) {
            if (pagina.id == bucati.at(1))
                return pagina;
        }
    }
    for (const PaginaPublicare &pagina : pagini) {
        if (pagina.aleasa)
            return pagina;
    }
    return std::nullopt;
}

// The last piece of the link's path, when the link is an address and that piece is long enough to
// tell one post from another in the page's list.
std::optional<QString> componentaLinkCifreFacebook(const std::optional<QString> &link)
{
    if (!link)
        return std::nullopt;
    const QUrl url(*link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QStringList bucati = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (bucati.isEmpty() || bucati.last().size() < 7)
        return std::nullopt;
    return bucati.last();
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
    if (valoare)
        cifre.append(CifraStatistica{QString::fromUtf8(eticheta), *valoare});
}

std::optional<qint64> dinHartaCifreFacebook(const QMap<QString, qint64> &valori, const char *metrica)
{
    const auto it = valori.constFind(QString::fromLatin1(metrica));
    return it == valori.constEnd() ? std::nullopt : std::optional<qint64>(it.value());
}

} // namespace

QCoro::Task<QList<CifrePostare>> Statistici::cifreFacebook(QList<PostarePublicata> intrari, QUuid idSeif)
{
    const QList<PaginaPublicare> pagini = Conturi::paginiFacebook(idSeif);
    const QString baza = bazaGraphCifreFacebook();
    QList<CifrePostare> rezultat;

    for (const PostarePublicata &p : intrari) {
        CifrePostare c = Statistici::cifreNoi(p);
        const QString negasit = p.link ? QStringLiteral("Postarea nu s-a găsit pe pagină după link.")
                                       : QStringLiteral("Postarea nu are ID; cifrele nu se pot aduce.");
        const std::optional<PaginaPublicare> pagina = paginaCifreFacebook(p, pagini);
        if (!pagina) {
            c.nota = negasit;
            rezultat.append(c);
            continue;
        }

        std::optional<QString> idPostare = p.id;
        if (!idPostare) {
            if (const std::optional<QString> componenta = componentaLinkCifreFacebook(p.link)) {
                try {
                    const QJsonObject lista =
                        co_await aduceJSON(baza + segmentCifreFacebook(pagina->id) + QStringLiteral("/posts?fields=id,permalink_url&limit=100"),
                                           pagina->cheie, QStringLiteral("facebook.lista"));
                    idPostare = idDinListaRetelei(lista.value(u"data").toArray(), [&](const QJsonObject &o) {
                        return o.value(u"permalink_url").toString().contains(*componenta);
                    });
                    c.idGasit = idPostare;
                } catch (const std::exception &) {
                    // A list that cannot be read leaves the post not found.
                }
            }
        }
        if (!idPostare) {
            c.nota = negasit;
            rezultat.append(c);
            continue;
        }

        const QString postare = baza + segmentCifreFacebook(*idPostare);
        QJsonObject insights;
        try {
            insights = co_await aduceJSON(
                postare + QStringLiteral("/insights?metric=post_media_view,post_total_media_view_unique,post_reactions_by_type_total,post_clicks"),
                pagina->cheie, QStringLiteral("facebook.postare.insights"));
        } catch (const std::exception &e) {
            c.eroare = textEroare(e);
            rezultat.append(c);
            continue;
        }
        const QMap<QString, qint64> valori = totaluri(insights);
        adaugaCifraFacebook(c.cifre, "Vizualizări", dinHartaCifreFacebook(valori, "post_media_view"));
        adaugaCifraFacebook(c.cifre, "Oameni ajunși", dinHartaCifreFacebook(valori, "post_total_media_view_unique"));
        adaugaCifraFacebook(c.cifre, "Aprecieri", aprecieriCifreFacebook(insights));
        adaugaCifraFacebook(c.cifre, "Clicuri", dinHartaCifreFacebook(valori, "post_clicks"));

        // Some posts refuse the comment count; their shares are still worth asking for alone.
        std::optional<QJsonObject> distribuiri;
        bool cuComentarii = true;
        try {
            distribuiri = co_await aduceJSON(postare + QStringLiteral("?fields=shares,comments.summary(true).limit(0)"), pagina->cheie,
                                             QStringLiteral("facebook.postare.distribuiri"));
        } catch (const std::exception &) {
        }
        if (!distribuiri) {
            cuComentarii = false;
            try {
                distribuiri = co_await aduceJSON(postare + QStringLiteral("?fields=shares"), pagina->cheie,
                                                 QStringLiteral("facebook.postare.distribuiri"));
            } catch (const std::exception &) {
            }
        }
        if (distribuiri) {
            c.cifre.append(CifraStatistica{QStringLiteral("Distribuiri"),
                                           numarDinJSON(distribuiri->value(u"shares").toObject().value(u"count")).value_or(0)});
            if (cuComentarii) {
                adaugaCifraFacebook(c.cifre, "Comentarii",
                                    numarDinJSON(distribuiri->value(u"comments").toObject().value(u"summary").toObject().value(u"total_count")));
            }
        }
        rezultat.append(c);
    }
    co_return rezultat;
}

QCoro::Task<QList<CifrePostare>> Statistici::cifreFilmeFacebook(QList<PostarePublicata> intrari, QUuid idSeif)
{
    const QList<PaginaPublicare> pagini = Conturi::paginiFacebook(idSeif);
    const QString baza = bazaGraphCifreFacebook();
    QList<CifrePostare> rezultat;

    for (const PostarePublicata &p : intrari) {
        CifrePostare c = Statistici::cifreNoi(p);
        const std::optional<PaginaPublicare> pagina = p.id ? paginaCifreFacebook(p, pagini) : std::nullopt;
        if (!pagina) {
            c.nota = QStringLiteral("Filmul nu are ID; cifrele nu se pot aduce.");
            rezultat.append(c);
            continue;
        }
        try {
            const QJsonObject raspuns = co_await aduceJSON(
                baza + segmentCifreFacebook(*p.id) + QStringLiteral("/video_insights?metric=total_video_views,total_video_impressions_unique"),
                pagina->cheie, QStringLiteral("facebook.film"));
            QMap<QString, qint64> valori;
            for (const QJsonValue &element : raspuns.value(u"data").toArray()) {
                const QJsonObject o = element.toObject();
                const QJsonArray lista = o.value(u"values").toArray();
                if (!o.value(u"name").isString() || lista.isEmpty())
                    continue;
                if (const auto n = numarDinJSON(lista.first().toObject().value(u"value")))
                    valori.insert(o.value(u"name").toString(), *n);
            }
            adaugaCifraFacebook(c.cifre, "Vizualizări", dinHartaCifreFacebook(valori, "total_video_views"));
            adaugaCifraFacebook(c.cifre, "Oameni ajunși", dinHartaCifreFacebook(valori, "total_video_impressions_unique"));
        } catch (const std::exception &e) {
            c.eroare = textEroare(e);
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
