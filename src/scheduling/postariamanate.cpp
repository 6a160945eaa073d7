/*
 * Keeps the posts that wait on this computer for their turn to be uploaded, as a JSON array under
 * one settings key, together with a reminder for the day before. `amana` adds or replaces an entry
 * and `scoate` removes it along with its reminder. `verifica` walks the list, drops entries that
 * are past, gone or already posted, and hands those inside the scheduling window to the server.
 * Changes reread the stored value first and go through `scrieStocAmanate`, so entries this code
 * cannot read survive them.
 */
#include "scheduling/postariamanate.h"

#include "model/campanii.h"
#include "platform/centrunotificari.h"
#include "platform/film/infundal.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"
#include "server/demo.h"

#include <QFileInfo>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The stored value as it stands: `lista` is none when a value exists that is not a JSON array.
struct StocAmanate
{
    // Tells a missing key from an unreadable value: a missing key comes with an empty `lista`, an
    // unreadable one with none.
    bool existent = false;
    // The exact stored bytes, needed to copy an unreadable value aside unchanged.
    QByteArray brut;
    std::optional<QJsonArray> lista;
};

StocAmanate citesteStocAmanate()
{
    const QVariant valoare = Setari::instanta().valoare(PostariAmanate::cheie);
    if (!valoare.isValid())
        return {false, {}, QJsonArray()};
    StocAmanate stoc{true, valoare.toByteArray(), std::nullopt};
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(stoc.brut, &eroare);
    // Valid JSON with an object at the top also leaves `lista` none.
    if (eroare.error == QJsonParseError::NoError && doc.isArray())
        stoc.lista = doc.array();
    return stoc;
}

std::optional<PostariAmanate::Film> filmDinJsonAmanate(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    // A missing key yields an undefined value, which is no string, so absent and wrongly typed
    // fields are both refused. Empty strings pass, except for `firma`, which must parse to an
    // identifier that is not null.
    for (const char *text : {"id", "firma", "campanie", "postare", "titlu"}) {
        if (!o.value(QLatin1String(text)).isString())
            return std::nullopt;
    }
    const QJsonValue cand = o.value(QStringLiteral("cand"));
    const QUuid firma = QUuid::fromString(o.value(QStringLiteral("firma")).toString());
    if (!cand.isDouble() || firma.isNull())
        return std::nullopt;
    const QDateTime moment = Timp::dinSecunde2001(cand.toDouble());
    if (!moment.isValid())
        return std::nullopt;
    return PostariAmanate::Film{o.value(QStringLiteral("id")).toString(), firma,
                                o.value(QStringLiteral("campanie")).toString(),
                                o.value(QStringLiteral("postare")).toString(),
                                o.value(QStringLiteral("titlu")).toString(), moment};
}

QJsonObject filmInJsonAmanate(const PostariAmanate::Film &f)
{
    // The keys and types must match what `filmDinJsonAmanate` demands, or a written entry would
    // later count as unreadable. `firma` is written in capitals without braces, a form that
    // `QUuid::fromString` accepts.
    return {{QStringLiteral("id"), f.id},
            {QStringLiteral("firma"), f.firma.toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("campanie"), f.campanie},
            {QStringLiteral("postare"), f.postare},
            {QStringLiteral("titlu"), f.titlu},
            {QStringLiteral("cand"), Timp::secunde2001(f.cand)}};
}

bool areIdAmanate(const QJsonValue &v, const QString &id)
{
    // An unreadable entry matches no identifier, which is why `amana` and `scoate` carry it over
    // untouched.
    const auto film = filmDinJsonAmanate(v);
    return film && film->id == id;
}

