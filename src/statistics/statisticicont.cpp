#include "statistics/statisticicont.h"

#include "model/campanii.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/nedecodate.h"
#include "platform/textecomune.h"
#include "platform/timp.h"
#include "server/statistici.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMap>

namespace {

// Thrown by the strict field readers below when a record does not decode; never leaves this file.
struct RefuzStatisticiCont
{
};

QJsonValue valoareStatisticiCont(const QJsonObject &o, const char *cheie)
{
    return o.value(QLatin1String(cheie));
}

bool absentStatisticiCont(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = valoareStatisticiCont(o, cheie);
    return v.isUndefined() || v.isNull();
}

QString textCerutStatisticiCont(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = valoareStatisticiCont(o, cheie);
    if (!v.isString())
        throw RefuzStatisticiCont{};
    return v.toString();
}

std::optional<QString> textOptionalStatisticiCont(const QJsonObject &o, const char *cheie)
{
    if (absentStatisticiCont(o, cheie))
        return std::nullopt;
    return textCerutStatisticiCont(o, cheie);
}

qint64 intregCerutStatisticiCont(const QJsonObject &o, const char *cheie)
{
    const auto n = Json::intreg(valoareStatisticiCont(o, cheie));
    if (!n)
        throw RefuzStatisticiCont{};
    return *n;
}

QJsonArray listaCerutaStatisticiCont(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = valoareStatisticiCont(o, cheie);
    if (!v.isArray())
        throw RefuzStatisticiCont{};
    return v.toArray();
}

template <typename T>
QList<T> elementeStatisticiCont(const QJsonArray &lista)
{
    QList<T> rezultat;
    for (const QJsonValue &v : lista) {
        if (!v.isObject())
            throw RefuzStatisticiCont{};
        const std::optional<T> element = T::dinJSON(v.toObject());
        if (!element)
            throw RefuzStatisticiCont{};
        rezultat.append(*element);
    }
    return rezultat;
}

template <typename T>
QJsonArray jsonListaStatisticiCont(const QList<T> &lista)
{
    QJsonArray rezultat;
    for (const T &element : lista)
        rezultat.append(element.json());
    return rezultat;
}

QString caleUrmaritori(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(Statistici::numeFisierUrmaritori));
}

// The history as stored: day → account id → followers, and the days this version cannot decode
// as their text. None when the bytes are no object.
struct CitireUrmaritori
{
    QMap<QString, QMap<QString, qint64>> istoric;
    Nedecodate::PeChei nedecodate;
};

std::optional<CitireUrmaritori> decodeazaUrmaritori(const QByteArray &date)
{
    CitireUrmaritori citire;
    // Years of days name the same few accounts.
    TexteComune conturiCunoscute;
    const auto citesteZi = [&](const QString &zi, const std::optional<QJsonValue> &valoare) {
        citire.istoric.remove(zi);
        if (!valoare || !valoare->isObject())
            return false;
        QMap<QString, qint64> conturi;
        const QJsonObject valori = valoare->toObject();
        // The object hands its keys over in order: each goes in at the end of the map.
        for (auto cont = valori.begin(); cont != valori.end(); ++cont) {
            const auto n = Json::intreg(cont.value());
            if (!n)
                return false;
            QString id = cont.key();
            conturiCunoscute.comun(id);
            conturi.insert(conturi.cend(), id, *n);
        }
        // Days come in order, as the file keeps them.
        citire.istoric.insert(citire.istoric.cend(), zi, conturi);
        return true;
    };
    if (!Nedecodate::membri(date, 0, date.size(), citesteZi, citire.nedecodate))
        return std::nullopt;
    return citire;
}

// Keeps an undecodable history beside the file under a dated name that no earlier copy holds.
// False when it could not be kept: then nothing may replace it.
bool pastreazaUrmaritoriNedecodati(const QString &folder, const QByteArray &date, const QDateTime &moment)
{
    return Fisiere::pastreazaCopieDatata(folder, QStringLiteral(".urmaritori-nedecodat"), moment, date);
}

} // namespace

QJsonObject CifraStatistica::json() const
{
    return {{QStringLiteral("eticheta"), eticheta}, {QStringLiteral("valoare"), valoare}};
}

