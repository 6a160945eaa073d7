/*
 * Posts to the ticked Facebook pages through the Graph interface and builds addresses on the
 * public site. The page loop hands one page at a time to a helper that picks the single-photo or
 * the several-photo route, and both routes end in a link made from the identifier in the reply. A
 * page's failure is collected as text rather than ending the loop, and the final result or
 * exception is decided from those texts after the last page.
 */
#include "publishing/publicarefacebook.h"

#include "platform/eroare.h"
#include "publishing/cerereformular.h"
#include "publishing/jurnalpublicari.h"
#include "server/conturi.h"
#include "server/http.h"
#include "server/paginisiprofiluri.h"

#include <QJsonDocument>
#include <QStringList>

namespace {

const QString versiuneGraphFacebook = QStringLiteral("v26.0");

// The path is version, page identifier, then the edge named by `ce`, such as "photos" or "feed".
QUrl adresaGraphFacebook(const QString &idPagina, const QString &ce)
{
    return CaleRetea::adresa(Conturi::adresa(Conturi::Interfata::facebook), {versiuneGraphFacebook, idPagina, ce});
}

// The post's address on the site; none without an identifier.
std::optional<QUrl> linkPostareFacebook(const std::optional<QString> &idPostare)
{
    if (!idPostare)
        return std::nullopt;
    return CaleRetea::adresa(adresaSiteFacebook(), {*idPostare});
}

// The target names the page as well as the network, so page 123 gives "facebook/123" and posts on
// two pages stay apart. With no link there is no identifier either, but the item is still returned
// because the page accepted the request.
PostarePlecata plecataPePagina(const QString &idPagina, const std::optional<QUrl> &link)
{
    const QString tinta = QStringLiteral("facebook/") + idPagina;
    std::optional<QString> id;
    if (link)
        id = JurnalPublicari::idDinLink(link->toString(QUrl::FullyEncoded), tinta);
    return PostarePlecata{tinta, id, link};
}

QCoro::Task<std::optional<QUrl>> publicaPePagina(const QList<QUrl> &fotografii, const QString &text,
                                                 const PaginaPublicare &pagina)
{
    // The identifier becomes a path segment in the request address, so one that does not fit is
    // turned down before anything is sent. The caller records this as the page's refusal and goes
    // on.
    if (!CaleRetea::segment(pagina.id))
        throw EroareConexiune(QStringLiteral("Facebook: contul nu e pregătit. Deschide Setări."));
    if (fotografii.size() > 1)
        co_return co_await publicaFacebookMaiMulte(fotografii, text, pagina.id, pagina.cheie);

    // Arguments are named before each request: GCC 12 rejects an initializer list inside a co_await
    // expression.
    const QUrl adresa = adresaGraphFacebook(pagina.id, QStringLiteral("photos"));
    const CampuriFormular campuri{{QStringLiteral("url"), fotografii.value(0).toString(QUrl::FullyEncoded)},
                                  {QStringLiteral("caption"), text}};
    const QJsonObject raspuns = co_await cerereFormular(adresa, campuri, pagina.cheie);
    // A photo upload is read through "post_id", while the feed request further down is read
    // through "id".
    co_return linkPostareFacebook(CaleRetea::id(raspuns, QStringLiteral("post_id")));
}

} // namespace

QUrl adresaSiteFacebook()
{
    return Http::adresaDeBaza(QStringLiteral("adresaSiteFacebook"), "CORVALINA_SITE_FACEBOOK",
                              QStringLiteral("https://www.facebook.com"));
}

