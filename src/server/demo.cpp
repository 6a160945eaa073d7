#include "server/demo.h"

#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/setari.h"
#include "server/http.h"
#include "server/serverdemo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

QString Demo::textFaraTrimitere()
{
    return QStringLiteral("În versiunea demo nu se trimite nimic pe internet.");
}

bool Demo::esteDemo()
{
    static const bool demo = Aplicatie::esteIdentificatorDemo(Aplicatie::identificator());
    return demo;
}

QString Demo::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Corvalina Dezido Demo");
}

QString Demo::comanda()
{
    return Aplicatie::identificator() + QStringLiteral(".demo.comanda");
}

void Demo::porneste()
{
    if (!esteDemo())
        return;
    QDir().mkpath(folder());
    static ServerDemo *server = new ServerDemo();
    Http::folosesteManager(server);
    const QString principal = folder() + QStringLiteral("/Folder principal");
    QDir().mkpath(principal);
    Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
}

QString Demo::caleDepozit()
{
    if (esteDemo())
        return folder() + QStringLiteral("/demo.store");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/")
           + Aplicatie::identificatorDate() + QStringLiteral("/firme.sqlite");
}

namespace {

const QRegularExpression &formaZiDemo()
{
    static const QRegularExpression forma(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return forma;
}

const QRegularExpression &formaMomentDemo()
{
    static const QRegularExpression forma(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?(Z|[+-]\\d{2}:\\d{2})$"));
    return forma;
}

// The server's moments, in milliseconds since 1970.
bool esteCheieMilisecundeDemo(const QString &cheie)
{
    static const QSet<QString> chei{QStringLiteral("cand"),        QStringLiteral("conectatLa"), QStringLiteral("expiraLa"),
                                    QStringLiteral("verificatLa"), QStringLiteral("primitLa"),   QStringLiteral("prelungitLa")};
    return chei.contains(cheie);
}

// How far the shipped data moves: every moment by `ms`, every day without an hour by `zile`
// (the days between the shipped day and the day of installing, on the local calendar).
struct DeplasareDemo
{
    qint64 ms = 0;
    qint64 zile = 0;
};

const QRegularExpression &formaOraDemo()
{
    static const QRegularExpression forma(QStringLiteral("^\\d{2}:\\d{2}$"));
    return forma;
}

// The shipped posts' hours are Romanian wall time, while the jobs and every other moment are
// instants. (A zone database without Bucharest falls back to its winter offset, which is what
// the shipped days use.)
QTimeZone zonaOrelorDemo()
{
    const QTimeZone bucuresti(QByteArrayLiteral("Europe/Bucharest"));
    return bucuresti.isValid() ? bucuresti : QTimeZone(2 * 3600);
}

// A campaign post's day and "HH:mm" hour moved as the one Romanian moment they name, and written
// on the machine's own clock, which is how the application reads them: a post then stays at its
// job's moment whatever the machine's time zone.
std::optional<std::pair<QString, QString>> mutaZiSiOraDemo(const QString &zi, const QString &ora, qint64 ms)
{
    const QDate data = QDate::fromString(zi, Qt::ISODate);
    const QTime timp = QTime::fromString(ora, QStringLiteral("HH:mm"));
    if (!data.isValid() || !timp.isValid())
        return std::nullopt;
    const QDateTime mutat = QDateTime(data, timp, zonaOrelorDemo()).addMSecs(ms).toLocalTime();
    return std::pair{mutat.date().toString(Qt::ISODate), QLocale::c().toString(mutat.time(), QStringLiteral("HH:mm"))};
}

// A campaign's days move by whole days, its posts by the instant they name, which on a clock far
// from Romania's can carry a first or last post across midnight: the campaign then stretches to
// hold every one of its posts, as a campaign file always does.
void cuprindePostarileDemo(QJsonObject &campanie)
{
    const QDate inceput = QDate::fromString(campanie.value(QStringLiteral("inceput")).toString(), Qt::ISODate);
    const QDate sfarsit = QDate::fromString(campanie.value(QStringLiteral("sfarsit")).toString(), Qt::ISODate);
    if (!inceput.isValid() || !sfarsit.isValid())
        return;
    QDate primul = inceput, ultimul = sfarsit;
    for (const QJsonValue &p : campanie.value(QStringLiteral("postari")).toArray()) {
        const QDate zi = QDate::fromString(p.toObject().value(QStringLiteral("data")).toString(), Qt::ISODate);
        if (zi.isValid()) {
            primul = std::min(primul, zi);
            ultimul = std::max(ultimul, zi);
        }
    }
    campanie.insert(QStringLiteral("inceput"), primul.toString(Qt::ISODate));
    campanie.insert(QStringLiteral("sfarsit"), ultimul.toString(Qt::ISODate));
}

// Moves every date of a shipped JSON value: ISO 8601 moments and the server's millisecond moments
// by the same span, a campaign post's "data" with its "ora" as one moment, and days without an hour
// ("yyyy-MM-dd", values and keys alike) by whole days.
QJsonValue mutaDateleDemo(const QJsonValue &valoare, const DeplasareDemo &d, const QString &cheie)
{
    if (valoare.isObject()) {
        QJsonObject mutat;
        const QJsonObject o = valoare.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            QString nume = it.key();
            if (formaZiDemo().match(nume).hasMatch()) {
                const QDate zi = QDate::fromString(nume, Qt::ISODate);
                if (zi.isValid())
                    nume = zi.addDays(d.zile).toString(Qt::ISODate);
            }
            mutat.insert(nume, mutaDateleDemo(it.value(), d, it.key()));
        }
        const QString data = o.value(QStringLiteral("data")).toString();
        const QString ora = o.value(QStringLiteral("ora")).toString();
        if (formaZiDemo().match(data).hasMatch() && formaOraDemo().match(ora).hasMatch()) {
            if (const auto zisiOra = mutaZiSiOraDemo(data, ora, d.ms)) {
                mutat.insert(QStringLiteral("data"), zisiOra->first);
                mutat.insert(QStringLiteral("ora"), zisiOra->second);
            }
        }
        if (mutat.value(QStringLiteral("postari")).isArray())
            cuprindePostarileDemo(mutat);
        return mutat;
    }
    if (valoare.isArray()) {
        QJsonArray mutat;
        for (const QJsonValue &v : valoare.toArray())
            mutat.append(mutaDateleDemo(v, d, cheie));
        return mutat;
    }
    if (valoare.isString()) {
        const QString text = valoare.toString();
        if (formaZiDemo().match(text).hasMatch()) {
            const QDate zi = QDate::fromString(text, Qt::ISODate);
            return zi.isValid() ? QJsonValue(zi.addDays(d.zile).toString(Qt::ISODate)) : valoare;
        }
        if (formaMomentDemo().match(text).hasMatch()) {
            const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!moment.isValid())
                return valoare;
            const QDateTime mutat = moment.addMSecs(d.ms);
            const QDateTime inapoi = text.endsWith(QLatin1Char('Z')) ? mutat.toUTC() : mutat.toOffsetFromUtc(moment.offsetFromUtc());
            return inapoi.toString(text.contains(QLatin1Char('.')) ? Qt::ISODateWithMs : Qt::ISODate);
        }
        return valoare;
    }
    if (valoare.isDouble() && esteCheieMilisecundeDemo(cheie)) {
        const std::optional<qint64> ms = Json::intreg(valoare);
        return ms ? QJsonValue(*ms + d.ms) : valoare;
    }
    return valoare;
}

// The shipped data describes one moment: the one its job in progress started. It is moved to
// `acum` (to the quarter hour before it, so that posts keep hours a person would choose), and
// everything else with it, so that what was posted, due, read or about to expire then is so now.
DeplasareDemo deplasareDemo(const QString &sursa, const QDateTime &acum)
{
    std::optional<qint64> inceput;
    QDirIterator it(sursa + QStringLiteral("/server"), {QStringLiteral("programari_*.json")}, QDir::Files);
    while (it.hasNext()) {
        QFile fisier(it.next());
        if (!fisier.open(QIODevice::ReadOnly))
            continue;
        for (const QJsonValue &p : QJsonDocument::fromJson(fisier.readAll()).object().value(QStringLiteral("programari")).toArray()) {
            const QJsonObject o = p.toObject();
            const std::optional<qint64> cand = Json::intreg(o.value(QStringLiteral("cand")));
            if (o.value(QStringLiteral("stare")).toString() == QLatin1String("in_curs") && cand)
                inceput = inceput ? std::max(*inceput, *cand) : *cand;
        }
    }
    if (!inceput)
        return {};
    constexpr qint64 sfertMs = 15 * 60 * 1000;
    const qint64 pana = acum.toMSecsSinceEpoch() - *inceput;
    DeplasareDemo d;
    d.ms = (pana >= 0 ? pana : pana - (sfertMs - 1)) / sfertMs * sfertMs;
    d.zile = QDateTime::fromMSecsSinceEpoch(*inceput).toLocalTime().date().daysTo(acum.toLocalTime().date());
    return d;
}

// A shipped JSON file moved to the moment of installing.
QByteArray dateazaFisierDemo(const QByteArray &continut, const DeplasareDemo &d)
{
    QJsonParseError eroare;
    const QJsonDocument document = QJsonDocument::fromJson(continut, &eroare);
    if (eroare.error != QJsonParseError::NoError || (d.ms == 0 && d.zile == 0))
        return continut;
    const QJsonValue radacina = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return Json::text(mutaDateleDemo(radacina, d, QString()));
}

// The demo vault with its key records (JSON held in text) moved the same way: a token received a
// few days before the shipped moment stays a few days old.
QByteArray dateazaSeifulDemo(const QByteArray &continut, const DeplasareDemo &d)
{
    const QJsonObject seif = QJsonDocument::fromJson(continut).object();
    if (seif.isEmpty() || (d.ms == 0 && d.zile == 0))
        return continut;
    QJsonObject mutat;
    for (auto it = seif.begin(); it != seif.end(); ++it) {
        const QJsonDocument inregistrare = QJsonDocument::fromJson(it.value().toString().toUtf8());
        if (!it.value().isString() || !inregistrare.isObject()) {
            mutat.insert(it.key(), it.value());
            continue;
        }
        const QJsonValue datat = mutaDateleDemo(inregistrare.object(), d, QString());
        mutat.insert(it.key(), QString::fromUtf8(QJsonDocument(datat.toObject()).toJson(QJsonDocument::Compact)));
    }
    return Json::text(mutat);
}

} // namespace

