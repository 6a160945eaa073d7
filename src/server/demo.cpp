#include "server/demo.h"

#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/setari.h"
#include "server/http.h"
#include "server/serverdemo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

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
           + Aplicatie::identificator() + QStringLiteral("/firme.sqlite");
}

void Demo::instaleazaDate(const QString &sursa)
{
    if (!esteDemo() || QFile::exists(folder() + QStringLiteral("/firme.json")))
        return;
    const QDir radacina(sursa);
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
            if (relativa == QLatin1String("seif.json"))
                Fisiere::scrieAtomicSecret(tinta, fisier.readAll());
            else
                Fisiere::scrieAtomic(tinta, fisier.readAll());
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
