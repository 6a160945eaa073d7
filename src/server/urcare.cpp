/*
 * Vets the address a server reply grants for an upload, then streams a local file to it with a
 * single PUT.
 */
#include "server/urcare.h"

#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "server/http.h"

#include <QFile>
#include <QFileInfo>

std::optional<QUrl> Urcare::adresaDeUrcare(const QJsonValue &valoare)
{
    if (!valoare.isString())
        return std::nullopt;
    // Strict parsing makes a malformed address invalid instead of letting Qt repair it.
    const QUrl adresa(valoare.toString(), QUrl::StrictMode);
    if (!adresa.isValid() || adresa.isRelative() || !Http::adresaPermisa(adresa))
        return std::nullopt;
    return adresa;
}

QCoro::Task<> Urcare::puneFisierul(QUrl adresa, QString cale, QString tip, int secundeTimeout, QString textEsec)
{
    // The file object lives in the coroutine's frame, so it stays open while the streamed request
    // is suspended.
    QFile date(cale);
    if (!Fisiere::deschideCitire(date))
        throw EroareFisier(QStringLiteral("Fișierul „%1” nu a putut fi citit.").arg(QFileInfo(cale).fileName()));
    QNetworkRequest cerere = Http::cerere(adresa);
    // Qt takes milliseconds: 60 seconds become 60000.
    cerere.setTransferTimeout(secundeTimeout * 1000);
    cerere.setHeader(QNetworkRequest::ContentTypeHeader, tip.toUtf8());
    const QByteArray metoda("PUT");
    const Http::Raspuns raspuns = co_await Http::trimiteFlux(cerere, metoda, &date);
    if (raspuns.status != 200)
        throw EroareConexiune(textEsec);
}
