/*
 * Hands out access tokens that are still valid and keeps the stored records they come from.
 * cheieDeAcces reads the record from the vault, returns its token while that has more than 60
 * seconds left, and otherwise starts one refresh whose result also goes to the callers waiting for
 * the same record. A refresh ends in completeazaCheia, so the new token is in the vault before a
 * caller receives it. Two static maps are shared state: one mutex per record for merging, and the
 * refreshes under way. The address functions turn an interface into the base URL for requests.
 */
#include "server/conturi.h"

#include "platform/eroare.h"
#include "platform/setari.h"
#include "server/contcorvalina.h"
#include "server/http.h"
#include "server/seif.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace {

// The strings are literals, so these bare pointers stay valid for the whole run.
struct DescriereInterfata
{
    const char *setare;
    const char *mediu;
    const char *implicit;
};

// The switch has no default, so the compiler can warn when a new Interfata value has no case. The
// return after it covers values outside the enum with empty strings, not null pointers.
DescriereInterfata descriere(Conturi::Interfata interfata)
{
    using I = Conturi::Interfata;
    switch (interfata) {
    case I::youtube: return {"adresaYouTube", "CORVALINA_YOUTUBE", "https://www.googleapis.com"};
    case I::googleConturi:
        return {"adresaGoogleConturi", "CORVALINA_GOOGLE_CONTURI", "https://mybusinessaccountmanagement.googleapis.com"};
    case I::googleProfiluri:
        return {"adresaGoogleProfiluri", "CORVALINA_GOOGLE_PROFILURI", "https://mybusinessbusinessinformation.googleapis.com"};
    case I::googleReviewuri: return {"adresaGoogleReviewuri", "CORVALINA_GOOGLE_REVIEWURI", "https://mybusiness.googleapis.com"};
    case I::linkedin: return {"adresaLinkedIn", "CORVALINA_LINKEDIN", "https://api.linkedin.com"};
    case I::facebook: return {"adresaFacebook", "CORVALINA_FACEBOOK", "https://graph.facebook.com"};
    case I::instagram: return {"adresaInstagram", "CORVALINA_INSTAGRAM", "https://graph.instagram.com"};
    case I::threads: return {"adresaThreads", "CORVALINA_THREADS", "https://graph.threads.net"};
    case I::tiktok: return {"adresaTikTok", "CORVALINA_TIKTOK", "https://open.tiktokapis.com"};
    case I::youtubeAnalytics:
        return {"adresaYouTubeAnalytics", "CORVALINA_YOUTUBE_ANALYTICS", "https://youtubeanalytics.googleapis.com"};
    case I::googlePerformanta:
        return {"adresaGooglePerformanta", "CORVALINA_GOOGLE_PERFORMANTA", "https://businessprofileperformance.googleapis.com"};
    }
    return {"", "", ""};
}

// Both maps below use this key, so a lock and a refresh cover the same unit: one business on one
// network.
QString cheieInregistrare(const QUuid &idSeif, Retea retea)
{
    return Seif::contRetea(idSeif, retea);
}

// One lock per record, so that two merges of the same record never interleave.
QMutex &mutexInregistrare(const QUuid &idSeif, Retea retea)
{
    static QMutex mutexHarta;
    static QHash<QString, std::shared_ptr<QMutex>> harta;
    QMutexLocker blocare(&mutexHarta);
    auto &m = harta[cheieInregistrare(idSeif, retea)];
    // The map holds pointers because a QMutex cannot be moved when the hash grows. Entries are not
    // removed, so the returned reference stays valid after mutexHarta is released.
    if (!m)
        m = std::make_shared<QMutex>();
    return *m;
}

// A refresh under way, shared by every caller that needs the same record meanwhile. Waiters
// hold the state themselves, so it outlives the request's owner.
class Semnal : public QObject
{
    Q_OBJECT

signals:
    void terminata();
};

// Ends with either cheie or eroare set; a null eroare means success. The fields must be final
// before terminata is emitted, since waiters read them as soon as they resume.
struct Reimprospatare
{
    bool gata = false;
    QString cheie;
    std::exception_ptr eroare;
    Semnal semnal;
};

QHash<QString, std::shared_ptr<Reimprospatare>> &reimprospatariInCurs()
{
    static QHash<QString, std::shared_ptr<Reimprospatare>> h;
    return h;
}

