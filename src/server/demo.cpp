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
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <functional>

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

// Whole days that bring a moment to the latest same wall-clock time not after `acum`.
qint64 zilePanaLaMomentDemo(const QDateTime &moment, const QDateTime &acum)
{
    const QDateTime local = moment.toLocalTime();
    const QDateTime pana = acum.toLocalTime();
    qint64 zile = local.date().daysTo(pana.date());
    if (local.time() > pana.time())
        --zile;
    return zile;
}

// Moves every date of a shipped JSON value by `zile` days, wall-clock times kept: days
// ("yyyy-MM-dd", values and keys alike), ISO 8601 moments and the server's millisecond moments.
// `vazut` hears, for each one, how many days would bring it to `acum` at most.
QJsonValue mutaDateleDemo(const QJsonValue &valoare, qint64 zile, const QString &cheie, const QDateTime &acum,
                          const std::function<void(qint64)> &vazut)
{
    if (valoare.isObject()) {
        QJsonObject mutat;
        const QJsonObject o = valoare.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            QString nume = it.key();
            if (formaZiDemo().match(nume).hasMatch()) {
                const QDate zi = QDate::fromString(nume, Qt::ISODate);
                if (zi.isValid()) {
                    vazut(zi.daysTo(acum.toLocalTime().date()));
                    nume = zi.addDays(zile).toString(Qt::ISODate);
                }
            }
            mutat.insert(nume, mutaDateleDemo(it.value(), zile, it.key(), acum, vazut));
        }
        return mutat;
    }
    if (valoare.isArray()) {
        QJsonArray mutat;
        for (const QJsonValue &v : valoare.toArray())
            mutat.append(mutaDateleDemo(v, zile, cheie, acum, vazut));
        return mutat;
    }
    if (valoare.isString()) {
        const QString text = valoare.toString();
        if (formaZiDemo().match(text).hasMatch()) {
            const QDate zi = QDate::fromString(text, Qt::ISODate);
            if (!zi.isValid())
                return valoare;
            vazut(zi.daysTo(acum.toLocalTime().date()));
            return zi.addDays(zile).toString(Qt::ISODate);
        }
        if (formaMomentDemo().match(text).hasMatch()) {
            const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!moment.isValid())
                return valoare;
            vazut(zilePanaLaMomentDemo(moment, acum));
            const QDateTime local = moment.toLocalTime().addDays(zile);
            const QDateTime inapoi = text.endsWith(QLatin1Char('Z')) ? local.toUTC() : local.toOffsetFromUtc(moment.offsetFromUtc());
            return inapoi.toString(text.contains(QLatin1Char('.')) ? Qt::ISODateWithMs : Qt::ISODate);
        }
        return valoare;
    }
    if (valoare.isDouble() && esteCheieMilisecundeDemo(cheie)) {
        const std::optional<qint64> ms = Json::intreg(valoare);
        if (!ms)
            return valoare;
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(*ms);
        vazut(zilePanaLaMomentDemo(moment, acum));
        return QJsonValue(moment.addDays(zile).toMSecsSinceEpoch());
    }
    return valoare;
}

// The shift of the shipped plans: the job in progress comes due on the latest day not after `acum`.
qint64 zilePlanDemo(const QString &sursa, const QDateTime &acum)
{
    std::optional<qint64> zile;
    QDirIterator it(sursa + QStringLiteral("/server"), {QStringLiteral("programari_*.json")}, QDir::Files);
    while (it.hasNext()) {
        QFile fisier(it.next());
        if (!fisier.open(QIODevice::ReadOnly))
            continue;
        for (const QJsonValue &p : QJsonDocument::fromJson(fisier.readAll()).object().value(QStringLiteral("programari")).toArray()) {
            const QJsonObject o = p.toObject();
            const std::optional<qint64> cand = Json::intreg(o.value(QStringLiteral("cand")));
            if (o.value(QStringLiteral("stare")).toString() != QLatin1String("in_curs") || !cand)
                continue;
            const qint64 k = zilePanaLaMomentDemo(QDateTime::fromMSecsSinceEpoch(*cand), acum);
            zile = zile ? std::min(*zile, k) : k;
        }
    }
    return zile.value_or(0);
}

// A shipped JSON file dated for `acum`. A reading or a log moves no further than keeps its newest
// date in the past; other files move with the plans.
QByteArray dateazaFisierDemo(const QByteArray &continut, qint64 zilePlan, bool citit, const QDateTime &acum)
{
    QJsonParseError eroare;
    const QJsonDocument document = QJsonDocument::fromJson(continut, &eroare);
    if (eroare.error != QJsonParseError::NoError)
        return continut;
    const QJsonValue radacina = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    qint64 zile = zilePlan;
    if (citit)
        mutaDateleDemo(radacina, 0, QString(), acum, [&zile](qint64 k) { zile = std::min(zile, k); });
    if (zile == 0)
        return continut;
    return Json::text(mutaDateleDemo(radacina, zile, QString(), acum, [](qint64) {}));
}

// The demo vault with its key records (JSON held in text) dated like the plans: a token received
// a few days before the shipped day stays a few days old.
QByteArray dateazaSeifulDemo(const QByteArray &continut, qint64 zile, const QDateTime &acum)
{
    const QJsonObject seif = QJsonDocument::fromJson(continut).object();
    if (seif.isEmpty() || zile == 0)
        return continut;
    QJsonObject mutat;
    for (auto it = seif.begin(); it != seif.end(); ++it) {
        const QJsonDocument inregistrare = QJsonDocument::fromJson(it.value().toString().toUtf8());
        if (!it.value().isString() || !inregistrare.isObject()) {
            mutat.insert(it.key(), it.value());
            continue;
        }
        const QJsonValue datat = mutaDateleDemo(inregistrare.object(), zile, QString(), acum, [](qint64) {});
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
    const qint64 zilePlan = zilePlanDemo(sursa, acum);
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
                Fisiere::scrieAtomicSecret(tinta, dateazaSeifulDemo(fisier.readAll(), zilePlan, acum));
            } else if (relativa.endsWith(QLatin1String(".json"))) {
                const bool citit = QFileInfo(relativa).fileName().startsWith(QLatin1Char('.'));
                Fisiere::scrieAtomic(tinta, dateazaFisierDemo(fisier.readAll(), zilePlan, citit, acum));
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