// Replaces the stored list in one step. A stored value that was no JSON array at all is first
// copied aside under a key of its own, never over an earlier copy.
void scrieStocAmanate(const StocAmanate &vechi, const QJsonArray &lista)
{
    Setari &setari = Setari::instanta();
    if (vechi.existent && !vechi.lista) {
        QString deoparte = PostariAmanate::cheieNecitita;
        // Stops at the first key that is free or already holds these same bytes, so one value is
        // not copied twice. If the plain key holds other bytes, the suffix 2 is tried, then 3.
        for (int i = 2; setari.contine(deoparte) && setari.valoare(deoparte).toByteArray() != vechi.brut; ++i)
            deoparte = PostariAmanate::cheieNecitita + QString::number(i);
        setari.seteaza(deoparte, vechi.brut);
    }
    setari.seteaza(PostariAmanate::cheie, QJsonDocument(lista).toJson(QJsonDocument::Compact));
}

QString numeFolderAmanate(QString cale)
{
    // With a trailing slash `fileName()` would be empty: "/a/Vara/" has to become "/a/Vara" to
    // give "Vara". The size check leaves a lone "/" as it is.
    while (cale.size() > 1 && cale.endsWith(QLatin1Char('/')))
        cale.chop(1);
    return QFileInfo(cale).fileName();
}

} // namespace

QString PostariAmanate::idReminder(const QString &id)
{
    return QStringLiteral("amanat-") + id;
}

QList<PostariAmanate::Film> PostariAmanate::citeste()
{
    const StocAmanate stoc = citesteStocAmanate();
    QList<Film> lista;
    if (!stoc.lista)
        return lista;
    for (const QJsonValue &v : *stoc.lista) {
        const auto film = filmDinJsonAmanate(v);
        // One unreadable entry empties the whole result, so `gaseste` finds nothing and `verifica`
        // stops early, while `amana` and `scoate` still work on the raw entries.
        if (!film)
            return {};
        lista << *film;
    }
    return lista;
}

void PostariAmanate::scrie(const QList<Film> &lista)
{
    const StocAmanate stoc = citesteStocAmanate();
    QJsonArray rezultat;
    qsizetype urmatorul = 0;
    // Readable entries are slots filled in order from `lista`, and unreadable ones keep their
    // place. Stored [A, ?, B] with new [X] becomes [X, ?]; with new [X, Y, Z] it becomes [X, ?, Y,
    // Z].
    for (const QJsonValue &v : stoc.lista.value_or(QJsonArray())) {
        if (!filmDinJsonAmanate(v))
            rezultat.append(v);
        else if (urmatorul < lista.size())
            rezultat.append(filmInJsonAmanate(lista.at(urmatorul++)));
    }
    while (urmatorul < lista.size())
        rezultat.append(filmInJsonAmanate(lista.at(urmatorul++)));
    scrieStocAmanate(stoc, rezultat);
}

std::optional<PostariAmanate::Film> PostariAmanate::gaseste(const QString &id)
{
    for (const Film &f : citeste()) {
        if (f.id == id)
            return f;
    }
    return std::nullopt;
}

void PostariAmanate::amana(const PostareCampanie &postare, const Campanie &campanie, const QUuid &firma)
{
    // The identifier comes from the folder and the post, so postponing the same post again
    // replaces its entry, which moves to the end of the list.
    const Film film{Programare::idProgramare(campanie.folder, postare.id), firma, numeFolderAmanate(campanie.folder),
                    postare.id, postare.titlu, Programare::momentPostare(postare)};

    const StocAmanate stoc = citesteStocAmanate();
    QJsonArray rezultat;
    for (const QJsonValue &v : stoc.lista.value_or(QJsonArray())) {
        if (!areIdAmanate(v, film.id))
            rezultat.append(v);
    }
    rezultat.append(filmInJsonAmanate(film));
    scrieStocAmanate(stoc, rezultat);

    // In the demo the entry is stored but no notification is set.
    if (Demo::esteDemo())
        return;
    CentruNotificari &centru = CentruNotificari::comun();
    // Exactly a day of seconds: across a change of the clocks the reminder keeps 24 hours' notice
    // rather than the same clock time.
    const QDateTime moment = film.cand.addSecs(-86400);
    // A post a day away or less gets no reminder, since its time would already be past.
    if (moment <= centru.acum())
        return;
    centru.adauga({idReminder(film.id), QStringLiteral("Postarea de mâine nu e încă pe server"),
                   QStringLiteral("„") + film.titlu
                       + QStringLiteral("” pleacă mâine. Deschide Corvalina Dezido ca să urce pe server."),
                   true, {}, ComponenteData::din(moment)});
}