// Called from cheieDeAcces, which keeps two refreshes of one record from running together. The
// parameters are taken by value because the coroutine still uses them after it suspends.
QCoro::Task<QString> reimprospateaza(QUuid idSeif, Retea retea, QString refreshToken, QJsonValue aplicatie)
{
    const QString r = nume(retea);
    QNetworkRequest cerere = Http::cerereServer(
        Http::adresaCu(ContCorvalina::adresaServer(), QString::fromUtf8("oauth/") + rawValue(retea) + QString::fromUtf8("/reimprospatare")));
    cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    // Without a stored session the request still goes out, just without this header.
    if (const auto sesiune = Seif::sesiuneaCaText())
        cerere.setRawHeader("X-Sesiune", sesiune->toUtf8());
    QJsonObject corp;
    corp.insert(QString::fromUtf8("refresh_token"), refreshToken);
    if (aplicatie.isString())
        corp.insert(QString::fromUtf8("aplicatie"), aplicatie);

    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "POST", QJsonDocument(corp).toJson(QJsonDocument::Compact));
    // A body that is not JSON becomes an empty object here, fails the check below and ends in the
    // fixed sentence.
    const QJsonObject obiect = QJsonDocument::fromJson(raspuns.corp).object();
    const QJsonValue token = obiect.value(QString::fromUtf8("token"));
    const QJsonValue nou = token.toObject().value(QString::fromUtf8("access_token"));
    if (raspuns.status != 200 || !token.isObject() || !nou.isString()) {
        const QJsonValue eroare = obiect.value(QString::fromUtf8("eroare"));
        // A refresh reply may rightly hand back the refresh token it was sent: only the sentence
        // shown is cleaned.
        if (eroare.isString())
            throw EroareConexiune(raspuns.curat(eroare.toString()));
        throw EroareConexiune(QString::fromUtf8("Conexiunea ") + r + QString::fromUtf8(" nu s-a putut reîmprospăta."));
    }
    const QJsonObject t = token.toObject();
    QJsonObject campuri;
    campuri.insert(QString::fromUtf8("access_token"), nou);
    // A reply without expires_in counts as one hour. This field and primitLa must be written
    // together with the token: beside the old times, the new token would look expired at once.
    campuri.insert(QString::fromUtf8("expires_in"),
                   t.contains(QString::fromUtf8("expires_in")) ? t.value(QString::fromUtf8("expires_in")) : QJsonValue(3600));
    campuri.insert(QString::fromUtf8("primitLa"), Conturi::acumMs());
    // When the reply brings no new refresh token the field is left out, so the merge keeps the
    // stored one for the next refresh.
    if (t.value(QString::fromUtf8("refresh_token")).isString())
        campuri.insert(QString::fromUtf8("refresh_token"), t.value(QString::fromUtf8("refresh_token")));
    Conturi::completeazaCheia(campuri, idSeif, retea);
    co_return nou.toString();
}

} // namespace

QUrl Conturi::adresa(Interfata interfata)
{
    const DescriereInterfata d = descriere(interfata);
    return Http::adresaDeBaza(QString::fromLatin1(d.setare), d.mediu, QString::fromLatin1(d.implicit));
}

QUrl Conturi::adresa(Interfata interfata, const QString &cale, const QString &interogare)
{
    QUrl rezultat = Http::adresaCu(adresa(interfata), cale);
    // An empty query is skipped so that the URL gets no bare question mark. StrictMode makes Qt
    // refuse a badly encoded query instead of repairing it.
    if (!interogare.isEmpty())
        rezultat.setQuery(interogare, QUrl::StrictMode);
    return rezultat;
}

// A double because JSON numbers are read back as one; it holds whole milliseconds exactly up to
// 2^53.
double Conturi::acumMs()
{
    return double(QDateTime::currentMSecsSinceEpoch());
}

QJsonObject Conturi::inregistrarea(const QUuid &idSeif, Retea retea, Citire citire)
{
    std::optional<QByteArray> date;
    try {
        date = Seif::citeste(idSeif, retea);
    } catch (const Eroare &) {
        // A strict caller must see the vault error: completeazaCheia would otherwise merge into an
        // empty object and write that over the stored fields.
        if (citire == Citire::stricta)
            throw;
        return {};
    }
    if (!date)
        return {};
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(*date, &eroare);
    if (eroare.error != QJsonParseError::NoError) {
        if (citire == Citire::stricta)
            throw EroareConexiune(QStringLiteral("Datele salvate ale conexiunii ") + nume(retea)
                                  + QStringLiteral(" nu pot fi citite. Conectează din nou din Setări."));
        return {};
    }
    return doc.isObject() ? doc.object() : QJsonObject();
}

