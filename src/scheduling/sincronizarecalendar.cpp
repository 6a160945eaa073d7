#include "scheduling/sincronizarecalendar.h"

#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QVarLengthArray>
#include <algorithm>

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

// The ids of one campaign's posts with the list they were made from. Holding that list keeps its
// address from being reused by another while the entry lives.
struct IduriCampanieSincronizare
{
    QList<PostareCampanie> postari;
    QStringList iduri;
};

// What the log's records are worked out from: each campaign's folder and its posts' ids, in order.
// A reload hands back new lists for campaigns that did not change, and a tick changes only what
// went out: neither may make a pass decode years of log again.
bool aceleasiPostariSincronizare(const QList<Campanie> &a, const QList<Campanie> &b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Campanie &x = a.at(i), &y = b.at(i);
        if (x.folder != y.folder || x.postari.size() != y.postari.size())
            return false;
        if (x.postari.constData() == y.postari.constData())
            continue;
        for (qsizetype k = 0; k < x.postari.size(); ++k)
            if (x.postari.at(k).id != y.postari.at(k).id)
                return false;
    }
    return true;
}

} // namespace

QStringList SincronizareCalendar::iduriPostari(const Campanie &campanie)
{
    static QMutex mutex;
    static QHash<QString, IduriCampanieSincronizare> memorie;
    static qsizetype pragCuratare = 64;
    {
        QMutexLocker blocare(&mutex);
        const auto it = memorie.find(campanie.folder);
        if (it != memorie.end() && it->postari.size() == campanie.postari.size()) {
            if (it->postari.constData() == campanie.postari.constData())
                return it->iduri;
            // A reload gives an unchanged campaign new lists: comparing the ids costs far less
            // than working them out again.
            const bool aceleasi = std::equal(it->postari.cbegin(), it->postari.cend(), campanie.postari.cbegin(),
                                             [](const PostareCampanie &a, const PostareCampanie &b) { return a.id == b.id; });
            if (aceleasi) {
                it->postari = campanie.postari;
                return it->iduri;
            }
        }
    }
    QStringList iduri;
    iduri.reserve(campanie.postari.size());
    for (const PostareCampanie &p : campanie.postari)
        iduri.append(Programare::idProgramare(campanie.folder, p.id));
    QMutexLocker blocare(&mutex);
    // Lists nobody else holds any more belong to campaigns changed or gone since: their ids go
    // too, now and then, so that the sweep stays a small share of the work.
    if (memorie.size() >= pragCuratare) {
        memorie.removeIf([](const auto &intrare) { return intrare.value().postari.isDetached(); });
        pragCuratare = std::max<qsizetype>(64, 2 * memorie.size());
    }
    memorie.insert(campanie.folder, IduriCampanieSincronizare{campanie.postari, iduri});
    return iduri;
}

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
    aplicaJurnalul(programari, inregistrariDinJurnal(jurnal, campanii));
}

void SincronizareCalendar::aplicaJurnalul(ReguliCalendar::Programari &programari,
                                          const ReguliCalendar::Programari &inregistrari)
{
    for (auto it = inregistrari.cbegin(); it != inregistrari.cend(); ++it)
        if (!esteJobViu(programari, it.key()))
            programari.insert(it.key(), it.value());
}

std::shared_ptr<const SincronizareCalendar::JurnalPotrivit>
SincronizareCalendar::jurnalPotrivit(const QString &folderFirma, const QList<Campanie> &campanii,
                                     std::shared_ptr<const JurnalPotrivit> avut)
{
    const QString cale = JurnalPublicari::caleJurnal(folderFirma);
    const std::optional<Fisiere::Versiune> inainte = Fisiere::versiune(cale);
    if (avut && avut->versiune && inainte && avut->cale == cale && *avut->versiune == *inainte
        && aceleasiPostariSincronizare(avut->campanii, campanii))
        return avut;
    auto nou = std::make_shared<JurnalPotrivit>();
    nou->cale = cale;
    nou->campanii = campanii;
    nou->inregistrari = inregistrariDinJurnal(JurnalPublicari::citeste(folderFirma), campanii);
    // Kept only when the file did not change while it was read and its times lie well in the past.
    if (inainte && inainte->asezata() && Fisiere::versiune(cale) == inainte)
        nou->versiune = inainte;
    return nou;
}

