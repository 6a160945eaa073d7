#include "engagement/comentariu.h"

#include "platform/json.h"
#include "platform/timp.h"

#include <QJsonArray>

namespace {

// Strict field readers: a missing or mistyped required field refuses the record (the exception
// never leaves this file).
struct RefuzComentariu
{
};

QString textCerutComentariu(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isString())
        throw RefuzComentariu{};
    return v.toString();
}

std::optional<QString> textOptionalComentariu(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        throw RefuzComentariu{};
    return v.toString();
}

bool adevarCerutComentariu(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isBool())
        throw RefuzComentariu{};
    return v.toBool();
}

qint64 intregCerutComentariu(const QJsonObject &o, const char *cheie)
{
    const auto n = Json::intreg(o.value(QLatin1String(cheie)));
    if (!n)
        throw RefuzComentariu{};
    return *n;
}

std::optional<qint64> intregOptionalComentariu(const QJsonObject &o, const char *cheie)
{
    if (o.value(QLatin1String(cheie)).isUndefined())
        return std::nullopt;
    return intregCerutComentariu(o, cheie);
}

// Whole seconds with "Z" or an offset, nothing else: a fraction makes the file unreadable.
QDateTime dataCerutaComentariu(const QJsonObject &o, const char *cheie)
{
    const auto m = Timp::dinIsoStrict(textCerutComentariu(o, cheie));
    if (!m)
        throw RefuzComentariu{};
    return *m;
}

QJsonObject obiectCerutComentariu(const QJsonValue &v)
{
    if (!v.isObject())
        throw RefuzComentariu{};
    return v.toObject();
}

QString textDataComentariu(const QDateTime &moment)
{
    return Timp::textIso(moment);
}

void puneOptionalComentariu(QJsonObject &o, const char *cheie, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(cheie), *v);
}

template<typename T, typename F>
std::optional<T> incearcaComentariu(F f)
{
    try {
        return f();
    } catch (const RefuzComentariu &) {
        return std::nullopt;
    }
}

RaspunsComentariu raspunsDinObiect(const QJsonObject &o)
{
    RaspunsComentariu r;
    r.id = textCerutComentariu(o, "id");
    r.autor = textCerutComentariu(o, "autor");
    r.text = textCerutComentariu(o, "text");
    r.data = dataCerutaComentariu(o, "data");
    r.alNostru = adevarCerutComentariu(o, "alNostru");
    return r;
}

Comentariu comentariuDinObiect(const QJsonObject &o)
{
    Comentariu c;
    c.retea = textCerutComentariu(o, "retea");
    c.idRetea = textCerutComentariu(o, "idRetea");
    c.cont = textCerutComentariu(o, "cont");
    c.numeCont = textOptionalComentariu(o, "numeCont");
    c.autor = textCerutComentariu(o, "autor");
    c.text = textCerutComentariu(o, "text");
    c.data = dataCerutaComentariu(o, "data");
    c.link = textOptionalComentariu(o, "link");
    c.idPostare = textCerutComentariu(o, "idPostare");
    c.textPostare = textOptionalComentariu(o, "textPostare");
    c.linkPostare = textOptionalComentariu(o, "linkPostare");
    c.imaginePostare = textOptionalComentariu(o, "imaginePostare");
    c.campanie = textOptionalComentariu(o, "campanie");
    c.postareCampanie = textOptionalComentariu(o, "postareCampanie");
    const QJsonValue raspunsuri = o.value(u"raspunsuri");
    if (!raspunsuri.isArray())
        throw RefuzComentariu{};
    for (const QJsonValue &r : raspunsuri.toArray())
        c.raspunsuri.append(raspunsDinObiect(obiectCerutComentariu(r)));
    c.numarRaspunsuri = intregCerutComentariu(o, "numarRaspunsuri");
    c.alNostru = adevarCerutComentariu(o, "alNostru");
    c.stele = intregOptionalComentariu(o, "stele");
    return c;
}

ComentariiAscunse ascunseDinObiect(const QJsonObject &o)
{
    ComentariiAscunse a;
    a.retea = textCerutComentariu(o, "retea");
    a.idPostare = textCerutComentariu(o, "idPostare");
    a.numar = intregCerutComentariu(o, "numar");
    a.data = dataCerutaComentariu(o, "data");
    a.textPostare = textOptionalComentariu(o, "textPostare");
    a.linkPostare = textOptionalComentariu(o, "linkPostare");
    a.imaginePostare = textOptionalComentariu(o, "imaginePostare");
    return a;
}

} // namespace

QJsonObject RaspunsComentariu::json() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("autor"), autor},
            {QStringLiteral("text"), text},
            {QStringLiteral("data"), textDataComentariu(data)},
            {QStringLiteral("alNostru"), alNostru}};
}