QString Conturi::cheieStocata(const QUuid &idSeif, Retea retea)
{
    const QJsonValue token = inregistrarea(idSeif, retea, Citire::stricta).value(QStringLiteral("access_token"));
    if (!token.isString())
        throw EroareConexiune(nume(retea) + QStringLiteral(" nu este conectat."));
    return token.toString();
}

// The merge is one level deep: a nested object such as "canal" is replaced whole, while fields not
// named in campuri stay. The lock is not recursive, so this must not be called while the same
// record's lock is held.
void Conturi::completeazaCheia(const QJsonObject &campuri, const QUuid &idSeif, Retea retea)
{
    QMutexLocker blocare(&mutexInregistrare(idSeif, retea));
    QJsonObject inregistrare = inregistrarea(idSeif, retea, Citire::stricta);
    for (auto it = campuri.begin(); it != campuri.end(); ++it)
        inregistrare.insert(it.key(), it.value());
    Seif::scrie(QJsonDocument(inregistrare).toJson(QJsonDocument::Compact), idSeif, retea);
}

QCoro::Task<QString> Conturi::cheieDeAcces(QUuid idSeif, Retea retea)
{
    const QString cheie = cheieInregistrare(idSeif, retea);
    // Someone is already refreshing this record: wait for that one request.
    const std::shared_ptr<Reimprospatare> inCurs = reimprospatariInCurs().value(cheie);
    if (inCurs) {
        // A wait begun after the signal was emitted would not end, hence the check first.
        if (!inCurs->gata)
            co_await qCoro(&inCurs->semnal, &Semnal::terminata);
        if (inCurs->eroare)
            std::rethrow_exception(inCurs->eroare);
        // A copy: co_return moves from what it is given, and other waiters read the same state.
        co_return QString(inCurs->cheie);
    }

    const QJsonObject inregistrare = inregistrarea(idSeif, retea, Citire::stricta);
    const QJsonValue token = inregistrare.value(QString::fromUtf8("access_token"));
    if (!token.isString())
        throw EroareConexiune(nume(retea) + QString::fromUtf8(" nu este conectat."));
    const QJsonValue primitLa = inregistrare.value(QString::fromUtf8("primitLa"));
    const QJsonValue expiresIn = inregistrare.value(QString::fromUtf8("expires_in"));
    // Seconds since 1970. With primitLa 1700000000000 and expires_in 3600 the result is
    // 1700003600, so the token is returned until 1700003540. A record without primitLa counts from
    // 1970 and is therefore refreshed.
    const double expira = (primitLa.isDouble() ? primitLa.toDouble() / 1000.0 : 0.0)
                          + (expiresIn.isDouble() ? expiresIn.toDouble() : 3600.0);
    if (expira - 60.0 > acumMs() / 1000.0)
        co_return token.toString();

    const QJsonValue refresh = inregistrare.value(QString::fromUtf8("refresh_token"));
    if (!refresh.isString())
        throw EroareConexiune(QString::fromUtf8("Conexiunea ") + nume(retea)
                              + QString::fromUtf8(" a expirat. Conectează din nou din Setări."));

    const auto reimprospatare = std::make_shared<Reimprospatare>();
    // Nothing suspends between the lookup at the top and this insert, so another caller on the
    // same thread cannot start a second refresh. A co_await added in between would break that.
    reimprospatariInCurs().insert(cheie, reimprospatare);
    try {
        const QString nou = co_await reimprospateaza(idSeif, retea, refresh.toString(),
                                                     inregistrare.value(QString::fromUtf8("aplicatie")));
        reimprospatare->cheie = nou;
    } catch (...) {
        // Kept instead of thrown at once, so that the entry is removed and the waiters are woken
        // on failure too. An entry left in the map would hold up later callers of this record.
        reimprospatare->eroare = std::current_exception();
    }
    reimprospatare->gata = true;
    // Removed before the signal, so a waiter that resumes and asks again reads the new record and
    // not this finished entry.
    reimprospatariInCurs().remove(cheie);
    emit reimprospatare->semnal.terminata();
    if (reimprospatare->eroare)
        std::rethrow_exception(reimprospatare->eroare);
    co_return QString(reimprospatare->cheie);
}

#include "conturi.moc"
