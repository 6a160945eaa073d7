/*
 * Stands in for the network in the demo build. Each request made through the manager reaches
 * createRequest(), which works out the method, has raspunsPentru() map the address to a file in
 * the demo folder, and wraps the outcome in a RaspunsDemo. That reply holds its whole body from
 * the start but announces it through the usual signals one event loop turn later. A request that
 * maps to no readable file gets a 503 with a JSON refusal.
 */
#include "server/serverdemo.h"

#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "server/contcorvalina.h"
#include "server/demo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

namespace {

// A finished reply holding a status and a body, delivered on the next turn of the event loop so
// that callers see the same order of signals as with a real network reply.
class RaspunsDemo : public QNetworkReply
{
public:
    RaspunsDemo(const QNetworkRequest &cerere, QNetworkAccessManager::Operation operatie, const QByteArray &metoda,
                int status, const QByteArray &corp, const QByteArray &tip, QObject *parinte)
        : QNetworkReply(parinte)
        , m_corp(corp)
    {
        setRequest(cerere);
        setUrl(cerere.url());
        setOperation(operatie);
        // The verb is kept as an attribute only for custom operations, since the other operations
        // already name their method.
        if (operatie == QNetworkAccessManager::CustomOperation)
            setAttribute(QNetworkRequest::CustomVerbAttribute, metoda);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute,
                     status == 200 ? QByteArray("OK") : QByteArray("Service Unavailable"));
        setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        setRawHeader("Content-Type", tip);
        setHeader(QNetworkRequest::ContentLengthHeader, m_corp.size());
        // Reads fail on a device that is not open. Unbuffered mode keeps QIODevice from holding
        // bytes of its own, so m_pozitie alone tells how far the body has been read.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (status != 200)
            setError(QNetworkReply::ServiceUnavailableError, QStringLiteral("503"));
        // The delay gives the caller time to connect its signals after createRequest() returns.
        // With `this` as the context, the call is dropped if the reply is deleted first.
        QTimer::singleShot(0, this, [this, status] {
            emit metaDataChanged();
            emit readyRead();
            if (status != 200)
                emit errorOccurred(QNetworkReply::ServiceUnavailableError);
            // Set before the signal, so that a slot connected to finished() already sees
            // isFinished() as true.
            setFinished(true);
            emit finished();
        });
    }

