/*
 * Publishes hosted photos on Instagram in two stages: a media container is created from the
 * photo's address, and a second request turns the container into a post. Between them the
 * container's status is read repeatedly until it is ready. A carousel adds a layer, with one
 * container per photo and then a parent container that lists them. The single photo and the
 * carousel share the account lookup, the status read and the final publishing step, but they treat
 * a container that stays unready differently.
 */
#include "publishing/publicareinstagram.h"

#include "platform/eroare.h"
#include "publishing/asteptareretea.h"
#include "publishing/cerereformular.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"

#include <QStringList>

namespace {

// With the 2-second pause, 30 reads allow about a minute of waiting for a single image, and the 45
// below about a minute and a half per carousel container.
constexpr int citiriImagineInstagram = 30;
constexpr int citiriCaruselInstagram = 45;

// Read once at the start and passed to the later steps, so a whole publication uses the same
// account and key even if the settings change meanwhile.
struct ContInstagram
{
    QUrl radacina; // with the version path
    QString idCont;
    QString cheie;
};

ContInstagram contInstagram(const QUuid &idSeif)
{
    const QString id = Conturi::idCont(idSeif, Retea::instagram);
    // The identifier becomes a path segment in later addresses, so an unfit one fails here before
    // any request.
    if (!CaleRetea::segment(id))
        throw EroareConexiune(QStringLiteral("Instagram: contul nu e pregătit. Deschide Setări."));
    const QString cheie = Conturi::cheieDePublicare(idSeif, Retea::instagram);
    return {CaleRetea::adresa(Conturi::adresa(Conturi::Interfata::instagram), {QStringLiteral("v26.0")}), id, cheie};
}

// The same address creates single images, carousel items and the carousel itself; the form fields
// tell them apart.
QUrl adresaMediaInstagram(const ContInstagram &cont)
{
    return CaleRetea::adresa(cont.radacina, {cont.idCont, QStringLiteral("media")});
}

// The container's "status_code"; none when the reply has none.
QCoro::Task<std::optional<QString>> stareContainerInstagram(const QString &idContainer, const QUrl &radacina,
                                                            const QString &cheie)
{
    // Arguments are named before each request: GCC 12 rejects an initializer list inside a co_await
    // expression.
    const QUrl adresa = CaleRetea::adresa(radacina, {idContainer}, QStringLiteral("fields=status_code"));
    const QJsonObject raspuns = co_await cerereFormular(adresa, std::nullopt, cheie);
    const QJsonValue stare = raspuns.value(QLatin1String("status_code"));
    // None is a normal answer for the waiting loops: it equals neither a finished nor a failed
    // state, so they pause and read again.
    co_return stare.isString() ? std::optional<QString>(stare.toString()) : std::nullopt;
}

QCoro::Task<PostarePlecata> publicaContainerInstagram(const ContInstagram &cont, const QString &idContainer)
{
    const QUrl adresaPublicare = CaleRetea::adresa(cont.radacina, {cont.idCont, QStringLiteral("media_publish")});
    const CampuriFormular campuri{{QStringLiteral("creation_id"), idContainer}};
    // The request that makes the post public. Whatever goes wrong after it must not be reported as
    // a post that was not sent, or a new attempt would publish it twice.
    const QJsonObject publicat = co_await cerereFormular(adresaPublicare, campuri, cont.cheie);
    const std::optional<QString> idMedia = CaleRetea::id(publicat, QStringLiteral("id"));
    // The request went through but named no media, so the item is returned without identifier and
    // link instead of failing.
    if (!idMedia)
        co_return PostarePlecata{QStringLiteral("instagram"), std::nullopt, std::nullopt};

    std::optional<QUrl> link;
    try {
        const QUrl adresaLink = CaleRetea::adresa(cont.radacina, {*idMedia}, QStringLiteral("fields=permalink"));
        const QJsonObject raspuns = co_await cerereFormular(adresaLink, std::nullopt, cont.cheie);
        link = CaleRetea::link(raspuns, QStringLiteral("permalink"));
    } catch (const Anulare &) {
        // A cancellation is not a missing address, so it goes on to the caller. This handler must
        // come before the general one, which swallows the error.
        throw;
    } catch (const std::exception &) {
        // The post is out; only its address is missing.
    }
    co_return PostarePlecata{QStringLiteral("instagram"), idMedia, link};
}

} // namespace

