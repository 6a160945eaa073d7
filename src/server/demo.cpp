#include "server/demo.h"

#include "platform/aplicatie.h"
#include "platform/setari.h"

#include <QDir>
#include <QStandardPaths>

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