void Demo::instaleazaDate(const QString &sursa, const QDateTime &acum)
{
    if (!esteDemo() || QFile::exists(folder() + QStringLiteral("/firme.json")))
        return;
    const QDir radacina(sursa);
    const DeplasareDemo deplasare = deplasareDemo(sursa, acum);
    QDirIterator it(sursa, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cale = it.next();
        const QString relativa = radacina.relativeFilePath(cale);
        const QString tinta = folder() + QLatin1Char('/') + relativa;
        if (relativa.startsWith(QLatin1String("..")) || QFile::exists(tinta) || !Fisiere::esteInauntru(tinta, folder()))
            continue;
        QDir().mkpath(QFileInfo(tinta).path());
        QFile fisier(cale);
        if (!fisier.open(QIODevice::ReadOnly))
            continue;
        try {
            if (relativa == QLatin1String("seif.json")) {
                Fisiere::scrieAtomicSecret(tinta, dateazaSeifulDemo(fisier.readAll(), deplasare));
            } else if (relativa.endsWith(QLatin1String(".json"))) {
                Fisiere::scrieAtomic(tinta, dateazaFisierDemo(fisier.readAll(), deplasare));
            } else {
                Fisiere::scrieAtomic(tinta, fisier.readAll());
            }
        } catch (const Eroare &) {
        }
    }
}

