#include "server/http.h"

#include "platform/eroare.h"
#include "platform/json.h"
#include "platform/setari.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <algorithm>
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

QString textTransport(QNetworkReply::NetworkError eroare, bool serverPropriu)
{
    switch (eroare) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("Serverul nu a răspuns la timp. Încearcă din nou.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
        // The network is there (the address was found and answered); our server is not.
        if (serverPropriu)
            return QStringLiteral("Serverul nu poate fi contactat acum. Încearcă din nou.");
        if (eroare == QNetworkReply::RemoteHostClosedError)
            return QStringLiteral("Serverul nu a răspuns. Încearcă din nou.");
        return QStringLiteral("Nu există conexiune la internet. Verifică rețeaua și încearcă din nou.");
    case QNetworkReply::HostNotFoundError:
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

// Extra secrets, and the mark of a request to the own server, travel with the request under
// attributes of our own.
constexpr auto atributSecrete = QNetworkRequest::Attribute(QNetworkRequest::User + 41);
constexpr auto atributServerPropriu = QNetworkRequest::Attribute(QNetworkRequest::User + 42);

// Shorter values are no credential, and blanking them would maim ordinary words.
constexpr qsizetype lungimeMinimaSecret = 6;

bool numeDeSecret(const QString &nume)
{
    const QString mic = nume.toLower();
    return mic.contains(QLatin1String("token")) || mic.contains(QLatin1String("secret")) || mic.contains(QLatin1String("sesiune"))
        || mic.contains(QLatin1String("session"));
}

void adaugaSecretIn(QStringList &secrete, const QString &valoare)
{
    const QString curata = valoare.trimmed();
    if (curata.size() >= lungimeMinimaSecret && !secrete.contains(curata))
        secrete.append(curata);
}

void adaugaDinInterogare(QStringList &secrete, const QUrlQuery &interogare)
{
    for (const auto &[nume, valoare] : interogare.queryItems(QUrl::FullyDecoded))
        if (numeDeSecret(nume))
            adaugaSecretIn(secrete, valoare);
}

// A pattern for one spelling of a secret: each character that a URL encodes may stand as itself or
// as its UTF-8 bytes percent-encoded, in either letter case (the two are not always mixed alike by
// the servers that echo a request back).
QString tiparFormaSecret(const QString &forma)
{
    QString tipar;
    for (qsizetype i = 0; i < forma.size(); ++i) {
        const qsizetype lungime = forma.at(i).isHighSurrogate() && i + 1 < forma.size() ? 2 : 1;
        const QString caracter = forma.mid(i, lungime);
        i += lungime - 1;
        const QByteArray codat = QUrl::toPercentEncoding(caracter);
        if (codat == caracter.toUtf8()) {
            tipar += QRegularExpression::escape(caracter);
            continue;
        }
        QString hex;
        for (const char c : codat) {
            const QChar h = QLatin1Char(c);
            hex += h.isLetter() ? QStringLiteral("[%1%2]").arg(h.toUpper(), h.toLower()) : QString(h);
        }
        tipar += QStringLiteral("(?:") + QRegularExpression::escape(caracter) + QLatin1Char('|') + hex + QLatin1Char(')');
    }
    return tipar;
}

// The Base64 characters that stand for `secret` alone wherever it sits inside a longer encoded
// value ("Basic " + base64("client:" + secret), which servers print back): one run per place the
// secret can start within a group of three bytes, without the characters shared with the bytes
// around it. None holds fewer than seven characters for a secret of the shortest length.
QStringList interioareBase64(const QByteArray &secret, QByteArray::Base64Options optiuni)
{
    QStringList interioare;
    for (qsizetype inainte = 0; inainte < 3; ++inainte) {
        const QByteArray codat = (QByteArray(inainte, '\0') + secret).toBase64(optiuni | QByteArray::OmitTrailingEquals);
        const qsizetype primul = (inainte * 8 + 5) / 6;
        const qsizetype capat = (inainte + secret.size()) * 8 / 6;
        interioare << QString::fromLatin1(codat.mid(primul, capat - primul));
    }
    return interioare;
}

bool caracterBase64(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/'
        || c == u'-' || c == u'_';
}

// Every spelling of `secrete` a reply may echo: as they are, percent-encoded, and in standard or
// URL-safe Base64 with or without padding (Base64 forms percent-encoded too), whole or inside a
// longer Base64 value, as one expression.
class FormeSecrete
{
public:
    explicit FormeSecrete(const QStringList &secrete)
    {
        QStringList forme;
        QStringList codate;
        for (const QString &s : secrete) {
            if (s.size() < lungimeMinimaSecret)
                continue;
            const QByteArray octeti = s.toUtf8();
            forme << s;
            for (const auto optiuni : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
                codate << QString::fromLatin1(octeti.toBase64(optiuni));
                codate << QString::fromLatin1(octeti.toBase64(optiuni | QByteArray::OmitTrailingEquals));
                codate << interioareBase64(octeti, optiuni);
            }
        }
        forme.removeDuplicates();
        codate.removeDuplicates();
        if (forme.isEmpty())
            return;
        // The longest first, so a secret that holds another (or a padded form its bare one) is not
        // left half blanked.
        const auto tipare = [](QStringList lista) {
            std::sort(lista.begin(), lista.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
            QStringList rezultat;
            for (const QString &f : std::as_const(lista))
                rezultat << tiparFormaSecret(f);
            return rezultat.join(QLatin1Char('|'));
        };
        // The secret as it is is tried before its Base64 spellings at the same place.
        m_expresie.setPattern(QStringLiteral("(?:") + tipare(forme) + QStringLiteral(")|(?<codat>") + tipare(codate)
                              + QLatin1Char(')'));
        m_activ = true;
    }

    // The text clean, or none when it holds no secret. A secret in Base64, alone or inside a
    // longer Base64 value, blanks the whole value: what is left around it holds a few of the
    // secret's bits and no meaning of its own.
    std::optional<QString> curatat(const QString &text) const
    {
        if (!m_activ || text.isEmpty())
            return std::nullopt;
        QRegularExpressionMatchIterator potriviri = m_expresie.globalMatch(text);
        if (!potriviri.hasNext())
            return std::nullopt;
        QString curat;
        qsizetype copiat = 0;
        while (potriviri.hasNext()) {
            const QRegularExpressionMatch p = potriviri.next();
            qsizetype inceput = p.capturedStart();
            qsizetype sfarsit = p.capturedEnd();
            if (inceput < copiat)
                continue; // inside a value already blanked
            if (p.capturedStart(u"codat") >= 0) {
                while (inceput > copiat && caracterBase64(text.at(inceput - 1)))
                    --inceput;
                while (sfarsit < text.size() && (caracterBase64(text.at(sfarsit)) || text.at(sfarsit) == u'='))
                    ++sfarsit;
            }
            curat += QStringView(text).mid(copiat, inceput - copiat);
            curat += QChar(0x2026);
            copiat = sfarsit;
        }
        curat += QStringView(text).mid(copiat);
        return curat;
    }

    // The value with every text and member name clean, or none when it holds no secret; only
    // what leads to a secret is copied.
    std::optional<QJsonValue> curatat(const QJsonValue &valoare) const
    {
        if (!m_activ)
            return std::nullopt;
        Json::Inlocuire inlocuire;
        inlocuire.text = [this](const QString &text) { return curatat(text); };
        return Json::inlocuieste(valoare, inlocuire);
    }

private:
    QRegularExpression m_expresie;
    bool m_activ = false;
};

} // namespace

std::optional<QByteArray> Http::Raspuns::antet(const QByteArray &nume) const
{
    for (const auto &[numeAntet, valoare] : antete)
        if (numeAntet.compare(nume, Qt::CaseInsensitive) == 0)
            return valoare;
    return std::nullopt;
}

std::optional<QJsonObject> Http::Raspuns::obiect() const
{
    const QJsonDocument document = QJsonDocument::fromJson(corp);
    if (!document.isObject())
        return std::nullopt;
    return faraSecrete(document.object(), secrete).toObject();
}

QString Http::Raspuns::curat(const QString &text) const
{
    return faraSecrete(text, secrete);
}

QByteArray Http::Raspuns::corpCurat() const
{
    if (secrete.isEmpty())
        return corp;
    QJsonParseError eroare;
    const QJsonDocument document = QJsonDocument::fromJson(corp, &eroare);
    if (eroare.error != QJsonParseError::NoError) {
        const QString text = QString::fromUtf8(corp);
        const QString curatat = curat(text);
        return curatat == text ? corp : curatat.toUtf8();
    }
    const QJsonValue citit = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const std::optional<QJsonValue> curatat = FormeSecrete(secrete).curatat(citit);
    if (!curatat)
        return corp;
    return (curatat->isObject() ? QJsonDocument(curatat->toObject()) : QJsonDocument(curatat->toArray())).toJson(QJsonDocument::Compact);
}

void Http::adaugaSecret(QNetworkRequest &cerere, const QString &secret)
{
    QStringList secrete = cerere.attribute(atributSecrete).toStringList();
    secrete.append(secret);
    cerere.setAttribute(atributSecrete, secrete);
}

QStringList Http::secreteCerere(const QNetworkRequest &cerere, const QByteArray &corp)
{
    QStringList secrete;
    for (const QString &s : cerere.attribute(atributSecrete).toStringList())
        adaugaSecretIn(secrete, s);
    if (cerere.hasRawHeader("Authorization")) {
        // "Bearer <value>", "Basic <value>": the value is the secret, the scheme word is not.
        const QString valoare = QString::fromUtf8(cerere.rawHeader("Authorization")).trimmed();
        const qsizetype spatiu = valoare.indexOf(QLatin1Char(' '));
        adaugaSecretIn(secrete, spatiu < 0 ? valoare : valoare.mid(spatiu + 1));
    }
    for (const QByteArray &nume : cerere.rawHeaderList())
        if (numeDeSecret(QString::fromLatin1(nume)))
            adaugaSecretIn(secrete, QString::fromUtf8(cerere.rawHeader(nume)));
    adaugaDinInterogare(secrete, QUrlQuery(cerere.url()));
    const QByteArray tip = cerere.rawHeader("Content-Type").toLower();
    if (tip.contains("json")) {
        const QJsonObject obiect = QJsonDocument::fromJson(corp).object();
        for (auto it = obiect.begin(); it != obiect.end(); ++it)
            if (it.value().isString() && numeDeSecret(it.key()))
                adaugaSecretIn(secrete, it.value().toString());
    } else if (tip.contains("x-www-form-urlencoded")) {
        adaugaDinInterogare(secrete, QUrlQuery(QString::fromUtf8(corp)));
    }
    return secrete;
}

QString Http::faraSecrete(QString text, const QStringList &secrete)
{
    if (text.isEmpty() || secrete.isEmpty())
        return text;
    std::optional<QString> curat = FormeSecrete(secrete).curatat(text);
    return curat ? std::move(*curat) : text;
}

QJsonValue Http::faraSecrete(const QJsonValue &valoare, const QStringList &secrete)
{
    if (secrete.isEmpty())
        return valoare;
    return FormeSecrete(secrete).curatat(valoare).value_or(valoare);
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

QNetworkRequest Http::cerereServer(const QUrl &adresa)
{
    QNetworkRequest r = cerere(adresa);
    r.setAttribute(atributServerPropriu, true);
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

bool catreServerulPropriu(const QNetworkRequest &cerere)
{
    return cerere.attribute(atributServerPropriu).toBool();
}

// Bounds what the network thread reads of `raspuns` ahead of us to the limit, so that with what we
// took already no reply makes us hold more than twice the limit. The bound travels to that thread
// as a queued signal, and only once the reply has started there: a reply whose request carries a
// body (every one of ours does, even an empty one) starts from the event queue, so a bound given as
// soon as the request is made reaches nothing, and the network thread then reads without pause.
// The window thread hears of what it read only once it has caught up with every piece queued for
// it, so under load a hostile server could fill memory before any check of ours ran. Queued behind
// the start, the bound reaches the network thread right behind the request, ahead of its answer.
void limiteazaCitirea(QNetworkReply *raspuns)
{
    QMetaObject::invokeMethod(raspuns, [raspuns] { raspuns->setReadBufferSize(Http::limitaRaspuns); }, Qt::QueuedConnection);
}

QCoro::Task<Http::Raspuns> asteapta(QNetworkReply *raspuns, QStringList secrete, bool serverPropriu)
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> proprietar(raspuns, [](QNetworkReply *r) { r->deleteLater(); });
    limiteazaCitirea(raspuns);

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
    // A body read from a sequential device is gathered before the reply starts, which can come after
    // the bound above; given again as the answer begins, it holds from there on.
    QObject::connect(raspuns, &QNetworkReply::metaDataChanged, raspuns, [raspuns, preia] {
        raspuns->setReadBufferSize(Http::limitaRaspuns);
        preia();
    });
    QObject::connect(raspuns, &QNetworkReply::readyRead, raspuns, preia);
    if (!raspuns->isFinished())
        co_await qCoro(raspuns).waitForFinished(std::chrono::milliseconds(-1));
    preia();
    if (citire->preaMare)
        throw EroareConexiune(serverPropriu ? QStringLiteral("Serverul nu a răspuns. Încearcă din nou.")
                                            : QStringLiteral("Rețeaua nu a răspuns. Încearcă din nou."));

    const QVariant status = raspuns->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // No HTTP reply at all: the connection failed.
        throw Http::EroareTransport(textTransport(raspuns->error(), serverPropriu));
    }
    // A redirect the manager did not follow is a reply like any other; content errors (4xx/5xx)
    // still carry their HTTP status and body.
    Http::Raspuns rezultat;
    rezultat.status = status.toInt();
    rezultat.corp = std::move(citire->corp);
    const FormeSecrete forme(secrete);
    for (const auto &[nume, valoare] : raspuns->rawHeaderPairs()) {
        const std::optional<QString> curat = forme.curatat(QString::fromUtf8(valoare));
        rezultat.antete.append({nume, curat ? curat->toUtf8() : valoare});
    }
    rezultat.secrete = std::move(secrete);
    if (raspuns->error() == QNetworkReply::OperationCanceledError || raspuns->error() == QNetworkReply::TimeoutError)
        throw Http::EroareTransport(textTransport(raspuns->error(), serverPropriu));
    co_return rezultat;
}

} // namespace

QCoro::Task<Http::Raspuns> Http::trimite(QNetworkRequest cerere, QByteArray metoda, QByteArray corp)
{
    const QNetworkRequest gata = pregateste(std::move(cerere));
    QStringList secrete = secreteCerere(gata, corp);
    const bool serverPropriu = catreServerulPropriu(gata);
    co_return co_await asteapta(manager().sendCustomRequest(gata, metoda, corp), std::move(secrete), serverPropriu);
}

QCoro::Task<Http::Raspuns> Http::trimiteFlux(QNetworkRequest cerere, QByteArray metoda, QIODevice *corp)
{
    const QNetworkRequest gata = pregateste(std::move(cerere));
    QStringList secrete = secreteCerere(gata, {});
    const bool serverPropriu = catreServerulPropriu(gata);
    co_return co_await asteapta(manager().sendCustomRequest(gata, metoda, corp), std::move(secrete), serverPropriu);
}