QCoro::Task<PostarePlecata> publicaInstagram(QUrl fotografie, QString text, QUuid idSeif)
{
    const ContInstagram cont = contInstagram(idSeif);
    // The caption is part of the container; the publishing request later sends nothing but the
    // container's identifier.
    const CampuriFormular imagine{{QStringLiteral("image_url"), fotografie.toString(QUrl::FullyEncoded)},
                                  {QStringLiteral("caption"), text}};
    const QJsonObject creat = co_await cerereFormular(adresaMediaInstagram(cont), imagine, cont.cheie);
    const std::optional<QString> idContainer = CaleRetea::id(creat, QStringLiteral("id"));
    if (!idContainer)
        throw EroareConexiune(QStringLiteral("Instagram nu a primit imaginea."));

    // A single image is published after its last read whatever the container says: Instagram's
    // answer to the publishing then tells whether it was ready.
    for (int citire = 1; citire <= citiriImagineInstagram; ++citire) {
        const std::optional<QString> stare = co_await stareContainerInstagram(*idContainer, cont.radacina, cont.cheie);
        if (stare == QLatin1String("FINISHED"))
            break;
        if (stare == QLatin1String("ERROR") || stare == QLatin1String("EXPIRED"))
            throw EroareConexiune(QStringLiteral("Instagram nu a putut prelucra imaginea."));
        co_await AsteptareRetea::dormi(AsteptareRetea::pauzaCitiri);
    }
    co_return co_await publicaContainerInstagram(cont, *idContainer);
}

QCoro::Task<PostarePlecata> publicaCaruselInstagram(QList<QUrl> fotografii, QString text, QUuid idSeif)
{
    const ContInstagram cont = contInstagram(idSeif);
    QStringList elemente;
    for (qsizetype i = 0; i < fotografii.size(); ++i) {
        // Items carry no caption, since the text belongs to the parent container. They are created
        // in photo order, and that order is kept in the list of children.
        const CampuriFormular element{{QStringLiteral("image_url"), fotografii.at(i).toString(QUrl::FullyEncoded)},
                                      {QStringLiteral("is_carousel_item"), QStringLiteral("true")}};
        const QJsonObject creat = co_await cerereFormular(adresaMediaInstagram(cont), element, cont.cheie);
        const std::optional<QString> id = CaleRetea::id(creat, QStringLiteral("id"));
        if (!id)
            throw EroareConexiune(QStringLiteral("Instagram nu a primit fotografia %1.").arg(i + 1));
        elemente << *id;
    }
    // Waiting starts after the last item is created, so the time spent on one item also counts for
    // the others' processing.
    for (const QString &element : elemente)
        co_await asteaptaContainerInstagram(element, cont.radacina, cont.cheie);

    // The children go as one comma-separated value, for example "11,12,13" for three items.
    const CampuriFormular containerCarusel{{QStringLiteral("media_type"), QStringLiteral("CAROUSEL")},
                                           {QStringLiteral("children"), elemente.join(QLatin1Char(','))},
                                           {QStringLiteral("caption"), text}};
    const QJsonObject carusel = co_await cerereFormular(adresaMediaInstagram(cont), containerCarusel, cont.cheie);
    const std::optional<QString> idCarusel = CaleRetea::id(carusel, QStringLiteral("id"));
    if (!idCarusel)
        throw EroareConexiune(QStringLiteral("Instagram nu a pregătit caruselul."));
    // The parent container is waited on like the items. With 3 photos that makes 4 waits of at
    // most 44 pauses before success, so up to 352 seconds of pauses in the slowest run that still
    // works.
    co_await asteaptaContainerInstagram(*idCarusel, cont.radacina, cont.cheie);
    co_return co_await publicaContainerInstagram(cont, *idCarusel);
}

QCoro::Task<> asteaptaContainerInstagram(QString idContainer, QUrl radacina, QString cheie)
{
    for (int citire = 1;; ++citire) {
        const std::optional<QString> stare = co_await stareContainerInstagram(idContainer, radacina, cheie);
        if (stare == QLatin1String("FINISHED"))
            co_return;
        if (stare == QLatin1String("ERROR") || stare == QLatin1String("EXPIRED"))
            throw EroareConexiune(QStringLiteral("Instagram nu a putut prelucra o fotografie."));
        co_await AsteptareRetea::dormi(AsteptareRetea::pauzaCitiri);
        // Checked after the pause, so the failure comes after 45 reads and about 90 seconds.
        // Unlike the single image, a container that is not ready is never published from here.
        if (citire == citiriCaruselInstagram)
            throw EroareConexiune(QStringLiteral("Instagram prelucrează prea încet. Încearcă din nou peste câteva minute."));
    }
}
