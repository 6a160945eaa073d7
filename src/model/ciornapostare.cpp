/*
 * Turns an unfinished post into compact JSON and back, keeps that JSON in the settings under one
 * key per business, and moves it between the live draft and its saved form. Saving goes from din()
 * through json() to scrie(); loading goes from citeste() through dinJson() to aplicaPeSchita().
 * Reading is strict about types and gives up the whole draft on one wrong value, while applying is
 * lenient: network names, ratios and media files that no longer resolve are passed over one by
 * one.
 */
#include "model/ciornapostare.h"

#include "platform/setari.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

// Thrown by the small readers below and caught in dinJson(), so a wrong value deep inside a photo
// ends the reading without a check at each level.
struct Invalid
{
};

QString textCiorna(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1StringView(cheie));
    if (!v.isString())
        throw Invalid{};
    return v.toString();
}

// A missing key and an explicit null both give none, which matches json(), where an unset value is
// not written at all. An empty text is still a value, and another type rejects the draft.
std::optional<QString> textOptional(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1StringView(cheie));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw Invalid{};
    return v.toString();
}

// A whole number such as 1 passes too, because QJsonValue has one number type and isDouble() is
// true for it. A number written as text does not.
double numar(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1StringView(cheie));
    if (!v.isDouble())
        throw Invalid{};
    return v.toDouble();
}

QJsonObject obiect(const QJsonValue &v)
{
    if (!v.isObject())
        throw Invalid{};
    return v.toObject();
}

// A missing key gives an undefined value, which is not an array, so lists are required even when
// they are empty. The same holds for obiect().
QJsonArray lista(const QJsonValue &v)
{
    if (!v.isArray())
        throw Invalid{};
    return v.toArray();
}

QJsonObject jsonInc(const CiornaPostare::Inc &inc)
{
    QJsonObject o{{"x", inc.x}, {"y", inc.y}, {"marire", inc.marire}};
    if (inc.proportie)
        o.insert(QStringLiteral("proportie"), *inc.proportie);
    return o;
}

} // namespace

QStringList cheiRetele(const QSet<Retea> &retele)
{
    return rawValues(retele);
}

