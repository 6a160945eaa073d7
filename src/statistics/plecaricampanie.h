#pragma once

#include "model/campanie.h"
#include "model/postarepublicata.h"
#include "statistics/cifrepostare.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <optional>

// One post of a campaign as it went out on one target: its log entry and the figures read for it.
struct PlecareCampanie
{
    PostarePublicata postare;
    std::optional<CifrePostare> cifre;

    // The row's identity, which is also the key of its figures: source, "|", target.
    QString id() const { return postare.sursa + QLatin1Char('|') + postare.tinta; }
    bool operator==(const PlecareCampanie &) const = default;
};

// Rows by campaign folder name, each list in the order of the log.
using PlecariCampanii = QHash<QString, QList<PlecareCampanie>>;

// The data behind the campaign statistics: which log entries belong to which campaign, the order
// the campaigns are listed in and the sums their boxes show. Recomputed from the page's state
// whenever it changes; nothing here touches a file.
namespace DateCampanii {

// The campaign's key in the log and in these views: the last component of its folder.
QString numeFolder(const Campanie &campanie);

// Each log entry goes to the campaign it names; one that names none goes to the campaign whose
// post is behind its server job; the rest belong to no campaign and are left out. Only names met
// in the log get a list, and the views never show a name that is no loaded campaign.
PlecariCampanii plecari(const QList<Campanie> &campanii, const QList<PostarePublicata> &jurnal,
                        const QMap<QString, CifrePostare> &cifre);

// The made-up rows of the demo build: one per network of every campaign post that went out as the
// calendar counts it (and whose moment has passed), with figures drawn from a hash of the post and
// network.
PlecariCampanii plecariDemo(const QList<Campanie> &campanii, const QDateTime &acum);

// Running campaigns first (one whose last day is `azi` still runs), then ended ones, then those
// not yet started; within each group the later start first. Stable.
QList<Campanie> campaniiOrdonate(const QList<Campanie> &campanii, const QDate &azi);

// Today as the campaign views count days.
QDate azi();

// A moment in Romanian with a date pattern of Qt's, in the local time zone.
QString formateazaDataStatistici(const QDateTime &moment, const QString &tipar);

} // namespace DateCampanii

// The sum of the figure labelled `eticheta` over the rows that carry it, taking the first such
// figure of each row; none when no row carries it. Figures come from files other tools write, so
// the sum stops at the limits of 64 bits instead of wrapping round.
std::optional<qint64> sumaCifrei(const QString &eticheta, const QList<PlecareCampanie> &randuri);

// What the manual-link row and the open boxes hold between drawings.
struct StareLinkManual
{
    QString link;
    std::optional<QString> campanieLink;
    std::optional<QString> eroareLink;
    QSet<QString> deschise;
};

// An address on its way into the log.
struct CerereLinkManual
{
    QString link; // as typed
    QString campanie;
};

namespace LinkManual {

// When nothing is chosen yet, the first campaign of the display order (none without campaigns).
void alegeCampaniaImplicita(StareLinkManual &stare, const QList<Campanie> &ordonate);

// The typed address and the campaign folder it goes to: the chosen one, else the first listed.
// None when nothing is to be added: the demo build only empties the field and stores nothing, and
// with no campaign to choose the sentence goes under the row. An earlier sentence goes.
std::optional<CerereLinkManual> cerere(StareLinkManual &stare, const QList<Campanie> &ordonate, bool demo);
// The end of the add through the log's own check of the address (JurnalPublicari::
// adaugaLinkInFundal). Added, the field empties unless another address was typed meanwhile and
// the campaign's box opens; refused, the sentence goes under the row and the address stays typed.
void incheie(StareLinkManual &stare, const CerereLinkManual &cerere, const std::optional<QString> &refuz);

} // namespace LinkManual
