/*
 * Reads the comments on the recent LinkedIn posts of the page stored for one idSeif. aduceLinkedIn
 * takes the page's URN from the stored record, asks for its posts, then asks for the comments of
 * each post newer than the start date. Both kinds of reply are also noted in the shared
 * Statistici::Brut, under its lock, before their elements are examined. Comments come out as a
 * flat list, with no replies filled in.
 */
#include "engagement/comentarii.h"
#include "engagement/jsonretea.h"
#include "engagement/trimitere.h"

#include "model/retea.h"
#include "server/conturi.h"
#include "server/conturigoogle.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>

namespace {

// Gives an empty optional for a value that is not an object or a field that is not a string, so
// the page record and the network's replies can be read without checking their shape first.
std::optional<QString> textLinkedIn(const QJsonValue &o, const char *cheie)
{
    const QJsonValue v = o.toObject().value(QLatin1String(cheie));
    if (!o.isObject() || !v.isString())
        return std::nullopt;
    return v.toString();
}

// A missing "elements", or one that is not an array, gives an empty list, and items that are not
// objects are dropped.
QList<QJsonObject> elementeLinkedIn(const QJsonObject &raspuns)
{
    QList<QJsonObject> rezultat;
    for (const QJsonValue &v : raspuns.value(u"elements").toArray()) {
        if (v.isObject())
            rezultat.append(v.toObject());
    }
    return rezultat;
}

// Brut is shared, so its lock is held for the whole note and released on return. Keeping this a
// plain function means the lock is not held across a co_await, where the coroutine could be
// suspended.
void noteazaLinkedIn(const QString &cheie, const QJsonObject &raspuns)
{
    Statistici::Brut &brut = Statistici::Brut::comun();
    QMutexLocker blocare(&brut.lacat);
    brut.noteaza(cheie, raspuns);
}

// A comment can be read with its URN and its moment; without them it is nothing.
bool comentariuCitibilLinkedIn(const QJsonObject &e)
{
    // When commentUrn is present it decides alone: if it is not a string, $URN is not tried.
    // aduceLinkedIn picks the URN by the same expression, and the two must stay alike.
    const QJsonValue urn = e.contains(u"commentUrn") ? e.value(u"commentUrn") : e.value(u"$URN");
    return urn.isString() && e.value(u"created").isObject()
        && Statistici::numarDinJSON(e.value(u"created").toObject().value(u"time"));
}

const QString siteComentariiLinkedIn = QStringLiteral("https://www.linkedin.com");

} // namespace

QCoro::Task<QList<Comentariu>> Comentarii::aduceLinkedIn(QUuid idSeif, QDateTime inceput, std::shared_ptr<CitireRetea> citire)
{
    const QJsonObject inregistrare = Conturi::inregistrarea(idSeif, Retea::linkedin, Conturi::Citire::ingaduitoare);
    const QJsonValue pagina = inregistrare.value(u"pagina");
    const std::optional<QString> urnPagina = textLinkedIn(pagina, "id");
    // Without a page URN there is no author to search by, so the result is empty and no request is
    // made.
    if (!urnPagina)
        co_return QList<Comentariu>{};
    const std::optional<QString> numePagina = textLinkedIn(pagina, "nume");
    const QString baza = Statistici::baza(Conturi::Interfata::linkedin);

    // This brings at most 20 posts, ordered by last change and not by creation, so an old post
    // edited lately can come before a newer one.
    const std::optional<QJsonObject> postari = co_await Conturi::cerereLinkedIn(
        QUrl(baza + QStringLiteral("/rest/posts?q=author&author=") + codificaAlfanumeric(*urnPagina)
             + QStringLiteral("&count=20&sortBy=LAST_MODIFIED")),
        idSeif, *citire);
    QList<Comentariu> rezultat;
    if (!postari)
        co_return rezultat;
    noteazaLinkedIn(QStringLiteral("linkedin.postari"), *postari);
    JsonRetea::cereUnCitibil(postari->value(u"elements"), [](const QJsonObject &postare) {
        return textLinkedIn(postare, "id") && Statistici::numarDinJSON(postare.value(u"createdAt"));
    });

    for (const QJsonObject &postare : elementeLinkedIn(*postari)) {
        const auto id = textLinkedIn(postare, "id");
        const auto creatMs = Statistici::numarDinJSON(postare.value(u"createdAt"));
        // Because of that order an old post is skipped without ending the loop. The moment is in
        // milliseconds, so 1000 means one second after the start of 1970 in UTC, and a post
        // created exactly at inceput is left out.
        if (!id || !creatMs || QDateTime::fromMSecsSinceEpoch(*creatMs, Qt::UTC) <= inceput)
            continue;

        // No comment count is consulted first, so each post that passes the date test costs one
        // request, even if nobody commented.
        const std::optional<QJsonObject> comentarii = co_await Conturi::cerereLinkedIn(
            QUrl(baza + QStringLiteral("/rest/socialActions/") + codificaAlfanumeric(*id) + QStringLiteral("/comments?count=50")),
            idSeif, *citire);
        // Later posts are left unread, while the comments gathered so far are still returned.
        if (!comentarii)
            break;
        noteazaLinkedIn(QStringLiteral("linkedin.comentarii"), *comentarii);
        JsonRetea::cereUnCitibil(comentarii->value(u"elements"), &comentariuCitibilLinkedIn);

        const QString link = siteComentariiLinkedIn + QStringLiteral("/feed/update/") + *id;
        const std::optional<QString> textPostare = scurteazaText(textLinkedIn(postare, "commentary"));
        for (const QJsonObject &e : elementeLinkedIn(*comentarii)) {
            // This test guarantees that the URN is a string and the time is a number, which is why
            // timpMs is dereferenced below without a check.
            if (!comentariuCitibilLinkedIn(e))
                continue;
            const QJsonValue urn = e.contains(u"commentUrn") ? e.value(u"commentUrn") : e.value(u"$URN");
            const auto timpMs = Statistici::numarDinJSON(e.value(u"created").toObject().value(u"time"));
            const auto actor = textLinkedIn(e, "actor");
            // Only a comment made as the page itself matches; a colleague writing under a personal
            // profile counts as a member.
            const bool alNostru = actor && *actor == *urnPagina;

            Comentariu c;
            c.retea = QStringLiteral("linkedin");
            c.idRetea = urn.toString();
            c.cont = *urnPagina;
            c.numeCont = numePagina;
            // The only thing read about the author is the actor's URN, not a name, so others share
            // one general label. Our own comments show the page's name, or "Pagina" when none is
            // stored.
            c.autor = alNostru ? numePagina.value_or(QStringLiteral("Pagina")) : QStringLiteral("Un membru LinkedIn");
            c.text = textLinkedIn(e.value(u"message"), "text").value_or(QString());
            c.data = QDateTime::fromMSecsSinceEpoch(*timpMs, Qt::UTC);
            // The link leads to the post, and all its comments share it.
            c.link = link;
            c.idPostare = *id;
            c.textPostare = textPostare;
            c.linkPostare = link;
            c.alNostru = alNostru;
            rezultat.append(c);
        }
    }
    co_return rezultat;
}
