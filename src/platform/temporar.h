#pragma once

#include <QString>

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

} // namespace Temporar
