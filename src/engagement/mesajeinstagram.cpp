/*
 * Reads a business's Instagram conversations with one request and turns each JSON entry into a
 * ConversatiePrivata. The account's id and label travel from the fetch to the conversation parser
 * and on to the message parser, and both parsers use the same test to tell the business from the
 * person writing. An entry that cannot be parsed gives nullopt and is left out without stopping
 * the others.
 */
#include "engagement/mesaje.h"

#include "engagement/comentarii.h"
#include "engagement/continstagram.h"
#include "engagement/jsonretea.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>

namespace {

// Braces are sent encoded: they are not address characters.
const QString cereriConversatiiInstagram = QStringLiteral(
    "/v26.0/me/conversations?platform=instagram&fields=id,updated_time,participants,"
    "messages.limit(20)%7Bid,message,created_time,from%7D&limit=25");

} // namespace

bool Mesaje::esteAfacereaInstagram(const std::optional<QJsonObject> &obiect, const std::optional<QString> &idCont,
                                   const std::optional<QString> &eticheta)
{
    if (!obiect)
        return false;
    // An id that is missing or different does not settle the question: the username is still
    // compared with the label below.
    if (idCont) {
        const auto id = JsonRetea::text(*obiect, "id");
        if (id && *id == *idCont)
            return true;
    }
    return ContInstagram::eEticheta(JsonRetea::text(*obiect, "username"), eticheta);
}

std::optional<MesajPrivat> Mesaje::mesajInstagram(const QJsonObject &obiect, const std::optional<QString> &idCont,
                                                  const std::optional<QString> &eticheta)
{
    const auto id = JsonRetea::text(obiect, "id");
    const auto data = Comentarii::citesteData(obiect.value(u"created_time"));
    // The id and a readable date are required; the text is not, and a message without one is kept
    // with an empty string.
    if (!id || !data)
        return std::nullopt;
    const QJsonValue de = obiect.value(u"from");
    // A missing or null sender becomes nullopt, which counts as not ours, so the message is taken
    // as received.
    const bool alNostru =
        esteAfacereaInstagram(de.isObject() ? std::optional(de.toObject()) : std::nullopt, idCont, eticheta);
    return MesajPrivat{*id, JsonRetea::text(obiect, "message").value_or(QString()), *data, alNostru};
}

std::optional<ConversatiePrivata> Mesaje::conversatieInstagram(const QJsonObject &obiect,
                                                               const std::optional<QString> &idCont,
                                                               const std::optional<QString> &eticheta)
{
    const auto id = JsonRetea::text(obiect, "id");
    if (!id)
        return std::nullopt;

    ConversatiePrivata c;
    c.retea = QStringLiteral("instagram");
    c.idRetea = *id;
    c.cont = idCont.value_or(QStringLiteral("instagram"));
    c.numeCont = eticheta;
    c.interlocutor = QStringLiteral("Cineva");
    // The first participant who is not the business becomes the other side and the rest are
    // ignored. If there is none, the name stays "Cineva" and no recipient id is set, which makes
    // refuzRaspuns turn down a reply later.
    for (const QJsonObject &p : JsonRetea::lista(obiect, "participants")) {
        if (esteAfacereaInstagram(p, idCont, eticheta))
            continue;
        if (const auto utilizator = JsonRetea::text(p, "username"))
            c.interlocutor = QStringLiteral("@") + *utilizator;
        c.idInterlocutor = JsonRetea::text(p, "id");
        break;
    }
    for (const QJsonObject &m : JsonRetea::lista(obiect, "messages")) {
        if (auto mesaj = mesajInstagram(m, idCont, eticheta))
            c.mesaje.append(std::move(*mesaj));
    }
    sorteaza(c.mesaje);
    c.ultimulPrimit = ultimulPrimit(c.mesaje);
    return c;
}

QCoro::Task<QList<ConversatiePrivata>> Mesaje::aduceInstagram(QUuid idSeif, std::shared_ptr<CitireRetea> citire)
{
    const ContInstagram cont = ContInstagram::al(idSeif);
    const std::optional<QJsonObject> raspuns = co_await Statistici::aduceJSON(
        ContInstagram::baza() + cereriConversatiiInstagram, cont.cheie, QStringLiteral("instagram.mesaje"), *citire);
    QList<ConversatiePrivata> rezultat;
    // The returned list alone does not tell a failed fetch from an account without conversations:
    // both are empty.
    if (!raspuns)
        co_return rezultat;
    // The test handed over is the same parser, with the same arguments, as in the loop below, so
    // an entry passes it exactly when the loop would keep it. Change the two together.
    JsonRetea::cereUnCitibil(raspuns->value(u"data"), [&cont](const QJsonObject &o) {
        return conversatieInstagram(o, cont.id, cont.eticheta).has_value();
    });
    for (const QJsonValue &v : raspuns->value(u"data").toArray()) {
        if (!v.isObject())
            continue;
        if (auto c = conversatieInstagram(v.toObject(), cont.id, cont.eticheta))
            rezultat.append(std::move(*c));
    }
    co_return rezultat;
}
