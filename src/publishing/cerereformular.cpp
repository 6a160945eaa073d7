/*
 * Sends form requests with a bearer key and returns the reply's JSON object, turning failures into
 * sentences for the user. The path helpers build addresses from ids and take ids and links out of
 * replies, checking them before use.
 */
#include "publishing/cerereformular.h"

#include "platform/eroare.h"
#include "server/http.h"

#include <QJsonDocument>
#include <QJsonValue>

namespace {

const QString faraRaspunsFormular = QStringLiteral("Rețeaua nu a răspuns. Încearcă din nou.");

// The network's own refusal, when the reply carries one worth showing.
std::optional<QString> refuzDinRaspunsFormular(const QJsonObject &raspuns)
{
    const QJsonValue eroare = raspuns.value(QLatin1String("error"));
    if (!eroare.isObject())
        return std::nullopt;
    const QJsonValue mesaj = eroare.toObject().value(QLatin1String("message"));
    // A blank message counts as none, so the caller falls back to its general sentence.
    if (!mesaj.isString() || mesaj.toString().trimmed().isEmpty())
        return std::nullopt;
    return mesaj.toString();
}

} // namespace

QList<QPair<QString, QString>> elementeFormular(const CampuriFormular &campuri)
{
    QList<QPair<QString, QString>> elemente;
    elemente.reserve(campuri.size());
    for (auto it = campuri.cbegin(); it != campuri.cend(); ++it)
        elemente.append({it.key(), it.value()});
    return elemente;
}

QByteArray corpFormular(const CampuriFormular &campuri)
{
    QByteArray corp;
    for (const auto &[nume, valoare] : elementeFormular(campuri)) {
        if (!corp.isEmpty())
            corp += '&';
        // Encoding happens before joining, so separators inside a value stay data: the value "a&b"
        // is sent as "a%26b".
        corp += QUrl::toPercentEncoding(nume) + '=' + QUrl::toPercentEncoding(valoare);
    }
    return corp;
}

// Parameters are taken by value because the coroutine may suspend, and references could outlive
// their arguments. Without `campuri` it sends a GET; an empty set of fields is still a POST.
QCoro::Task<QJsonObject> cerereFormular(QUrl adresa, std::optional<CampuriFormular> campuri, QString cheie)
{
    QNetworkRequest cerere = Http::cerere(adresa);
    cerere.setRawHeader("Authorization", "Bearer " + cheie.toUtf8());
    QByteArray metoda = "GET";
    QByteArray corp;
    if (campuri) {
        metoda = "POST";
        cerere.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        corp = corpFormular(*campuri);
    }

    const Http::Raspuns raspuns = co_await Http::trimite(cerere, metoda, corp);
    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    // Only 200 is success. A 200 whose body is not a JSON object gives an empty object, so callers
    // must check the fields they need.
    if (raspuns.status == 200)
        co_return obiect;

    const std::optional<QString> refuz = refuzDinRaspunsFormular(obiect);
    if (!refuz)
        throw EroareConexiune(faraRaspunsFormular);
    throw EroareConexiune(*refuz);
}

std::optional<QString> CaleRetea::segment(const QString &id)
{
    // Percent-encoding leaves dots alone, so these two would act as path navigation; a slash
    // inside an id becomes %2F.
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QUrl CaleRetea::adresa(const QUrl &radacina, const QStringList &segmente, const QString &interogare)
{
    QString cale = radacina.path(QUrl::FullyEncoded);
    // A root path "/v1/" with segments "12" and "media" gives "/v1/12/media", without a doubled
    // slash.
    while (cale.endsWith(QLatin1Char('/')))
        cale.chop(1);
    for (const QString &id : segmente) {
        const auto parte = segment(id);
        if (!parte)
            throw EroareConexiune(faraRaspunsFormular);
        cale += QLatin1Char('/') + *parte;
    }
    QUrl rezultat = radacina;
    // The path is already encoded; strict mode keeps its percent sequences as they are.
    rezultat.setPath(cale, QUrl::StrictMode);
    // A null string removes the query, while an empty one would leave a bare "?".
    rezultat.setQuery(interogare.isEmpty() ? QString() : interogare, QUrl::StrictMode);
    return rezultat;
}

std::optional<QString> CaleRetea::id(const QJsonObject &raspuns, const QString &cheie)
{
    const QJsonValue valoare = raspuns.value(cheie);
    // The id is returned unencoded, since `adresa` encodes it when building a path. A numeric id
    // is refused.
    if (!valoare.isString() || !segment(valoare.toString()))
        return std::nullopt;
    return valoare.toString();
}

std::optional<QUrl> CaleRetea::link(const QJsonObject &raspuns, const QString &cheie)
{
    const QJsonValue valoare = raspuns.value(cheie);
    if (!valoare.isString())
        return std::nullopt;
    const QUrl adresa(valoare.toString(), QUrl::StrictMode);
    if (!Http::adresaPermisa(adresa))
        return std::nullopt;
    return adresa;
}
