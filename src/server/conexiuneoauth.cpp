/*
 * Connects a network account by letting the server run the authorisation in the browser and then
 * collecting the token. `conecteaza` drives the steps: it makes a verifier and a state, asks
 * `pregateste` for an optional text, opens the start address through `autentifica`, and trades the
 * returned code in `preiaCheia`. Only the verifier's challenge travels through the browser; the
 * verifier itself goes out with the code. Nothing is written to the vault unless every earlier
 * step succeeded.
 */
#include "server/conexiuneoauth.h"

#include "platform/eroare.h"
#include "server/autentificareweb.h"
#include "server/contcorvalina.h"
#include "server/conturi.h"
#include "server/http.h"
#include "server/seif.h"
#include "server/texteserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

using TexteServer::s;

// The session header is added only when the vault holds a session; `pregateste` uses its presence
// as the test for being signed in.
QNetworkRequest cerereServer(const QString &cale)
{
    QNetworkRequest cerere = Http::cerereServer(Http::adresaCu(ContCorvalina::adresaServer(), cale));
    if (const auto sesiune = Seif::sesiuneaCaText())
        cerere.setRawHeader("X-Sesiune", sesiune->toUtf8());
    return cerere;
}

} // namespace

ConexiuneOAuth::ConexiuneOAuth(QObject *parinte)
    : QObject(parinte)
{
}

ConexiuneOAuth::~ConexiuneOAuth() = default;

QCoro::Task<QUrl> ConexiuneOAuth::autentifica(QUrl start, QString stare, bool cuLogareaDinBrowser)
{
    // The older window's wait must still end (as a cancellation) before its object goes, or its
    // flow would hang for good.
    if (m_sesiune) {
        m_sesiune->anuleaza();
        // Deletion is deferred because the cancelled coroutine may still have to resume and read
        // its result from this object.
        m_sesiune->deleteLater();
    }
    m_sesiune = new FereastraWeb(this);
    FereastraWeb::Texte texte;
    texte.esecPornire = s("Fereastra de conectare nu a putut fi deschisă.");
    texte.rezultatGol = s("Conectarea nu a reușit.");
    texte.asteptare = s("Continuă conectarea în browser. Fereastra se închide singură când ai terminat.");
    co_return co_await m_sesiune->autentifica(start, stare, cuLogareaDinBrowser, texte);
}

QCoro::Task<> ConexiuneOAuth::conecteaza(Retea retea, QUuid idSeif)
{
    // The state ties the callback to this attempt, and the verifier ties the code to it. Both are
    // made anew on each call, so values from two attempts never mix.
    const QString verificator = AutentificareWeb::verificatorNou();
    const QString stare = AutentificareWeb::stareNoua();
    QUrl start = Http::adresaCu(ContCorvalina::adresaServer(), s("oauth/") + rawValue(retea) + s("/start"));
    QUrlQuery interogare;
    interogare.addQueryItem(s("stare"), stare);
    interogare.addQueryItem(s("provocare"), AutentificareWeb::provocare(verificator));

    // Asked before the browser opens, so a refusal shows up without sending the user there. The
    // text is percent-encoded by hand because `QUrlQuery` would leave a "+" as it is.
    const std::optional<QString> pregatire = co_await pregateste(retea);
    if (pregatire)
        interogare.addQueryItem(s("pregatire"), QString::fromLatin1(QUrl::toPercentEncoding(*pregatire)));
    // `setQuery` copies the items, so it has to come after the last one is added.
    start.setQuery(interogare);

    const bool cuLogareaDinBrowser = retea == Retea::threads || retea == Retea::pinterest;
    const QUrl callback = co_await autentifica(start, stare, cuLogareaDinBrowser);
    const auto valori = AutentificareWeb::valoriCallback(callback);
    // The error is looked at first, so it wins even if a code is also present.
    if (valori.contains(s("eroare")))
        throw EroareConexiune(valori.value(s("eroare")));
    if (!valori.contains(s("preluare")))
        throw EroareConexiune(s("Serverul nu a trimis cheia de conectare."));

    const QByteArray inregistrare = co_await preiaCheia(valori.value(s("preluare")), verificator);
    Seif::scrie(inregistrare, idSeif, retea);
}

QCoro::Task<std::optional<QString>> ConexiuneOAuth::pregateste(Retea retea)
{
    const QNetworkRequest cerere = cerereServer(s("oauth/") + rawValue(retea) + s("/pregatire"));
    // Without a session the server is not asked, and connecting goes on without the text.
    if (!cerere.hasRawHeader("X-Sesiune"))
        co_return std::nullopt;
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "POST");
    // An unreadable body becomes an empty object, which ends in the general sentence below.
    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    const QJsonValue pregatire = obiect.value(s("pregatire"));
    if (raspuns.status == 200 && !obiect.isEmpty() && pregatire.isString())
        co_return pregatire.toString();
    // Reached also by a 200 reply that lacks the text; the server's own sentence is preferred when
    // there is one.
    const QJsonValue eroare = obiect.value(s("eroare"));
    if (eroare.isString())
        throw EroareConexiune(eroare.toString());
    throw EroareConexiune(s("Conectarea nu a putut porni. Încearcă din nou."));
}

QCoro::Task<QByteArray> ConexiuneOAuth::preiaCheia(QString cod, QString verificator)
{
    QNetworkRequest cerere = cerereServer(s("oauth/preluare"));
    cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QJsonObject corp;
    corp.insert(s("preluare"), cod);
    corp.insert(s("verificator"), verificator);
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "POST", QJsonDocument(corp).toJson(QJsonDocument::Compact));
    // The credential handed over is taken as it came; only the error sentence is cleaned.
    const QJsonObject obiect = QJsonDocument::fromJson(raspuns.corp).object();
    if (raspuns.status == 200 && !obiect.isEmpty() && obiect.contains(s("token"))) {
        QJsonObject token = obiect.value(s("token")).toObject();
        // The server's token has no say over this moment: inserting replaces a `primitLa` it may
        // already hold. The stamp is taken on arrival, before the record is stored.
        token.insert(s("primitLa"), Conturi::acumMs());
        co_return QJsonDocument(token).toJson(QJsonDocument::Compact);
    }
    // A 200 reply without a `token` also ends here, as a failure.
    const QJsonValue eroare = obiect.value(s("eroare"));
    if (eroare.isString())
        throw EroareConexiune(raspuns.curat(eroare.toString()));
    throw EroareConexiune(s("Cheia de conectare nu a putut fi preluată."));
}

#include "moc_conexiuneoauth.cpp"
