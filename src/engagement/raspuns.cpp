/*
 * Publishes a reply to a comment or review on the network it came from and returns it as a
 * RaspunsComentariu. raspunde first runs the checks that need no network (empty text, supported
 * network, demo mode, shape of the id), then gets the key and takes the branch of that network.
 * Threads, LinkedIn and Google have helpers of their own, while the others send from the branch
 * itself. Each branch leaves the new reply's id in one variable, from which the common end builds
 * the result; nothing is stored here.
 */
#include "engagement/comentarii.h"
#include "engagement/trimitere.h"

#include "model/retea.h"
#include "platform/eroare.h"
#include "publishing/asteptareretea.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/conturigoogle.h"
#include "server/demo.h"
#include "server/http.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

// The caller passes the object that directly holds the message: LinkedIn has it at the top of the
// body, Google inside "error". A missing or non-text message gives the fallback.
QString mesajDinRaspuns(const QJsonObject &obiect, const QString &implicit)
{
    const QJsonValue mesaj = obiect.value(u"message");
    return mesaj.isString() ? mesaj.toString() : implicit;
}

// Replies in two steps: the first call creates a container and returns its id, the second
// publishes that container. An error in the first leaves nothing published.
QCoro::Task<QString> raspundeThreads(QString segment, QString text, QString token)
{
    const QString baza = Statistici::baza(Conturi::Interfata::threads) + QStringLiteral("/v1.0/me/");
    // Named maps: a braced list inside a co_await expression trips the compiler.
    QMap<QString, QString> campuri;
    campuri.insert(QStringLiteral("media_type"), QStringLiteral("TEXT"));
    campuri.insert(QStringLiteral("text"), text);
    campuri.insert(QStringLiteral("reply_to_id"), segment);
    const QString container = co_await Comentarii::trimiteFormular(baza + QStringLiteral("threads"), campuri, token);
    // Threads publishes a container only once it has been processed; an interrupted wait just
    // publishes sooner.
    try {
        // The wait is a fixed two seconds; the container's state is not asked for. Only a
        // cancellation is swallowed, and another exception would end the reply before publishing.
        co_await AsteptareRetea::dormi(std::chrono::seconds(2));
    } catch (const Anulare &) {
    }
    QMap<QString, QString> publicare;
    publicare.insert(QStringLiteral("creation_id"), container);
    co_return co_await Comentarii::trimiteFormular(baza + QStringLiteral("threads_publish"), publicare, token);
}

QCoro::Task<QString> raspundeLinkedIn(Comentariu comentariu, QString segment, QString text, QUuid idSeif)
{
    QNetworkRequest cerere = Http::cerere(
        Comentarii::adresaDeTrimis(Statistici::baza(Conturi::Interfata::linkedin) + QStringLiteral("/rest/socialActions/") + segment
                      + QStringLiteral("/comments")));
    const QString token = co_await Conturi::cheieDeAcces(idSeif, Retea::linkedin);
    Conturi::anteteLinkedIn(cerere, token);
    cerere.setRawHeader("Content-Type", "application/json");
    QJsonObject corp;
    // The reply is written in the name of the account kept in the comment, so cont has to be the
    // identifier LinkedIn expects as the actor.
    corp.insert(QStringLiteral("actor"), comentariu.cont);
    corp.insert(QStringLiteral("object"), comentariu.idPostare);
    // The JSON body carries the id as it was read; the checked segment is used only in the
    // address.
    corp.insert(QStringLiteral("parentComment"), comentariu.idRetea);
    QJsonObject mesaj;
    mesaj.insert(QStringLiteral("text"), text);
    corp.insert(QStringLiteral("message"), mesaj);

    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "POST", QJsonDocument(corp).toJson(QJsonDocument::Compact));
    if (raspuns.status == 200 || raspuns.status == 201) {
        // LinkedIn gives the new comment's id in a header, not in the body. Without it the reply
        // has still been accepted, so a local UUID is returned instead of an error.
        if (const auto id = raspuns.antet("x-restli-id"))
            co_return QString::fromUtf8(*id);
        co_return QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    throw EroareConexiune(mesajDinRaspuns(raspuns.obiect().value_or(QJsonObject()),
                                          QStringLiteral("LinkedIn nu a primit răspunsul.")));
}

QCoro::Task<QString> raspundeGoogle(QString idRecenzie, QString segment, QString text, QUuid idSeif)
{
    const QString token = co_await Conturi::cheieDeAcces(idSeif, Retea::googleBusiness);
    QNetworkRequest cerere = Http::cerere(
        Comentarii::adresaDeTrimis(Statistici::baza(Conturi::Interfata::googleReviewuri) + QStringLiteral("/v4/") + segment + QStringLiteral("/reply")));
    cerere.setRawHeader("Authorization", QByteArray("Bearer ") + token.toUtf8());
    cerere.setRawHeader("Content-Type", "application/json");
    QJsonObject corp;
    corp.insert(QStringLiteral("comment"), text);

    // A review has a single reply and PUT writes it, so sending again replaces the former text
    // instead of adding a second one.
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "PUT", QJsonDocument(corp).toJson(QJsonDocument::Compact));
    // No id is read from the answer; it is derived from the review's:
    // "accounts/1/locations/2/reviews/3" gives "accounts/1/locations/2/reviews/3/reply". Two
    // replies to the same review therefore share one id.
    if (raspuns.status == 200)
        co_return idRecenzie + QStringLiteral("/reply");
    const QJsonObject eroare = raspuns.obiect().value_or(QJsonObject()).value(u"error").toObject();
    throw EroareConexiune(mesajDinRaspuns(eroare, QStringLiteral("Google nu a primit răspunsul.")));
}

} // namespace

