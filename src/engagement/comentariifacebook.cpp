/*
 * Gathers the comments under the posts and films of the ticked Facebook pages of one idSeif and
 * turns them into Comentariu records. aduceFacebook asks for a page's posts, then its films, which
 * are reshaped so that one loop handles both, and then for the comments of those recent enough
 * that report at least one. The helpers above it build address segments, read authors and test
 * readability, while esteAlNostruFacebook decides whether a comment or reply came from our side.
 * Requests run one after another and share the same CitireRetea.
 */
#include "engagement/comentarii.h"

#include "engagement/jsonretea.h"
#include "platform/setari.h"
#include "server/conturi.h"
#include "server/conturimeta.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>
#include <algorithm>

namespace {

// An id from a reply goes into the address as one path segment, whatever it holds.
QString segmentFacebook(const QString &id)
{
    // An id such as "12/34" becomes "12%2F34", so it can neither add a path segment nor start a
    // query. The encoded bytes are plain ASCII, which Latin-1 reads without loss.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// A missing, null or non-object "from" gives an empty optional, so callers can tell a withheld
// author from one whose fields are merely incomplete.
std::optional<QJsonObject> deLaFacebook(const QJsonObject &o)
{
    const QJsonValue de = o.value(u"from");
    if (!de.isObject())
        return std::nullopt;
    return de.toObject();
}

// "Cineva" stands in both when the author is absent and when the author has no readable name.
QString autorFacebook(const std::optional<QJsonObject> &de)
{
    if (de) {
        if (const auto nume = JsonRetea::text(*de, "name"))
            return *nume;
    }
    return QStringLiteral("Cineva");
}

// A film shaped like a post: its description as the message, its picture as the image and a
// site-relative link made whole.
QJsonObject filmCaPostareFacebook(QJsonObject film, const QString &site)
{
    // After this step "message" is either the film's description or absent. The film is a by-value
    // copy, so the caller's object stays as it was.
    if (const auto descriere = JsonRetea::text(film, "description"))
        film.insert(QStringLiteral("message"), *descriere);
    else
        film.remove(QStringLiteral("message"));
    if (const auto imagine = JsonRetea::text(film, "picture"))
        film.insert(QStringLiteral("full_picture"), *imagine);
    else
        film.remove(QStringLiteral("full_picture"));
    // With "/watch/1" the result is the site followed by "/watch/1"; a link that does not start
    // with a slash is kept as received. The site must come without a trailing slash, which
    // siteFacebook sees to.
    if (const auto link = JsonRetea::text(film, "permalink_url"); link && link->startsWith(QLatin1Char('/')))
        film.insert(QStringLiteral("permalink_url"), site + *link);
    return film;
}

// A post, a film or a comment can be read with its id and its moment; without them it is nothing.
bool postareCitibilaFacebook(const QJsonObject &o)
{
    return JsonRetea::text(o, "id") && Comentarii::citesteData(o.value(u"created_time"));
}

// summary(true) with limit(0) asks for the number of comments without the comments themselves.
// aduceFacebook uses that total to decide whether a post deserves a request of its own.
const QString campuriPostariFacebook = QStringLiteral(
    "/posts?fields=id,message,created_time,permalink_url,full_picture,comments.summary(true).limit(0)&limit=50");
// Films are asked for under "description" and "picture", the two fields filmCaPostareFacebook
// copies to the names used for posts.
const QString campuriFilmeFacebook = QStringLiteral(
    "/videos?fields=id,description,created_time,permalink_url,picture,comments.summary(true).limit(0)&limit=25");
// Braces are sent encoded: they are not address characters.
const QString campuriComentariiFacebook = QStringLiteral(
    "/comments?fields=id,message,created_time,permalink_url,from%7Bid,name%7D,comment_count,"
    "comments.limit(25)%7Bid,message,created_time,from%7Bid,name%7D%7D"
    "&filter=toplevel&order=reverse_chronological&limit=100");

} // namespace

QString Comentarii::siteFacebook()
{
    QString site = Setari::instanta().text(QStringLiteral("adresaSiteFacebook"));
    if (!site.startsWith(QLatin1String("https://")))
        site = QStringLiteral("https://www.facebook.com");
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

// The checks go from the current page, to the other known pages, to the user's id, and last to the
// user's name. Without a user id the name is not compared at all, and without an author the answer
// is false.
bool Comentarii::esteAlNostruFacebook(const std::optional<QJsonObject> &de, const QString &idPagina,
                                      const QSet<QString> &idPagini, const std::optional<QString> &idUtilizator,
                                      const std::optional<QString> &numeUtilizator)
{
    if (!de)
        return false;
    const std::optional<QString> id = JsonRetea::text(*de, "id");
    if (id && *id == idPagina)
        return true;
    if (id && idPagini.contains(*id))
        return true;
    if (!idUtilizator)
        return false;
    if (id && *id == *idUtilizator)
        return true;
    // An empty stored name must match nobody, so it stops here before the comparison.
    if (!numeUtilizator || numeUtilizator->isEmpty())
        return false;
    const std::optional<QString> nume = JsonRetea::text(*de, "name");
    return nume && *nume == *numeUtilizator;
}

// Only an unreadable id or moment drops the reply, and the caller then skips that one alone. A
// missing author or text still gives a reply, with "Cineva" or an empty text.
std::optional<RaspunsComentariu> Comentarii::raspunsFacebook(const QJsonObject &obiect, const QString &idPagina,
                                                             const QSet<QString> &idPagini,
                                                             const std::optional<QString> &idUtilizator,
                                                             const std::optional<QString> &numeUtilizator)
{
    const auto id = JsonRetea::text(obiect, "id");
    const auto data = citesteData(obiect.value(u"created_time"));
    if (!id || !data)
        return std::nullopt;
    const auto de = deLaFacebook(obiect);
    RaspunsComentariu r;
    r.id = *id;
    r.autor = autorFacebook(de);
    r.text = JsonRetea::text(obiect, "message").value_or(QString());
    r.data = *data;
    r.alNostru = esteAlNostruFacebook(de, idPagina, idPagini, idUtilizator, numeUtilizator);
    return r;
}

QCoro::Task<QList<Comentariu>> Comentarii::aduceFacebook(QUuid idSeif, QDateTime inceput, std::shared_ptr<CitireRetea> citire)
{
    const QList<PaginaPublicare> pagini = Conturi::paginiFacebook(idSeif);
    QList<PaginaPublicare> bifate;
    QSet<QString> idPagini;
    // idPagini takes the unticked pages too: a comment written by one of them is still ours,
    // although only the ticked pages are read.
    for (const PaginaPublicare &p : pagini) {
        idPagini.insert(p.id);
        if (p.aleasa)
            bifate.append(p);
    }
    std::optional<QString> idUtilizator;
    std::optional<QString> numeUtilizator;
    // Leaving here means no request is made, not even for the user, when no page is ticked.
    if (bifate.isEmpty())
        co_return QList<Comentariu>{};
    // Without a user both optionals stay empty and ownership rests on the page ids alone.
    if (const auto u = co_await Conturi::utilizatorFacebook(idSeif)) {
        idUtilizator = u->id;
        numeUtilizator = u->nume;
    }

    const QString baza = Statistici::bazaGraph(Conturi::Interfata::facebook);
    const QString site = siteFacebook();
    QList<Comentariu> rezultat;
    for (const PaginaPublicare &pagina : bifate) {
        const QString segmentPagina = segmentFacebook(pagina.id);
        const std::optional<QJsonObject> postari = co_await Statistici::aduceJSON(
            baza + segmentPagina + campuriPostariFacebook, pagina.cheie, QStringLiteral("facebook.postari"), *citire);
        // An absent reply ends the loop over pages, and whatever earlier pages gave is still
        // returned.
        if (!postari)
            break;
        JsonRetea::cereUnCitibil(postari->value(u"data"), &postareCitibilaFacebook);
        QList<QJsonObject> elemente = JsonRetea::obiecte(postari->value(u"data"));
        try {
            const std::optional<QJsonObject> filme = co_await Statistici::aduceJSON(
                baza + segmentPagina + campuriFilmeFacebook, pagina.cheie, QStringLiteral("facebook.filme"), *citire);
            // An absent reply becomes an empty object and so adds no films. If an exception comes
            // instead, the posts already in the list stay.
            for (const QJsonObject &film : JsonRetea::obiecte(filme.value_or(QJsonObject()).value(u"data")))
                elemente.append(filmCaPostareFacebook(film, site));
        } catch (const std::exception &) {
            // Films are a bonus: a page whose films cannot be read still has its posts.
        }

        for (const QJsonObject &postare : elemente) {
            const auto idPostare = JsonRetea::text(postare, "id");
            const auto creata = citesteData(postare.value(u"created_time"));
            // The limit is on the post's own creation, not on its comments, and it is strict: a
            // post created exactly at inceput is skipped. The films have not been tested for
            // readability before this point.
            if (!idPostare || !creata || *creata <= inceput)
                continue;
            const auto total = Statistici::numarDinJSON(
                postare.value(u"comments").toObject().value(u"summary").toObject().value(u"total_count"));
            if (!total || *total < 1)
                continue;
            const std::optional<QJsonObject> raspuns = co_await Statistici::aduceJSON(
                baza + segmentFacebook(*idPostare) + campuriComentariiFacebook, pagina.cheie,
                QStringLiteral("facebook.comentarii"), *citire);
            // This leaves only the current page's posts; the next ticked page still starts with
            // its own request.
            if (!raspuns)
                break;
            JsonRetea::cereUnCitibil(raspuns->value(u"data"), &postareCitibilaFacebook);
            for (const QJsonObject &obiect : JsonRetea::obiecte(raspuns->value(u"data"))) {
                const auto id = JsonRetea::text(obiect, "id");
                const auto data = citesteData(obiect.value(u"created_time"));
                if (!id || !data)
                    continue;
                QList<RaspunsComentariu> raspunsuri;
                for (const QJsonObject &r : JsonRetea::obiecte(obiect.value(u"comments").toObject().value(u"data"))) {
                    if (auto construit = raspunsFacebook(r, pagina.id, idPagini, idUtilizator, numeUtilizator))
                        raspunsuri.append(*construit);
                }
                // Replies go oldest first, and the stable sort keeps the received order for equal
                // moments.
                std::stable_sort(raspunsuri.begin(), raspunsuri.end(),
                                 [](const RaspunsComentariu &a, const RaspunsComentariu &b) { return a.data < b.data; });
                const auto de = deLaFacebook(obiect);
                Comentariu c;
                c.retea = QStringLiteral("facebook");
                c.idRetea = *id;
                c.cont = pagina.id;
                c.numeCont = pagina.nume;
                c.autor = autorFacebook(de);
                c.text = JsonRetea::text(obiect, "message").value_or(QString());
                c.data = *data;
                c.link = JsonRetea::text(obiect, "permalink_url");
                c.idPostare = *idPostare;
                c.textPostare = scurteazaText(JsonRetea::text(postare, "message"));
                c.linkPostare = JsonRetea::text(postare, "permalink_url");
                c.imaginePostare = JsonRetea::text(postare, "full_picture");
                // Facebook's own count is preferred because the request brings at most 25 replies:
                // with 40 announced, this holds 40 while the list holds 25 or fewer. The fallback
                // reads the list's size, so it must come before the move below.
                c.numarRaspunsuri = Statistici::numarDinJSON(obiect.value(u"comment_count")).value_or(raspunsuri.size());
                c.raspunsuri = std::move(raspunsuri);
                c.alNostru = esteAlNostruFacebook(de, pagina.id, idPagini, idUtilizator, numeUtilizator);
                rezultat.append(std::move(c));
            }
        }
    }
    co_return rezultat;
}