QCoro::Task<QList<PostarePlecata>> publicaFacebook(QList<QUrl> fotografii, QString text, QUuid idSeif)
{
    // A copy of the ticked pages is kept in the coroutine, so the list stays the same while the
    // requests are awaited.
    QList<PaginaPublicare> bifate;
    for (const PaginaPublicare &p : Conturi::paginiFacebook(idSeif)) {
        if (p.aleasa)
            bifate << p;
    }
    if (bifate.isEmpty())
        throw EroareConexiune(QStringLiteral("Bifează o pagină de Facebook în Setări → Rețele."));

    QList<PostarePlecata> plecate;
    QStringList refuzuri;
    for (const PaginaPublicare &pagina : bifate) {
        try {
            const std::optional<QUrl> link = co_await publicaPePagina(fotografii, text, pagina);
            plecate << plecataPePagina(pagina.id, link);
        } catch (const Anulare &) {
            // Cancelling stops the whole run. This handler has to stand before the general one,
            // which would record the cancellation as a refusal and go on to the next page.
            throw;
        } catch (const std::exception &e) {
            refuzuri << pagina.nume + QStringLiteral(": ") + textEroare(e);
        }
    }
    if (refuzuri.isEmpty())
        co_return plecate;

    const qsizetype pagini = bifate.size();
    // Each page ends in exactly one of the two lists, so the difference is the number that took
    // the post: 3 ticked pages with 1 refusal give "A plecat pe 2 din 3 pagini."
    const qsizetype plecat = pagini - refuzuri.size();
    QString rezumat;
    if (plecat >= 1)
        rezumat = QStringLiteral("A plecat pe %1 din %2 pagini. ").arg(plecat).arg(pagini);
    rezumat += QStringLiteral("Refuzat: ") + refuzuri.join(QStringLiteral("; "));
    if (plecat < 1)
        throw EroareConexiune(rezumat);
    // At least one page took the post here, so the list has a first item.
    throw PublicarePartiala(plecate.first().link, rezumat, plecate);
}

QCoro::Task<std::optional<QUrl>> publicaFacebookMaiMulte(QList<QUrl> fotografii, QString text, QString idPagina,
                                                         QString cheiePagina)
{
    CampuriFormular postare{{QStringLiteral("message"), text}};
    // The photos go up unpublished and one by one. If one fails, the exception leaves before the
    // feed request, so no post with part of the photos appears.
    for (qsizetype i = 0; i < fotografii.size(); ++i) {
        const QUrl adresa = adresaGraphFacebook(idPagina, QStringLiteral("photos"));
        const CampuriFormular nepublicata{{QStringLiteral("url"), fotografii.at(i).toString(QUrl::FullyEncoded)},
                                          {QStringLiteral("published"), QStringLiteral("false")}};
        const QJsonObject raspuns = co_await cerereFormular(adresa, nepublicata, cheiePagina);
        const QJsonValue idFotografie = raspuns.value(QLatin1String("id"));
        if (!idFotografie.isString())
            throw EroareConexiune(QStringLiteral("Facebook nu a primit fotografia %1.").arg(i + 1));
        // Encoded as JSON, so that an identifier holding a quote stays one value.
        const QJsonObject atasat{{QStringLiteral("media_fbid"), idFotografie}};
        // Field names count from 0 while the error message above counts from 1. A first photo with
        // identifier "77" becomes attached_media[0] with the value {"media_fbid":"77"}.
        postare.insert(QStringLiteral("attached_media[%1]").arg(i),
                       QString::fromUtf8(QJsonDocument(atasat).toJson(QJsonDocument::Compact)));
    }
    const QUrl adresa = adresaGraphFacebook(idPagina, QStringLiteral("feed"));
    const QJsonObject raspuns = co_await cerereFormular(adresa, postare, cheiePagina);
    co_return linkPostareFacebook(CaleRetea::id(raspuns, QStringLiteral("id")));
}

QUrl adresaDistribuireFacebook(const QUrl &link)
{
    QUrl adresa = CaleRetea::adresa(adresaSiteFacebook(), {QStringLiteral("sharer"), QStringLiteral("sharer.php")});
    // The shared link is encoded a second time so that its own query stays inside "u": "&y=2"
    // becomes "%26y%3D2" and is not taken for a parameter of the share page.
    adresa.setQuery(QStringLiteral("u=") + QString::fromLatin1(QUrl::toPercentEncoding(link.toString(QUrl::FullyEncoded))),
                    QUrl::StrictMode);
    return adresa;
}
