/*
 * Converts private conversations, their messages and the snapshot that holds them to JSON and
 * back, and hashes conversations and messages. Writing nests one json() in the next; reading goes
 * through throwing helpers that the dinJSON methods run inside JsonStrict::incearca, so one bad
 * message refuses everything around it. Messages keep their list order both ways, which matters
 * because the last one decides whether a conversation awaits an answer.
 */
#include "engagement/mesaje.h"

#include "engagement/jsonstrict.h"
#include "platform/timp.h"

#include <QJsonArray>

namespace {

MesajPrivat mesajDinObiect(const QJsonObject &o)
{
    MesajPrivat m;
    m.id = JsonStrict::text(o, "id");
    m.text = JsonStrict::text(o, "text");
    m.data = JsonStrict::data(o, "data");
    m.alNostru = JsonStrict::adevar(o, "alNostru");
    return m;
}

ConversatiePrivata conversatieDinObiect(const QJsonObject &o)
{
    ConversatiePrivata c;
    c.retea = JsonStrict::text(o, "retea");
    c.idRetea = JsonStrict::text(o, "idRetea");
    c.cont = JsonStrict::text(o, "cont");
    c.numeCont = JsonStrict::textOptional(o, "numeCont");
    c.interlocutor = JsonStrict::text(o, "interlocutor");
    c.idInterlocutor = JsonStrict::textOptional(o, "idInterlocutor");
    c.link = JsonStrict::textOptional(o, "link");
    // An empty array is a valid conversation without messages, but a missing one is refused.
    const QJsonValue mesaje = o.value(u"mesaje");
    if (!mesaje.isArray())
        throw JsonStrict::Refuz{};
    for (const QJsonValue &m : mesaje.toArray())
        c.mesaje.append(mesajDinObiect(JsonStrict::obiect(m)));
    // Taken as stored, not worked out from the messages, so changing the list does not change it.
    c.ultimulPrimit = JsonStrict::dataOptionala(o, "ultimulPrimit");
    return c;
}

} // namespace

QJsonObject MesajPrivat::json() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("text"), text},
            {QStringLiteral("data"), Timp::textIso(data)},
            {QStringLiteral("alNostru"), alNostru}};
}

std::optional<MesajPrivat> MesajPrivat::dinJSON(const QJsonValue &valoare)
{
    return JsonStrict::incearca<MesajPrivat>([&] { return mesajDinObiect(JsonStrict::obiect(valoare)); });
}

// Network and id together, as in "instagram|123", so equal ids on two networks stay apart.
QString ConversatiePrivata::cheie() const
{
    return retea + QLatin1Char('|') + idRetea;
}

// Goes by position, not by date, so the list must hold the newest message last. Theirs then ours
// gives false, a further one of theirs gives true, and an empty conversation gives false.
bool ConversatiePrivata::asteaptaRaspuns() const
{
    return !mesaje.isEmpty() && !mesaje.constLast().alNostru;
}

QJsonObject ConversatiePrivata::json() const
{
    QJsonArray lista;
    for (const MesajPrivat &m : mesaje)
        lista.append(m.json());
    QJsonObject o{{QStringLiteral("retea"), retea},
                  {QStringLiteral("idRetea"), idRetea},
                  {QStringLiteral("cont"), cont},
                  {QStringLiteral("interlocutor"), interlocutor},
                  {QStringLiteral("mesaje"), lista}};
    JsonStrict::puneOptional(o, "numeCont", numeCont);
    JsonStrict::puneOptional(o, "idInterlocutor", idInterlocutor);
    JsonStrict::puneOptional(o, "link", link);
    // An absent moment writes no key, which the reader accepts as absent.
    if (ultimulPrimit)
        o.insert(QStringLiteral("ultimulPrimit"), Timp::textIso(*ultimulPrimit));
    return o;
}

std::optional<ConversatiePrivata> ConversatiePrivata::dinJSON(const QJsonValue &valoare)
{
    return JsonStrict::incearca<ConversatiePrivata>([&] { return conversatieDinObiect(JsonStrict::obiect(valoare)); });
}

