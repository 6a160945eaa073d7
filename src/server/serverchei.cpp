/*
 * Lists and saves the account's groups of developer keys on the own server. Both aduce() and
 * salveaza() go through cerere(), which completes the address and body and hands the request to
 * ContCorvalina to send. A list reply then passes through decodeaza(), where one malformed group
 * rejects the whole reply, and aduce() drops the groups that name no known network.
 */
#include "server/serverchei.h"

#include "platform/eroare.h"
#include "server/contcorvalina.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>

namespace {

QString textNuIntelegeChei()
{
    return QStringLiteral("Serverul a trimis cheile într-o formă pe care aplicația nu o înțelege.");
}

// Marked as not returning, so the checks below can call it and go on as if the value had the right
// type.
[[noreturn]] void cheiNeintelese()
{
    throw EroareConexiune(textNuIntelegeChei());
}

// Only the type is checked: an empty string is accepted.
QString textObligatoriuChei(const QJsonObject &o, const QString &cheie)
{
    const QJsonValue v = o.value(cheie);
    if (!v.isString())
        cheiNeintelese();
    return v.toString();
}

GrupChei grupDinJson(const QJsonValue &valoare)
{
    if (!valoare.isObject())
        cheiNeintelese();
    const QJsonObject o = valoare.toObject();
    GrupChei g;
    g.grup = textObligatoriuChei(o, QStringLiteral("grup"));
    g.nume = textObligatoriuChei(o, QStringLiteral("nume"));
    const QJsonValue intoarcere = o.value(QStringLiteral("intoarcere"));
    if (!intoarcere.isArray())
        cheiNeintelese();
    for (const QJsonValue &adresa : intoarcere.toArray()) {
        if (!adresa.isString())
            cheiNeintelese();
        g.intoarcere << adresa.toString();
    }
    // Optional members may be missing or null, but never of another type.
    const QJsonValue clientId = o.value(QStringLiteral("clientId"));
    // A null "clientId" leaves the field empty, while a number there rejects the whole reply.
    if (clientId.isString())
        g.clientId = clientId.toString();
    else if (!clientId.isUndefined() && !clientId.isNull())
        cheiNeintelese();
    const QJsonValue verificat = o.value(QStringLiteral("verificat"));
    if (verificat.isBool())
        g.verificat = verificat.toBool();
    else if (!verificat.isUndefined() && !verificat.isNull())
        cheiNeintelese();
    return g;
}

} // namespace

// "google" is tested first because it stands for two networks; any other key is looked up as a
// network's raw value.
QList<Retea> GrupChei::retele() const
{
    if (grup == QLatin1String("google"))
        return {Retea::youtube, Retea::googleBusiness};
    if (const auto retea = reteaDin(grup))
        return {*retea};
    return {};
}

ServerChei::Raspuns ServerChei::decodeaza(const QByteArray &corp)
{
    QJsonParseError eroare;
    const QJsonDocument doc = QJsonDocument::fromJson(corp, &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isObject())
        cheiNeintelese();
    const QJsonValue chei = doc.object().value(QStringLiteral("chei"));
    if (!chei.isArray())
        cheiNeintelese();
    Raspuns r;
    for (const QJsonValue &grup : chei.toArray())
        r.chei << grupDinJson(grup);
    return r;
}

// Percent-encoding turns a "/" inside the key into data: "a/b" gives "cont/chei/a%2Fb", still one
// segment after the prefix.
QString ServerChei::caleGrup(const QString &grup)
{
    return QStringLiteral("cont/chei/") + QString::fromLatin1(QUrl::toPercentEncoding(grup));
}

// The parameters are taken by value so that they live in the coroutine's own frame, whatever
// happens to the caller's variables while it is suspended.
QCoro::Task<QByteArray> ServerChei::cerere(QString cale, QByteArray metoda, std::optional<QJsonObject> corp)
{
    CerereServer c = ContCorvalina::cerere(cale, metoda);
    // The path arrives percent-encoded (a group key is one encoded segment): appended as it
    // stands, so that an encoded "/" or "?" stays part of its segment.
    QUrl adresa = ContCorvalina::adresaServer();
    QString caleBaza = adresa.path(QUrl::FullyEncoded);
    if (!caleBaza.endsWith(QLatin1Char('/')))
        caleBaza += QLatin1Char('/');
    // With a base path of "/api", "cont/chei" becomes "/api/cont/chei". Tolerant mode keeps
    // existing escapes; the default decoded mode would take "%" literally and turn "%2F" into
    // "%252F".
    adresa.setPath(caleBaza + cale, QUrl::TolerantMode);
    c.cerere.setUrl(adresa);
    if (corp) {
        c.cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        c.corp = QJsonDocument(*corp).toJson(QJsonDocument::Compact);
    }
    // The keys belong to the account, and a refused session is the server's word like any other:
    // the session stays where it is.
    const bool cu401 = false;
    QCoro::Task<QByteArray> trimisa = ContCorvalina::trimite(std::move(c), cu401);
    co_return co_await std::move(trimisa);
}

QCoro::Task<QList<GrupChei>> ServerChei::aduce()
{
    const QString cale = QStringLiteral("cont/chei");
    const QByteArray metoda = "GET";
    const std::optional<QJsonObject> faraCorp;
    QCoro::Task<QByteArray> trimisa = cerere(cale, metoda, faraCorp);
    const QByteArray corp = co_await std::move(trimisa);
    QList<GrupChei> grupuri;
    // A well-formed group with an unknown key is skipped here without an error, so a network the
    // application does not know yet does not hide the others.
    for (const GrupChei &g : decodeaza(corp).chei)
        if (!g.retele().isEmpty())
            grupuri << g;
    co_return grupuri;
}

// The body of the reply is discarded: finishing without an exception is the only sign of success,
// and the stored state has to be fetched again with aduce().
QCoro::Task<> ServerChei::salveaza(QString grup, QString clientId, QString secret)
{
    const QString cale = caleGrup(grup);
    const QByteArray metoda = "PUT";
    QJsonObject corp;
    corp.insert(QStringLiteral("clientId"), clientId);
    corp.insert(QStringLiteral("secret"), secret);
    const std::optional<QJsonObject> cuCorp = corp;
    QCoro::Task<QByteArray> trimisa = cerere(cale, metoda, cuCorp);
    co_await std::move(trimisa);
}
