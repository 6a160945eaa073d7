/*
 * Runs the networks one after another and turns whatever a publisher returns or throws into one
 * uniform outcome. Telegram and LinkedIn get the prepared photos themselves, while the other
 * networks get addresses of hosted copies. Publishers answer either with a bare link or with
 * posted items, and both shapes are brought to the same pair of link and items before the outcome
 * is built. The table of hosted files is shared by the whole loop, so deletion has to wait until
 * the last network is done.
 */
#include "publishing/publicareacum.h"

#include "model/firma.h"
#include "platform/eroare.h"
#include "publishing/jurnalpublicari.h"
#include "publishing/publicarefacebook.h"
#include "publishing/publicaregoogle.h"
#include "publishing/publicareinstagram.h"
#include "publishing/publicarelinkedin.h"
#include "publishing/publicaretelegram.h"
#include "publishing/publicarethreads.h"
#include "server/fisiergazduit.h"
#include "server/pinterest.h"

#include <QHash>
#include <QSet>

namespace {

// What one network's publisher gave back.
struct PlecareAcum
{
    std::optional<QUrl> link;
    QList<PostarePlecata> postari;
};

// Wraps a bare link as exactly one posted item, with the network's raw value as target and the
// identifier read back out of the link. Without a link the item is still made, with no address,
// because the publisher returned normally.
PlecareAcum plecareDinLinkAcum(Retea retea, const std::optional<QUrl> &link)
{
    const QString tinta = rawValue(retea);
    const std::optional<QString> id =
        JurnalPublicari::idDinLink(link ? std::optional<QString>(link->toString()) : std::nullopt, tinta);
    return {link, {PostarePlecata{tinta, id, link}}};
}

PlecareAcum plecareDinPostareAcum(const PostarePlecata &postare)
{
    return {postare.link, {postare}};
}

} // namespace

// The maps and options are taken by value because the coroutine keeps using them after it
// suspends, when a caller's temporaries may be gone.
QCoro::Task<QList<RezultatPublicare>> publicaAcum(QMap<Retea, QList<ImaginePregatita>> imagini,
                                                  QMap<Retea, QString> texte, Firma &firma,
                                                  std::optional<ButonGoogle> butonGoogle,
                                                  QMap<Retea, QString> titluri,
                                                  std::optional<QStringList> profilGoogle)
{
    QList<RezultatPublicare> rezultate;
    // Keyed by local path: a file hosted for Facebook is found again for Instagram and not
    // uploaded twice. An upload that throws leaves no entry, so the next network that needs the
    // file tries again.
    QHash<QString, FisierGazduit> gazduite;
    QSet<QString> cheiPastrate;
    // Read while the business is certainly alive and on the caller's thread.
    const QUuid idSeif = firma.idSeif();

    for (Retea retea : toateRetelele()) {
        const QList<ImaginePregatita> fotografii = imagini.value(retea);
        // No photos means no outcome at all for this network, even if it has a text.
        if (fotografii.isEmpty())
            continue;
        const QString text = texte.value(retea);
        try {
            PlecareAcum plecare;
            if (retea == Retea::telegram) {
                plecare = plecareDinLinkAcum(retea, co_await Conturi::publicaTelegram(fotografii, text, idSeif));
            } else if (retea == Retea::linkedin) {
                QList<QUrl> fisiere;
                for (const ImaginePregatita &fotografie : fotografii)
                    fisiere << QUrl::fromLocalFile(fotografie.fisier);
                plecare = plecareDinLinkAcum(retea, co_await publicaLinkedIn(idSeif, fisiere, text));
            } else {
                QList<QUrl> adrese;
                for (const ImaginePregatita &fotografie : fotografii) {
                    auto gasit = gazduite.constFind(fotografie.fisier);
                    if (gasit == gazduite.constEnd()) {
                        const FisierGazduit gazduit =
                            co_await FisierGazduit::urca(QUrl::fromLocalFile(fotografie.fisier), idSeif, retea);
                        // The iterator is taken again from the insert, since the old one was the
                        // end marker and inserting may rehash the table.
                        gasit = gazduite.insert(fotografie.fisier, gazduit);
                    }
                    // Google fetches the photo some time after the post: every copy it was
                    // given stays, also one hosted earlier for another network.
                    if (retea == Retea::googleBusiness)
                        cheiPastrate.insert(gasit->cheie);
                    adrese << gasit->adresa;
                }
                switch (retea) {
                case Retea::facebook: {
                    const QList<PostarePlecata> postari = co_await publicaFacebook(adrese, text, idSeif);
                    // The outcome has room for one link, so the first page's stands for the post;
                    // the list still carries the item of each page that took it.
                    plecare = {postari.isEmpty() ? std::nullopt : postari.first().link, postari};
                    break;
                }
                case Retea::instagram:
                    // The list holds at least one address here, because networks without photos
                    // were skipped above.
                    if (adrese.size() == 1)
                        plecare = plecareDinPostareAcum(co_await publicaInstagram(adrese.first(), text, idSeif));
                    else
                        plecare = plecareDinPostareAcum(co_await publicaCaruselInstagram(adrese, text, idSeif));
                    break;
                case Retea::threads:
                    plecare = plecareDinPostareAcum(co_await publicaThreads(idSeif, adrese, text));
                    break;
                case Retea::googleBusiness:
                    // Google's post takes one photo, so just the first address is passed on,
                    // although the loop above hosted and kept the whole list.
                    plecare = plecareDinLinkAcum(
                        retea, co_await publicaGoogle(idSeif, adrese.first(), text, butonGoogle, profilGoogle));
                    break;
                case Retea::pinterest:
                    plecare = plecareDinLinkAcum(
                        retea, co_await Conturi::publicaPinterest(adrese, titluri.value(Retea::pinterest), text, idSeif));
                    break;
                default:
                    // Thrown inside the try, so a network without a case here becomes a failed
                    // outcome and the loop goes on.
                    throw EroareConexiune(QStringLiteral("Publicarea pe ") + nume(retea) + QStringLiteral(" vine în curând."));
                }
            }
            rezultate << RezultatPublicare{retea, plecare.link, std::nullopt, true, plecare.postari};
        } catch (const PublicarePartiala &partiala) {
            // A partial success counts as sent, with the same true flag as a full one, and keeps
            // the link and items already out together with the message about the refusals.
            rezultate << RezultatPublicare{retea, partiala.link(), partiala.mesaj(), true, partiala.postari()};
        } catch (const std::exception &eroare) {
            rezultate << RezultatPublicare{retea, std::nullopt, textEroare(eroare), false, {}};
        }
    }

    for (const FisierGazduit &gazduit : std::as_const(gazduite)) {
        if (cheiPastrate.contains(gazduit.cheie))
            continue;
        try {
            // A failed deletion must not throw away the outcomes already gathered, so errors end
            // here.
            co_await gazduit.sterge();
        } catch (const std::exception &) {
            // The server removes it by itself within a day.
        }
    }
    co_return rezultate;
}