QJsonObject InstantaneuMesaje::json(bool cuInregistrari) const
{
    QJsonObject mapa;
    // With the flag off the loop ends at once, sparing the conversion of every conversation.
    for (auto it = conversatii.begin(); cuInregistrari && it != conversatii.end(); ++it)
        mapa.insert(it.key(), it.value().json());
    QJsonObject err;
    for (auto it = erori.begin(); it != erori.end(); ++it)
        err.insert(it.key(), it.value());
    QJsonObject o{{QStringLiteral("erori"), err}};
    // Left out, not written empty, when the flag is off. dinJSON requires the key, so that form is
    // not readable on its own.
    if (cuInregistrari)
        o.insert(QLatin1String(cheieInregistrari), mapa);
    if (adus)
        o.insert(QStringLiteral("adus"), Timp::textIso(*adus));
    // An empty list is still written, as [], so "no permissions" stays distinct from "not known".
    if (permisiuniFacebook)
        o.insert(QStringLiteral("permisiuniFacebook"), QJsonArray::fromStringList(*permisiuniFacebook));
    return o;
}

// One refused conversation, error text or permission gives nullopt for the whole snapshot, never a
// partly filled one.
std::optional<InstantaneuMesaje> InstantaneuMesaje::dinJSON(const QJsonValue &valoare)
{
    return JsonStrict::incearca<InstantaneuMesaje>([&] {
        const QJsonObject o = JsonStrict::obiect(valoare);
        InstantaneuMesaje s;
        const QJsonObject mapa = JsonStrict::obiect(o.value(u"conversatii"));
        // The object hands its keys over in order: each goes in at the end of the map instead of
        // being looked for from its root, which years of conversations make deep.
        for (auto it = mapa.begin(); it != mapa.end(); ++it)
            s.conversatii.insert(s.conversatii.cend(), it.key(), conversatieDinObiect(JsonStrict::obiect(it.value())));
        const QJsonObject err = JsonStrict::obiect(o.value(u"erori"));
        for (auto it = err.begin(); it != err.end(); ++it) {
            // Without this check toString() would turn a non-string into an empty error text.
            if (!it.value().isString())
                throw JsonStrict::Refuz{};
            s.erori.insert(it.key(), it.value().toString());
        }
        s.adus = JsonStrict::dataOptionala(o, "adus");
        const QJsonValue permisiuni = o.value(u"permisiuniFacebook");
        // Only a missing key leaves the permissions absent; a null is present but not an array, so
        // it is refused.
        if (!permisiuni.isUndefined()) {
            if (!permisiuni.isArray())
                throw JsonStrict::Refuz{};
            QStringList lista;
            for (const QJsonValue &p : permisiuni.toArray()) {
                if (!p.isString())
                    throw JsonStrict::Refuz{};
                lista.append(p.toString());
            }
            // Set only after each entry has passed, and set even when the list is empty.
            s.permisiuniFacebook = lista;
        }
        return s;
    });
}

size_t qHash(const MesajPrivat &m, size_t seed)
{
    return qHashMulti(seed, m.id, m.text, m.data, m.alNostru);
}

// Follows the conversation's fields so that equal conversations hash alike. The has_value() flags
// keep an absent text apart from an empty one.
size_t qHash(const ConversatiePrivata &c, size_t seed)
{
    size_t h = qHashMulti(seed, c.retea, c.idRetea, c.cont);
    h = qHashMulti(h, c.numeCont.value_or(QString()), c.numeCont.has_value(), c.interlocutor);
    for (const auto *camp : {&c.idInterlocutor, &c.link})
        h = qHashMulti(h, camp->value_or(QString()), camp->has_value());
    // Chained through the seed, so the same messages in another order count as a different
    // conversation.
    for (const MesajPrivat &m : c.mesaje)
        h = qHash(m, h);
    // An invalid QDateTime stands in for the absent moment, and the flag beside it tells the two
    // apart.
    return qHashMulti(h, c.ultimulPrimit.value_or(QDateTime()), c.ultimulPrimit.has_value());
}
