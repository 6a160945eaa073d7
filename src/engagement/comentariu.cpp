/*
 * Converts comments, their replies, per-post counts and the snapshot that holds them to JSON and
 * back, and hashes the first three. The readers in the anonymous namespace signal a bad value by
 * throwing, and the public dinJSON methods run them through JsonStrict::incearca to give an
 * optional. Nested records use the throwing readers directly, so one bad reply refuses its comment
 * and, with it, the snapshot. Writers and readers share their key names only by spelling, so a key
 * must change on both sides.
 */
#include "engagement/comentariu.h"

#include "engagement/jsonstrict.h"
#include "platform/timp.h"

#include <QJsonArray>

namespace {

// Meant to run inside JsonStrict::incearca, since a refusal leaves it as an exception.
RaspunsComentariu raspunsDinObiect(const QJsonObject &o)
{
    RaspunsComentariu r;
    r.id = JsonStrict::text(o, "id");
    r.autor = JsonStrict::text(o, "autor");
    r.text = JsonStrict::text(o, "text");
    r.data = JsonStrict::data(o, "data");
    r.alNostru = JsonStrict::adevar(o, "alNostru");
    return r;
}

Comentariu comentariuDinObiect(const QJsonObject &o)
{
    Comentariu c;
    c.retea = JsonStrict::text(o, "retea");
    c.idRetea = JsonStrict::text(o, "idRetea");
    c.cont = JsonStrict::text(o, "cont");
    c.numeCont = JsonStrict::textOptional(o, "numeCont");
    c.autor = JsonStrict::text(o, "autor");
    c.text = JsonStrict::text(o, "text");
    c.data = JsonStrict::data(o, "data");
    c.link = JsonStrict::textOptional(o, "link");
    c.idPostare = JsonStrict::text(o, "idPostare");
    c.textPostare = JsonStrict::textOptional(o, "textPostare");
    c.linkPostare = JsonStrict::textOptional(o, "linkPostare");
    c.imaginePostare = JsonStrict::textOptional(o, "imaginePostare");
    c.campanie = JsonStrict::textOptional(o, "campanie");
    c.postareCampanie = JsonStrict::textOptional(o, "postareCampanie");
    // The list is required even when there are no replies: json() writes it as [] then, and a
    // missing key is refused like any other non-array.
    const QJsonValue raspunsuri = o.value(u"raspunsuri");
    if (!raspunsuri.isArray())
        throw JsonStrict::Refuz{};
    for (const QJsonValue &r : raspunsuri.toArray())
        c.raspunsuri.append(raspunsDinObiect(JsonStrict::obiect(r)));
    // Read from its own key rather than taken from the list, because the count may be larger than
    // the number of replies kept.
    c.numarRaspunsuri = JsonStrict::intreg(o, "numarRaspunsuri");
    c.alNostru = JsonStrict::adevar(o, "alNostru");
    c.stele = JsonStrict::intregOptional(o, "stele");
    return c;
}

// The three post fields may be absent; any other field that cannot be read refuses the record.
ComentariiAscunse ascunseDinObiect(const QJsonObject &o)
{
    ComentariiAscunse a;
    a.retea = JsonStrict::text(o, "retea");
    a.idPostare = JsonStrict::text(o, "idPostare");
    a.numar = JsonStrict::intreg(o, "numar");
    a.data = JsonStrict::data(o, "data");
    a.textPostare = JsonStrict::textOptional(o, "textPostare");
    a.linkPostare = JsonStrict::textOptional(o, "linkPostare");
    a.imaginePostare = JsonStrict::textOptional(o, "imaginePostare");
    return a;
}

} // namespace

QJsonObject RaspunsComentariu::json() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("autor"), autor},
            {QStringLiteral("text"), text},
            {QStringLiteral("data"), Timp::textIso(data)},
            {QStringLiteral("alNostru"), alNostru}};
}

std::optional<RaspunsComentariu> RaspunsComentariu::dinJSON(const QJsonValue &valoare)
{
    // The object check is inside the lambda, so a value that is not an object ends as nullopt too.
    return JsonStrict::incearca<RaspunsComentariu>([&] { return raspunsDinObiect(JsonStrict::obiect(valoare)); });
}

// The network is part of the key because ids are unique only within one: "youtube" and "abc" give
// "youtube|abc". The account is not part of it.
QString Comentariu::cheie() const
{
    return retea + QLatin1Char('|') + idRetea;
}

QJsonObject Comentariu::json() const
{
    QJsonObject o{{QStringLiteral("retea"), retea},
                  {QStringLiteral("idRetea"), idRetea},
                  {QStringLiteral("cont"), cont},
                  {QStringLiteral("autor"), autor},
                  {QStringLiteral("text"), text},
                  {QStringLiteral("data"), Timp::textIso(data)},
                  {QStringLiteral("idPostare"), idPostare},
                  {QStringLiteral("numarRaspunsuri"), numarRaspunsuri},
                  {QStringLiteral("alNostru"), alNostru}};
    JsonStrict::puneOptional(o, "numeCont", numeCont);
    JsonStrict::puneOptional(o, "link", link);
    JsonStrict::puneOptional(o, "textPostare", textPostare);
    JsonStrict::puneOptional(o, "linkPostare", linkPostare);
    JsonStrict::puneOptional(o, "imaginePostare", imaginePostare);
    JsonStrict::puneOptional(o, "campanie", campanie);
    JsonStrict::puneOptional(o, "postareCampanie", postareCampanie);
    // Inserted even when empty, because the reader refuses a comment without this key.
    QJsonArray lista;
    for (const RaspunsComentariu &r : raspunsuri)
        lista.append(r.json());
    o.insert(QStringLiteral("raspunsuri"), lista);
    // The test is for presence, not value, so a stored 0 is written and comes back as 0.
    if (stele)
        o.insert(QStringLiteral("stele"), *stele);
    return o;
}

