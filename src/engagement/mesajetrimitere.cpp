/*
 * Decides whether a private conversation can still be answered and sends the reply. trimiteRaspuns
 * asks refuzRaspuns first, then checks for demo mode, and only then looks up a key and builds the
 * request for the conversation's network. A refusal or a failed answer is thrown as
 * EroareConexiune, and success gives back the sent message marked as ours, without adding it to
 * the conversation.
 */
#include "engagement/mesaje.h"

#include "engagement/comentarii.h"
#include "engagement/trimitere.h"
#include "model/retea.h"
#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/demo.h"
#include "server/http.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

} // namespace

std::optional<QString> Mesaje::refuzRaspuns(const ConversatiePrivata &conversatie, const QDateTime &acum)
{
    // trimiteRaspuns dereferences this id without another check, so this test has to stay.
    if (!conversatie.idInterlocutor)
        return QStringLiteral("Conversația nu are destinatarul.");
    // 86'400'000 ms is 24 hours, and the limit itself is already too late: 86'399'999 ms after the
    // last received message a reply passes, one millisecond later it is refused. A conversation
    // with nothing received is refused with the same text.
    if (!conversatie.ultimulPrimit || conversatie.ultimulPrimit->msecsTo(acum) >= 86'400'000)
        return QStringLiteral("Au trecut 24 de ore de la ultimul mesaj primit; Meta nu mai permite răspunsul din "
                              "aplicație. Răspunzi direct pe ")
               + Comentarii::numeRetea(conversatie.retea) + QLatin1Char('.');
    return std::nullopt;
}

// The arguments are taken by value because the coroutine still uses them after it has been
// suspended, when the caller's own objects may be gone.
QCoro::Task<MesajPrivat> Mesaje::trimiteRaspuns(ConversatiePrivata conversatie, QString text, QUuid idSeif)
{
    // The window is measured again at the moment of sending, so a conversation that was open when
    // it was shown can still be refused here.
    if (const std::optional<QString> refuz = refuzRaspuns(conversatie, QDateTime::currentDateTimeUtc()))
        throw EroareConexiune(*refuz);
    // The demo's conversations are made up: nothing of a reply may leave the machine.
    if (Demo::esteDemo())
        throw EroareConexiune(Comentarii::textDemoFaraTrimitere());

    QJsonObject corp{{QStringLiteral("recipient"), QJsonObject{{QStringLiteral("id"), *conversatie.idInterlocutor}}},
                     {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), text}}}};
    QString adresa;
    QString token;
    if (conversatie.retea == QLatin1String("facebook")) {
        // The page that owns the conversation answers it, ticked or not; never another page.
        std::optional<PaginaPublicare> pagina;
        for (const PaginaPublicare &p : Conturi::paginiFacebook(idSeif)) {
            if (p.id == conversatie.cont) {
                pagina = p;
                break;
            }
        }
        // The page id comes from a cache other tools can edit: only a page id's shape, as one
        // path segment, goes into the address.
        const std::optional<QString> segment =
            pagina ? Comentarii::segmentId(QStringLiteral("facebook"), pagina->id) : std::nullopt;
        if (!segment)
            throw EroareConexiune(QStringLiteral("Pagina conversației nu mai e conectată."));
        corp.insert(QStringLiteral("messaging_type"), QStringLiteral("RESPONSE"));
        adresa = Statistici::bazaGraph(Conturi::Interfata::facebook) + *segment + QStringLiteral("/messages");
        token = pagina->cheie;
    } else if (conversatie.retea == QLatin1String("instagram")) {
        // The address says "me", so the key alone decides which Instagram account answers; the
        // conversation's cont is not consulted.
        token = Conturi::cheieDePublicare(idSeif, Retea::instagram);
        adresa = Statistici::bazaGraph(Conturi::Interfata::instagram) + QStringLiteral("me/messages");
    } else {
        throw EroareConexiune(QStringLiteral("Rețea fără mesaje."));
    }

    // In strict mode QUrl makes a malformed address invalid instead of quietly correcting it.
    QNetworkRequest cerere = Http::cerere(QUrl(adresa, QUrl::StrictMode));
    cerere.setRawHeader("Authorization", QByteArray("Bearer ") + token.toUtf8());
    cerere.setRawHeader("Content-Type", "application/json");
    const Http::Raspuns raspuns =
        co_await Http::trimite(cerere, "POST", QJsonDocument(corp).toJson(QJsonDocument::Compact));
    // A body that is not a JSON object becomes an empty one, so an error falls back to the general
    // text below.
    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    if (raspuns.status != 200) {
        const QJsonValue mesaj = obiect.value(u"error").toObject().value(u"message");
        throw EroareConexiune(mesaj.isString() ? mesaj.toString() : QStringLiteral("Mesajul nu a plecat."));
    }
    const QJsonValue id = obiect.value(u"message_id");
    // A 200 without an id still means the message was accepted, so a local UUID takes its place
    // instead of an error that would invite a second sending.
    co_return MesajPrivat{id.isString() ? id.toString() : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                          text, QDateTime::currentDateTimeUtc(), true};
}
