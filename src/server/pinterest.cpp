/*
 * Talks to Pinterest through two interfaces: the production one, from which the account name and
 * boards are read, and the sandbox one, where pins are created. Every request passes through one
 * coroutine that picks the token from the address and turns error statuses into exceptions.
 * Connecting reads the boards page by page and writes the key record once at the end; the later
 * board queries work from that record without touching the network. Publishing first obtains a
 * sandbox board, then posts the pin to it.
 */
#include "server/pinterest.h"

#include "model/retea.h"
#include "platform/depozitsecrete.h"
#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/grafeme.h"
#include "server/http.h"
#include "server/texteserver.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using TexteServer::s;

// Pages of boards read at most: ten times what a full account needs, so a server that keeps
// handing out bookmarks cannot keep the connection busy for ever.
constexpr int paginiMaxime = 100;
// Tested after a whole page has been added, so the stored list may end slightly above this number.
constexpr qsizetype panouriDeajuns = 1000;

// Strict mode takes the query as already encoded, so callers must percent-encode any value they
// put into `interogare`.
QUrl adresaPe(const QUrl &baza, const QString &cale, const QString &interogare = {})
{
    QUrl adresa = Http::adresaCu(baza, cale);
    if (!interogare.isEmpty())
        adresa.setQuery(interogare, QUrl::StrictMode);
    return adresa;
}

// Both sides are compared fully encoded, and the base ends in exactly one slash. With a base
// ending in "/v5", an address under "/v5/pins" matches while one under "/v50/pins" does not.
bool peSandbox(const QUrl &adresa)
{
    QString baza = Conturi::adresaPinterestSandbox().toString(QUrl::FullyEncoded);
    while (baza.endsWith(QLatin1Char('/')))
        baza.chop(1);
    return adresa.toString(QUrl::FullyEncoded).startsWith(baza + QLatin1Char('/'));
}

QString textul(const QJsonValue &v)
{
    return v.isString() ? v.toString() : QString();
}

} // namespace

QUrl Conturi::adresaPinterest()
{
    return Http::adresaDeBaza(s("adresaPinterest"), "CORVALINA_PINTEREST", s("https://api.pinterest.com/v5"));
}

QUrl Conturi::adresaPinterestSandbox()
{
    return Http::adresaDeBaza(s("adresaPinterestSandbox"), "CORVALINA_PINTEREST_SANDBOX",
                              s("https://api-sandbox.pinterest.com/v5"));
}

// An item that is missing and one holding only blanks are treated alike; trimming also removes a
// line end saved along with the token, which would spoil the header.
QString Conturi::tokenPinterestSandbox()
{
    const std::optional<QByteArray> date =
        DepozitSecrete::citesteDinAfara(s("Corvalina Dezido Pinterest Sandbox"), s("corvalina-social"));
    const QString token = date ? QString::fromUtf8(*date).trimmed() : QString();
    if (token.isEmpty())
        throw EroareConexiune(s("Lipsește tokenul Pinterest Sandbox din inelul de chei."));
    return token;
}

// The parameters are taken by value because the coroutine suspends and references to a caller's
// temporaries could dangle by the time it resumes.
QCoro::Task<QJsonObject> Conturi::cererePinterest(QUrl adresa, QUuid idSeif, std::optional<QJsonObject> corp)
{
    QString token;
    // The token follows the address, so the business's own token is not sent to the sandbox, nor
    // the sandbox token to production.
    if (peSandbox(adresa))
        token = tokenPinterestSandbox();
    else
        token = co_await cheieDeAcces(idSeif, Retea::pinterest);
    QNetworkRequest cerere = Http::cerere(adresa);
    cerere.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    Http::Raspuns raspuns;
    if (corp) {
        cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        raspuns = co_await Http::trimite(cerere, "POST", QJsonDocument(*corp).toJson(QJsonDocument::Compact));
    } else {
        raspuns = co_await Http::trimite(cerere, "GET");
    }
    // A body that is not a JSON object becomes an empty one. With a success status that is
    // returned as is, so callers must check the fields they need.
    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    if (raspuns.status >= 200 && raspuns.status <= 299)
        co_return obiect;
    const QJsonValue mesaj = obiect.value(s("message"));
    throw EroareConexiune(mesaj.isString() ? mesaj.toString() : s("Pinterest nu a răspuns. Încearcă din nou."));
}