bool Demo::esteNumeSimpluDeFolder(const QString &nume)
{
    return !nume.trimmed().isEmpty() && nume != QLatin1String(".") && nume != QLatin1String("..")
           && !nume.contains(QLatin1Char('/')) && !nume.contains(QLatin1Char('\\')) && !nume.contains(QChar(0));
}

void Demo::incarcaFirme(DepozitFirme &depozit, int numarExistent)
{
    if (!esteDemo() || numarExistent != 0)
        return;
    std::optional<QByteArray> date;
    try {
        date = Fisiere::citeste(folder() + QStringLiteral("/firme.json"));
    } catch (const Eroare &) {
        return;
    }
    if (!date)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(*date);
    if (!doc.isArray())
        return;
    const QJsonArray lista = doc.array();
    for (const QJsonValue &v : lista) {
        if (!v.isObject())
            return;
    }
    for (const QJsonValue &v : lista) {
        const QJsonObject o = v.toObject();
        const QJsonValue nume = o.value(QStringLiteral("nume"));
        const QJsonValue id = o.value(QStringLiteral("id"));
        if (!nume.isString() || !id.isString())
            continue;
        const QUuid uuid = QUuid::fromString(id.toString());
        if (uuid.isNull())
            continue;
        const QJsonValue numeFolder = o.value(QStringLiteral("folder"));
        if (numeFolder.isString() && !esteNumeSimpluDeFolder(numeFolder.toString()))
            continue;
        QStringList retele;
        for (const QJsonValue &r : o.value(QStringLiteral("retele")).toArray())
            retele << r.toString();
        auto *firma = new Firma(nume.toString(), reteleDin(retele), uuid);
        firma->setPersoanaFizica(o.value(QStringLiteral("persoanaFizica")).toBool(false));
        if (numeFolder.isString())
            firma->setNumeFolder(numeFolder.toString());
        depozit.insereaza(firma);
        try {
            Foldere::pregatesteFolderFirma(*firma);
        } catch (const std::exception &) {
            // A demo without its main folder still opens; the root view prepares it again.
        }
    }
}
