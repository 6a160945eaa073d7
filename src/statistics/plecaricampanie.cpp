#include "statistics/plecaricampanie.h"

#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <limits>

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
    QHash<QString, QString> dupaProgramare;
    for (const Campanie &c : campanii) {
        const QString nume = numeFolder(c);
        for (const PostareCampanie &p : c.postari)
            dupaProgramare.insert(QStringLiteral("programare:") + Programare::idProgramare(nume, p.id), nume);
    }
    PlecariCampanii rezultat;
    for (const PostarePublicata &intrare : jurnal) {
        QString campanie;
        if (intrare.campanie)
            campanie = *intrare.campanie;
        else if (const auto gasita = dupaProgramare.constFind(intrare.sursa); gasita != dupaProgramare.cend())
            campanie = *gasita;
        else
            continue;
        PlecareCampanie rand{intrare, std::nullopt};
        if (const auto c = cifre.constFind(rand.id()); c != cifre.cend())
            rand.cifre = *c;
        rezultat[campanie].append(rand);
    }
    return rezultat;
}

PlecariCampanii DateCampanii::plecariDemo(const QList<Campanie> &campanii, const QDateTime &acum)
{
    PlecariCampanii rezultat;
    for (const Campanie &c : campanii) {
        const QString nume = numeFolder(c);
        for (const PostareCampanie &p : c.postari) {
            const QDateTime moment = Programare::momentPostare(p);
            if (!(moment < acum) || p.retele.isEmpty())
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
    const auto grupa = [&azi](const Campanie &c) { return c.inceput > azi ? 2 : c.sfarsit < azi ? 1 : 0; };
    QList<Campanie> ordonate = campanii;
    std::stable_sort(ordonate.begin(), ordonate.end(), [&grupa](const Campanie &a, const Campanie &b) {
        const int ga = grupa(a);
        const int gb = grupa(b);
        if (ga != gb)
            return ga < gb;
        return a.inceput > b.inceput;
    });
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