std::optional<CifraStatistica> CifraStatistica::dinJSON(const QJsonObject &obiect)
{
    try {
        return CifraStatistica{textCerutStatisticiCont(obiect, "eticheta"), intregCerutStatisticiCont(obiect, "valoare")};
    } catch (const RefuzStatisticiCont &) {
        return std::nullopt;
    }
}

QJsonObject ValoareZi::json() const
{
    return {{QStringLiteral("zi"), zi}, {QStringLiteral("valoare"), valoare}};
}

std::optional<ValoareZi> ValoareZi::dinJSON(const QJsonObject &obiect)
{
    try {
        return ValoareZi{textCerutStatisticiCont(obiect, "zi"), intregCerutStatisticiCont(obiect, "valoare")};
    } catch (const RefuzStatisticiCont &) {
        return std::nullopt;
    }
}

QJsonObject StatisticiCont::json() const
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("retea"), retea},
                  {QStringLiteral("cont"), cont},
                  {QStringLiteral("etichetaUrmaritori"), etichetaUrmaritori},
                  {QStringLiteral("cifre"), jsonListaStatisticiCont(cifre)},
                  {QStringLiteral("reconectare"), reconectare}};
    if (urmaritori)
        o.insert(QStringLiteral("urmaritori"), *urmaritori);
    if (serie)
        o.insert(QStringLiteral("serie"), jsonListaStatisticiCont(*serie));
    if (etichetaSerie)
        o.insert(QStringLiteral("etichetaSerie"), *etichetaSerie);
    if (nota)
        o.insert(QStringLiteral("nota"), *nota);
    if (eroare)
        o.insert(QStringLiteral("eroare"), *eroare);
    return o;
}

std::optional<StatisticiCont> StatisticiCont::dinJSON(const QJsonObject &o)
{
    try {
        StatisticiCont c;
        c.id = textCerutStatisticiCont(o, "id");
        c.retea = textCerutStatisticiCont(o, "retea");
        c.cont = textCerutStatisticiCont(o, "cont");
        if (!absentStatisticiCont(o, "urmaritori"))
            c.urmaritori = intregCerutStatisticiCont(o, "urmaritori");
        c.etichetaUrmaritori = textCerutStatisticiCont(o, "etichetaUrmaritori");
        c.cifre = elementeStatisticiCont<CifraStatistica>(listaCerutaStatisticiCont(o, "cifre"));
        if (!absentStatisticiCont(o, "serie"))
            c.serie = elementeStatisticiCont<ValoareZi>(listaCerutaStatisticiCont(o, "serie"));
        c.etichetaSerie = textOptionalStatisticiCont(o, "etichetaSerie");
        c.nota = textOptionalStatisticiCont(o, "nota");
        c.eroare = textOptionalStatisticiCont(o, "eroare");
        const QJsonValue reconectare = valoareStatisticiCont(o, "reconectare");
        if (!reconectare.isBool())
            throw RefuzStatisticiCont{};
        c.reconectare = reconectare.toBool();
        return c;
    } catch (const RefuzStatisticiCont &) {
        return std::nullopt;
    }
}

QJsonObject InstantaneuStatistici::json() const
{
    return {{QStringLiteral("data"), Timp::textIso(data)},
            {QStringLiteral("zile"), zile},
            {QStringLiteral("conturi"), jsonListaStatisticiCont(conturi)}};
}

std::optional<InstantaneuStatistici> InstantaneuStatistici::dinJSON(const QJsonObject &obiect)
{
    try {
        InstantaneuStatistici s;
        const auto data = Timp::dinIsoStrict(textCerutStatisticiCont(obiect, "data"));
        if (!data)
            return std::nullopt;
        s.data = *data;
        s.zile = intregCerutStatisticiCont(obiect, "zile");
        s.conturi = elementeStatisticiCont<StatisticiCont>(listaCerutaStatisticiCont(obiect, "conturi"));
        return s;
    } catch (const RefuzStatisticiCont &) {
        return std::nullopt;
    }
}

QString Statistici::numeFisierInstantaneu(qint64 zile)
{
    return QStringLiteral(".statistici-") + QString::number(zile) + QStringLiteral(".json");
}

void Statistici::salveazaInstantaneu(const InstantaneuStatistici &instantaneu, const QString &folder)
{
    try {
        Json::scrie(QDir(folder).filePath(numeFisierInstantaneu(instantaneu.zile)), instantaneu.json());
    } catch (const Eroare &) {
        // The write is atomic: the earlier snapshot of this period stands.
    }
    actualizeazaUrmaritori(instantaneu.conturi, instantaneu.data, folder);
}

