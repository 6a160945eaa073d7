#pragma once

#include "model/campanie.h"
#include "model/postarepublicata.h"
#include "scheduling/postariamanate.h"
#include "scheduling/regulicalendar.h"
#include "server/programareserver.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <utility>

// What the calendar knows of its posts' jobs: the server's list, the films held on this computer
// and the business's log of published posts, put together once per pass.
namespace SincronizareCalendar {

// How long before its moment a held film goes to the server: 9 days, 23 hours and 50 minutes.
inline constexpr qint64 avansFilmSecunde = 863400;

// The server's jobs by id (a repeated id: the later wins), with the business's held films in
// place of a missing or cancelled job.
ReguliCalendar::Programari hartaJoburilor(const QList<ProgramareServer> &joburi,
                                          const QList<PostariAmanate::Film> &filme, const QUuid &idSeif);

// Posts without a live job that the log shows as published get a finished record made from their
// entries, found by job id and by campaign folder and post. The log is indexed once.
void potrivesteJurnalul(ReguliCalendar::Programari &programari, const QList<PostarePublicata> &jurnal,
                        const QList<Campanie> &campanii);

// The posts not ticked whose job is finished, as (post id, campaign folder).
QList<std::pair<QString, QString>> deBifat(const ReguliCalendar::Programari &programari,
                                           const QList<Campanie> &campanii);

// The job ids of a campaign's posts, in post order. Kept while the campaign's posts are the very
// list they were made from, so that a pass over years of campaigns works out only those of a
// campaign that changed.
QStringList iduriPostari(const Campanie &campanie);

} // namespace SincronizareCalendar
