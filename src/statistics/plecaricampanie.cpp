#include "statistics/plecaricampanie.h"

#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"
#include "scheduling/regulicalendar.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

CifrePostare cifreDemoCampanie(const QString &cheie, Retea retea, const PostareCampanie &postare,
                                const QDateTime &moment, const QDateTime &acum)
{
    CifrePostare c;
    c.cheie = cheie;
    c.adus = acum;
    if (retea == Retea::googleBusiness || retea == Retea::telegram) {
        c.nota = CifrePostare::notaFixa(rawValue(retea));
        return c;
    }
    // Any hash that holds for the run will do: the figures only have to look alike between drawings.
    const qint64 h = qint64(qHash(postare.id + rawValue(retea)) % 1000);
    const qint64 vizualizari = 3 * h + 600;
    c.cifre = {{QStringLiteral("Vizualizări"), vizualizari},
               {QStringLiteral("Aprecieri"), h / 12 + 20},
               {QStringLiteral("Comentarii"), h / 90 + 2},
               {QStringLiteral("Distribuiri"), (h / 2) / 75 + 1}};
    const int ora = moment.time().hour();
    const double f = ora <= 9 ? 0.5 : ora <= 13 ? 0.38 : ora <= 18 ? 0.44 : 0.62;
    const double varsta = double(moment.secsTo(acum)) / 3600.0;
    if (varsta >= 24) {
        c.la24h = CitireLaVarsta{{{QStringLiteral("Vizualizări"), qint64(double(vizualizari) * f)}},
                                 moment.addSecs(87120), 24.2};
    }
    if (varsta >= 48) {
        c.la48h = CitireLaVarsta{{{QStringLiteral("Vizualizări"), qint64(double(vizualizari) * std::min(f * 1.45, 0.95))}},
                                 moment.addSecs(173880), 48.3};
    }
    return c;
}

} // namespace

QString DateCampanii::numeFolder(const Campanie &campanie)
{
    return QFileInfo(QDir::cleanPath(campanie.folder)).fileName();
}

PlecariCampanii DateCampanii::plecari(const QList<Campanie> &campanii, const QList<PostarePublicata> &jurnal,
                                      const QMap<QString, CifrePostare> &cifre)
{
    // A job's campaign is asked for only by an entry that names none and came from a job: the
    // jobs of every campaign post (a hash each) are worked out only once one does.
    const QString prefixProgramare = QStringLiteral("programare:");
    std::optional<QHash<QString, QString>> dupaProgramare;
    const auto campaniaJobului = [&](const QString &sursa) -> const QString * {
        if (!sursa.startsWith(prefixProgramare))
            return nullptr;
        if (!dupaProgramare) {
            dupaProgramare.emplace();
            for (const Campanie &c : campanii) {
                const QString nume = numeFolder(c);
                for (const PostareCampanie &p : c.postari)
                    dupaProgramare->insert(prefixProgramare + Programare::idProgramare(nume, p.id), nume);
            }
        }
        const auto gasita = dupaProgramare->constFind(sursa);
        return gasita != dupaProgramare->cend() ? &gasita.value() : nullptr;
    };
    // First each entry's campaign, as a place among the names met, and how many rows each gets:
    // every list is then made at its size once, instead of growing (and copying its rows) as
    // years of entries arrive. Entries of one campaign mostly follow each other.
    QHash<QString, qsizetype> locuri;
    QList<const QString *> nume;
    QList<qsizetype> numar;
    std::vector<qsizetype> locIntrare(size_t(jurnal.size()), -1);
    for (qsizetype i = 0; i < jurnal.size(); ++i) {
        const PostarePublicata &intrare = jurnal.at(i);
        const QString *campanie = intrare.campanie ? &*intrare.campanie : campaniaJobului(intrare.sursa);
        if (!campanie)
            continue;
        qsizetype loc = i > 0 ? locIntrare[size_t(i - 1)] : -1;
        if (loc < 0 || *nume.at(loc) != *campanie) {
            const auto gasit = locuri.constFind(*campanie);
            if (gasit != locuri.cend()) {
                loc = gasit.value();
            } else {
                loc = nume.size();
                locuri.insert(*campanie, loc);
                nume.append(campanie);
                numar.append(0);
            }
        }
        locIntrare[size_t(i)] = loc;
        ++numar[loc];
    }
    PlecariCampanii rezultat;
    rezultat.reserve(nume.size());
    for (qsizetype loc = 0; loc < nume.size(); ++loc)
        rezultat[*nume.at(loc)].reserve(numar.at(loc));
    // Every name is in: the lists stay where they are while they fill.
    std::vector<QList<PlecareCampanie> *> liste(size_t(nume.size()), nullptr);
    qsizetype randuri = 0;
    for (qsizetype loc = 0; loc < nume.size(); ++loc) {
        liste[size_t(loc)] = &rezultat[*nume.at(loc)];
        randuri += numar.at(loc);
    }
    // Years of figures make a tree far larger than the processor's caches, and a row's search down
    // it misses them at nearly every step. When most records are asked for, they are first put in a
    // hash, walking the tree in its order: a row then costs one probe.
    QHash<QStringView, const CifrePostare *> dupaCheie;
    const bool cuHash = randuri >= 4096 && randuri * 4 >= cifre.size();
    if (cuHash) {
        dupaCheie.reserve(cifre.size());
        for (auto c = cifre.cbegin(); c != cifre.cend(); ++c)
            dupaCheie.insert(QStringView(c.key()), &c.value());
    }
    for (qsizetype i = 0; i < jurnal.size(); ++i) {
        const qsizetype loc = locIntrare[size_t(i)];
        if (loc < 0)
            continue;
        PlecareCampanie &rand = liste[size_t(loc)]->emplaceBack(PlecareCampanie{jurnal.at(i), std::nullopt});
        const QString id = rand.id();
        if (cuHash) {
            if (const CifrePostare *c = dupaCheie.value(QStringView(id)))
                rand.cifre = *c;
        } else if (const auto c = cifre.constFind(id); c != cifre.cend()) {
            rand.cifre = *c;
        }
    }
    return rezultat;
}

