/*
 * Keeps the application's account on its own server: the stored session, the last record read and
 * the flags views watch. Signing in goes through the browser, trades the returned code for a
 * session, stores it, links the given businesses and refreshes the record. Requests are built by
 * `cerere` or `cerereFirma` and sent by `trimite`, which by default reports a 401 as
 * `EroareSesiune` and other refusals as `EroareConexiune`; callers use that difference to decide
 * whether to sign out. Wherever the session is stored or erased here, `setConectat` follows.
 */
#include "server/contcorvalina.h"

#include "platform/eroare.h"
#include "server/autentificareweb.h"
#include "server/demo.h"
#include "server/http.h"
#include "server/seif.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace {

const QString textNuARaspuns = QStringLiteral("Serverul nu a răspuns. Încearcă din nou.");

QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// Made on first use and kept until the process ends, so its destructor does not run during static
// teardown.
ContCorvalina &ContCorvalina::comun()
{
    static ContCorvalina *cont = new ContCorvalina();
    return *cont;
}

// The flag starts from what the vault holds, without asking the server; an expired session counts
// as connected until a request finds out.
ContCorvalina::ContCorvalina(QObject *parinte)
    : ContAplicatie(parinte)
    , m_conectat(Seif::sesiuneaCaText().has_value())
{
}

ContCorvalina::~ContCorvalina() = default;

QUrl ContCorvalina::adresaServer()
{
    return Http::adresaDeBaza(QStringLiteral("adresaServer"), "CORVALINA_SERVER", QStringLiteral("https://api.corvalina.ro"));
}

CerereServer ContCorvalina::cerere(const QString &cale, const QByteArray &metoda)
{
    CerereServer c{Http::cerereServer(Http::adresaCu(adresaServer(), cale)), metoda, {}};
    if (const auto sesiune = Seif::sesiuneaCaText())
        c.cerere.setRawHeader("X-Sesiune", sesiune->toUtf8());
    return c;
}

std::optional<CerereServer> ContCorvalina::cerereFirma(const QString &cale, const QByteArray &metoda, const QUuid &idSeif)
{
    // A vault error and an absent key give the same answer, none, and the caller skips the
    // business.
    std::optional<QByteArray> cheie;
    try {
        cheie = Seif::citesteFirma(idSeif, QStringLiteral("programare"));
    } catch (const Eroare &) {
        return std::nullopt;
    }
    if (!cheie)
        return std::nullopt;
    const QString text = QString::fromUtf8(*cheie);
    // Bytes that are not valid UTF-8 change when decoded, so the round trip differs and the key is
    // refused rather than sent altered.
    if (text.toUtf8() != *cheie)
        return std::nullopt;
    // Built on `cerere`, so the session goes along with the business's key when there is one.
    CerereServer c = cerere(cale, metoda);
    c.cerere.setRawHeader("X-Firma", idText(idSeif).toLatin1());
    c.cerere.setRawHeader("Authorization", "Bearer " + text.toUtf8());
    return c;
}

std::optional<QString> ContCorvalina::textEroare(const QByteArray &corp)
{
    const QJsonDocument doc = QJsonDocument::fromJson(corp);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue eroare = doc.object().value(QStringLiteral("eroare"));
    if (!eroare.isString())
        return std::nullopt;
    return eroare.toString();
}

QCoro::Task<QByteArray> ContCorvalina::trimite(CerereServer c, bool cu401)
{
    const Http::Raspuns raspuns = co_await Http::trimite(c.cerere, c.metoda, c.corp);
    // With `cu401` false, a 401 is reported like any other refusal, with the server's sentence.
    if (cu401 && raspuns.status == 401)
        throw EroareSesiune();
    // The jobs' per-network outcomes come back through here and end in notifications and logs.
    if (raspuns.status >= 200 && raspuns.status <= 299)
        co_return raspuns.corpCurat();
    // A body without a readable `eroare` falls back to the general sentence.
    throw EroareConexiune(raspuns.curat(textEroare(raspuns.corp).value_or(textNuARaspuns)));
}

QCoro::Task<QByteArray> ContCorvalina::trimiteJson(QString cale, QJsonObject obiect, bool cuSesiune)
{
    // Without `cuSesiune` the session header is left out even when a session is stored, as the
    // sign-in exchange needs.
    CerereServer c = cuSesiune ? cerere(cale, "POST")
                               : CerereServer{Http::cerereServer(Http::adresaCu(adresaServer(), cale)), "POST", {}};
    c.metoda = "POST";
    c.cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    c.corp = QJsonDocument(obiect).toJson(QJsonDocument::Compact);
    co_return co_await trimite(std::move(c));
}

