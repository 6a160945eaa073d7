#pragma once

#include "model/campanie.h"
#include "platform/lacatfisier.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The campaign folders on disk: where they are, their one reader and the editors that change
// "campanie.json" and "stare.json" in place. Every editor works on the parsed JSON tree and keeps
// each key it does not name. Failures are EroareConexiune with a sentence for the user, or the
// EroareFisier of the disk.
namespace Campanii {

// The "Campanii" folders of the main folder and of every recorded business folder, each once.
QStringList radacini();

// Every campaign of every root, by first day, and one error line per folder that failed.
std::pair<QList<Campanie>, QStringList> citesteToate();
// How many threads the scan spreads its folders over.
int fireScanare();
// One campaign folder; throws what the error lines carry.
Campanie citeste(const QString &folder);
// The text of a "campanie.json" through QJsonDocument and the typed checks, posts in file order,
// "stare.json" not read; throws what the error lines carry. The scan tries the one-pass decoder
// of DecodorCampanie first and falls back to this.
Campanie decodeazaGeneral(const QByteArray &json, const QString &folder);
// One post object of a file already checked for its types; throws on a bad day.
PostareCampanie postareDinFisier(const QJsonObject &postare, const QString &folder);

// The absolute path a media reference of "campanie.json" names, or none when it is empty,
// absolute or leaves the campaign folder by "..". Does not look at the disk.
std::optional<QString> caleMedia(const QString &folder, const QString &referinta);
// The same, and the path must also stay inside the folder once links are resolved: use it before
// opening or copying a media file.
std::optional<QString> fisierMedia(const QString &folder, const QString &referinta);

void scrieTextePostare(const QString &folder, const QString &idPostare, const QString &titlu, const QString &text,
                       const QString &hashtaguri, const QMap<Retea, VariantaText> &variante);
void scrieIncadrariPostare(const QString &folder, const QString &idPostare,
                           const QMap<Retea, QList<std::optional<Incadrare>>> &incadrari);
void scrieRetelePostare(const QString &folder, const QString &idPostare, const QList<Retea> &retele);
void scrieReteleFilmPostare(const QString &folder, const QStringList &idPostari,
                            const std::optional<QList<Retea>> &retele);
void scrieStare(const QString &idPostare, bool postata, const QString &folder);
// Many posts of one campaign ticked or unticked in one write of its file.
void scrieStare(const QStringList &idPostari, bool postata, const QString &folder);

// The file form of crops: "x", "y" to 4 decimals, "marire" to 3, "proportie" when set.
QJsonValue jsonIncadrari(const QList<std::optional<Incadrare>> &lista);

// Read-change-write of one file a business keeps (campaign files, caches, the log) happens under
// this lock, so writers on other threads and in other processes do not lose each other's changes.
// It waits for them: never on the window's thread.
LacatFisier blocheaza(const QString &fisier);

// Reads and parses "campanie.json" of a folder: the file's errors as the disk gives them, a text
// that is not JSON as EroareFisier. The root is returned whatever JSON it is.
QJsonValue citesteJson(const QString &folder);

} // namespace Campanii
