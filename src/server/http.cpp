#include "server/http.h"

#include "platform/eroare.h"
#include "platform/setari.h"

#include <QHostAddress>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <qcoro/qcoronetworkreply.h>

namespace {

QPointer<QNetworkAccessManager> &managerFolosit()
{
    static QPointer<QNetworkAccessManager> m;
    return m;
}

// Origins that an environment override named; only these may be reached over plain http.
QSet<QString> &originiDeTest()
{
    static QSet<QString> s;
    return s;
}

QMutex &mutexOrigini()
{
    static QMutex m;
    return m;
}

QString origine(const QUrl &adresa)
{
    return adresa.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

QString textTransport(QNetworkReply::NetworkError eroare)
{
    switch (eroare) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("Serverul nu a răspuns la timp. Încearcă din nou.");
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("Nu există conexiune la internet. Verifică rețeaua și încearcă din nou.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Conexiunea securizată nu a putut fi verificată. Cererea nu a fost trimisă.");
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("Serverul a trimis cererea către altă adresă. Cererea a fost oprită.");
    default:
        return QStringLiteral("Serverul nu a răspuns. Încearcă din nou.");
    }
}

} // namespace

std::optional<QByteArray> Http::Raspuns::antet(const QByteArray &nume) const
{
    for (const auto &[numeAntet, valoare] : antete)
        if (numeAntet.compare(nume, Qt::CaseInsensitive) == 0)
            return valoare;
    return std::nullopt;
}

QNetworkAccessManager &Http::manager()
{
    if (!managerFolosit()) {
        static QNetworkAccessManager *implicit = new QNetworkAccessManager();
        return *implicit;
    }
    return *managerFolosit();
}

void Http::folosesteManager(QNetworkAccessManager *manager)
{
    managerFolosit() = manager;
}

bool Http::esteLoopback(const QUrl &adresa)
{
    const QString gazda = adresa.host();
    if (gazda.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress ip(gazda);
    return !ip.isNull() && ip.isLoopback();
}

QUrl Http::adresaDeBaza(const QString &cheieSetare, const char *variabilaMediu, const QString &implicit)
{
    const QUrl dinMediu(qEnvironmentVariable(variabilaMediu), QUrl::StrictMode);
    if (dinMediu.isValid() && !dinMediu.host().isEmpty()) {
        if (dinMediu.scheme() == QLatin1String("https"))
            return dinMediu;
        if (dinMediu.scheme() == QLatin1String("http") && esteLoopback(dinMediu)) {
            QMutexLocker blocare(&mutexOrigini());
            originiDeTest().insert(origine(dinMediu));
            return dinMediu;
        }
    }
    const QUrl dinSetari(Setari::instanta().text(cheieSetare), QUrl::StrictMode);
    if (dinSetari.isValid() && dinSetari.scheme() == QLatin1String("https") && !dinSetari.host().isEmpty())
        return dinSetari;
    return QUrl(implicit);
}

QUrl Http::adresaCu(const QUrl &baza, const QString &cale)
{
    QUrl adresa = baza;
    QString caleBaza = baza.path();
    if (!caleBaza.endsWith(QLatin1Char('/')))
        caleBaza += QLatin1Char('/');
    QString adaugata = cale;
    while (adaugata.startsWith(QLatin1Char('/')))
        adaugata.remove(0, 1);
    adresa.setPath(caleBaza + adaugata);
    return adresa;
}

bool Http::adresaPermisa(const QUrl &adresa)
{
    if (!adresa.isValid() || adresa.host().isEmpty())
        return false;
    if (adresa.scheme() == QLatin1String("https"))
        return true;
    if (adresa.scheme() != QLatin1String("http") || !esteLoopback(adresa))
        return false;
    QMutexLocker blocare(&mutexOrigini());
    return originiDeTest().contains(origine(adresa));
}

QNetworkRequest Http::cerere(const QUrl &adresa)
{
    QNetworkRequest r(adresa);
    r.setTransferTimeout(60000);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return r;
}

namespace {

QNetworkRequest pregateste(QNetworkRequest cerere)
{
    if (!Http::adresaPermisa(cerere.url()))
        throw EroareConexiune(QStringLiteral("Adresa serverului nu este sigură. Cererea nu a fost trimisă."));
    if (cerere.transferTimeout() == 0)
        cerere.setTransferTimeout(60000);
    cerere.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return cerere;
}

QCoro::Task<Http::Raspuns> asteapta(QNetworkReply *raspuns)
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> proprietar(raspuns, [](QNetworkReply *r) { r->deleteLater(); });

    // The body is taken as it arrives, so nothing piles up unseen inside the reply, and the transfer
    // ends as soon as the reply announces or brings more than any answer of ours may hold.
    struct Citire
    {
        QByteArray corp;
        bool preaMare = false;
    };
    auto citire = std::make_shared<Citire>();
    auto preia = [raspuns, citire] {
        if (citire->preaMare)
            return;
        const QVariant anuntat = raspuns->header(QNetworkRequest::ContentLengthHeader);
        if ((anuntat.isValid() && anuntat.toLongLong() > Http::limitaRaspuns)
            || citire->corp.size() + raspuns->bytesAvailable() > Http::limitaRaspuns) {
            citire->preaMare = true;
            citire->corp.clear();
            // At once: the network thread keeps reading until it is told, and whatever it read
            // meanwhile waits in memory.
            raspuns->abort();
            return;
        }
        citire->corp += raspuns->readAll();
    };
    QObject::connect(raspuns, &QNetworkReply::metaDataChanged, raspuns, preia);
    QObject::connect(raspuns, &QNetworkReply::readyRead, raspuns, preia);
    if (!raspuns->isFinished())
        co_await qCoro(raspuns).waitForFinished(std::chrono::milliseconds(-1));
    preia();
    if (citire->preaMare)
        throw EroareConexiune(QStringLiteral("Serverul nu a răspuns. Încearcă din nou."));

    const QVariant status = raspuns->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // No HTTP reply at all: the connection failed.
        throw Http::EroareTransport(textTransport(raspuns->error()));
    }
    // A redirect the manager did not follow is a reply like any other; content errors (4xx/5xx)
    // still carry their HTTP status and body.
    Http::Raspuns rezultat;
    rezultat.status = status.toInt();
    rezultat.corp = std::move(citire->corp);
    rezultat.antete = raspuns->rawHeaderPairs();
    if (raspuns->error() == QNetworkReply::OperationCanceledError || raspuns->error() == QNetworkReply::TimeoutError)
        throw Http::EroareTransport(textTransport(raspuns->error()));
    co_return rezultat;
}

} // namespace

QCoro::Task<Http::Raspuns> Http::trimite(QNetworkRequest cerere, QByteArray metoda, QByteArray corp)
{
    const QNetworkRequest gata = pregateste(std::move(cerere));
    co_return co_await asteapta(manager().sendCustomRequest(gata, metoda, corp));
}

QCoro::Task<Http::Raspuns> Http::trimiteFlux(QNetworkRequest cerere, QByteArray metoda, QIODevice *corp)
{
    const QNetworkRequest gata = pregateste(std::move(cerere));
    co_return co_await asteapta(manager().sendCustomRequest(gata, metoda, corp));
}
