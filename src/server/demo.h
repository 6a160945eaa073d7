#pragma once

#include <QDateTime>
#include <QString>

class DepozitFirme;

// The demo build: prepared data, no internet, no secret store, no real folders of the user.
namespace Demo {

// True in the demo build; fixed for the life of the process from its first use.
bool esteDemo();
// The folder holding everything the demo reads and writes.
QString folder();
// The demo's one answer to anything that would leave the computer.
QString textFaraTrimitere();
// The name of the demo command signal: the identifier followed by ".demo.comanda".
QString comanda();

// Demo build only: creates the demo folder and its main folder, records that main folder as
// "folderPrincipal" on every start, and routes every web request of the process through the
// demo's answering service. Does nothing in the other builds.
void porneste();
// Where the store of businesses lives: "demo.store" in the demo folder, or the application's own
// data folder in the other builds.
QString caleDepozit();

// Demo build only: copies the prepared demo data from `sursa` (a folder, resources included) into
// the demo folder when that folder has no "firme.json" yet. Files already there are kept.
// The shipped data describes the moment its job in progress started; every moment in it is moved
// by the span from there to `acum` (whole quarter hours), every day without an hour by the days
// between, so that what was posted, due, read or about to expire then is so now.
void instaleazaDate(const QString &sursa, const QDateTime &acum);

// Demo build only, and only while the store is empty: makes the businesses of "firme.json" and
// their working folders. Entries without a name or a UUID "id", or whose "folder" is not one plain
// folder name, are skipped.
void incarcaFirme(DepozitFirme &depozit, int numarExistent);

// A folder name that stays one step below its parent: not empty, not "." or "..", no separator.
bool esteNumeSimpluDeFolder(const QString &nume);

// The demo data's business that the built-in statistics, comments and conversations speak for
// (tests check these against the shipped "firme.json" and vault).
inline constexpr char numeFirma[] = "Cafeneaua Boabe Bune";
inline constexpr char numeScurtFirma[] = "Boabe Bune";
inline constexpr char utilizatorFirma[] = "@boabebune";

} // namespace Demo
