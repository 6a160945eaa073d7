/*
 * Publishes photos to Threads in stages: create a container, wait until it is processed, then
 * publish it by id. A single photo uses one container that also holds the text, while several use
 * a child container each and a carousel container that lists them. Each id comes from one reply
 * and feeds the next request, so the order of calls is fixed. Photos are passed as addresses
 * rather than bytes, so Threads has to be able to fetch them. The permalink is read last, and
 * failing to get it does not fail the post.
 */
#include "publishing/publicarethreads.h"

#include "platform/eroare.h"
#include "publishing/asteptareretea.h"
#include "publishing/cerereformular.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/grafeme.h"

#include <QStringList>

namespace {

constexpr int citiriContainerThreads = 30;
const QString nePrimitThreads = QStringLiteral("Threads nu a primit postarea.");

// The parameters are references, so the caller must await the task at once while its arguments are
// still alive, as publicaThreads() does.
QCoro::Task<QString> creeazaContainerThreads(const QUrl &radacina, const QString &idCont, const QString &cheie,
                                             const CampuriFormular &campuri)
{
    // Arguments are named before each request: GCC 12 rejects an initializer list inside a co_await
    // expression.
    const QUrl adresa = CaleRetea::adresa(radacina, {idCont, QStringLiteral("threads")});
    const QJsonObject creat = co_await cerereFormular(adresa, campuri, cheie);
    const std::optional<QString> id = CaleRetea::id(creat, QStringLiteral("id"));
    // Every later step needs this id, so a reply without a usable one ends the publishing.
    if (!id)
        throw EroareConexiune(nePrimitThreads);
    co_return *id;
}

} // namespace

// The text length, the account id and the key are settled before the first request, so a problem
// with them leaves nothing half created on the account.
QCoro::Task<PostarePlecata> publicaThreads(QUuid idSeif, QList<QUrl> fotografii, QString text)
{
    if (Grafeme::numar(text) > limitaTextThreads)
        throw EroareConexiune(
            QStringLiteral("Textul pentru Threads are peste 500 de caractere. Scurtează-l în editarea pe rețea."));
    const QString idCont = Conturi::idCont(idSeif, Retea::threads);
    // The id becomes part of the request path, so it has to be usable as a single path segment.
    if (!CaleRetea::segment(idCont))
        throw EroareConexiune(QStringLiteral("Threads: contul nu e pregătit. Deschide Setări."));
    const QString cheie = Conturi::cheieDePublicare(idSeif, Retea::threads);
    const QUrl radacina = CaleRetea::adresa(Conturi::adresa(Conturi::Interfata::threads), {QStringLiteral("v1.0")});

    QString idContainer;
    if (fotografii.size() == 1) {
        const CampuriFormular imagine{{QStringLiteral("media_type"), QStringLiteral("IMAGE")},
                                      {QStringLiteral("image_url"), fotografii.first().toString(QUrl::FullyEncoded)},
                                      {QStringLiteral("text"), text}};
        idContainer = co_await creeazaContainerThreads(radacina, idCont, cheie, imagine);
    } else {
        QStringList elemente;
        // qMin is needed because first() requires a count no larger than the list. With 25 photos
        // the first 20 are used, with 3 all of them.
        for (const QUrl &fotografie : fotografii.first(qMin(fotografii.size(), limitaFotografiiThreads))) {
            // A child container carries no text; the text belongs to the carousel.
            const CampuriFormular element{{QStringLiteral("media_type"), QStringLiteral("IMAGE")},
                                          {QStringLiteral("image_url"), fotografie.toString(QUrl::FullyEncoded)},
                                          {QStringLiteral("is_carousel_item"), QStringLiteral("true")}};
            elemente << co_await creeazaContainerThreads(radacina, idCont, cheie, element);
        }
        // Waiting starts only after all the children exist, so Threads can process them side by
        // side. The carousel is created once every child is ready.
        for (const QString &element : elemente)
            co_await asteaptaContainerThreads(element, radacina, cheie);
        // The joined order of ids is the order of the photos.
        const CampuriFormular carusel{{QStringLiteral("media_type"), QStringLiteral("CAROUSEL")},
                                      {QStringLiteral("children"), elemente.join(QLatin1Char(','))},
                                      {QStringLiteral("text"), text}};
        idContainer = co_await creeazaContainerThreads(radacina, idCont, cheie, carusel);
    }
    // The final container, image or carousel, must itself be ready before it can be published.
    co_await asteaptaContainerThreads(idContainer, radacina, cheie);

    const QUrl adresaPublicare = CaleRetea::adresa(radacina, {idCont, QStringLiteral("threads_publish")});
    const CampuriFormular publicare{{QStringLiteral("creation_id"), idContainer}};
    const QJsonObject publicat = co_await cerereFormular(adresaPublicare, publicare, cheie);
    const std::optional<QString> idPostare = CaleRetea::id(publicat, QStringLiteral("id"));
    // The publish request was accepted, so this reports a sent post without id or link; an
    // exception would suggest trying again and could produce a duplicate.
    if (!idPostare)
        co_return PostarePlecata{QStringLiteral("threads"), std::nullopt, std::nullopt};

    std::optional<QUrl> link;
    try {
        const QUrl adresaLink = CaleRetea::adresa(radacina, {*idPostare}, QStringLiteral("fields=permalink"));
        const QJsonObject raspuns = co_await cerereFormular(adresaLink, std::nullopt, cheie);
        link = CaleRetea::link(raspuns, QStringLiteral("permalink"));
    } catch (const Anulare &) {
        // A cancellation must reach the caller, so this handler stands before the general one,
        // which swallows errors.
        throw;
    } catch (const std::exception &) {
        // The post is out; only its address is missing.
    }
    co_return PostarePlecata{QStringLiteral("threads"), idPostare, link};
}

QCoro::Task<> asteaptaContainerThreads(QString idContainer, QUrl radacina, QString cheie)
{
    // The loop has no condition of its own; it ends by returning or throwing.
    for (int citire = 1;; ++citire) {
        const QUrl adresa = CaleRetea::adresa(radacina, {idContainer}, QStringLiteral("fields=status,error_message"));
        const QJsonObject raspuns = co_await cerereFormular(adresa, std::nullopt, cheie);
        // Not a text: no status yet.
        const QString stare = raspuns.value(QLatin1String("status")).toString();
        if (stare == QLatin1String("FINISHED") || stare == QLatin1String("PUBLISHED"))
            co_return;
        // Both states are final, so reading further would not help.
        if (stare == QLatin1String("ERROR") || stare == QLatin1String("EXPIRED")) {
            const QJsonValue motiv = raspuns.value(QLatin1String("error_message"));
            if (motiv.isString())
                throw EroareConexiune(QStringLiteral("Threads nu a putut prelucra imaginea (") + motiv.toString()
                                      + QStringLiteral(")."));
            throw EroareConexiune(QStringLiteral("Threads nu a putut prelucra imaginea."));
        }
        co_await AsteptareRetea::dormi(AsteptareRetea::pauzaCitiri);
        // Tested after the pause, so the thirtieth read is also followed by one. The total wait is
        // about 60 seconds plus the time of the requests.
        if (citire == citiriContainerThreads)
            throw EroareConexiune(QStringLiteral("Threads prelucrează prea încet. Încearcă din nou."));
    }
}
