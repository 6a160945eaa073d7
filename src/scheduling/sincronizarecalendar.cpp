#include "scheduling/sincronizarecalendar.h"

#include "scheduling/jurnalpublicari.h"
#include "scheduling/programare.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>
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
    QHash<QString, QList<qsizetype>> index;
    index.reserve(jurnal.size());
    for (qsizetype i = 0; i < jurnal.size(); ++i) {
        const PostarePublicata &e = jurnal.at(i);
        if (e.sursa.startsWith(prefix))
            index[QStringLiteral("id:") + e.sursa.mid(prefix.size())].append(i);
        if (e.campanie && e.postare)
            index[*e.campanie + u'|' + *e.postare].append(i);
    }
    for (const Campanie &c : campanii) {
        const QString numeFolder = numeFolderSincronizare(c.folder);
        for (const PostareCampanie &p : c.postari) {
            const QString id = Programare::idProgramare(c.folder, p.id);
            if (esteJobViu(programari, id))
                continue;
            const auto dupaId = index.constFind(QStringLiteral("id:") + id);
            const auto dupaPostare = index.constFind(numeFolder + u'|' + p.id);
            if (dupaId == index.cend() && dupaPostare == index.cend())
                continue;
            QList<qsizetype> pozitii;
            if (dupaId != index.cend())
                pozitii += *dupaId;
            if (dupaPostare != index.cend())
                pozitii += *dupaPostare;
            // A later entry with the same source and target takes the earlier one's place.
            QList<PostarePublicata> intrari;
            QHash<QString, qsizetype> locuri;
            for (qsizetype i : pozitii) {
                const PostarePublicata &e = jurnal.at(i);
                const QString cheie = e.sursa + u'|' + e.tinta;
                const auto loc = locuri.constFind(cheie);
                if (loc != locuri.cend()) {
                    intrari[*loc] = e;
                } else {
                    locuri.insert(cheie, intrari.size());
                    intrari.append(e);
                }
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