void ContCorvalina::setProblema(const QString &problema)
{
    // Qt treats null and empty texts as equal, but here null means nothing to show, so nullness is
    // compared separately.
    if (problema.isNull() == m_problema.isNull() && problema == m_problema)
        return;
    m_problema = problema;
    emit problemaChanged();
}

void ContCorvalina::setSeLogheaza(bool valoare)
{
    if (valoare == m_seLogheaza)
        return;
    m_seLogheaza = valoare;
    emit seLogheazaChanged();
}

void ContCorvalina::setStare(const std::optional<Stare> &stare)
{
    if (stare == m_stare)
        return;
    m_stare = stare;
    emit stareChanged();
}

std::optional<ContCorvalina::Stare> ContCorvalina::stareDin(const QByteArray &corp)
{
    const QJsonDocument document = QJsonDocument::fromJson(corp);
    if (!document.isObject())
        return std::nullopt;
    Stare stare;
    // An object without a text `email` still gives a record, with that field left at its default.
    const QJsonValue email = document.object().value(QLatin1String("email"));
    if (email.isString())
        stare.email = email.toString();
    return stare;
}

void ContCorvalina::setConectat(bool valoare)
{
    if (valoare == m_conectat)
        return;
    m_conectat = valoare;
    emit conectatChanged();
}

QCoro::Task<QUrl> ContCorvalina::autentifica(QUrl start, QString stare)
{
    // The older window's wait must still end (as a cancellation) before its object goes, or its
    // flow would hang for good.
    if (m_sesiuneWeb) {
        m_sesiuneWeb->anuleaza();
        // Deferred, because the cancelled flow may still resume and read from this object.
        m_sesiuneWeb->deleteLater();
    }
    m_sesiuneWeb = new FereastraWeb(this);
    FereastraWeb::Texte texte;
    texte.esecPornire = QString::fromUtf8("Browserul nu a putut fi deschis.");
    texte.rezultatGol = QString::fromUtf8("Logarea nu a reușit.");
    texte.asteptare = QString::fromUtf8("Continuă logarea în browser. Fereastra se închide singură când ai terminat.");
    co_return co_await m_sesiuneWeb->autentifica(start, stare, true, texte);
}

QCoro::Task<> ContCorvalina::intraCuApple(QList<QUuid> firme)
{
    setProblema(QString());
    // From here every way out must lower the flag again, or the sign-in would seem to go on
    // forever.
    setSeLogheaza(true);
    try {
        const QString verificator = AutentificareWeb::verificatorNou();
        const QString stare = AutentificareWeb::stareNoua();
        QUrl start = Http::adresaCu(adresaServer(), QString::fromUtf8("cont/apple/start"));
        QUrlQuery interogare;
        interogare.addQueryItem(QString::fromUtf8("stare"), stare);
        interogare.addQueryItem(QString::fromUtf8("provocare"), AutentificareWeb::provocare(verificator));
        start.setQuery(interogare);

        const QUrl callback = co_await autentifica(start, stare);
        const auto valori = AutentificareWeb::valoriCallback(callback);
        // An error from the server takes precedence over a code in the same callback.
        if (valori.contains(QString::fromUtf8("eroare")))
            throw EroareConexiune(valori.value(QString::fromUtf8("eroare")));
        if (!valori.contains(QString::fromUtf8("preluare")))
            throw EroareConexiune(QString::fromUtf8("Serverul nu a trimis logarea. Încearcă din nou."));

        // The code is sent with the verifier whose challenge went into the start address; the two
        // must belong to the same attempt.
        QJsonObject schimb;
        schimb.insert(QString::fromUtf8("preluare"), valori.value(QString::fromUtf8("preluare")));
        schimb.insert(QString::fromUtf8("verificator"), verificator);
        const QByteArray corp = co_await trimiteJson(QString::fromUtf8("cont/preluare"), schimb, false);
        const QJsonDocument doc = QJsonDocument::fromJson(corp);
        const QJsonValue sesiune = doc.object().value(QString::fromUtf8("sesiune"));
        if (!doc.isObject() || !sesiune.isString())
            throw EroareConexiune(QString::fromUtf8("Serverul a trimis o logare pe care aplicația nu o înțelege."));
        // Stored before the flag rises, since whoever reacts to `conectatChanged` may send a
        // request that reads the session from the vault.
        Seif::scrieSesiunea(sesiune.toString().toUtf8());
        setConectat(true);
    } catch (const Anulare &) {
        // A cancellation is the user's choice, so no sentence is shown.
        setSeLogheaza(false);
        co_return;
    } catch (const std::exception &e) {
        // The `::` is needed: the class's own `textEroare`, which takes a reply body, hides the
        // free function.
        setProblema(::textEroare(e));
        setSeLogheaza(false);
        co_return;
    }
    // The sign-in already stands at this point. Linking deals with its own failures, and the flag
    // stays up until it and the refresh are done.
    co_await legaFirmele(firme);
    setSeLogheaza(false);
}

