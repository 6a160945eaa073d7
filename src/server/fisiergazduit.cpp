/*
 * Puts a local file on the own server in two steps: a JSON POST declares its type and size and
 * brings back a key, an upload address and a public address, then the file goes to the upload
 * address. The key and the public address come back together, and the key is what a later deletion
 * needs. Failures reach the awaiting caller as exceptions carrying a sentence.
 */
#include "server/fisiergazduit.h"

#include "model/firma.h"
#include "platform/eroare.h"
#include "server/contcorvalina.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/http.h"
#include "server/texteserver.h"
#include "server/urcare.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>

namespace {

using TexteServer::s;

// Strict parsing refuses a malformed address instead of repairing it; a relative one such as
// "/a/b" lacks scheme and host and gives none.
std::optional<QUrl> adresaGazduita(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    const QUrl adresa(v.toString(), QUrl::StrictMode);
    if (!adresa.isValid() || adresa.scheme().isEmpty() || adresa.host().isEmpty())
        return std::nullopt;
    return adresa;
}

QCoro::Task<> stergeCheia(QString cheie)
{
    const QString esec = s("Fișierul nu a putut fi șters de pe server; se șterge singur într-o zi.");
    // The key is one path segment, whatever the server made it of; "." or ".." would name the
    // folder above it.
    if (cheie.isEmpty() || cheie == s(".") || cheie == s(".."))
        throw EroareConexiune(esec);
    QUrl adresa = Http::adresaCu(ContCorvalina::adresaServer(), s("fisiere/"));
    // Encoding the key keeps it one segment: "a/b" becomes "a%2Fb". The base path is read encoded
    // too, so its own escapes survive the join.
    adresa.setPath(adresa.path(QUrl::FullyEncoded) + QString::fromLatin1(QUrl::toPercentEncoding(cheie)), QUrl::TolerantMode);
    const Http::Raspuns raspuns = co_await Http::trimite(Http::cerereServer(adresa), "DELETE");
    // Any other status throws, even another success code.
    if (raspuns.status != 204)
        throw EroareConexiune(esec);
}

} // namespace

QString FisierGazduit::tipPentru(const QString &cale)
{
    const QString extensie = QFileInfo(cale).suffix();
    if (extensie.isEmpty())
        return {};
    // Only the extension is matched, on a made-up name, so the file is never opened. The default
    // type means "unknown" and gives an empty result.
    const QMimeType tip = QMimeDatabase().mimeTypeForFile(s("f.") + extensie, QMimeDatabase::MatchExtension);
    if (!tip.isValid() || tip.isDefault())
        return {};
    return tip.name();
}

QCoro::Task<FisierGazduit> FisierGazduit::urca(QUrl fisier, Firma &firma, Retea retea)
{
    // The id is read before this returns, so the pending task holds no reference to `firma`.
    return urca(std::move(fisier), firma.idSeif(), retea);
}

QCoro::Task<FisierGazduit> FisierGazduit::urca(QUrl fisier, QUuid idSeif, Retea retea)
{
    // An address that is not a local file gives an empty path, which ends in the unknown type
    // error below.
    const QString cale = fisier.toLocalFile();
    const QString tip = tipPentru(cale);
    if (tip.isEmpty())
        throw EroareConexiune(s("Tipul fișierului nu poate fi recunoscut."));
    const QFileInfo info(cale);
    if (!info.isFile())
        throw EroareFisier(s("Fișierul „%1” nu a putut fi citit.").arg(info.fileName()));
    const qint64 marime = info.size();

    CerereServer cerere = ContCorvalina::cerere(s("fisiere"), "POST");
    cerere.cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QString cheieRetea;
    if (retea == Retea::googleBusiness)
        cheieRetea = co_await Conturi::cheieDeAcces(idSeif, retea);
    else
        cheieRetea = Conturi::cheieDePublicare(idSeif, retea);
    cerere.cerere.setRawHeader("Authorization", "Bearer " + cheieRetea.toUtf8());
    QJsonObject corp;
    corp.insert(s("retea"), rawValue(retea));
    corp.insert(s("tip"), tip);
    corp.insert(s("marime"), marime);

    const Http::Raspuns raspuns =
        co_await Http::trimite(cerere.cerere, cerere.metoda, QJsonDocument(corp).toJson(QJsonDocument::Compact));
    // A body that is not a JSON object becomes an empty one, so the check below rejects it with
    // the fixed sentence.
    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    const QJsonValue cheie = obiect.value(s("cheie"));
    const std::optional<QUrl> urcare = Urcare::adresaDeUrcare(obiect.value(s("urcare")));
    const std::optional<QUrl> adresa = adresaGazduita(obiect.value(s("adresa")));
    if (raspuns.status != 200 || obiect.isEmpty() || !cheie.isString() || !urcare || !adresa) {
        const QJsonValue eroare = obiect.value(s("eroare"));
        throw EroareConexiune(eroare.isString() ? eroare.toString() : s("Serverul nu a primit fișierul."));
    }

    const QString esec = s("Fișierul nu a putut fi urcat. Încearcă din nou.");
    co_await Urcare::puneFisierul(*urcare, cale, tip, 60, esec);
    co_return FisierGazduit{cheie.toString(), *adresa};
}

QCoro::Task<> FisierGazduit::sterge() const
{
    // The task works on its own copy of the key, so this object may go away before the deletion
    // ends.
    return stergeCheia(cheie);
}
