#include "server/statistici.h"

#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/json.h"
#include "server/citireretea.h"
#include "server/conturi.h"
#include "server/http.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const QString mesajServiciuOprit = QStringLiteral(
    "Statisticile Google cer pornirea serviciului „Business Profile Performance API” în Google Cloud.");

// The refusal sentence of a reply whose status is not 200.
QString mesajRefuzStatistici(const QJsonObject &raspuns)
{
    const QJsonValue eroare = raspuns.value(u"error");
    if (!eroare.isObject())
        return QStringLiteral("Rețeaua nu a răspuns.");
    const QJsonObject obiect = eroare.toObject();
    const QJsonArray detalii = obiect.value(u"details").toArray();
    for (const QJsonValue &d : detalii) {
        if (!d.isObject())
            continue;
        const QJsonValue motiv = d.toObject().value(u"reason");
        if (motiv.isString() && motiv.toString() == QLatin1String("SERVICE_DISABLED"))
            return mesajServiciuOprit;
    }
    const QJsonValue mesaj = obiect.value(u"message");
    if (mesaj.isString())
        return mesaj.toString();
    return QStringLiteral("Rețeaua nu a răspuns.");
}

// Graph paging addresses ("next", "previous") carry the token as a query parameter; a reply that
// quotes a request may show its "Bearer" credential.
QString faraParametruCheieStatistici(QString text)
{
    static const QRegularExpression parametru(QStringLiteral("(access_token=)[^&#\\s\"']*"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression purtator(QStringLiteral("(bearer\\s+)[^\\s\"',;]+"), QRegularExpression::CaseInsensitiveOption);
    return text.replace(parametru, QStringLiteral("\\1")).replace(purtator, QStringLiteral("\\1"));
}

// The list a reply is about ("data" in the Graph, "items" in Google's interfaces), when it has
// one, is a list: the Graph's "data" may also be one object.
bool listaPrincipalaStatistici(const QJsonObject &raspuns)
{
    const QJsonValue data = raspuns.value(u"data");
    const QJsonValue elemente = raspuns.value(u"items");
    return (data.isUndefined() || data.isArray() || data.isObject()) && (elemente.isUndefined() || elemente.isArray());
}

// What a value recorded without its body's size weighs: its texts' characters and a little for
// every other element, near what its compact text takes.
qint64 octetiAproximativiBrut(const QJsonValue &valoare)
{
    switch (valoare.type()) {
    case QJsonValue::String:
        return valoare.toString().size() + 2;
    case QJsonValue::Array: {
        qint64 suma = 2;
        for (const QJsonValue &v : valoare.toArray())
            suma += octetiAproximativiBrut(v) + 1;
        return suma;
    }
    case QJsonValue::Object: {
        const QJsonObject obiect = valoare.toObject();
        qint64 suma = 2;
        for (auto it = obiect.begin(); it != obiect.end(); ++it)
            suma += it.key().size() + 4 + octetiAproximativiBrut(it.value());
        return suma;
    }
    default:
        return 8;
    }
}

// Any JSON value as compact text and back: a document holds only an object or a list, so the
// value travels as the one element of a list.
QByteArray textBrut(const QJsonValue &valoare)
{
    QByteArray text = QJsonDocument(QJsonArray{valoare}).toJson(QJsonDocument::Compact);
    // Written by doubling, the text may hold twice itself until the reading ends.
    text.squeeze();
    return text;
}

QJsonValue valoareBrut(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array().at(0);
}

// Writes `valoare` as Json::text would, its outer lists and objects opened, so that the text held
// at a time is about a megabyte and one item of a reply, never the text of every recorded reply.
void scrieBrutInBucati(Json::InBucati &iesire, const QJsonValue &valoare, int adancime)
{
    constexpr int adancimeDeschisa = 5;
    if (adancime >= adancimeDeschisa || !(valoare.isObject() || valoare.isArray())) {
        iesire.valoare(valoare);
        return;
    }
    if (valoare.isArray()) {
        iesire.deschideLista();
        for (const QJsonValue &v : valoare.toArray())
            scrieBrutInBucati(iesire, v, adancime + 1);
        iesire.inchide();
        return;
    }
    iesire.deschideObiect();
    for (const auto &[cheie, v] : Json::membriInOrdine(valoare.toObject())) {
        iesire.membru(cheie);
        scrieBrutInBucati(iesire, v, adancime + 1);
    }
    iesire.inchide();
}

bool cheieSecretaStatistici(const QString &cheie)
{
    return cheie.compare(QLatin1String("access_token"), Qt::CaseInsensitive) == 0
        || cheie.compare(QLatin1String("authorization"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString Statistici::baza(Conturi::Interfata interfata)
{
    QString baza = Conturi::adresa(interfata).toString(QUrl::FullyEncoded);
    while (baza.endsWith(QLatin1Char('/')))
        baza.chop(1);
    return baza;
}

QString Statistici::bazaGraph(Conturi::Interfata interfata)
{
    return baza(interfata) + QStringLiteral("/v26.0/");
}

QString Statistici::segment(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

namespace {

QCoro::Task<QJsonObject> aduceJSONStatistici(QString adresa, QString token, QString cheieInregistrare, CitireRetea *citire)
{
    const QUrl url(adresa, QUrl::StrictMode);
    if (adresa.isEmpty() || !url.isValid() || url.host().isEmpty())
        throw EroareConexiune(QStringLiteral("Adresă greșită."));
    QNetworkRequest cerere = Http::cerere(url);
    cerere.setRawHeader("Authorization", QByteArray("Bearer ") + token.toUtf8());
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "GET");
    if (citire)
        citire->primit(raspuns.corp.size());
    const std::optional<QJsonObject> obiect = raspuns.obiect();
    {
        Statistici::Brut &brut = Statistici::Brut::comun();
        QMutexLocker blocare(&brut.lacat);
        brut.noteaza(cheieInregistrare, obiect.value_or(QJsonObject()), obiect ? raspuns.corp.size() : -1);
    }
    if (raspuns.status != 200)
        throw EroareConexiune(mesajRefuzStatistici(obiect.value_or(QJsonObject())));
    // A 200 that is no answer of the network's (a proxy's HTML page, a list) is a failed reading:
    // shown as such, it replaces nothing the reader had.
    if (!obiect || !listaPrincipalaStatistici(*obiect))
        throw EroareConexiune(mesajRefuzStatistici(QJsonObject()));
    co_return *obiect;
}

} // namespace

QCoro::Task<QJsonObject> Statistici::aduceJSON(QString adresa, QString token, QString cheieInregistrare)
{
    co_return co_await aduceJSONStatistici(std::move(adresa), std::move(token), std::move(cheieInregistrare), nullptr);
}

QCoro::Task<std::optional<QJsonObject>> Statistici::aduceJSON(QString adresa, QString token, QString cheieInregistrare,
                                                              CitireRetea &citire)
{
    if (!citire.incaOCerere())
        co_return std::nullopt;
    co_return co_await aduceJSONStatistici(std::move(adresa), std::move(token), std::move(cheieInregistrare), &citire);
}

std::optional<qint64> Statistici::numarDinJSON(const std::optional<QJsonValue> &valoare)
{
    if (!valoare || valoare->isNull() || valoare->isUndefined())
        return std::nullopt;
    if (valoare->isDouble()) {
        if (const auto intreg = Json::intreg(*valoare))
            return intreg;
        const double taiat = std::trunc(valoare->toDouble());
        // 2^63 itself does not fit; anything below it in magnitude does.
        if (!std::isfinite(taiat) || taiat >= 9223372036854775808.0 || taiat < -9223372036854775808.0)
            return std::nullopt;
        return qint64(taiat);
    }
    if (valoare->isString()) {
        static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = valoare->toString();
        if (!forma.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 numar = QLocale::c().toLongLong(text.startsWith(QLatin1Char('+')) ? text.mid(1) : text, &ok);
        if (!ok)
            return std::nullopt;
        return numar;
    }
    return std::nullopt;
}

std::optional<qint64> Statistici::sumaSerie(const QJsonObject &raspuns)
{
    const QJsonValue data = raspuns.value(u"data");
    if (!data.isArray() || data.toArray().isEmpty())
        return std::nullopt;
    const QJsonValue prima = data.toArray().first();
    const QJsonValue valori = prima.toObject().value(u"values");
    if (!valori.isArray())
        return std::nullopt;
    qint64 suma = 0;
    for (const QJsonValue &v : valori.toArray()) {
        if (const auto n = numarDinJSON(v.toObject().value(u"value")))
            suma += *n;
    }
    return suma;
}

QMap<QString, qint64> Statistici::totaluri(const QJsonObject &raspuns)
{
    QMap<QString, qint64> rezultat;
    for (const QJsonValue &element : raspuns.value(u"data").toArray()) {
        const QJsonObject o = element.toObject();
        const QJsonValue nume = o.value(u"name");
        if (!nume.isString())
            continue;
        const QJsonValue total = o.value(u"total_value");
        if (total.isObject()) {
            if (const auto n = numarDinJSON(total.toObject().value(u"value"))) {
                rezultat.insert(nume.toString(), *n);
                continue;
            }
        }
        const QJsonValue valori = o.value(u"values");
        if (!valori.isArray())
            continue;
        qint64 suma = 0;
        for (const QJsonValue &v : valori.toArray()) {
            if (const auto n = numarDinJSON(v.toObject().value(u"value")))
                suma += *n;
        }
        rezultat.insert(nume.toString(), suma);
    }
    return rezultat;
}

QString Statistici::textZi(const QDateTime &moment)
{
    return QLocale::c().toString(moment.toLocalTime().date(), QStringLiteral("yyyy-MM-dd"));
}

Statistici::Brut &Statistici::Brut::comun()
{
    static Brut *const instanta = new Brut;
    return *instanta;
}

void Statistici::Brut::noteaza(const QString &cheie, const QJsonValue &valoare, qint64 octeti)
{
    if (!activ)
        return;
    if (octeti < 0)
        octeti = octetiAproximativiBrut(valoare);
    if (m_octeti + octeti > limitaBrut) {
        ++m_lasate;
        return;
    }
    m_octeti += octeti;
    pastreaza(cheie, valoare);
}

void Statistici::Brut::noteazaRezumat(const QString &cheie, const QJsonValue &valoare)
{
    if (activ)
        pastreaza(cheie, valoare);
}

void Statistici::Brut::pastreaza(const QString &cheie, const QJsonValue &valoare)
{
    QString libera = cheie;
    for (int n = 2; m_date.contains(libera); ++n)
        libera = cheie + QLatin1Char(' ') + QString::number(n);
    m_date.insert(libera, textBrut(faraCheiDeAcces(valoare)));
}

QJsonObject Statistici::Brut::date() const
{
    QJsonObject rezultat;
    for (auto it = m_date.begin(); it != m_date.end(); ++it)
        rezultat.insert(it.key(), valoareBrut(it.value()));
    return rezultat;
}

void Statistici::Brut::reseteaza(bool activNou)
{
    QMutexLocker blocare(&lacat);
    activ = activNou;
    m_date.clear();
    m_octeti = 0;
    m_lasate = 0;
}

QMap<QString, QByteArray> Statistici::Brut::ia()
{
    QMutexLocker blocare(&lacat);
    QMap<QString, QByteArray> luate = std::exchange(m_date, QMap<QString, QByteArray>());
    if (m_lasate > 0) {
        luate.insert(QStringLiteral("TAIAT"),
                     textBrut(QJsonObject{
                         {QStringLiteral("limita_octeti"), limitaBrut},
                         {QStringLiteral("raspunsuri_lasate"), m_lasate},
                         {QStringLiteral("nota"),
                          QStringLiteral("Înregistrarea s-a oprit la %1 MiB de răspunsuri; %2 răspunsuri care au urmat nu sunt în fișier.")
                              .arg(limitaBrut / (1024 * 1024))
                              .arg(m_lasate)},
                     }));
    }
    m_octeti = 0;
    m_lasate = 0;
    return luate;
}

QJsonValue Statistici::faraCheiDeAcces(const QJsonValue &valoare)
{
    Json::Inlocuire inlocuire;
    inlocuire.text = [](const QString &text) -> std::optional<QString> {
        QString curat = faraParametruCheieStatistici(text);
        if (curat == text)
            return std::nullopt;
        return curat;
    };
    inlocuire.membru = [](const QString &cheie) -> std::optional<QJsonValue> {
        if (cheieSecretaStatistici(cheie))
            return QJsonValue(QString());
        return std::nullopt;
    };
    return Json::inlocuieste(valoare, inlocuire).value_or(valoare);
}

QString Statistici::folderBrut()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return cache + QLatin1Char('/') + Aplicatie::identificator();
}

QCoro::Task<> Statistici::scrieBrut(qint64 numar, std::optional<QString> nume)
{
    // Taken, not copied: once in the file the replies need not stay in memory until the next reading.
    const QMap<QString, QByteArray> copie = Brut::comun().ia();
    const QString folder = folderBrut();
    if (folder.isEmpty())
        co_return;
    QDir().mkpath(folder);
    const QString numeFisier = nume ? *nume + QStringLiteral(".json")
                                    : QStringLiteral("statistici-brut-") + QString::number(numar) + QStringLiteral(".json");
    const QByteArray cale = QFile::encodeName(folder + QLatin1Char('/') + numeFisier);
    // Recorded replies may still name accounts and pages: this user alone reads them, and a link
    // planted at the name is not followed. Nor is a pipe there waited on: only a file is written.
    const int fd = ::open(cale.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        co_return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        co_return;
    }
    ::fchmod(fd, 0600);
    bool esuat = false;
    Json::InBucati iesire([fd, &esuat](const QByteArray &bucata) {
        for (qsizetype scris = 0; !esuat && scris < bucata.size();) {
            const ssize_t n = ::write(fd, bucata.constData() + scris, size_t(bucata.size() - scris));
            if (n <= 0)
                esuat = true;
            else
                scris += n;
        }
    });
    // One reply read back at a time; the keys come sorted as the one JSON writer sorts them.
    iesire.deschideObiect();
    for (auto it = copie.begin(); it != copie.end(); ++it) {
        iesire.membru(it.key());
        scrieBrutInBucati(iesire, valoareBrut(it.value()), 1);
    }
    iesire.inchide();
    ::close(fd);
}