// Writes every container even when empty, because dinJson() requires those keys; only the film,
// the campaign and a crop's ratio may be left out. A key renamed here must be renamed there too,
// or the drafts already in the settings stop loading.
QByteArray CiornaPostare::json() const
{
    QJsonObject v;
    for (auto it = variante.begin(); it != variante.end(); ++it)
        v.insert(it.key(), it.value().json());
    QJsonArray f;
    for (const Foto &foto : fotografii) {
        QJsonObject inc;
        for (auto it = foto.incadrari.begin(); it != foto.incadrari.end(); ++it)
            inc.insert(it.key(), jsonInc(it.value()));
        f.append(QJsonObject{{"cale", foto.cale}, {"incadrari", inc}});
    }
    QJsonObject p;
    for (auto it = proportii.begin(); it != proportii.end(); ++it)
        p.insert(it.key(), it.value());
    QJsonObject o{{"titlu", titlu}, {"text", text},          {"cuvinte", cuvinte}, {"variante", v},
                  {"alese", QJsonArray::fromStringList(alese)}, {"fotografii", f}, {"proportii", p}};
    if (film)
        o.insert(QStringLiteral("film"), *film);
    if (campanie)
        o.insert(QStringLiteral("campanie"), *campanie);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Rebuilds the draft from the parsed tree. Network names are kept as plain text and not checked
// here, so one this program does not know survives in the structure until aplicaPeSchita() leaves
// it out.
std::optional<CiornaPostare> CiornaPostare::dinJson(const QByteArray &date)
{
    QJsonParseError eroare{};
    const QJsonDocument document = QJsonDocument::fromJson(date, &eroare);
    if (eroare.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    try {
        CiornaPostare c;
        c.titlu = ::textCiorna(o, "titlu");
        c.text = ::textCiorna(o, "text");
        c.cuvinte = ::textCiorna(o, "cuvinte");
        const QJsonObject variante = obiect(o.value(u"variante"));
        for (auto it = variante.begin(); it != variante.end(); ++it) {
            const auto varianta = VariantaText::dinJson(it.value());
            if (!varianta)
                throw Invalid{};
            c.variante.insert(it.key(), *varianta);
        }
        // Kept in file order without sorting again: the order set in din() is what makes a stored
        // draft compare equal to a fresh one.
        for (const QJsonValue &a : lista(o.value(u"alese"))) {
            if (!a.isString())
                throw Invalid{};
            c.alese.append(a.toString());
        }
        for (const QJsonValue &fv : lista(o.value(u"fotografii"))) {
            const QJsonObject fo = obiect(fv);
            Foto foto;
            foto.cale = ::textCiorna(fo, "cale");
            const QJsonObject inc = obiect(fo.value(u"incadrari"));
            for (auto it = inc.begin(); it != inc.end(); ++it) {
                const QJsonObject io = obiect(it.value());
                foto.incadrari.insert(it.key(), Inc{numar(io, "x"), numar(io, "y"), numar(io, "marire"),
                                                    textOptional(io, "proportie")});
            }
            c.fotografii.append(foto);
        }
        const QJsonObject proportii = obiect(o.value(u"proportii"));
        for (auto it = proportii.begin(); it != proportii.end(); ++it) {
            if (!it.value().isString())
                throw Invalid{};
            c.proportii.insert(it.key(), it.value().toString());
        }
        c.film = textOptional(o, "film");
        c.campanie = textOptional(o, "campanie");
        return c;
    } catch (const Invalid &) {
        return std::nullopt;
    }
}

// Takes a snapshot of the live draft with enumerations turned into text, so the saved form does
// not depend on their numeric values.
std::optional<CiornaPostare> CiornaPostare::din(const VedereSchita &schita)
{
    if (!schita.areContinut())
        return std::nullopt;
    CiornaPostare c;
    c.titlu = schita.titlu();
    c.text = schita.text();
    c.cuvinte = schita.cuvinte();
    const auto variante = schita.variante();
    for (auto it = variante.begin(); it != variante.end(); ++it)
        c.variante.insert(rawValue(it.key()), it.value());
    c.alese = cheiRetele(schita.alese());
    // The networks come from a set, and operator== compares lists by position, so a settled order
    // keeps two equal choices equal.
    std::sort(c.alese.begin(), c.alese.end());
    const auto proportii = schita.proportiiAlese();
    for (auto it = proportii.begin(); it != proportii.end(); ++it)
        c.proportii.insert(rawValue(it.key()), eticheta(it.value()));
    // A draft tied to a campaign post stores only a reference to it, for instance "Vara|p1" for a
    // folder ending in "/Vara" and the post "p1". The return comes before the film and photos,
    // which therefore stay empty.
    if (const auto din = schita.dinCampanie()) {
        c.campanie = QFileInfo(din->first).fileName() + u'|' + din->second;
        return c;
    }
    c.film = schita.sursaFilm();
    for (const FotoSchitaDate &foto : schita.fotografii()) {
        // Only a photo with a source path can be found again later, so one without it is left out,
        // as is one flagged peFundal.
        if (!foto.sursa || foto.peFundal)
            continue;
        Foto f;
        f.cale = *foto.sursa;
        for (auto it = foto.incadrari.begin(); it != foto.incadrari.end(); ++it)
            f.incadrari.insert(rawValue(it.key()), Inc{it.value().centru.x(), it.value().centru.y(), it.value().marire,
                                                        it.value().proportie});
        c.fotografii.append(f);
    }
    return c;
}

// Adds media first, then sets the ratios, and the texts and networks last. Photos are added to
// what the draft already holds, not put in place of it.
void CiornaPostare::aplicaPeSchita(EditareSchita &schita) const
{
    // A draft that comes from a campaign skips the media and the ratios and takes only the texts,
    // variants and networks below.
    if (!schita.dinCampanie()) {
        for (const Foto &foto : fotografii) {
            // The file may have been moved or deleted since the draft was saved; that photo is
            // dropped and the rest still load.
            if (!QFileInfo(foto.cale).isFile())
                continue;
            QMap<Retea, Incadrare> incadrari;
            for (auto it = foto.incadrari.begin(); it != foto.incadrari.end(); ++it) {
                if (const auto r = reteaDin(it.key()))
                    incadrari.insert(*r, Incadrare{QPointF(it.value().x, it.value().y), it.value().marire, it.value().proportie});
            }
            schita.adaugaFisier(foto.cale, false, false, incadrari, std::nullopt);
        }
        if (film && QFileInfo(*film).isFile())
            schita.adaugaFisier(*film, false, false, {}, std::nullopt);
        // Read after the additions so the new photos are in the list. No photo id is saved, so the
        // first one is shown, or none when the list is empty.
        const auto poze = schita.fotografii();
        schita.schimbaFotoAratata(poze.isEmpty() ? std::nullopt : std::optional<QUuid>(poze.first().id));
        for (auto it = proportii.begin(); it != proportii.end(); ++it) {
            const auto r = reteaDin(it.key());
            const auto p = proportieDin(it.value());
            if (r && p)
                schita.schimbaProportie(*r, *p);
        }
    }
    schita.schimbaTitlu(titlu);
    schita.schimbaText(text);
    schita.schimbaCuvinte(cuvinte);
    QMap<Retea, VariantaText> v;
    for (auto it = variante.begin(); it != variante.end(); ++it) {
        if (const auto r = reteaDin(it.key()))
            v.insert(*r, it.value());
    }
    schita.schimbaVariante(v);
    QSet<Retea> a;
    for (const QString &raw : alese) {
        if (const auto r = reteaDin(raw))
            a.insert(*r);
    }
    schita.schimbaAlese(a);
}

// Upper case is part of the stored key: with another spelling of the id, drafts already saved
// would not be found.
QString CiornaPostare::cheie(const QUuid &idFirma)
{
    return QStringLiteral("ciornaPostare-") + idFirma.toString(QUuid::WithoutBraces).toUpper();
}

// Gives none for a missing entry, for one that is not a byte array and for JSON that dinJson()
// refuses; the caller cannot tell these apart.
std::optional<CiornaPostare> CiornaPostare::citeste(const QUuid &idFirma)
{
    const QVariant valoare = Setari::instanta().valoare(cheie(idFirma));
    if (!valoare.isValid() || valoare.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return dinJson(valoare.toByteArray());
}

// None removes the entry, so passing on what din() returns for an empty draft also clears the one
// saved earlier.
void CiornaPostare::scrie(const std::optional<CiornaPostare> &ciorna, const QUuid &idFirma)
{
    if (ciorna)
        Setari::instanta().seteaza(cheie(idFirma), ciorna->json());
    else
        Setari::instanta().sterge(cheie(idFirma));
}
