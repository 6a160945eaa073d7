#pragma once

#include <QString>

// The demo build: prepared data, no internet, no secret store, no real folders of the user.
namespace Demo {

// True in the demo build; fixed for the life of the process from its first use.
bool esteDemo();
// The folder holding everything the demo reads and writes.
QString folder();
// The name of the demo command signal: the identifier followed by ".demo.comanda".
QString comanda();

// Demo build only: creates the demo folder and its main folder and records that main folder as
// "folderPrincipal", on every start. Does nothing in the other builds.
void porneste();
// Where the store of businesses lives: "demo.store" in the demo folder, or the application's own
// data folder in the other builds.
QString caleDepozit();

} // namespace Demo
