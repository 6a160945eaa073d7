/*
 * Turns the update feed's JSON into checked fields, or throws a sentence fit for the user. The
 * size is tested before parsing, then the fields one after another; the archive's address comes
 * last and is resolved against the feed's own address before their origins are compared.
 */
#include "platform/update/fluxactualizare.h"

#include "platform/eroare.h"
#include "platform/update/versiune.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace {

[[noreturn]] void fluxNecitit()
{
    throw EroareConexiune(QStringLiteral("Lista versiunilor nu s-a putut citi. Încearcă din nou mai târziu."));
}

} // namespace

bool FluxActualizare::aceeasiOrigine(const QUrl &a, const QUrl &b)
{
    // A missing port counts as the scheme's default, so an https address with an explicit 443
    // matches one without a port. Addresses without a host never match.
    return a.isValid() && b.isValid() && !a.host().isEmpty()
           && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("http") ? 80 : 443) == b.port(b.scheme() == QLatin1String("http") ? 80 : 443);
}

FluxActualizare FluxActualizare::citeste(const QByteArray &json, const QUrl &adresaFlux)
{
    if (json.size() > limitaFlux)
        fluxNecitit();
    QJsonParseError eroare{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &eroare);
    if (eroare.error != QJsonParseError::NoError || !document.isObject())
        fluxNecitit();
    const QJsonObject o = document.object();

    FluxActualizare flux;
    // A missing or non-string value reads as an empty string, which is not a valid version.
    flux.versiune = o.value(QStringLiteral("versiune")).toString();
    if (!Versiune::esteValida(flux.versiune))
        fluxNecitit();

    const QJsonValue descriere = o.value(QStringLiteral("descriere"));
    // Absent and null both mean "not given"; any other type refuses the feed.
    if (descriere.isString())
        flux.descriere = descriere.toString();
    else if (!descriere.isUndefined() && !descriere.isNull())
        fluxNecitit();

    const QJsonValue importanta = o.value(QStringLiteral("importanta"));
    if (importanta.isBool())
        flux.importanta = importanta.toBool();
    else if (!importanta.isUndefined() && !importanta.isNull())
        fluxNecitit();

    const QJsonValue lungime = o.value(QStringLiteral("lungime"));
    const double l = lungime.toDouble(-1);
    // Refuses text, zero, negatives and fractions such as 10.5. The upper limit is compared while
    // still a double, so an out-of-range number is never converted to qint64.
    if (!lungime.isDouble() || l <= 0 || l != std::floor(l))
        fluxNecitit();
    if (l > double(limitaArhiva))
        throw EroareConexiune(QStringLiteral("Actualizarea este mai mare decât se acceptă. Nu a fost descărcată."));
    flux.lungime = qint64(l);

    const QByteArray semnatura = QByteArray::fromBase64(o.value(QStringLiteral("semnatura")).toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Bad base64 decodes to an empty array, so this one size check covers it too.
    if (semnatura.size() != 64)
        fluxNecitit();
    flux.semnatura = semnatura;

    const QString arhiva = o.value(QStringLiteral("arhiva")).toString();
    const QUrl relativa(arhiva, QUrl::StrictMode);
    if (arhiva.isEmpty() || !relativa.isValid())
        fluxNecitit();
    // With the feed at /dir/feed.json, "app.tar.gz" resolves to /dir/app.tar.gz.
    flux.arhiva = adresaFlux.resolved(relativa);
    // The archive comes from where the feed came from, or not at all: a feed cannot send the
    // download to another server, nor from https down to plain http.
    if (!aceeasiOrigine(flux.arhiva, adresaFlux) || !flux.arhiva.userInfo().isEmpty())
        throw EroareConexiune(QStringLiteral("Lista versiunilor trimite la o arhivă de pe alt server. Actualizarea a fost oprită."));
    return flux;
}
