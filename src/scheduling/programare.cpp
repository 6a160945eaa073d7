#include "scheduling/programare.h"

#include "platform/eroare.h"
#include "platform/timp.h"
#include "server/contcorvalina.h"
#include "server/seif.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <array>
#include <memory>

namespace {

const QString numeCheieProgramare = QStringLiteral("programare");

// Reading, making and storing a business's key is one step under this lock, so two first uses
// can never put two different keys in circulation.
QMutex &mutexCheieFirma(const QUuid &idSeif)
{
    static QMutex mutexHarta;
    static QHash<QUuid, std::shared_ptr<QMutex>> harta;
    QMutexLocker blocare(&mutexHarta);
    auto &m = harta[idSeif];
    if (!m)
        m = std::make_shared<QMutex>();
    return *m;
}

std::optional<QString> textUtf8Programare(const QByteArray &date)
{
    QStringDecoder decodor(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decodor.decode(date);
    if (decodor.hasError())
        return std::nullopt;
    return text;
}

// The server address of a path given as segments. Each segment is percent-encoded whole, so "/",
// "?" or "#" inside an identifier stay inside its one segment; "." and ".." would still climb
// once the server normalises the path, and an empty segment names another resource, so they are
// refused before anything is sent.
QUrl adresaProgramare(const QStringList &cale)
{
    QString caleCodata;
    for (const QString &segment : cale) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            throw EroareConexiune(QStringLiteral("Programarea nu are un identificator valid."));
        caleCodata += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    QUrl adresa = ContCorvalina::adresaServer();
    QString baza = adresa.path(QUrl::FullyEncoded);
    while (baza.endsWith(QLatin1Char('/')))
        baza.chop(1);
    adresa.setPath(baza + caleCodata, QUrl::StrictMode);
    return adresa;
}

} // namespace

QString Programare::cheieFirma(const QUuid &idSeif)
{
    QMutexLocker blocare(&mutexCheieFirma(idSeif));
    if (const std::optional<QByteArray> stocata = Seif::citesteFirma(idSeif, numeCheieProgramare)) {
        if (std::optional<QString> text = textUtf8Programare(*stocata))
            return *text;
    }
    std::array<quint32, 8> aleatoare{};
    QRandomGenerator::system()->fillRange(aleatoare.data(), aleatoare.size());
    const QByteArray cheie = QByteArray(reinterpret_cast<const char *>(aleatoare.data()), 32)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    Seif::scrieFirma(cheie, idSeif, numeCheieProgramare);
    return QString::fromLatin1(cheie);
}

bool Programare::areCheieFirma(const QUuid &idSeif)
{
    try {
        return Seif::citesteFirma(idSeif, numeCheieProgramare).has_value();
    } catch (const Eroare &) {
        return false;
    }
}

QCoro::Task<QByteArray> Programare::cerere(QStringList cale, QByteArray metoda, std::optional<QJsonObject> corp,
                                           QUuid idSeif)
{
    const QUrl adresa = adresaProgramare(cale);
    const QString cheie = cheieFirma(idSeif);
    CerereServer c = ContCorvalina::cerere(QString(), metoda);
    c.cerere.setUrl(adresa);
    c.cerere.setRawHeader("X-Firma", idSeif.toString(QUuid::WithoutBraces).toUpper().toLatin1());
    c.cerere.setRawHeader("Authorization", "Bearer " + cheie.toUtf8());
    if (corp) {
        c.cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        c.corp = QJsonDocument(*corp).toJson(QJsonDocument::Compact);
    }
    // 401 here says nothing about the sign-in: the session stays as it is.
    QByteArray raspuns = co_await ContCorvalina::trimite(std::move(c), false);
    co_return raspuns;
}

QCoro::Task<QList<ProgramareServer>> Programare::citesteProgramari(QUuid idSeif)
{
    const QStringList cale{QStringLiteral("programari")};
    const QByteArray metoda("GET");
    const std::optional<QJsonObject> faraCorp;
    const QByteArray corp = co_await cerere(cale, metoda, faraCorp, idSeif);
    co_return RaspunsProgramari::decodeaza(corp).programari;
}

QCoro::Task<> Programare::confirmaPreluate(QStringList idProgramari, QUuid idSeif)
{
    if (idProgramari.isEmpty())
        co_return;
    // The rest is acknowledged by a later poll, which sees those results again.
    const QStringList primele = idProgramari.mid(0, 500);
    QJsonObject corp;
    corp.insert(QStringLiteral("ids"), QJsonArray::fromStringList(primele));
    const QStringList cale{QStringLiteral("programari"), QStringLiteral("preluate")};
    const QByteArray metoda("POST");
    const std::optional<QJsonObject> deTrimis(corp);
    try {
        co_await cerere(cale, metoda, deTrimis, idSeif);
    } catch (const std::exception &) {
    }
}

QString Programare::idProgramare(const QString &folderCampanie, const QString &idPostare)
{
    QString cale = folderCampanie;
    while (cale.size() > 1 && cale.endsWith(QLatin1Char('/')))
        cale.chop(1);
    const QString text = QFileInfo(cale).fileName() + QLatin1Char('|') + idPostare;
    const QByteArray rezumat = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(rezumat.left(16).toHex());
}

QDateTime Programare::momentPostare(const PostareCampanie &postare)
{
    QList<int> numere;
    const QString ora = postare.ora.value_or(QStringLiteral("10:00"));
    for (const QString &bucata : ora.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = bucata.toInt(&ok, 10);
        if (ok)
            numere.append(n);
    }
    const int oraZilei = numere.isEmpty() ? 10 : numere[0];
    const int minut = numere.size() < 2 ? 0 : numere[1];
    if (const auto m = Timp::momentLocal(postare.data, QTime(oraZilei, minut)))
        return *m;
    return postare.data.startOfDay();
}

QCoro::Task<> Programare::anuleaza(QString folderCampanie, QString idPostare, QUuid idSeif)
{
    const QString id = idProgramare(folderCampanie, idPostare);
    const QList<ProgramareServer> programari = co_await citesteProgramari(idSeif);
    const auto gasita = std::find_if(programari.begin(), programari.end(),
                                     [&id](const ProgramareServer &p) { return p.id == id; });
    if (gasita == programari.end())
        co_return;
    if (gasita->stare == QLatin1String("in_curs"))
        throw EroareConexiune(
            QStringLiteral("Serverul publică postarea chiar acum. Așteaptă un minut și uită-te în Calendar."));
    if (gasita->stare == QLatin1String("gata"))
        throw EroareConexiune(QStringLiteral("Postarea a fost deja publicată automat. Vezi Calendarul."));
    // A failed, cancelled or retried job is no longer waiting: there is nothing to take back.
    if (gasita->stare != QLatin1String("asteapta"))
        co_return;
    const QStringList cale{QStringLiteral("programari"), id};
    const QByteArray metoda("DELETE");
    const std::optional<QJsonObject> faraCorp;
    co_await cerere(cale, metoda, faraCorp, idSeif);
}

QCoro::Task<> Programare::stergeContul(Retea retea, QUuid idSeif)
{
    // A vault that cannot give a key is an error the caller must show: the server still holds
    // the network's token, so reporting success would tell the user the opposite.
    cheieFirma(idSeif);
    const QStringList cale{QStringLiteral("programari"), QStringLiteral("conturi"), rawValue(retea)};
    const QByteArray metoda("DELETE");
    const std::optional<QJsonObject> faraCorp;
    co_await cerere(cale, metoda, faraCorp, idSeif);
}
