#include "statistics/statistici.h"

#include "platform/eroare.h"
#include "server/http.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

// The network's own sentence in an error reply: Graph's {"error":{"message"}}, Google's
// {"error":{"message"}}, or a plain "error_description" / "error" / "message" text.
std::optional<QString> mesajEroareStatistici(const QJsonObject &raspuns)
{
    const QJsonValue eroare = raspuns.value(u"error");
    if (eroare.isObject()) {
        const QJsonValue mesaj = eroare.toObject().value(u"message");
        if (mesaj.isString() && !mesaj.toString().isEmpty())
            return mesaj.toString();
    }
    for (const char *cheie : {"error_description", "error", "message"}) {
        const QJsonValue v = raspuns.value(QLatin1String(cheie));
        if (v.isString() && !v.toString().isEmpty())
            return v.toString();
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<QJsonObject> Statistici::aduceJSON(QString adresa, QString token, QString cheieInregistrare)
{
    // The raw-response recorder comes with the statistics pages; until then the key names nothing.
    Q_UNUSED(cheieInregistrare);
    const QUrl url(adresa, QUrl::StrictMode);
    if (adresa.isEmpty() || !url.isValid() || url.host().isEmpty())
        throw EroareConexiune(QStringLiteral("Adresă greșită."));
    QNetworkRequest cerere = Http::cerere(url);
    cerere.setRawHeader("Authorization", QByteArray("Bearer ") + token.toUtf8());
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "GET");
    const QJsonObject obiect = QJsonDocument::fromJson(raspuns.corp).object();
    if (raspuns.status != 200)
        throw EroareConexiune(mesajEroareStatistici(obiect).value_or(QStringLiteral("Rețeaua nu a răspuns.")));
    co_return obiect;
}
