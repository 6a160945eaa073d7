#pragma once

#include <QString>

// Who this process is. One code base makes three builds told apart by their identifier: the
// normal build, the demo build (identifier + ".demo") and the work build (identifier + ".lucru").
namespace Aplicatie {

// The identifier of the normal build; the other two are built on it.
QString identificatorDeBaza();
// The name shown in titles and messages.
QString nume();

// Set once by the executable before anything reads the identity. The environment variable
// CORVALINA_IDENTIFICATOR, when set, wins, so tests can run any build's behaviour.
void stabilesteIdentificator(const QString &identificator);
// The running build's identifier (the normal one when nothing was set).
QString identificator();

// Whose stores (the businesses, the secret store's entries) this build works on: the work build
// runs beside the normal build on the same businesses and session, every other build on its own.
QString identificatorDate();

// The work-build flag: fixed for the life of the process from its first use.
bool esteLucru();

// Pure forms of the build flags, for any identifier.
bool esteIdentificatorDemo(const QString &identificator);
bool esteIdentificatorLucru(const QString &identificator);

} // namespace Aplicatie