QCoro::Task<RaspunsComentariu> Comentarii::raspunde(Comentariu comentariu, QString text, QUuid idSeif)
{
    // The trimmed text is both what is sent and what is returned: " Mulțumim \n" goes out as
    // "Mulțumim", and a text of spaces alone is refused.
    const QString trimis = text.trimmed();
    if (trimis.isEmpty())
        throw EroareConexiune(QStringLiteral("Răspunsul e gol."));
    // Refers to the coroutine's own copy of the comment, so it stays valid across each co_await,
    // as long as the comment is not moved from before the last comparison.
    const QString &retea = comentariu.retea;
    // Has to match the branches below: the last one is a plain else that assumes YouTube, so a
    // network added only to this list would have its replies sent there.
    static const QStringList cuRaspuns{QStringLiteral("facebook"), QStringLiteral("instagram"), QStringLiteral("threads"),
                                          QStringLiteral("linkedin"), QStringLiteral("googleBusiness"), QStringLiteral("youtube")};
    if (!cuRaspuns.contains(retea))
        throw EroareConexiune(QStringLiteral("Răspunsul din aplicație nu merge încă pe ") + numeRetea(retea) + QLatin1Char('.'));
    if (Demo::esteDemo())
        throw EroareConexiune(textDemoFaraTrimitere());
    // The id comes back from a cache file other tools can write: it must name one object of its
    // own network before any token is looked up.
    const std::optional<QString> segment = segmentId(retea, comentariu.idRetea);
    if (!segment)
        throw EroareConexiune(QStringLiteral("Adresă greșită."));

    QString id;
    if (retea == QLatin1String("facebook")) {
        std::optional<QString> cheie;
        for (const PaginaPublicare &p : Conturi::paginiFacebook(idSeif)) {
            // The key must be that of the page the comment was read for; the page need not be
            // ticked.
            if (p.id == comentariu.cont) {
                cheie = p.cheie;
                break;
            }
        }
        // Reached without a key when the page was disconnected after the comment had been cached.
        if (!cheie)
            throw EroareConexiune(QStringLiteral("Pagina de Facebook nu mai e conectată în Setări."));
        QMap<QString, QString> campuri;
        campuri.insert(QStringLiteral("message"), trimis);
        id = co_await trimiteFormular(Statistici::bazaGraph(Conturi::Interfata::facebook) + *segment
                                          + QStringLiteral("/comments"),
                                      campuri, *cheie);
    } else if (retea == QLatin1String("instagram")) {
        const QString cheie = Conturi::cheieDePublicare(idSeif, Retea::instagram);
        QMap<QString, QString> campuri;
        campuri.insert(QStringLiteral("message"), trimis);
        id = co_await trimiteFormular(Statistici::bazaGraph(Conturi::Interfata::instagram) + *segment
                                          + QStringLiteral("/replies"),
                                      campuri, cheie);
    } else if (retea == QLatin1String("threads")) {
        const QString cheie = Conturi::cheieDePublicare(idSeif, Retea::threads);
        // Threads takes the id in a form field, not in the address, so the id goes as it was read;
        // the segment check above has still been passed.
        id = co_await raspundeThreads(comentariu.idRetea, trimis, cheie);
    } else if (retea == QLatin1String("linkedin")) {
        id = co_await raspundeLinkedIn(comentariu, *segment, trimis, idSeif);
    } else if (retea == QLatin1String("googleBusiness")) {
        id = co_await raspundeGoogle(comentariu.idRetea, *segment, trimis, idSeif);
    } else {
        // Only YouTube gets here, because the list above has turned away the networks without a
        // branch.
        const QString cheie = co_await Conturi::cheieDeAcces(idSeif, Retea::youtube);
        QJsonObject snippet;
        snippet.insert(QStringLiteral("parentId"), comentariu.idRetea);
        snippet.insert(QStringLiteral("textOriginal"), trimis);
        QJsonObject corp;
        corp.insert(QStringLiteral("snippet"), snippet);
        id = co_await trimiteJSON(Statistici::baza(Conturi::Interfata::youtube) + QStringLiteral("/youtube/v3/comments?part=snippet"),
                                  corp, cheie);
    }

    // The result is put together locally, after the network's answer: the date is this machine's
    // clock in UTC, and a comment without an account name gets a general author.
    RaspunsComentariu r;
    r.id = id;
    r.autor = comentariu.numeCont.value_or(QStringLiteral("Răspunsul tău"));
    r.text = trimis;
    r.data = QDateTime::currentDateTimeUtc();
    r.alNostru = true;
    co_return r;
}