// Nothing is written until all pages have been read; an exception on any of them leaves before the
// write.
QCoro::Task<> Conturi::citesteContPinterest(QUuid idSeif)
{
    const QUrl baza = adresaPinterest();
    const QJsonObject cont = co_await cererePinterest(adresaPe(baza, s("user_account")), idSeif);
    const QJsonValue utilizator = cont.value(s("username"));
    if (!utilizator.isString())
        throw EroareConexiune(s("Pinterest nu a trimis datele contului."));

    QJsonArray panouri;
    QUrl pagina = adresaPe(baza, s("boards"), s("page_size=100"));
    for (int numar = 1;; ++numar) {
        const QJsonObject raspuns = co_await cererePinterest(pagina, idSeif);
        const QJsonArray elemente = raspuns.value(s("items")).toArray();
        for (const QJsonValue &v : elemente) {
            const QJsonObject panou = v.toObject();
            const QJsonValue id = panou.value(s("id"));
            const QJsonValue nume = panou.value(s("name"));
            // A board without a text id and name is skipped, so the stored list contains texts
            // alone, as `panouriPinterest` demands when reading it back.
            if (id.isString() && nume.isString())
                panouri.append(QJsonObject{{s("id"), id}, {s("nume"), nume}});
        }
        const QJsonValue semn = raspuns.value(s("bookmark"));
        // Stops at the first of four signs: no bookmark, enough boards, an empty page, or the page
        // limit. The empty page matters for a server that sends a bookmark even after the last
        // board.
        if (!semn.isString() || panouri.size() >= panouriDeajuns || elemente.isEmpty() || numar >= paginiMaxime)
            break;
        // The bookmark is opaque: "+" or "&" in it must reach Pinterest as they came.
        pagina = adresaPe(baza, s("boards"),
                          s("page_size=100&bookmark=") + QString::fromLatin1(QUrl::toPercentEncoding(semn.toString())));
    }

    // Read after the network calls rather than before, so a board chosen while the pages were
    // loading is the one compared.
    const QJsonValue ales = inregistrarea(idSeif, Retea::pinterest, Citire::ingaduitoare).value(s("panou"));
    bool pastrat = false;
    if (ales.isString()) {
        for (const QJsonValue &p : std::as_const(panouri))
            pastrat = pastrat || p.toObject().value(s("id")).toString() == ales.toString();
    }
    QJsonObject campuri{{s("cont"), QJsonObject{{s("utilizator"), utilizator}}}, {s("panouri"), panouri}};
    // "panou" is sent for writing just when the old choice is gone or was never made; the first
    // board then takes its place.
    if (!pastrat)
        campuri.insert(s("panou"), panouri.isEmpty() ? QString() : panouri.first().toObject().value(s("id")).toString());
    completeazaCheia(campuri, idSeif, Retea::pinterest);
}

// Looks at the first listed board alone. With none, or one without a text id, it creates a public
// board and returns the id from the reply.
QCoro::Task<QString> Conturi::panouSandbox(QUuid idSeif)
{
    const QUrl baza = adresaPinterestSandbox();
    const QJsonObject lista = co_await cererePinterest(adresaPe(baza, s("boards"), s("page_size=25")), idSeif);
    const QJsonArray elemente = lista.value(s("items")).toArray();
    if (!elemente.isEmpty() && elemente.first().isObject()) {
        const QJsonValue id = elemente.first().toObject().value(s("id"));
        if (id.isString())
            co_return id.toString();
    }
    QJsonObject panouNou;
    panouNou.insert(s("name"), s("Corvalina Dezido"));
    panouNou.insert(s("privacy"), s("PUBLIC"));
    const QJsonObject nou = co_await cererePinterest(adresaPe(baza, s("boards")), idSeif, panouNou);
    const QJsonValue id = nou.value(s("id"));
    if (!id.isString())
        throw EroareConexiune(s("Pinterest Sandbox nu a creat panoul."));
    co_return id.toString();
}

QCoro::Task<std::optional<QUrl>> Conturi::publicaPinterest(QList<QUrl> imagini, QString titlu, QString text, QUuid idSeif)
{
    const QString panou = co_await panouSandbox(idSeif);

    QJsonObject sursa;
    // One photo and several photos need different source types: a single address, or a list of
    // items, of which at most the first five are taken.
    if (imagini.size() == 1) {
        sursa = {{s("source_type"), s("image_url")}, {s("url"), imagini.first().toString(QUrl::FullyEncoded)}};
    } else {
        QJsonArray elemente;
        for (const QUrl &imagine : imagini.mid(0, 5))
            elemente.append(QJsonObject{{s("url"), imagine.toString(QUrl::FullyEncoded)}});
        sursa = {{s("source_type"), s("multiple_image_urls")}, {s("items"), elemente}};
    }

    QJsonObject corp{{s("board_id"), panou}, {s("description"), Grafeme::primele(text, 800)}, {s("media_source"), sursa}};
    // Trimmed first, so a title made of blanks leaves the field out instead of sending an empty
    // one.
    const QString titluCurat = titlu.trimmed();
    if (!titluCurat.isEmpty())
        corp.insert(s("title"), Grafeme::primele(titluCurat, 100));

    // The reply is not used; a refusal surfaces as the exception thrown by `cererePinterest`.
    co_await cererePinterest(adresaPe(adresaPinterestSandbox(), s("pins")), idSeif, corp);
    co_return std::nullopt;
}

// One element that is not an object, or one field that is not a text, voids the whole list, while
// an object merely lacking "id" or "nume" is skipped.
QList<PanouPinterest> Conturi::panouriPinterest(const QUuid &idSeif)
{
    const QJsonValue lista = inregistrarea(idSeif, Retea::pinterest, Citire::ingaduitoare).value(s("panouri"));
    if (!lista.isArray())
        return {};
    QList<PanouPinterest> rezultat;
    for (const QJsonValue &v : lista.toArray()) {
        if (!v.isObject())
            return {};
        const QJsonObject panou = v.toObject();
        for (const QJsonValue &camp : panou) {
            if (!camp.isString())
                return {};
        }
        if (panou.contains(s("id")) && panou.contains(s("nume")))
            rezultat << PanouPinterest{textul(panou.value(s("id"))), textul(panou.value(s("nume")))};
    }
    return rezultat;
}

// The chosen id counts only if it is still among the stored boards, so a stale choice gives none.
std::optional<PanouPinterest> Conturi::panouPinterestAles(const QUuid &idSeif)
{
    const QJsonValue ales = inregistrarea(idSeif, Retea::pinterest, Citire::ingaduitoare).value(s("panou"));
    if (!ales.isString())
        return std::nullopt;
    for (const PanouPinterest &panou : panouriPinterest(idSeif)) {
        if (panou.id == ales.toString())
            return panou;
    }
    return std::nullopt;
}