void PostariAmanate::scoate(const QString &id)
{
    const StocAmanate stoc = citesteStocAmanate();
    // An unreadable value is left exactly as it is; writing here would replace it with an empty
    // list.
    if (!stoc.lista)
        return;
    QJsonArray rezultat;
    bool gasit = false;
    for (const QJsonValue &v : *stoc.lista) {
        if (areIdAmanate(v, id))
            gasit = true;
        else
            rezultat.append(v);
    }
    // Without a match nothing is written and no reminder is withdrawn.
    if (!gasit)
        return;
    scrieStocAmanate(stoc, rezultat);
    if (!Demo::esteDemo())
        CentruNotificari::comun().retrage({idReminder(id)});
}

PostariAmanate::Trecere PostariAmanate::Trecere::aplicatiei()
{
    // Binds the pass to the application's own clock, campaign reader and server calls. The stored
    // list is not part of it: `verifica` reads and changes the real settings whatever it is
    // handed.
    Trecere t;
    t.acum = &Programare::acum;
    t.campanii = [] { return Campanii::citesteToate().first; };
    t.trimiteConturile = &Programare::trimiteConturile;
    t.programeaza = &Programare::programeazaPostarea;
    t.demo = Demo::esteDemo();
    return t;
}

QCoro::Task<> PostariAmanate::verifica()
{
    co_await verifica(Trecere::aplicatiei());
}

QCoro::Task<> PostariAmanate::verifica(Trecere trecere)
{
    if (citeste().isEmpty() || trecere.demo)
        co_return;
    // The campaigns are read on a background thread; the list is taken once they are in, so a
    // post scheduled or dropped meanwhile by hand is seen as it is now.
    auto citesteCampanii = trecere.campanii;
    const QList<Campanie> campanii = co_await ::Film::inFundal(std::move(citesteCampanii));
    const QList<Film> lista = citeste();
    // The loop runs over its own copy, so `scoate` can change the stored list during the pass.
    for (const Film &film : lista) {
        // The clock is read again for each entry because the server calls in between take time. An
        // entry whose moment has come is dropped without being sent.
        if (film.cand <= trecere.acum()) {
            scoate(film.id);
            continue;
        }
        // Too early: the entry stays for a later pass. One exactly `fereastraSecunde` away is
        // already taken.
        if (film.cand.addSecs(-Programare::fereastraSecunde) > trecere.acum())
            continue;
        const auto campanie = std::find_if(campanii.begin(), campanii.end(), [&film](const Campanie &c) {
            return numeFolderAmanate(c.folder) == film.campanie;
        });
        if (campanie == campanii.end()) {
            scoate(film.id);
            continue;
        }
        const auto postare = std::find_if(campanie->postari.begin(), campanie->postari.end(),
                                          [&film](const PostareCampanie &p) { return p.id == film.postare; });
        // The end check must come first, as `postare` can be dereferenced only when it was found.
        // A post deleted from the campaign or already marked as posted has nothing left to send.
        if (postare == campanie->postari.end() || campanie->postate.contains(postare->id)) {
            scoate(film.id);
            continue;
        }
        const QUuid firma = film.firma;
        try {
            // The accounts go up before the post. Problems that are returned do not hold it back;
            // an exception skips this entry alone and leaves it stored for the next pass.
            const QStringList probleme = co_await trecere.trimiteConturile(firma);
            Q_UNUSED(probleme);
        } catch (...) {
            continue;
        }
        const PostareCampanie dePus = *postare;
        const Campanie aCampaniei = *campanie;
        const bool storyAcum = false;
        try {
            const bool trimisa = co_await trecere.programeaza(dePus, aCampaniei, firma, storyAcum);
            Q_UNUSED(trimisa);
        } catch (...) {
            // Tried again at the next pass, until its moment passes.
        }
    }
}
