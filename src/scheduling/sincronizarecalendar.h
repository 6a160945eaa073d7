#pragma once

#include "model/campanie.h"
#include "model/postarepublicata.h"
#include "platform/fisiere.h"
#include "scheduling/postariamanate.h"
#include "scheduling/regulicalendar.h"
#include "server/programareserver.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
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

// The finished record the log gives each campaign post it names, by job id, whatever the post's
// job; and those records put in for the posts without a live job.
ReguliCalendar::Programari inregistrariDinJurnal(const QList<PostarePublicata> &jurnal, const QList<Campanie> &campanii);
void aplicaJurnalul(ReguliCalendar::Programari &programari, const ReguliCalendar::Programari &inregistrari);

// The records of a business's log for a list of campaigns, with the version of the file they came
// from: a pass every 30 seconds over years of log decodes it only after it changed.
struct JurnalPotrivit
{
    QString cale;
    // None: not to be used again (the file is missing, or was written too recently to tell).
    std::optional<Fisiere::Versiune> versiune;
    QList<Campanie> campanii; // the list the records were worked out for
    ReguliCalendar::Programari inregistrari;
};
// `avut` again when neither the log of `folderFirma` nor the campaigns' folders and post ids changed
// since it was made.
std::shared_ptr<const JurnalPotrivit> jurnalPotrivit(const QString &folderFirma, const QList<Campanie> &campanii,
                                                     std::shared_ptr<const JurnalPotrivit> avut);

// One pass's inputs and what it made of them. The calendar passes every 30 seconds over years of
// campaigns, and nearly always finds everything as it was: then the last map is handed back without
// walking the log's records or the posts again.
struct Trecere
{
    QList<ProgramareServer> joburi;
    QList<PostariAmanate::Film> filme;
    QUuid idSeif;
    std::optional<QString> folderFirma;
    std::shared_ptr<const JurnalPotrivit> jurnal; // none without a business folder
    QList<Campanie> campanii;
    ReguliCalendar::Programari harta;
    // The posts to tick, as (post id, campaign folder).
    QList<std::pair<QString, QString>> deBifat;
};
// `avuta` again when the jobs, the held films, the business, its log and its campaigns are all as
// they were and it left nothing to tick (a tick that could not be written is tried again). A map
// equal to `aratata`, the one shown, is that very map, so the window's thread compares nothing.
std::shared_ptr<const Trecere> trece(const QList<ProgramareServer> &joburi, const QList<PostariAmanate::Film> &filme,
                                     const QUuid &idSeif, const std::optional<QString> &folderFirma,
                                     const QList<Campanie> &campanii, const ReguliCalendar::Programari &aratata,
                                     std::shared_ptr<const Trecere> avuta);

// The posts not ticked whose job is finished, as (post id, campaign folder).
QList<std::pair<QString, QString>> deBifat(const ReguliCalendar::Programari &programari,
                                           const QList<Campanie> &campanii);

// The job ids of a campaign's posts, in post order. Kept while the campaign's folder and its posts'
// ids stay as they were, so that a pass over years of campaigns works out only those of a campaign
// that changed.
QStringList iduriPostari(const Campanie &campanie);

} // namespace SincronizareCalendar
