/*
 * Connects a Telegram channel through a bot, checks it again later, and builds the links and name
 * of the stored channel. A call's address comes from adresaBotTelegram, cerereJsonTelegram makes
 * the request, raspunsTelegram posts it and turns the reply into a result or a thrown
 * EroareConexiune, and apelTelegram narrows that result to an object. conecteazaTelegram asks for
 * the bot, then the channel, then the bot's membership, which needs the ids from both earlier
 * replies, and only then writes the record. That record, found by idSeif, is what the later
 * functions share: they read the token or the channel from it.
 */
#include "server/telegram.h"

#include "platform/json.h"

#include "model/retea.h"
#include "platform/eroare.h"
#include "platform/setari.h"
#include "server/conturi.h"
#include "server/demo.h"
#include "server/http.h"
#include "server/seif.h"
#include "server/texteserver.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

using TexteServer::s;

const QString gazdaScurta = QStringLiteral("t.me");
const QString gazdaLunga = QStringLiteral("telegram.me");

using Json::intreg;

// None for a missing member as for one of another type, so a number under the key counts as
// absent.
std::optional<QString> textTelegram(const QJsonObject &o, const QString &cheie)
{
    const QJsonValue v = o.value(cheie);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// Strict parsing alone would accept a relative address, so a host is required too; a base that
// yields no full link gives none.
std::optional<QUrl> linkDin(const QString &text)
{
    const QUrl adresa(text, QUrl::StrictMode);
    if (!adresa.isValid() || adresa.host().isEmpty())
        return std::nullopt;
    return adresa;
}

// Encodes slashes, question marks and the like, so a stored name cannot add segments or a query to
// the link.
QString parteLink(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

[[noreturn]] void tokenInvalid()
{
    throw EroareConexiune(s("Tokenul botului nu e valid. Copiază-l din nou din mesajul BotFather."));
}

} // namespace

QUrl Conturi::adresaTelegram()
{
    return Http::adresaDeBaza(s("adresaTelegram"), "CORVALINA_TELEGRAM", s("https://api.telegram.org"));
}

QString Conturi::bazaLinkTelegram()
{
    const QString valoare = Setari::instanta().text(s("adresaSiteTelegram"));
    if (valoare.startsWith(s("https://")))
        return valoare.endsWith(QLatin1Char('/')) ? valoare : valoare + QLatin1Char('/');
    return s("https://") + gazdaScurta + QLatin1Char('/');
}

// The colon is exempted from the encoding because a well-formed token has one: "123:AbC" stays as
// it is after "bot", while a slash would become "%2F".
QUrl Conturi::adresaBotTelegram(const QString &token, const QString &metoda)
{
    // A token that passed the form check is unchanged by the encoding; one that did not still
    // stays inside its one path segment.
    return Http::adresaCu(adresaTelegram(), s("bot") + QString::fromLatin1(QUrl::toPercentEncoding(token, ":")) + QLatin1Char('/') + metoda);
}

QNetworkRequest Conturi::cerereJsonTelegram(const QString &token, const QString &metoda)
{
    QNetworkRequest cerere = Http::cerere(adresaBotTelegram(token, metoda));
    cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    return cerere;
}

// Returns none when Telegram accepts the call but sends no "result"; every refusal leaves as an
// exception. A body that is not an object is read as an empty one, so it lands among the refusals.
QCoro::Task<std::optional<QJsonValue>> Conturi::raspunsTelegram(QNetworkRequest cerere, QByteArray corp, QString token)
{
    // The bot's token sits in the path, where no header rule finds it.
    Http::adaugaSecret(cerere, token);
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "POST", corp);
    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    // Both signs are needed: a 2xx status whose "ok" is absent, false or the text "true" is still
    // a refusal.
    if (raspuns.status >= 200 && raspuns.status <= 299 && obiect.value(s("ok")) == QJsonValue(true)) {
        if (!obiect.contains(s("result")))
            co_return std::nullopt;
        co_return obiect.value(s("result"));
    }
    // A wrong token changes the path itself, so it can come back as 404 as well as 401. Both are
    // settled before the description is looked at.
    if (raspuns.status == 401 || raspuns.status == 404)
        tokenInvalid();
    const QJsonValue descriere = obiect.value(s("description"));
    // Without a description the status stands in for it: an HTML page sent with status 502 gives
    // "cod 502".
    QString detaliu = descriere.isString() ? descriere.toString() : s("cod ") + QString::number(raspuns.status);
    static const QRegularExpression faraDrepturi(s("not enough rights|need administrator rights|bot is not a member"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (faraDrepturi.match(detaliu).hasMatch())
        throw EroareConexiune(s("Botul nu poate publica pe canal. În Telegram: canalul → Edit → Administrators → botul → „Post Messages”."));
    throw EroareConexiune(s("Telegram a refuzat: ") + detaliu + QLatin1Char('.'));
}

// The token is passed on twice: once to build the path, once so that raspunsTelegram can register
// it as a secret. A result that is no object, such as a plain true, becomes an empty object, so
// callers must check the members they need.
QCoro::Task<QJsonObject> Conturi::apelTelegram(QString metoda, QJsonObject parametri, QString token)
{
    const std::optional<QJsonValue> rezultat = co_await raspunsTelegram(
        cerereJsonTelegram(token, metoda), QJsonDocument(parametri).toJson(QJsonDocument::Compact), token);
    co_return rezultat && rezultat->isObject() ? rezultat->toObject() : QJsonObject();
}

QString Conturi::normalizeazaCanal(const QString &canal)
{
    QString rest = canal.trimmed();
    for (const QString &prefix : {s("https://"), s("http://"), s("www."), gazdaScurta + QLatin1Char('/'), gazdaLunga + QLatin1Char('/')}) {
        if (rest.toLower().startsWith(prefix))
            rest.remove(0, prefix.size());
    }
    const QStringList bucati = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString primul = bucati.isEmpty() ? QString() : bucati.first();
    // A leading minus marks a numeric chat id, which must go out without "@". Empty input stays
    // empty, and conecteazaTelegram relies on that to refuse it.
    if (!primul.isEmpty() && !primul.startsWith(QLatin1Char('-')) && !primul.startsWith(QLatin1Char('@')))
        primul.prepend(QLatin1Char('@'));
    return primul;
}

// Nothing is stored until every check has passed, so a failed attempt writes no record. The
// token's form and the channel's name are checked before any request.
QCoro::Task<> Conturi::conecteazaTelegram(QString token, QString canal, QUuid idSeif)
{
    const QString cheie = token.trimmed();
    static const QRegularExpression forma(QRegularExpression::anchoredPattern(s("[0-9]+:[A-Za-z0-9_-]{20,}")));
    if (!forma.match(cheie).hasMatch())
        throw EroareConexiune(s("Tokenul nu arată ca unul dat de BotFather (cifre, două puncte, apoi un șir lung)."));
    const QString normalizat = normalizeazaCanal(canal);
    if (normalizat.isEmpty())
        throw EroareConexiune(s("Scrie canalul: @nume sau linkul ") + gazdaScurta + s("/nume."));
    // The demo answers no bot interface; its refusal would read as Telegram's.
    if (Demo::esteDemo())
        throw EroareConexiune(Demo::textFaraTrimitere());

    const QJsonObject eu = co_await apelTelegram(s("getMe"), QJsonObject(), cheie);
    const std::optional<qint64> idBot = intreg(eu.value(s("id")));
    const std::optional<QString> bot = textTelegram(eu, s("username"));
    if (!idBot || !bot)
        throw EroareConexiune(s("Telegram nu a trimis datele botului."));

    QJsonObject cerereCanal;
    cerereCanal.insert(s("chat_id"), normalizat);
    QJsonObject chat;
    bool gasit = true;
    try {
        chat = co_await apelTelegram(s("getChat"), cerereCanal, cheie);
    } catch (const std::exception &) {
        // Whatever the reason getChat failed, a refusal or a lost transfer, the user gets the same
        // sentence about the bot and the channel.
        gasit = false;
    }
    if (!gasit)
        throw EroareConexiune(s("Botul @") + *bot + s(" nu găsește canalul ") + normalizat
                              + s(". Verifică numele canalului și că botul e administrator acolo."));
    // Groups and private chats also answer getChat, so the type is checked as well as the id.
    const std::optional<qint64> idCanal = intreg(chat.value(s("id")));
    if (!idCanal || chat.value(s("type")) != QJsonValue(s("channel")))
        throw EroareConexiune(normalizat + s(" nu e un canal de Telegram."));

    QJsonObject cerereMembru;
    // From here on the numeric id is used, not the name typed by the user.
    cerereMembru.insert(s("chat_id"), *idCanal);
    cerereMembru.insert(s("user_id"), *idBot);
    const QJsonObject membru = co_await apelTelegram(s("getChatMember"), cerereMembru, cheie);
    // Being an administrator is not enough, since the right to post is granted separately.
    if (membru.value(s("status")) != QJsonValue(s("administrator")) || membru.value(s("can_post_messages")) != QJsonValue(true))
        throw EroareConexiune(s("Botul @") + *bot
                              + s(" nu are voie să publice pe canal. În Telegram: canalul → Edit → Administrators → botul → bifează „Post Messages”."));

    QJsonObject canalStocat;
    // Kept as text because cheieTelegram and linkMesajTelegram read it with textTelegram, which
    // would take a number for a missing id.
    canalStocat.insert(s("id"), QString::number(*idCanal));
    canalStocat.insert(s("nume"), textTelegram(chat, s("title")).value_or(normalizat));
    // Left out for a channel without a public name; the link functions choose their form by
    // whether this member exists.
    if (const auto utilizator = textTelegram(chat, s("username")))
        canalStocat.insert(s("utilizator"), *utilizator);
    QJsonObject inregistrare;
    inregistrare.insert(s("access_token"), cheie);
    inregistrare.insert(s("bot"), *bot);
    inregistrare.insert(s("canal"), canalStocat);
    Seif::scrie(QJsonDocument(inregistrare).toJson(QJsonDocument::Compact), idSeif, Retea::telegram);
}

// Uses the stored id, so a channel renamed since it was connected is still found, and its current
// title and public name go into the record.
QCoro::Task<> Conturi::verificaTelegram(QUuid idSeif)
{
    const CheieTelegram cheie = cheieTelegram(idSeif);
    QJsonObject cerere;
    cerere.insert(s("chat_id"), cheie.canal);
    QJsonObject chat;
    bool vazut = true;
    try {
        chat = co_await apelTelegram(s("getChat"), cerere, cheie.token);
    } catch (const std::exception &) {
        vazut = false;
    }
    if (!vazut)
        throw EroareConexiune(s("Botul nu mai vede canalul. Conectează din nou."));

    QJsonObject canal;
    canal.insert(s("id"), cheie.canal);
    canal.insert(s("nume"), textTelegram(chat, s("title")).value_or(QString()));
    if (const auto utilizator = textTelegram(chat, s("username")))
        canal.insert(s("utilizator"), *utilizator);
    QJsonObject campuri;
    campuri.insert(s("canal"), canal);
    completeazaCheia(campuri, idSeif, Retea::telegram);
}

// Throws unless both the token and the channel id are there as texts, so callers never get half a
// key.
Conturi::CheieTelegram Conturi::cheieTelegram(const QUuid &idSeif)
{
    const QJsonObject r = inregistrarea(idSeif, Retea::telegram, Citire::ingaduitoare);
    const std::optional<QString> token = textTelegram(r, s("access_token"));
    const std::optional<QString> canal = textTelegram(r.value(s("canal")).toObject(), s("id"));
    if (!token || !canal)
        throw EroareConexiune(s("Telegram nu este conectat."));
    return {*token, *canal};
}

std::optional<QUrl> Conturi::linkCanalTelegram(const QUuid &idSeif)
{
    const QJsonObject canal = inregistrarea(idSeif, Retea::telegram, Citire::ingaduitoare).value(s("canal")).toObject();
    if (const auto utilizator = textTelegram(canal, s("utilizator")))
        return linkDin(bazaLinkTelegram() + parteLink(*utilizator));
    return std::nullopt;
}

// A public channel gives base, name and message number. One without a public name has no link of
// its own, so with doarCanalul the answer is none.
std::optional<QUrl> Conturi::linkMesajTelegram(const QUuid &idSeif, qint64 idMesaj, bool doarCanalul)
{
    const QJsonObject canal = inregistrarea(idSeif, Retea::telegram, Citire::ingaduitoare).value(s("canal")).toObject();
    const QString mesaj = QString::number(idMesaj);
    if (const auto utilizator = textTelegram(canal, s("utilizator"))) {
        if (doarCanalul)
            return linkDin(bazaLinkTelegram() + parteLink(*utilizator));
        return linkDin(bazaLinkTelegram() + parteLink(*utilizator) + QLatin1Char('/') + mesaj);
    }
    if (doarCanalul)
        return std::nullopt;
    const std::optional<QString> id = textTelegram(canal, s("id"));
    if (!id || !id->startsWith(s("-100")))
        return std::nullopt;
    // Links to private channels use the id without its "-100" prefix: "-1001234567890" and message
    // 55 give "c/1234567890/55" after the base. Ids without that prefix have no such form and were
    // turned away above.
    return linkDin(bazaLinkTelegram() + s("c/") + parteLink(id->mid(4)) + QLatin1Char('/') + mesaj);
}

// Prefers the public name with "@", then the stored title; none when the record has neither.
std::optional<QString> Conturi::numeCanalTelegram(const QUuid &idSeif)
{
    const QJsonObject canal = inregistrarea(idSeif, Retea::telegram, Citire::ingaduitoare).value(s("canal")).toObject();
    if (const auto utilizator = textTelegram(canal, s("utilizator")))
        return s("@") + *utilizator;
    return textTelegram(canal, s("nume"));
}