PlecariCampanii DateCampanii::plecariDemo(const QList<Campanie> &campanii, const QDateTime &acum)
{
    PlecariCampanii rezultat;
    for (const Campanie &c : campanii) {
        const QString nume = numeFolder(c);
        // A post has gone when the calendar counts it posted: one whose hour has passed while its
        // job is still publishing has not. Its figures are made for its age, so it must have one.
        const QSet<QString> postate = ReguliCalendar::idPostate(c);
        for (const PostareCampanie &p : c.postari) {
            const QDateTime moment = Programare::momentPostare(p);
            if (!postate.contains(p.id) || !(moment < acum) || p.retele.isEmpty())
                continue;
            for (Retea retea : p.retele) {
                PostarePublicata intrare;
                intrare.tinta = rawValue(retea);
                intrare.id = QStringLiteral("demo");
                intrare.data = moment;
                intrare.text = p.titlu;
                intrare.sursa = QStringLiteral("demo:") + p.id;
                intrare.campanie = nume;
                intrare.postare = p.id;
                PlecareCampanie rand{intrare, std::nullopt};
                rand.cifre = cifreDemoCampanie(rand.id(), retea, p, moment, acum);
                rezultat[nume].append(rand);
            }
        }
    }
    return rezultat;
}

QList<Campanie> DateCampanii::campaniiOrdonate(const QList<Campanie> &campanii, const QDate &azi)
{
    // Small keys are sorted, and each campaign copied once into its place: years of campaigns,
    // each with its posts, are not moved about by the sort.
    struct Loc
    {
        int grupa;
        qint64 inceput;
        qsizetype index;
    };
    std::vector<Loc> locuri;
    locuri.reserve(size_t(campanii.size()));
    for (qsizetype i = 0; i < campanii.size(); ++i) {
        const Campanie &c = campanii.at(i);
        locuri.push_back({c.inceput > azi ? 2 : c.sfarsit < azi ? 1 : 0, c.inceput.toJulianDay(), i});
    }
    std::stable_sort(locuri.begin(), locuri.end(), [](const Loc &a, const Loc &b) {
        if (a.grupa != b.grupa)
            return a.grupa < b.grupa;
        return a.inceput > b.inceput;
    });
    QList<Campanie> ordonate;
    ordonate.reserve(campanii.size());
    for (const Loc &l : locuri)
        ordonate.append(campanii.at(l.index));
    return ordonate;
}

QDate DateCampanii::azi()
{
    return calendarComun().zi(QDateTime::currentDateTime());
}

QString DateCampanii::formateazaDataStatistici(const QDateTime &moment, const QString &tipar)
{
    return Timp::localeRomana().toString(moment.toLocalTime(), tipar);
}

std::optional<qint64> sumaCifrei(const QString &eticheta, const QList<PlecareCampanie> &randuri)
{
    std::optional<qint64> suma;
    for (const PlecareCampanie &rand : randuri) {
        if (!rand.cifre)
            continue;
        const auto cifra = std::find_if(rand.cifre->cifre.cbegin(), rand.cifre->cifre.cend(),
                                        [&eticheta](const CifraStatistica &c) { return c.eticheta == eticheta; });
        if (cifra == rand.cifre->cifre.cend())
            continue;
        qint64 total = 0;
        if (__builtin_add_overflow(suma.value_or(0), cifra->valoare, &total))
            total = cifra->valoare > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        suma = total;
    }
    return suma;
}

void LinkManual::alegeCampaniaImplicita(StareLinkManual &stare, const QList<Campanie> &ordonate)
{
    if (!stare.campanieLink && !ordonate.isEmpty())
        stare.campanieLink = DateCampanii::numeFolder(ordonate.first());
}

std::optional<CerereLinkManual> LinkManual::cerere(StareLinkManual &stare, const QList<Campanie> &ordonate, bool demo)
{
    stare.eroareLink.reset();
    if (demo) {
        stare.link.clear();
        return std::nullopt;
    }
    QString campanie;
    if (stare.campanieLink)
        campanie = *stare.campanieLink;
    else if (!ordonate.isEmpty())
        campanie = DateCampanii::numeFolder(ordonate.first());
    else {
        stare.eroareLink = QStringLiteral("Alege campania postării.");
        return std::nullopt;
    }
    return CerereLinkManual{stare.link, campanie};
}

void LinkManual::incheie(StareLinkManual &stare, const CerereLinkManual &cerere, const std::optional<QString> &refuz)
{
    stare.eroareLink = refuz;
    if (refuz)
        return;
    if (stare.link == cerere.link)
        stare.link.clear();
    stare.deschise.insert(cerere.campanie);
}
