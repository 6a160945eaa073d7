/*
 * Reads and edits the parts of the Facebook and Google key records that say which pages and
 * locations exist and which of them the user ticked. Entries and ticks are stored apart, as a list
 * of objects and a list of ids, and are joined by id on reading. Plain reads are lenient and turn
 * unusable data into empty results, while the methods that write page lists or ticks first do a
 * strict read. Publishing code gets its Google targets from the ticked locations, optionally
 * narrowed by name.
 */
#include "server/paginisiprofiluri.h"

#include "platform/eroare.h"
#include "platform/text.h"
#include "server/conturi.h"

#include <QJsonArray>
#include <QSet>

namespace {

// A list of objects whose values are all texts; none when anything else is found.
std::optional<QJsonArray> listaDeObiecteText(const QJsonValue &valoare)
{
    if (!valoare.isArray())
        return std::nullopt;
    const QJsonArray lista = valoare.toArray();
    for (const QJsonValue &element : lista) {
        if (!element.isObject())
            return std::nullopt;
        const QJsonObject o = element.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isString())
                return std::nullopt;
        }
    }
    return lista;
}

// Elements that are not texts are skipped, and a value that is not an array gives an empty list,
// so a damaged tick list reads as fewer ticks.
QStringList texte(const QJsonValue &valoare)
{
    QStringList rezultat;
    for (const QJsonValue &v : valoare.toArray()) {
        if (v.isString())
            rezultat << v.toString();
    }
    return rezultat;
}

// The stored form uses the key "nume", while the Graph reply parsed by `dinJSON` uses "name"; the
// two objects are not interchangeable.
QJsonObject obiectPagina(const PaginaFacebook &p)
{
    return QJsonObject{{QStringLiteral("id"), p.id}, {QStringLiteral("nume"), p.nume}, {QStringLiteral("access_token"), p.cheie}};
}

} // namespace

std::optional<PaginaFacebook> PaginaFacebook::dinJSON(const QJsonObject &o)
{
    const QJsonValue id = o.value(QStringLiteral("id"));
    const QJsonValue nume = o.value(QStringLiteral("name"));
    const QJsonValue cheie = o.value(QStringLiteral("access_token"));
    if (!id.isString() || !nume.isString() || !cheie.isString())
        return std::nullopt;
    return PaginaFacebook{id.toString(), nume.toString(), cheie.toString()};
}

// Two record forms are understood: the list "pagini" with its ticks in "paginiAlese", and a single
// page under "pagina". A valid list wins even when it is empty; the single page is looked at when
// "pagini" is missing or malformed.
QList<PaginaPublicare> Conturi::paginiFacebook(const QUuid &idSeif)
{
    const QJsonObject r = inregistrarea(idSeif, Retea::facebook, Citire::ingaduitoare);
    if (const auto pagini = listaDeObiecteText(r.value(QStringLiteral("pagini")))) {
        const QStringList bifate = texte(r.value(QStringLiteral("paginiAlese")));
        QList<PaginaPublicare> rezultat;
        for (const QJsonValue &v : *pagini) {
            const QJsonObject o = v.toObject();
            // The list check proves that values are texts, not that the keys are there. An
            // incomplete entry is dropped alone and the rest stay.
            if (!o.contains(QStringLiteral("id")) || !o.contains(QStringLiteral("nume")) || !o.contains(QStringLiteral("access_token")))
                continue;
            const QString id = o.value(QStringLiteral("id")).toString();
            rezultat << PaginaPublicare{id, o.value(QStringLiteral("nume")).toString(),
                                        o.value(QStringLiteral("access_token")).toString(), bifate.contains(id)};
        }
        return rezultat;
    }
    // The single page counts as ticked, since that form has no separate ticks. Its id and token
    // are required; a missing name gets a generic one.
    const QJsonObject pagina = r.value(QStringLiteral("pagina")).toObject();
    if (pagina.value(QStringLiteral("id")).isString() && pagina.value(QStringLiteral("access_token")).isString()) {
        const QJsonValue nume = pagina.value(QStringLiteral("nume"));
        return {PaginaPublicare{pagina.value(QStringLiteral("id")).toString(),
                                nume.isString() ? nume.toString() : QStringLiteral("Pagina"),
                                pagina.value(QStringLiteral("access_token")).toString(), true}};
    }
    return {};
}

// Ticks are matched by id, so a ticked id without a stored location does not appear here, and a
// malformed "locatii" gives an empty list.
QList<ProfilGoogle> Conturi::profiluriGoogle(const QUuid &idSeif)
{
    const QJsonObject r = inregistrarea(idSeif, Retea::googleBusiness, Citire::ingaduitoare);
    const QStringList bifate = texte(r.value(QStringLiteral("alese")));
    QList<ProfilGoogle> rezultat;
    for (const QJsonValue &v : listaDeObiecteText(r.value(QStringLiteral("locatii"))).value_or(QJsonArray())) {
        const QJsonObject o = v.toObject();
        if (!o.contains(QStringLiteral("id")) || !o.contains(QStringLiteral("nume")) || !o.contains(QStringLiteral("cont")))
            continue;
        const QString id = o.value(QStringLiteral("id")).toString();
        rezultat << ProfilGoogle{id, o.value(QStringLiteral("nume")).toString(), o.value(QStringLiteral("cont")).toString(),
                                 bifate.contains(id)};
    }
    return rezultat;
}

