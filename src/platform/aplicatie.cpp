/*
 * Resolves the identity of the process in a fixed order: the environment variable, then the value
 * stored by the executable, then the built-in base. Each call of identificator() resolves it
 * afresh, while esteLucru() keeps its first answer, so the identifier has to be stored before that
 * first call.
 */
#include "platform/aplicatie.h"

#include <QtGlobal>

namespace {
QString &identificatorStabilit()
{
    static QString valoare;
    return valoare;
}
} // namespace

QString Aplicatie::identificatorDeBaza()
{
    return QStringLiteral("ro.corvalina.social");
}

QString Aplicatie::nume()
{
    return QStringLiteral("Corvalina Dezido");
}

void Aplicatie::stabilesteIdentificator(const QString &identificator)
{
    identificatorStabilit() = identificator;
}

QString Aplicatie::identificator()
{
    const QString dinMediu = qEnvironmentVariable("CORVALINA_IDENTIFICATOR");
    if (!dinMediu.isEmpty())
        return dinMediu;
    if (!identificatorStabilit().isEmpty())
        return identificatorStabilit();
    return identificatorDeBaza();
}

QString Aplicatie::identificatorDate()
{
    // With a base of X, X.lucru maps back to X, while X.demo passes through unchanged.
    const QString id = identificator();
    return esteIdentificatorLucru(id) ? identificatorDeBaza() : id;
}

bool Aplicatie::esteIdentificatorDemo(const QString &identificator)
{
    return !identificator.isEmpty() && identificator == identificatorDeBaza() + QStringLiteral(".demo");
}

bool Aplicatie::esteIdentificatorLucru(const QString &identificator)
{
    return !identificator.isEmpty() && identificator == identificatorDeBaza() + QStringLiteral(".lucru");
}

bool Aplicatie::esteLucru()
{
    static const bool lucru = esteIdentificatorLucru(identificator());
    return lucru;
}