std::shared_ptr<const SincronizareCalendar::Trecere>
SincronizareCalendar::trece(const QList<ProgramareServer> &joburi, const QList<PostariAmanate::Film> &filme,
                            const QUuid &idSeif, const std::optional<QString> &folderFirma,
                            const QList<Campanie> &campanii, const ReguliCalendar::Programari &aratata,
                            std::shared_ptr<const Trecere> avuta)
{
    std::shared_ptr<const JurnalPotrivit> jurnal;
    if (folderFirma)
        jurnal = jurnalPotrivit(*folderFirma, campanii, avuta ? avuta->jurnal : nullptr);
    // An unchanged reload keeps the list shown, so the campaigns nearly always compare at once;
    // one campaign read again leaves the others' posts shared and costs little more.
    if (avuta && avuta->deBifat.isEmpty() && avuta->jurnal == jurnal && avuta->idSeif == idSeif
        && avuta->folderFirma == folderFirma && avuta->joburi == joburi && avuta->filme == filme
        && avuta->campanii == campanii)
        return avuta;
    auto noua = std::make_shared<Trecere>();
    noua->joburi = joburi;
    noua->filme = filme;
    noua->idSeif = idSeif;
    noua->folderFirma = folderFirma;
    noua->jurnal = std::move(jurnal);
    noua->campanii = campanii;
    noua->harta = hartaJoburilor(joburi, filme, idSeif);
    if (noua->jurnal)
        aplicaJurnalul(noua->harta, noua->jurnal->inregistrari);
    if (noua->harta == aratata)
        noua->harta = aratata;
    noua->deBifat = deBifat(noua->harta, campanii);
    return noua;
}

ReguliCalendar::Programari SincronizareCalendar::inregistrariDinJurnal(const QList<PostarePublicata> &jurnal,
                                                                      const QList<Campanie> &campanii)
{
    ReguliCalendar::Programari programari;
    if (jurnal.isEmpty())
        return programari;
    static const QString prefix = QStringLiteral("programare:");
    // Two indexes, by job id and by campaign folder then post, each built once per pass; a post
    // then costs two look-ups whatever the size of the log.
    QHash<QString, QVarLengthArray<qsizetype, 2>> dupaJob;
    QHash<QString, QHash<QString, QVarLengthArray<qsizetype, 2>>> dupaCampanie;
    dupaJob.reserve(jurnal.size());
    for (qsizetype i = 0; i < jurnal.size(); ++i) {
        const PostarePublicata &e = jurnal.at(i);
        if (e.sursa.startsWith(prefix))
            dupaJob[e.sursa.sliced(prefix.size())].append(i);
        if (e.campanie && e.postare)
            dupaCampanie[*e.campanie][*e.postare].append(i);
    }
    const QHash<QString, QVarLengthArray<qsizetype, 2>> faraIntrari;
    for (const Campanie &c : campanii) {
        const auto inCampanie = dupaCampanie.constFind(numeFolderSincronizare(c.folder));
        const auto &dupaPostare = inCampanie != dupaCampanie.cend() ? *inCampanie : faraIntrari;
        if (dupaJob.isEmpty() && dupaPostare.isEmpty())
            continue;
        const QStringList iduri = iduriPostari(c);
        for (qsizetype k = 0; k < c.postari.size(); ++k) {
            const PostareCampanie &p = c.postari.at(k);
            const QString &id = iduri.at(k);
            const auto dupaId = dupaJob.constFind(id);
            const auto aPostarii = dupaPostare.constFind(p.id);
            if (dupaId == dupaJob.cend() && aPostarii == dupaPostare.cend())
                continue;
            QVarLengthArray<qsizetype, 4> pozitii;
            if (dupaId != dupaJob.cend())
                pozitii.append(dupaId->constData(), dupaId->size());
            if (aPostarii != dupaPostare.cend())
                pozitii.append(aPostarii->constData(), aPostarii->size());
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
    return programari;
}

QList<std::pair<QString, QString>> SincronizareCalendar::deBifat(const ReguliCalendar::Programari &programari,
                                                                 const QList<Campanie> &campanii)
{
    QList<std::pair<QString, QString>> rezultat;
    const auto gata = [](const ProgramareServer &p) { return p.stare == u"gata"; };
    if (std::none_of(programari.cbegin(), programari.cend(), gata))
        return rezultat;
    for (const Campanie &c : campanii) {
        const QStringList iduri = iduriPostari(c);
        // The few finished jobs are looked up first: most posts are then left without their
        // own fields being touched.
        for (qsizetype k = 0; k < c.postari.size(); ++k) {
            const auto it = programari.constFind(iduri.at(k));
            if (it == programari.cend() || it->stare != u"gata")
                continue;
            const PostareCampanie &p = c.postari.at(k);
            if (!c.postate.contains(p.id))
                rezultat.append({p.id, c.folder});
        }
    }
    return rezultat;
}
