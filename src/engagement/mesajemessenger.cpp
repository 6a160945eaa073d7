/*
 * Reads the Messenger conversations of the chosen Facebook pages, one page after another, into a
 * single list. Each page is asked with its own key, and its id and name go into the parser, which
 * uses the id to tell the page from the person writing. The first page whose fetch gives nothing
 * ends the loop, and what earlier pages brought is still returned.
 */
#include "engagement/mesaje.h"

#include "engagement/comentarii.h"
#include "engagement/jsonretea.h"
#include "server/conturi.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>

namespace {

// Braces are sent encoded: they are not address characters.
const QString campuriConversatiiMessenger = QStringLiteral(
    "/conversations?platform=messenger&fields=id,link,updated_time,participants,"
    "messages.limit(20)%7Bid,message,created_time,from%7D&limit=25");

// Only the id is compared; a participant without one is taken as somebody other than the page.
bool estePaginaMessenger(const QJsonObject &participant, const QString &idPagina)
{
    const auto id = JsonRetea::text(participant, "id");
    return id && *id == idPagina;
}

} // namespace

std::optional<ConversatiePrivata> Mesaje::conversatieMessenger(const QJsonObject &obiect, const QString &idPagina,
                                                               const QString &numePagina)
{
    const auto id = JsonRetea::text(obiect, "id");
    if (!id)
        return std::nullopt;

    ConversatiePrivata c;
    c.retea = QStringLiteral("facebook");
    c.idRetea = *id;
    // The page id kept here is what trimiteRaspuns later looks up to find the page, and so the
    // key, that answers.
    c.cont = idPagina;
    c.numeCont = numePagina;
    c.interlocutor = QStringLiteral("Cineva");
    for (const QJsonObject &p : JsonRetea::lista(obiect, "participants")) {
        if (estePaginaMessenger(p, idPagina))
            continue;
        c.interlocutor = JsonRetea::text(p, "name").value_or(QStringLiteral("Cineva"));
        c.idInterlocutor = JsonRetea::text(p, "id");
        break;
    }
    if (auto link = JsonRetea::text(obiect, "link")) {
        // A link that starts with a slash is relative to the site: "/x/1" becomes siteFacebook()
        // followed by "/x/1". Other links are kept as they came.
        if (link->startsWith(QLatin1Char('/')))
            link = Comentarii::siteFacebook() + *link;
        c.link = link;
    }
    for (const QJsonObject &m : JsonRetea::lista(obiect, "messages")) {
        const auto idMesaj = JsonRetea::text(m, "id");
        const auto data = Comentarii::citesteData(m.value(u"created_time"));
        // One message without an id or a readable date is skipped; the conversation and its other
        // messages stay.
        if (!idMesaj || !data)
            continue;
        const QJsonValue de = m.value(u"from");
        const bool alNostru = de.isObject() && estePaginaMessenger(de.toObject(), idPagina);
        c.mesaje.append(MesajPrivat{*idMesaj, JsonRetea::text(m, "message").value_or(QString()), *data, alNostru});
    }
    sorteaza(c.mesaje);
    c.ultimulPrimit = ultimulPrimit(c.mesaje);
    return c;
}

QCoro::Task<QList<ConversatiePrivata>> Mesaje::aduceMessenger(QUuid idSeif, std::shared_ptr<CitireRetea> citire)
{
    QList<ConversatiePrivata> rezultat;
    const QString baza = Statistici::bazaGraph(Conturi::Interfata::facebook);
    for (const PaginaPublicare &pagina : Conturi::paginiFacebook(idSeif)) {
        // Being ticked matters for reading only; a reply looks for its page among all the
        // connected ones.
        if (!pagina.aleasa)
            continue;
        // A page id from the vault goes into the address as one path segment, whatever it holds.
        const std::optional<QJsonObject> raspuns = co_await Statistici::aduceJSON(
            baza + QString::fromLatin1(QUrl::toPercentEncoding(pagina.id)) + campuriConversatiiMessenger, pagina.cheie,
            QStringLiteral("facebook.mesaje"), *citire);
        if (!raspuns)
            break;
        // Uses the parser of the loop below as its test, so both agree on which entries are
        // readable.
        JsonRetea::cereUnCitibil(raspuns->value(u"data"), [&pagina](const QJsonObject &o) {
            return conversatieMessenger(o, pagina.id, pagina.nume).has_value();
        });
        for (const QJsonValue &v : raspuns->value(u"data").toArray()) {
            if (!v.isObject())
                continue;
            if (auto c = conversatieMessenger(v.toObject(), pagina.id, pagina.nume))
                rezultat.append(std::move(*c));
        }
    }
    co_return rezultat;
}