std::optional<InstantaneuStatistici> Statistici::citesteInstantaneu(const QString &folder, qint64 zile)
{
    try {
        const std::optional<QByteArray> date =
            Fisiere::citeste(QDir(folder).filePath(numeFisierInstantaneu(zile)), Fisiere::faraLimita);
        if (!date)
            return std::nullopt;
        QJsonParseError eroare{};
        const QJsonDocument doc = QJsonDocument::fromJson(*date, &eroare);
        if (eroare.error != QJsonParseError::NoError || !doc.isObject())
            return std::nullopt;
        // An account this version cannot decode is left out, not the accounts beside it. The
        // snapshot is one reading's whole result: the next reading writes it anew.
        QJsonObject obiect = doc.object();
        if (const QJsonValue conturi = obiect.value(u"conturi"); conturi.isArray()) {
            QJsonArray citite;
            for (const QJsonValue &cont : conturi.toArray()) {
                if (cont.isObject() && StatisticiCont::dinJSON(cont.toObject()))
                    citite.append(cont);
            }
            obiect.insert(QStringLiteral("conturi"), citite);
        }
        return InstantaneuStatistici::dinJSON(obiect);
    } catch (const Eroare &) {
        return std::nullopt;
    }
}

QMap<QString, QMap<QString, qint64>> Statistici::citesteUrmaritori(const QString &folder)
{
    try {
        if (const std::optional<QByteArray> date = Fisiere::citeste(caleUrmaritori(folder), Fisiere::faraLimita))
            if (std::optional<CitireUrmaritori> citire = decodeazaUrmaritori(*date))
                return std::move(citire->istoric);
    } catch (const Eroare &) {
    }
    return {};
}

QHash<QString, QList<ValoareZi>> Statistici::urmaritoriPeConturi(const QMap<QString, QMap<QString, qint64>> &istoric)
{
    // The history's days are its keys, so each account's list comes out in day order.
    QHash<QString, QList<ValoareZi>> peConturi;
    for (auto zi = istoric.cbegin(); zi != istoric.cend(); ++zi)
        for (auto cont = zi.value().cbegin(); cont != zi.value().cend(); ++cont)
            peConturi[cont.key()].append({zi.key(), cont.value()});
    return peConturi;
}

void Statistici::actualizeazaUrmaritori(const QList<StatisticiCont> &conturi, const QDateTime &moment, const QString &folder)
{
    QMap<QString, qint64> azi;
    for (const StatisticiCont &c : conturi) {
        if (c.urmaritori)
            azi.insert(c.id, *c.urmaritori);
    }
    if (azi.isEmpty())
        return;

    const QString cale = caleUrmaritori(folder);
    // Months of history live in this one file: nothing in here waits on anything else, and every
    // writer holds the folder's lock from the read to the write.
    auto blocare = Campanii::blocheaza(cale);
    std::optional<QByteArray> date;
    try {
        date = Fisiere::citeste(cale, Fisiere::faraLimita);
    } catch (const Eroare &) {
        // A history that cannot be read now may read next time: it is not replaced.
        return;
    }
    CitireUrmaritori citire;
    if (date) {
        if (auto citit = decodeazaUrmaritori(*date))
            citire = std::move(*citit);
        else if (!pastreazaUrmaritoriNedecodati(folder, *date, moment))
            return;
    }
    // A day this version cannot decode is kept as it is, never replaced by one that knows
    // nothing of what it held.
    const QString zi = textZi(moment);
    if (citire.nedecodate.contains(zi))
        return;

    QMap<QString, qint64> &ziua = citire.istoric[zi];
    for (auto it = azi.begin(); it != azi.end(); ++it)
        ziua.insert(it.key(), it.value());

    try {
        Fisiere::scrieAtomicInBucati(cale, [&](const Fisiere::Scriere &scriere) {
            Json::InBucati json(scriere);
            json.deschideObiect();
            Nedecodate::scrieMembri(json, citire.istoric, citire.nedecodate, [](const QMap<QString, qint64> &ziua) {
                QJsonObject valori;
                for (auto cont = ziua.begin(); cont != ziua.end(); ++cont)
                    valori.insert(cont.key(), cont.value());
                return valori;
            });
            json.inchide();
        });
    } catch (const Eroare &) {
    }
}
