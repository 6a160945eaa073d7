#include "scheduling/sincronizarecalendar.h"

#include "scheduling/jurnalpublicari.h"
#include "scheduling/programare.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcoro/qcorofuture.h>

namespace {

ProgramareServer programareFilmAmanat(const PostariAmanate::Film &film)
{
    ProgramareServer p;
    p.id = film.id;
    p.cand = double(film.cand.toMSecsSinceEpoch() - SincronizareCalendar::avansFilmSecunde * 1000);
    p.stare = QStringLiteral("amanat");
    return p;
}

// The campaign folder's last path component, as log entries name it.
QString numeFolderSincronizare(const QString &folder)
{
    QString curat = QDir::cleanPath(folder);
    return QFileInfo(curat).fileName();
}

bool esteJobViu(const ReguliCalendar::Programari &m, const QString &id)
{
    const auto it = m.constFind(id);
    return it != m.cend() && it->stare != u"anulata";
}

} // namespace

ReguliCalendar::Programari SincronizareCalendar::hartaJoburilor(const QList<ProgramareServer> &joburi,
                                                                const QList<PostariAmanate::Film> &filme,
                                                                const QUuid &idSeif)
{
    ReguliCalendar::Programari m;
    m.reserve(joburi.size());
    for (const ProgramareServer &j : joburi)
        m.insert(j.id, j);
    for (const PostariAmanate::Film &f : filme) {
        if (f.firma != idSeif)
            continue;
        if (!esteJobViu(m, f.id))
            m.insert(f.id, programareFilmAmanat(f));
    }
    return m;
}

void SincronizareCalendar::potrivesteJurnalul(ReguliCalendar::Programari &programari,
                                              const QList<PostarePublicata> &jurnal,
                                              const QList<Campanie> &campanii)
{
    if (jurnal.isEmpty())
        return;
    static const QString prefix = QStringLiteral("programare:");
    // Two indexes, by job id and by campaign folder and post, each built once per pass; a post
    // then costs two look-ups whatever the size of the log.
    QHash<QString, QVarLengthArray<qsizetype, 2>> dupaJob;
    QHash<QString, QVarLengthArray<qsizetype, 2>> dupaPostareIndex;
    dupaJob.reserve(jurnal.size());
    dupaPostareIndex.reserve(jurnal.size());
    for (qsizetype i = 0; i < jurnal.size(); ++i) {
        const PostarePublicata &e = jurnal.at(i);
        if (e.sursa.startsWith(prefix))
            dupaJob[e.sursa.sliced(prefix.size())].append(i);
        if (e.campanie && e.postare)
            dupaPostareIndex[*e.campanie + u'|' + *e.postare].append(i);
    }
    for (const Campanie &c : campanii) {
        const QString numeFolder = numeFolderSincronizare(c.folder) + u'|';
        for (const PostareCampanie &p : c.postari) {
            const QString id = Programare::idProgramare(c.folder, p.id);
            if (esteJobViu(programari, id))
                continue;
            const auto dupaId = dupaJob.constFind(id);
            const auto dupaPostare = dupaPostareIndex.constFind(numeFolder + p.id);
            if (dupaId == dupaJob.cend() && dupaPostare == dupaPostareIndex.cend())
                continue;
            QVarLengthArray<qsizetype, 4> pozitii;
            if (dupaId != dupaJob.cend())
                pozitii.append(dupaId->constData(), dupaId->size());
            if (dupaPostare != dupaPostareIndex.cend())
                pozitii.append(dupaPostare->constData(), dupaPostare->size());
            // A later entry with the same source and target takes the earlier one's place. A
            // post has a handful of entries, so a scan beats a hash here.
            QList<PostarePublicata> intrari;
            intrari.reserve(pozitii.size());
            for (qsizetype i : pozitii) {
                const PostarePublicata &e = jurnal.at(i);
                const auto la = std::find_if(intrari.begin(), intrari.end(), [&e](const PostarePublicata &x) {
                    return x.sursa == e.sursa && x.tinta == e.tinta;
                });
                if (la != intrari.end())
                    *la = e;
                else
                    intrari.append(e);
            }
            if (auto record = ProgramareServer::dinPostariPublicate(intrari, id))
                programari.insert(id, *record);
        }
    }
}

QList<std::pair<QString, QString>> SincronizareCalendar::deBifat(const ReguliCalendar::Programari &programari,
                                                                 const QList<Campanie> &campanii)
{
    QList<std::pair<QString, QString>> rezultat;
    for (const Campanie &c : campanii) {
        for (const PostareCampanie &p : c.postari) {
            if (c.postate.contains(p.id))
                continue;
            const auto it = programari.constFind(Programare::idProgramare(c.folder, p.id));
            if (it != programari.cend() && it->stare == u"gata")
                rezultat.append({p.id, c.folder});
        }
    }
    return rezultat;
}

QCoro::Task<QList<PostarePublicata>> SincronizareCalendar::citesteJurnal(QString folderFirma)
{
    QFuture<QList<PostarePublicata>> viitor =
        QtConcurrent::run([folderFirma] { return JurnalPublicari::citeste(folderFirma); });
    QList<PostarePublicata> intrari = co_await viitor;
    co_return intrari;
}