std::optional<Comentariu> Comentariu::dinJSON(const QJsonValue &valoare)
{
    return JsonStrict::incearca<Comentariu>([&] { return comentariuDinObiect(JsonStrict::obiect(valoare)); });
}

QJsonObject ComentariiAscunse::json() const
{
    QJsonObject o{{QStringLiteral("retea"), retea},
                  {QStringLiteral("idPostare"), idPostare},
                  {QStringLiteral("numar"), numar},
                  {QStringLiteral("data"), Timp::textIso(data)}};
    JsonStrict::puneOptional(o, "textPostare", textPostare);
    JsonStrict::puneOptional(o, "linkPostare", linkPostare);
    JsonStrict::puneOptional(o, "imaginePostare", imaginePostare);
    return o;
}

std::optional<ComentariiAscunse> ComentariiAscunse::dinJSON(const QJsonValue &valoare)
{
    return JsonStrict::incearca<ComentariiAscunse>([&] { return ascunseDinObiect(JsonStrict::obiect(valoare)); });
}

QJsonObject InstantaneuComentarii::json(bool cuInregistrari) const
{
    QJsonObject mapa;
    // The flag is in the loop condition, so no comment is converted when the caller does not want
    // them.
    for (auto it = comentarii.begin(); cuInregistrari && it != comentarii.end(); ++it)
        mapa.insert(it.key(), it.value().json());
    QJsonObject err;
    for (auto it = erori.begin(); it != erori.end(); ++it)
        err.insert(it.key(), it.value());
    QJsonObject o{{QStringLiteral("erori"), err}};
    // Without the flag the key is left out entirely, not written as an empty object. dinJSON needs
    // that key, so such output cannot be read back until the comments are added.
    if (cuInregistrari)
        o.insert(QLatin1String(cheieInregistrari), mapa);
    if (adus)
        o.insert(QStringLiteral("adus"), Timp::textIso(*adus));
    // An absent list and an empty one are different states: the first writes no key, the second
    // writes [].
    if (ascunse) {
        QJsonArray lista;
        for (const ComentariiAscunse &a : *ascunse)
            lista.append(a.json());
        o.insert(QStringLiteral("ascunse"), lista);
    }
    return o;
}

// All or nothing: one refused entry gives nullopt for the whole snapshot. Map keys are taken as
// they stand, without comparing them to the comment's own cheie(), and nedecodate is left empty.
std::optional<InstantaneuComentarii> InstantaneuComentarii::dinJSON(const QJsonValue &valoare)
{
    return JsonStrict::incearca<InstantaneuComentarii>([&] {
        const QJsonObject o = JsonStrict::obiect(valoare);
        InstantaneuComentarii s;
        const QJsonObject mapa = JsonStrict::obiect(o.value(u"comentarii"));
        for (auto it = mapa.begin(); it != mapa.end(); ++it)
            s.comentarii.insert(it.key(), comentariuDinObiect(JsonStrict::obiect(it.value())));
        const QJsonObject err = JsonStrict::obiect(o.value(u"erori"));
        for (auto it = err.begin(); it != err.end(); ++it) {
            // Checked first because toString() would quietly turn a number or null into an empty
            // text.
            if (!it.value().isString())
                throw JsonStrict::Refuz{};
            s.erori.insert(it.key(), it.value().toString());
        }
        // Only a missing key means absent. A null is a present value, so it goes to the strict
        // reader.
        if (!o.value(u"adus").isUndefined())
            s.adus = JsonStrict::data(o, "adus");
        if (!o.value(u"ascunse").isUndefined()) {
            const QJsonValue lista = o.value(u"ascunse");
            if (!lista.isArray())
                throw JsonStrict::Refuz{};
            QList<ComentariiAscunse> ascunse;
            for (const QJsonValue &a : lista.toArray())
                ascunse.append(ascunseDinObiect(JsonStrict::obiect(a)));
            s.ascunse = ascunse;
        }
        return s;
    });
}

// Covers the same fields as the defaulted operator==, so equal records hash alike. A field added
// to the struct should be added here as well.
size_t qHash(const RaspunsComentariu &r, size_t seed)
{
    return qHashMulti(seed, r.id, r.autor, r.text, r.data, r.alNostru);
}

size_t qHash(const Comentariu &c, size_t seed)
{
    // Each optional is hashed with its has_value(), because value_or() alone would make an absent
    // text and an empty one look the same.
    size_t h = qHashMulti(seed, c.retea, c.idRetea, c.cont, c.numeCont.value_or(QString()), c.numeCont.has_value(),
                          c.autor, c.text, c.data, c.link.value_or(QString()), c.link.has_value(), c.idPostare);
    for (const auto *camp : {&c.textPostare, &c.linkPostare, &c.imaginePostare, &c.campanie, &c.postareCampanie})
        h = qHashMulti(h, camp->value_or(QString()), camp->has_value());
    // Each reply's hash seeds the next, so the order of the replies counts, as it does when the
    // lists are compared.
    for (const RaspunsComentariu &r : c.raspunsuri)
        h = qHash(r, h);
    return qHashMulti(h, c.numarRaspunsuri, c.alNostru, c.stele.value_or(0), c.stele.has_value());
}

size_t qHash(const ComentariiAscunse &a, size_t seed)
{
    size_t h = qHashMulti(seed, a.retea, a.idPostare, a.numar, a.data);
    for (const auto *camp : {&a.textPostare, &a.linkPostare, &a.imaginePostare})
        h = qHashMulti(h, camp->value_or(QString()), camp->has_value());
    return h;
}
