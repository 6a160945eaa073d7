#pragma once

#include <QString>

#include <functional>

class QDateTime;

// The private folder (per user, mode 0700) into which every preparation writes. Clean-ups may only
// ever delete inside it.
namespace Temporar {

// Creates the folder when missing and checks it is ours: a real folder (no link), owned by this
// user, reachable by nobody else. Throws EroareFisier when it cannot be made safe.
QString folder();

// Where sockets and locks of the running process live: the session's runtime folder, or else a
// private folder of the same kind as `folder()`. Throws EroareFisier when it cannot be made safe.
QString folderRulare();

// True when `cale` lies inside the private folder.
bool esteInauntru(const QString &cale);

// How long a prepared file may be needed: a publication or an upload is over well within it, so
// one older than this was left by a run that ended (or a step that failed) and nothing needs it.
constexpr qint64 varstaMaximaSecunde = 12 * 3600;

// Removes the files of the private folder (top level) that `alese` picks by name and whose
// content was last changed before `prag`; a file whose time cannot be read, a link and a folder
// stay. Nothing happens when the folder cannot be made safe.
void stergeVechi(const QDateTime &prag, const std::function<bool(const QString &nume)> &alese);

} // namespace Temporar