QCoro::Task<> ContCorvalina::reimprospateaza()
{
    if (!m_conectat)
        co_return;
    try {
        CerereServer c = cerere(QString::fromUtf8("cont"), "GET");
        const QByteArray corp = co_await trimite(std::move(c));
        // An unreadable record is ignored like any other failure: the last one read stays.
        if (const std::optional<Stare> citita = stareDin(corp))
            setStare(citita);
    } catch (const EroareSesiune &) {
        // Only a 401 signs out; other failures, such as a lost connection, keep both the session
        // and the last record. The vault is cleared first, so listeners no longer find the
        // session.
        Seif::stergeSesiunea();
        setStare(std::nullopt);
        setConectat(false);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> ContCorvalina::legaFirmele(QList<QUuid> firme)
{
    if (!Demo::esteDemo()) {
        for (const QUuid &id : firme) {
            const auto c = cerereFirma(QString::fromUtf8("cont/firma"), "POST", id);
            if (!c)
                continue;
            // Handled per business, so one failure does not stop the rest. The first handler that
            // fits is taken, hence the silent cases stand before the one that shows a sentence.
            try {
                co_await trimite(*c);
            } catch (const EroareSesiune &) {
            } catch (const Http::EroareTransport &) {
                // No connection says nothing about the business; only the server's words are shown.
            } catch (const EroareConexiune &e) {
                // Compared word for word with the server's sentence; if its wording changed there,
                // the text would be shown to the user.
                if (e.errorDescription() != QString::fromUtf8("Firma nu este recunoscută."))
                    setProblema(e.errorDescription());
            } catch (const std::exception &) {
            }
        }
    }
    // Runs in the demo too. A session refused during linking was passed over in silence; a 401
    // here signs out.
    co_await reimprospateaza();
}

QCoro::Task<> ContCorvalina::iesiDinCont()
{
    // Built while the session is still in the vault, because `cerere` reads it from there.
    CerereServer c = cerere(QString::fromUtf8("cont/iesire"), "POST");
    c.cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    c.corp = "{}";
    try {
        co_await trimite(std::move(c));
    } catch (const std::exception &) {
    }
    // Reached whatever the server answered, so signing out also works without a connection.
    Seif::stergeSesiunea();
    setStare(std::nullopt);
    setConectat(false);
}

QCoro::Task<bool> ContCorvalina::stergeContul(QList<QUuid> firme)
{
    setProblema(QString());
    if (Demo::esteDemo())
        co_return false;
    try {
        co_await trimite(cerere(QString::fromUtf8("cont"), "DELETE"));
    } catch (const EroareSesiune &) {
        // The server never saw a valid session, so nothing was deleted there: sign out here and
        // keep the businesses' keys, which still belong to the account.
        Seif::stergeSesiunea();
        setStare(std::nullopt);
        setConectat(false);
        setProblema(QString::fromUtf8("Sesiunea expirase, așa că contul nu a fost șters. Intră din nou în cont și încearcă iar."));
        co_return false;
    } catch (const std::exception &e) {
        // Session, record and keys all stay, so the deletion can be tried again.
        setProblema(::textEroare(e));
        co_return false;
    }
    // The keys go only once the server has confirmed the deletion. Erased earlier, they would be
    // lost if the request then failed.
    for (const QUuid &id : firme)
        Seif::stergeCheiaFirmei(id, QString::fromUtf8("programare"));
    Seif::stergeSesiunea();
    setStare(std::nullopt);
    setConectat(false);
    co_return true;
}

#include "moc_contcorvalina.cpp"