// Tells "never chosen" from "nothing ticked": no array under "alese" gives none, an empty array
// gives an empty list.
std::optional<QStringList> Conturi::profiluriGoogleBifate(const QUuid &idSeif)
{
    const QJsonValue alese = inregistrarea(idSeif, Retea::googleBusiness, Citire::ingaduitoare).value(QStringLiteral("alese"));
    if (!alese.isArray())
        return std::nullopt;
    return texte(alese);
}

// Replaces the stored page list and, when the record has no tick list yet, also sets the first
// ticks.
void Conturi::scriePaginiFacebook(const QList<PaginaFacebook> &pagini, const QUuid &idSeif)
{
    const QJsonObject r = inregistrarea(idSeif, Retea::facebook, Citire::stricta);
    QJsonArray lista;
    for (const PaginaFacebook &p : pagini)
        lista.append(obiectPagina(p));
    QJsonObject campuri{{QStringLiteral("pagini"), lista}};
    // Presence is what counts: an empty "paginiAlese" means the user unticked everything and must
    // not be filled again. Without the key, pages 1, 2 and 3 with an earlier single page 2 start
    // as ["2"]; with no earlier page they start as ["1", "2", "3"].
    if (!r.contains(QStringLiteral("paginiAlese"))) {
        QJsonArray bifate;
        const QJsonValue vechea = r.value(QStringLiteral("pagina")).toObject().value(QStringLiteral("id"));
        if (vechea.isString()) {
            bifate.append(vechea);
        } else {
            for (const PaginaFacebook &p : pagini)
                bifate.append(p.id);
        }
        campuri.insert(QStringLiteral("paginiAlese"), bifate);
    }
    completeazaCheia(campuri, idSeif, Retea::facebook);
}

void Conturi::alegePaginaFacebook(const PaginaFacebook &pagina, const QUuid &idSeif)
{
    completeazaCheia(QJsonObject{{QStringLiteral("pagina"), obiectPagina(pagina)}}, idSeif, Retea::facebook);
}

// Rebuilds the ticks from the pages as `paginiFacebook` shows them, so ids no longer listed fall
// out, and a page from the single form is carried into "paginiAlese" with its tick.
void Conturi::bifeazaPaginaFacebook(const QString &idPagina, bool bifata, const QUuid &idSeif)
{
    // Strictly first: an unreadable record must fail here rather than lose the ticks.
    inregistrarea(idSeif, Retea::facebook, Citire::stricta);
    QStringList bifate;
    for (const PaginaPublicare &p : paginiFacebook(idSeif)) {
        if (p.aleasa)
            bifate << p.id;
    }
    // Removing before adding keeps the id from appearing twice when an already ticked page is
    // ticked again; it moves to the end instead.
    bifate.removeAll(idPagina);
    if (bifata)
        bifate << idPagina;
    completeazaCheia(QJsonObject{{QStringLiteral("paginiAlese"), QJsonArray::fromStringList(bifate)}}, idSeif, Retea::facebook);
}

// Works on the stored ids themselves, unlike the Facebook counterpart, so ticks for locations
// missing from "locatii" survive the edit.
void Conturi::bifeazaProfilGoogle(const QString &idLocatie, bool bifat, const QUuid &idSeif)
{
    inregistrarea(idSeif, Retea::googleBusiness, Citire::stricta);
    QStringList bifate = profiluriGoogleBifate(idSeif).value_or(QStringList());
    bifate.removeAll(idLocatie);
    if (bifat)
        bifate << idLocatie;
    completeazaCheia(QJsonObject{{QStringLiteral("alese"), QJsonArray::fromStringList(bifate)}}, idSeif, Retea::googleBusiness);
}

// Throws when nothing is ticked, and also when one requested name matches no ticked profile, so
// the caller never gets a partial selection.
QList<ProfilGoogle> Conturi::alegeProfiluriGoogle(const std::optional<QStringList> &nume, const QUuid &idSeif)
{
    QList<ProfilGoogle> bifate;
    for (const ProfilGoogle &p : profiluriGoogle(idSeif)) {
        if (p.ales)
            bifate << p;
    }
    if (bifate.isEmpty())
        throw EroareConexiune(QStringLiteral("Google: niciun profil de firmă bifat. Deschide Setări → Rețele."));
    if (!nume || nume->isEmpty())
        return bifate;

    QList<ProfilGoogle> rezultat;
    for (const QString &cerut : *nume) {
        const QString cheie = Text::cheieComparare(cerut);
        const ProfilGoogle *gasit = nullptr;
        for (const ProfilGoogle &p : bifate) {
            const QString cheieId = Text::cheieComparare(p.id);
            // A request may give the title, the full id or the bare id: "123" finds
            // "locations/123". The first match in stored order wins.
            if (Text::cheieComparare(p.nume) == cheie || cheieId == cheie || cheieId == QStringLiteral("locations/") + cheie) {
                gasit = &p;
                break;
            }
        }
        if (!gasit)
            throw EroareConexiune(QStringLiteral("Google: profilul „") + cerut
                                  + QStringLiteral("” cerut de campanie nu e bifat în Setări → Rețele."));
        // The same profile asked for once by title and once by id must be returned once, or it
        // would be posted to twice.
        if (!rezultat.contains(*gasit))
            rezultat << *gasit;
    }
    return rezultat;
}