    // There is no transfer to stop; finished() still arrives on its turn.
    void abort() override {}
    qint64 bytesAvailable() const override { return m_corp.size() - m_pozitie + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    // Hands out the body in pieces: with 10 bytes and a `maxim` of 8, the calls give 8, then 2,
    // then -1 for the end. A `maxim` of 0 gives 0 while bytes remain, so it is not mistaken for
    // the end.
    qint64 readData(char *date, qint64 maxim) override
    {
        const qint64 n = qMin(maxim, qint64(m_corp.size()) - m_pozitie);
        if (n <= 0)
            return m_pozitie >= m_corp.size() ? -1 : 0;
        memcpy(date, m_corp.constData() + m_pozitie, size_t(n));
        m_pozitie += n;
        return n;
    }

private:
    QByteArray m_corp;
    qint64 m_pozitie = 0;
};

// The match is case-sensitive: a name ending in ".JPG" is treated as a JSON answer.
bool esteImagineDemo(const QString &nume)
{
    return nume.endsWith(QLatin1String(".jpg"));
}

bool numeSimplu(const QString &bucata)
{
    static const QRegularExpression permis(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return bucata != QLatin1String(".") && bucata != QLatin1String("..") && permis.match(bucata).hasMatch();
}

QByteArray metodaDin(QNetworkAccessManager::Operation operatie, const QNetworkRequest &cerere)
{
    switch (operatie) {
    case QNetworkAccessManager::HeadOperation: return "HEAD";
    case QNetworkAccessManager::GetOperation: return "GET";
    case QNetworkAccessManager::PutOperation: return "PUT";
    case QNetworkAccessManager::PostOperation: return "POST";
    case QNetworkAccessManager::DeleteOperation: return "DELETE";
    default: return cerere.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    }
}

} // namespace

ServerDemo::ServerDemo(QObject *parinte)
    : QNetworkAccessManager(parinte)
{
}

// The message sits under "eroare", the key of the server's own error replies, so callers can show
// the refusal like any other server error.
QByteArray ServerDemo::refuz()
{
    return QJsonDocument(QJsonObject{{QStringLiteral("eroare"), Demo::textFaraTrimitere()}}).toJson(QJsonDocument::Compact);
}

std::optional<QString> ServerDemo::fisierPentru(const QString &folderDemo, const QUrl &adresaServer,
                                                const QNetworkRequest &cerere, const QByteArray &metoda)
{
    const QUrl adresa = cerere.url();
    const QString schema = adresa.scheme();
    if (schema != QLatin1String("http") && schema != QLatin1String("https"))
        return std::nullopt;
    if (adresa.host() != adresaServer.host())
        return std::nullopt;
    // An empty method counts as GET.
    if (!metoda.isEmpty() && metoda != "GET")
        return std::nullopt;

    QStringList bucati;
    // The path is decoded before it is split, so an encoded "/" separates pieces and an encoded
    // ".." is seen as "..". One piece that is not a plain name refuses the whole request.
    for (const QString &b : adresa.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!numeSimplu(b))
            return std::nullopt;
        bucati << b;
    }
    // The pieces become one flat file name: "/programari/conexiuni" gives
    // "programari_conexiuni.json". A base path in the address is part of the name too.
    QString nume = bucati.join(QLatin1Char('_'));
    if (nume == QLatin1String("programari") && cerere.hasRawHeader("X-Firma")) {
        const QString firma = QString::fromLatin1(cerere.rawHeader("X-Firma"));
        // 36 characters is the UUID form with dashes and without braces, which would make it 38.
        // The header's text goes into the file name as it came, letter case included.
        if (QUuid::fromString(firma).isNull() || firma.size() != 36)
            return std::nullopt;
        nume += QLatin1Char('_') + firma;
    }
    if (nume.isEmpty())
        return std::nullopt;
    const QString folderServer = folderDemo + QStringLiteral("/server");
    // The demo's post pictures are shipped as they are, so that thumbnails show offline.
    const QString cale = folderServer + QLatin1Char('/') + nume + (esteImagineDemo(nume) ? QString() : QStringLiteral(".json"));
    if (!Fisiere::esteInauntru(cale, folderServer))
        return std::nullopt;
    return cale;
}

QPair<int, QByteArray> ServerDemo::raspunsPentru(const QString &folderDemo, const QUrl &adresaServer,
                                                 const QNetworkRequest &cerere, const QByteArray &metoda)
{
    // A refused request, a missing file and a failed read all end in the same 503, so callers
    // cannot tell them apart.
    if (const auto cale = fisierPentru(folderDemo, adresaServer, cerere, metoda)) {
        try {
            if (const auto date = Fisiere::citeste(*cale))
                return {200, *date};
        } catch (const Eroare &) {
        }
    }
    return {503, refuz()};
}

QNetworkReply *ServerDemo::createRequest(Operation operatie, const QNetworkRequest &cerere, QIODevice *)
{
    const QByteArray metoda = metodaDin(operatie, cerere);
    const auto [status, corp] = raspunsPentru(Demo::folder(), ContCorvalina::adresaServer(), cerere, metoda);
    // The type depends on the status as well as the name, because a refused picture request
    // carries the JSON refusal as its body.
    const bool imagine = status == 200 && esteImagineDemo(cerere.url().path());
    // The manager is the reply's parent, so a reply that nobody deletes goes away with it.
    return new RaspunsDemo(cerere, operatie, metoda, status, corp, imagine ? QByteArray("image/jpeg") : QByteArray("application/json"),
                           this);
}

#include "moc_serverdemo.cpp"