std::optional<RaspunsComentariu> RaspunsComentariu::dinJSON(const QJsonValue &valoare)
{
    return incearcaComentariu<RaspunsComentariu>([&] { return raspunsDinObiect(obiectCerutComentariu(valoare)); });
}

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
                  {QStringLiteral("data"), textDataComentariu(data)},
                  {QStringLiteral("idPostare"), idPostare},
                  {QStringLiteral("numarRaspunsuri"), numarRaspunsuri},
                  {QStringLiteral("alNostru"), alNostru}};
    puneOptionalComentariu(o, "numeCont", numeCont);
    puneOptionalComentariu(o, "link", link);
    puneOptionalComentariu(o, "textPostare", textPostare);
    puneOptionalComentariu(o, "linkPostare", linkPostare);
    puneOptionalComentariu(o, "imaginePostare", imaginePostare);
    puneOptionalComentariu(o, "campanie", campanie);
    puneOptionalComentariu(o, "postareCampanie", postareCampanie);
    QJsonArray lista;
    for (const RaspunsComentariu &r : raspunsuri)
        lista.append(r.json());
    o.insert(QStringLiteral("raspunsuri"), lista);
    if (stele)
        o.insert(QStringLiteral("stele"), *stele);
    return o;
}

std::optional<Comentariu> Comentariu::dinJSON(const QJsonValue &valoare)
{
    return incearcaComentariu<Comentariu>([&] { return comentariuDinObiect(obiectCerutComentariu(valoare)); });
}

QJsonObject ComentariiAscunse::json() const
{
    QJsonObject o{{QStringLiteral("retea"), retea},
                  {QStringLiteral("idPostare"), idPostare},
                  {QStringLiteral("numar"), numar},
                  {QStringLiteral("data"), textDataComentariu(data)}};
    puneOptionalComentariu(o, "textPostare", textPostare);
    puneOptionalComentariu(o, "linkPostare", linkPostare);
    puneOptionalComentariu(o, "imaginePostare", imaginePostare);
    return o;
}

std::optional<ComentariiAscunse> ComentariiAscunse::dinJSON(const QJsonValue &valoare)
{
    return incearcaComentariu<ComentariiAscunse>([&] { return ascunseDinObiect(obiectCerutComentariu(valoare)); });
}

QJsonObject InstantaneuComentarii::json() const
{
    QJsonObject mapa;
    for (auto it = comentarii.begin(); it != comentarii.end(); ++it)
        mapa.insert(it.key(), it.value().json());
    QJsonObject err;
    for (auto it = erori.begin(); it != erori.end(); ++it)
        err.insert(it.key(), it.value());
    QJsonObject o{{QStringLiteral("comentarii"), mapa}, {QStringLiteral("erori"), err}};
    if (adus)
        o.insert(QStringLiteral("adus"), textDataComentariu(*adus));
    if (ascunse) {
        QJsonArray lista;
        for (const ComentariiAscunse &a : *ascunse)
            lista.append(a.json());
        o.insert(QStringLiteral("ascunse"), lista);
    }
    return o;
}

std::optional<InstantaneuComentarii> InstantaneuComentarii::dinJSON(const QJsonValue &valoare)
{
    return incearcaComentariu<InstantaneuComentarii>([&] {
        const QJsonObject o = obiectCerutComentariu(valoare);
        InstantaneuComentarii s;
        const QJsonObject mapa = obiectCerutComentariu(o.value(u"comentarii"));
        for (auto it = mapa.begin(); it != mapa.end(); ++it)
            s.comentarii.insert(it.key(), comentariuDinObiect(obiectCerutComentariu(it.value())));
        const QJsonObject err = obiectCerutComentariu(o.value(u"erori"));
        for (auto it = err.begin(); it != err.end(); ++it) {
            if (!it.value().isString())
                throw RefuzComentariu{};
            s.erori.insert(it.key(), it.value().toString());
        }
        if (!o.value(u"adus").isUndefined())
            s.adus = dataCerutaComentariu(o, "adus");
        if (!o.value(u"ascunse").isUndefined()) {
            const QJsonValue lista = o.value(u"ascunse");
            if (!lista.isArray())
                throw RefuzComentariu{};
            QList<ComentariiAscunse> ascunse;
            for (const QJsonValue &a : lista.toArray())
                ascunse.append(ascunseDinObiect(obiectCerutComentariu(a)));
            s.ascunse = ascunse;
        }
        return s;
    });
}

size_t qHash(const RaspunsComentariu &r, size_t seed)
{
    return qHashMulti(seed, r.id, r.autor, r.text, r.data, r.alNostru);
}

size_t qHash(const Comentariu &c, size_t seed)
{
    size_t h = qHashMulti(seed, c.retea, c.idRetea, c.cont, c.numeCont.value_or(QString()), c.numeCont.has_value(),
                          c.autor, c.text, c.data, c.link.value_or(QString()), c.link.has_value(), c.idPostare);
    for (const auto *camp : {&c.textPostare, &c.linkPostare, &c.imaginePostare, &c.campanie, &c.postareCampanie})
        h = qHashMulti(h, camp->value_or(QString()), camp->has_value());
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
