#pragma once

#include "commands/cererefisier.h"
#include "fisieredetest.h"
#include "model/campanie.h"
#include "model/campanii.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUuid>

// A main folder with businesses and campaigns, and the answers the commands leave in it.
namespace ComenziDeTest {

inline const QString numeFirma = QStringLiteral("Brutăria Ană 🇷🇴");
inline const QUuid idFirma = QUuid(QStringLiteral("{5d0c7c1e-2f11-4f2a-9a5e-7b1c0f6a1d01}"));
inline const QUuid idAlta = QUuid(QStringLiteral("{5d0c7c1e-2f11-4f2a-9a5e-7b1c0f6a1d02}"));

// A campaign folder under `folderFirma`/Campanii with this "campanie.json", read back as the scan
// reads it.
inline Campanie campanie(const QString &folderFirma, const QString &nume, const QByteArray &json)
{
    const QString folder = folderFirma + QStringLiteral("/Campanii/") + nume;
    FisiereDeTest::scrieFisier(folder + QStringLiteral("/campanie.json"), json);
    return Campanii::citeste(folder);
}

// "campanie.json" holding `postari` (a JSON array's inside) and, when set, "firma".
inline QByteArray textCampanie(const QString &postari, const QString &firma = {})
{
    const QString cuFirma = firma.isNull() ? QString() : QStringLiteral("\"firma\": \"%1\", ").arg(firma);
    return QStringLiteral(R"({%1"nume": "Toamnă cu 🍂", "inceput": "2025-03-01", "sfarsit": "2025-04-30", "postari": [%2]})")
        .arg(cuFirma, postari)
        .toUtf8();
}

inline CerereFisier::FirmeComanda oFirma(const QString &folder)
{
    return {{idFirma, numeFirma, folder}};
}

// The answer file as JSON; an empty object when it is missing or not JSON.
inline QJsonObject raspuns(const QString &cale)
{
    return QJsonDocument::fromJson(FisiereDeTest::continut(cale)).object();
}

// The files of a folder by name, hidden ones included.
inline QStringList fisiere(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace ComenziDeTest
