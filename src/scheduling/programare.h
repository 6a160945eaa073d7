#pragma once

#include "model/campanie.h"

#include <QDateTime>
#include <QString>

// Timed jobs on the own server.
namespace Programare {

// The job identifier of a campaign post: 32 lower-case hex digits from the campaign folder's name and
// the post id, so moving the main folder keeps it and renaming either changes it. No I/O: the
// calendar calls it for every post it shows.
QString idProgramare(const QString &folderCampanie, const QString &idPostare);

// When a campaign post is to go out: its day at the hour and minute of "ora" ("10:00" when absent),
// on the local wall clock. Safe from any thread.
QDateTime momentPostare(const PostareCampanie &postare);

} // namespace Programare
