/*
 * Two stores sit behind one set of account names. The Seif functions build an account text from a
 * business UUID and a network or key name, then pass it to one of three helpers, which pick the
 * desktop's secret store or, in the demo build, the SeifDemo file. SeifDemo reads and rewrites one
 * JSON object under a single mutex and keeps the last parsed object for as long as the file's
 * version stays the same. Each write goes through the whole object and saves it in the tagged
 * form, so reading has to understand both tagged and untagged files.
 */
#include "server/seif.h"

#include "platform/aplicatie.h"
#include "platform/depozitsecrete.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "server/demo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringDecoder>

#include <sys/stat.h>
#include <ctime>

namespace {

// Stateless mode makes a sequence cut off at the end count as an error too, so a lone 0xC3 is not
// taken for text.
bool esteUtf8(const QByteArray &date)
{
    QStringDecoder decodor(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: the conversion runs only when its result becomes a QString, so
    // without this variable hasError() would have nothing to report.
    const QString text = decodor.decode(date);
    Q_UNUSED(text);
    return !decodor.hasError();
}

QString serviciu()
{
    return Aplicatie::identificatorDate();
}

std::optional<QByteArray> citesteCont(const QString &cont)
{
    if (Demo::esteDemo())
        return SeifDemo::citeste(cont);
    return DepozitSecrete::citeste(serviciu(), cont);
}

void scrieCont(const QString &cont, const QByteArray &date)
{
    if (Demo::esteDemo()) {
        SeifDemo::scrie(cont, date);
        return;
    }
    DepozitSecrete::scrie(serviciu(), cont, date);
}

void stergeCont(const QString &cont)
{
    if (Demo::esteDemo()) {
        SeifDemo::scrie(cont, std::nullopt);
        return;
    }
    DepozitSecrete::sterge(serviciu(), cont);
}

} // namespace

// The UUID is put in upper case because toString() gives lower case and the account text must
// match letter for letter between writing, reading and deleting. Changing this form would orphan
// the items already stored.
QString Seif::contRetea(const QUuid &idSeif, Retea retea)
{
    return idSeif.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('.') + rawValue(retea);
}

QString Seif::contFirma(const QUuid &idSeif, const QString &nume)
{
    return idSeif.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('.') + nume;
}

QString Seif::contSesiune()
{
    return QStringLiteral("cont.sesiune");
}

std::optional<QByteArray> Seif::citeste(const QUuid &idSeif, Retea retea)
{
    return citesteCont(contRetea(idSeif, retea));
}

void Seif::scrie(const QByteArray &date, const QUuid &idSeif, Retea retea)
{
    scrieCont(contRetea(idSeif, retea), date);
}

std::optional<QByteArray> Seif::citesteFirma(const QUuid &idSeif, const QString &nume)
{
    return citesteCont(contFirma(idSeif, nume));
}

void Seif::scrieFirma(const QByteArray &date, const QUuid &idSeif, const QString &nume)
{
    scrieCont(contFirma(idSeif, nume), date);
}

std::optional<QByteArray> Seif::citesteSesiunea()
{
    return citesteCont(contSesiune());
}

// A failed deletion is swallowed by stergeSesiunea(), so the new session is still written; a
// failure of that write does reach the caller.
void Seif::scrieSesiunea(const QByteArray &date)
{
    stergeSesiunea();
    scrieCont(contSesiune(), date);
}

void Seif::sterge(const QUuid &idSeif, Retea retea)
{
    stergeCont(contRetea(idSeif, retea));
}

void Seif::stergeFirma(const QUuid &idSeif)
{
    for (Retea retea : toateRetelele())
        stergeCont(contRetea(idSeif, retea));
}

void Seif::stergeSesiunea()
{
    try {
        stergeCont(contSesiune());
    } catch (const Eroare &) {
    }
}

void Seif::stergeCheiaFirmei(const QUuid &idSeif, const QString &nume)
{
    if (Demo::esteDemo())
        return;
    try {
        DepozitSecrete::sterge(serviciu(), contFirma(idSeif, nume));
    } catch (const Eroare &) {
    }
}

std::optional<QString> Seif::sesiuneaCaText()
{
    try {
        const auto date = citesteSesiunea();
        if (!date || !esteUtf8(*date))
            return std::nullopt;
        return QString::fromUtf8(*date);
    } catch (const Eroare &) {
        return std::nullopt;
    }
}

// ---- demo file vault ----

namespace {

const QString cheieFormat = QStringLiteral("_format");
constexpr int formatCuEtichete = 2;

// The mutex is not recursive: SeifDemo::citeste and SeifDemo::scrie take it once, and the helpers
// they call must not lock it again.
QMutex &mutexFisier()
{
    static QMutex m;
    return m;
}

// The file's object; an empty one when there is no file. None when a file is there but cannot be
// read or is not a JSON object: such a file is never written over, since that would lose every
// token and the session in it.
std::optional<QJsonObject> citesteObiectDinFisier(const QString &cale)
{
    try {
        const auto date = Fisiere::citeste(cale);
        if (!date)
            return QJsonObject();
        const QJsonDocument doc = QJsonDocument::fromJson(*date);
        if (!doc.isObject())
            return std::nullopt;
        return doc.object();
    } catch (const Eroare &) {
        return std::nullopt;
    }
}

struct ObiectCitit {
    QString cale;
    std::optional<Fisiere::Versiune> versiune;
    std::optional<QJsonObject> obiect;
};

ObiectCitit &ultimaCitire()
{
    static ObiectCitit citit;
    return citit;
}

// Every card of the settings asks for its network's entry: the file is parsed again only when it
// has changed since the last read. Called with the file's mutex held.
std::optional<QJsonObject> citesteObiect()
{
    ObiectCitit &citit = ultimaCitire();
    const QString cale = SeifDemo::cale();
    const std::optional<Fisiere::Versiune> versiune = Fisiere::versiune(cale);
    // The kept result may itself be "none", so a file that could not be parsed is not parsed again
    // until it changes.
    if (versiune && citit.versiune && citit.cale == cale && *versiune == *citit.versiune)
        return citit.obiect;
    std::optional<QJsonObject> obiect = citesteObiectDinFisier(cale);
    // Kept only when the file did not change while being read and its times lie well in the past.
    const std::optional<Fisiere::Versiune> dupa = Fisiere::versiune(cale);
    if (versiune && dupa && *versiune == *dupa && versiune->asezata()) {
        citit = ObiectCitit{cale, versiune, obiect};
    } else {
        citit.versiune.reset();
    }
    return obiect;
}

// Turns one stored entry back into bytes, or none when its form is not understood. `cuEtichete`
// matters only for strings: in a tagged file they are plain text, in an untagged one they may be
// Base64.
std::optional<QByteArray> valoareDin(const QJsonValue &v, bool cuEtichete)
{
    if (v.isObject()) {
        const QJsonValue b = v.toObject().value(QStringLiteral("base64"));
        if (!b.isString())
            return std::nullopt;
        auto rezultat = QByteArray::fromBase64Encoding(b.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!rezultat)
            return std::nullopt;
        return *rezultat;
    }
    if (!v.isString())
        return std::nullopt;
    const QString text = v.toString();
    if (!cuEtichete) {
        auto decodat = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // In an untagged file "/w==" decodes to the byte 0xFF, which is not UTF-8, so it is read
        // as bytes; "YWJj" decodes to "abc", so it stays the text "YWJj". The comparison with the
        // re-encoded form keeps as text a string that merely resembles Base64, such as "/w"
        // without its padding.
        if (decodat && !text.isEmpty() && text.toLatin1() == decodat.decoded.toBase64() && !esteUtf8(*decodat))
            return *decodat;
    }
    return text.toUtf8();
}

QJsonValue valoarePentru(const QByteArray &date)
{
    if (esteUtf8(date))
        return QString::fromUtf8(date);
    return QJsonObject{{QStringLiteral("base64"), QString::fromLatin1(date.toBase64())}};
}

} // namespace

QString SeifDemo::cale()
{
    return Demo::folder() + QStringLiteral("/seif.json");
}

std::optional<QByteArray> SeifDemo::citeste(const QString &cont)
{
    QMutexLocker blocare(&mutexFisier());
    // For a read, a file that cannot be parsed looks the same as an empty one; scrie() must tell
    // the two apart and refuses instead.
    const QJsonObject obiect = citesteObiect().value_or(QJsonObject());
    // A missing mark gives 0 here, which selects the untagged rules.
    const bool cuEtichete = obiect.value(cheieFormat).toInt() == formatCuEtichete;
    if (!obiect.contains(cont) || cont == cheieFormat)
        return std::nullopt;
    return valoareDin(obiect.value(cont), cuEtichete);
}

// The lock covers reading, changing and saving, so two writers in this process cannot drop each
// other's entries. Empty bytes are still a value and are stored as an empty string; only a missing
// `date` removes the entry.
void SeifDemo::scrie(const QString &cont, const std::optional<QByteArray> &date)
{
    if (cont == cheieFormat)
        return;
    QMutexLocker blocare(&mutexFisier());
    const std::optional<QJsonObject> citit = citesteObiect();
    if (!citit)
        throw EroareSeif(0, QStringLiteral("fișierul „seif.json” nu poate fi citit, așa că nu a fost schimbat."));
    const QJsonObject &vechi = *citit;
    const bool cuEtichete = vechi.value(cheieFormat).toInt() == formatCuEtichete;
    // Rewritten whole in the tagged form, so an untagged file's entries keep their meaning. An entry
    // this vault cannot read stays as it was.
    QJsonObject nou;
    for (auto it = vechi.begin(); it != vechi.end(); ++it) {
        if (it.key() == cheieFormat)
            continue;
        // An untagged "/w==" is read as the byte 0xFF and goes back as {"base64": "/w=="}, so it
        // means the same once the file carries the mark.
        if (auto valoare = valoareDin(it.value(), cuEtichete))
            nou.insert(it.key(), valoarePentru(*valoare));
        else
            nou.insert(it.key(), it.value());
    }
    if (date)
        nou.insert(cont, valoarePentru(*date));
    else
        nou.remove(cont);
    // The mark must go in with the converted entries: without it the next read would apply the
    // Base64 guess to strings that are plain text.
    nou.insert(cheieFormat, formatCuEtichete);
    // The kept object is dropped before the write, so that the next read goes to the disk whether
    // the write succeeds or throws.
    ultimaCitire() = {};
    try {
        QDir().mkpath(Demo::folder());
        Json::scrieSecret(cale(), nou);
    } catch (const Eroare &e) {
        // A token the user thinks is kept must not be lost in silence.
        throw EroareSeif(0, e.errorDescription());
    }
}
