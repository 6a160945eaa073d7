#include "engagement/mesaje.h"

#include "platform/timp.h"

#include <QJsonArray>

namespace {

// A missing or mistyped required field refuses the record (the exception never leaves this file).
struct RefuzMesaje
{
};

QJsonObject obiectCerutMesaje(const QJsonValue &v)
{
    if (!v.isObject())
        throw RefuzMesaje{};
    return v.toObject();
}

QString textCerutMesaje(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isString())
        throw RefuzMesaje{};
    return v.toString();
}

std::optional<QString> textOptionalMesaje(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        throw RefuzMesaje{};
    return v.toString();
}

bool adevarCerutMesaje(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isBool())
        throw RefuzMesaje{};
    return v.toBool();
}

// Whole seconds with "Z" or an offset, nothing else: a fraction makes the file unreadable.
QDateTime dataDinTextMesaje(const QJsonValue &v)
{
    if (!v.isString())
        throw RefuzMesaje{};
    const auto m = Timp::dinIsoStrict(v.toString());
    if (!m)
        throw RefuzMesaje{};
    return *m;
}

QDateTime dataCerutaMesaje(const QJsonObject &o, const char *cheie)
{
    return dataDinTextMesaje(o.value(QLatin1String(cheie)));
}

std::optional<QDateTime> dataOptionalaMesaje(const QJsonObject &o, const char *cheie)
{
    if (o.value(QLatin1String(cheie)).isUndefined())
        return std::nullopt;
    return dataCerutaMesaje(o, cheie);
}

void puneOptionalMesaje(QJsonObject &o, const char *cheie, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(cheie), *v);
}

template<typename T, typename F>
std::optional<T> incearcaMesaje(F f)
{
    try {
        return f();
    } catch (const RefuzMesaje &) {
        return std::nullopt;
    }
}

MesajPrivat mesajDinObiect(const QJsonObject &o)
{
    MesajPrivat m;
    m.id = textCerutMesaje(o, "id");
    m.text = textCerutMesaje(o, "text");
    m.data = dataCerutaMesaje(o, "data");
    m.alNostru = adevarCerutMesaje(o, "alNostru");
    return m;
}

ConversatiePrivata conversatieDinObiect(const QJsonObject &o)
{
    ConversatiePrivata c;
    c.retea = textCerutMesaje(o, "retea");
    c.idRetea = textCerutMesaje(o, "idRetea");
    c.cont = textCerutMesaje(o, "cont");
    c.numeCont = textOptionalMesaje(o, "numeCont");
    c.interlocutor = textCerutMesaje(o, "interlocutor");
    c.idInterlocutor = textOptionalMesaje(o, "idInterlocutor");
    c.link = textOptionalMesaje(o, "link");
    const QJsonValue mesaje = o.value(u"mesaje");
    if (!mesaje.isArray())
        throw RefuzMesaje{};
    for (const QJsonValue &m : mesaje.toArray())
        c.mesaje.append(mesajDinObiect(obiectCerutMesaje(m)));
    c.ultimulPrimit = dataOptionalaMesaje(o, "ultimulPrimit");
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
    return incearcaMesaje<MesajPrivat>([&] { return mesajDinObiect(obiectCerutMesaje(valoare)); });
}

QString ConversatiePrivata::cheie() const
{
    return retea + QLatin1Char('|') + idRetea;
}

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
    puneOptionalMesaje(o, "numeCont", numeCont);
    puneOptionalMesaje(o, "idInterlocutor", idInterlocutor);
    puneOptionalMesaje(o, "link", link);
    if (ultimulPrimit)
        o.insert(QStringLiteral("ultimulPrimit"), Timp::textIso(*ultimulPrimit));
    return o;
}

std::optional<ConversatiePrivata> ConversatiePrivata::dinJSON(const QJsonValue &valoare)
{
    return incearcaMesaje<ConversatiePrivata>([&] { return conversatieDinObiect(obiectCerutMesaje(valoare)); });
}

QJsonObject InstantaneuMesaje::json() const
{
    QJsonObject mapa;
    for (auto it = conversatii.begin(); it != conversatii.end(); ++it)
        mapa.insert(it.key(), it.value().json());
    QJsonObject err;
    for (auto it = erori.begin(); it != erori.end(); ++it)
        err.insert(it.key(), it.value());
    QJsonObject o{{QStringLiteral("conversatii"), mapa}, {QStringLiteral("erori"), err}};
    if (adus)
        o.insert(QStringLiteral("adus"), Timp::textIso(*adus));
    if (permisiuniFacebook)
        o.insert(QStringLiteral("permisiuniFacebook"), QJsonArray::fromStringList(*permisiuniFacebook));
    return o;
}

std::optional<InstantaneuMesaje> InstantaneuMesaje::dinJSON(const QJsonValue &valoare)
{
    return incearcaMesaje<InstantaneuMesaje>([&] {
        const QJsonObject o = obiectCerutMesaje(valoare);
        InstantaneuMesaje s;
        const QJsonObject mapa = obiectCerutMesaje(o.value(u"conversatii"));
        for (auto it = mapa.begin(); it != mapa.end(); ++it)
            s.conversatii.insert(it.key(), conversatieDinObiect(obiectCerutMesaje(it.value())));
        const QJsonObject err = obiectCerutMesaje(o.value(u"erori"));
        for (auto it = err.begin(); it != err.end(); ++it) {
            if (!it.value().isString())
                throw RefuzMesaje{};
            s.erori.insert(it.key(), it.value().toString());
        }
        s.adus = dataOptionalaMesaje(o, "adus");
        const QJsonValue permisiuni = o.value(u"permisiuniFacebook");
        if (!permisiuni.isUndefined()) {
            if (!permisiuni.isArray())
                throw RefuzMesaje{};
            QStringList lista;
            for (const QJsonValue &p : permisiuni.toArray()) {
                if (!p.isString())
                    throw RefuzMesaje{};
                lista.append(p.toString());
            }
            s.permisiuniFacebook = lista;
        }
        return s;
    });
}

size_t qHash(const MesajPrivat &m, size_t seed)
{
    return qHashMulti(seed, m.id, m.text, m.data, m.alNostru);
}

size_t qHash(const ConversatiePrivata &c, size_t seed)
{
    size_t h = qHashMulti(seed, c.retea, c.idRetea, c.cont);
    h = qHashMulti(h, c.numeCont.value_or(QString()), c.numeCont.has_value(), c.interlocutor);
    for (const auto *camp : {&c.idInterlocutor, &c.link})
        h = qHashMulti(h, camp->value_or(QString()), camp->has_value());
    for (const MesajPrivat &m : c.mesaje)
        h = qHash(m, h);
    return qHashMulti(h, c.ultimulPrimit.value_or(QDateTime()), c.ultimulPrimit.has_value());
}
