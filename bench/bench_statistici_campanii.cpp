// The statistics page reads the business's log, post figures, period snapshot and followers
// history, then works out the campaign rows, their order, every box's sums, posts and hours and
// each account's followers line. This measures both on the demo business grown 1x, 10x and 100x
// (bench/implicarebanc.h): the reading, its decoding on the decoding thread included, beside its
// floor (the same files read and parsed as JSON, nothing decoded), the working-out beside the reading, and the peak memory of a fresh process
// doing both against the bytes of the files it reads. Then the statistics page is opened on the
// grown folder, its saved reading fresh, and the longest the event loop went without a 10 ms tick
// meanwhile is its stall.
#include "implicarebanc.h"

#include "model/firma.h"
#include "statistics/starestatisticifirma.h"
#include "statistics/views/statisticifirma.h"

#include "platform/copiifisier.h"
#include "platform/fundal.h"
#include "publishing/jurnalpublicari.h"
#include "statistics/cifrepostare.h"
#include "statistics/plecaricampanie.h"
#include "statistics/sectiunicampanie.h"
#include "statistics/statisticicont.h"

#include <QApplication>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <pthread.h>
#include <time.h>

namespace {

// What the page holds once it has read the folder.
struct CititeStatistici
{
    QList<PostarePublicata> jurnal;
    QMap<QString, CifrePostare> cifre;
    QMap<QString, QMap<QString, qint64>> istoric;
    std::optional<InstantaneuStatistici> instantaneu;
};

CititeStatistici citesteStatisticiBanc(const QString &folder)
{
    CititeStatistici c;
    c.jurnal = JurnalPublicari::citeste(folder);
    c.cifre = InstantaneuPostari::citeste(folder);
    c.istoric = Statistici::citesteUrmaritori(folder);
    c.instantaneu = Statistici::citesteInstantaneu(folder, 30);
    return c;
}

// The processor time of `lucru` on this thread and on the thread that decodes the log and the post
// figures for every reader: the reading's work is mostly the decoding, which does not run on the
// thread that asks.
double timpCuDecodareBanc(const std::function<void()> &lucru)
{
    static const clockid_t ceasDecodare = [] {
        clockid_t id{};
        CopiiFisiere::peFirulDecodarii([&id] { pthread_getcpuclockid(pthread_self(), &id); });
        return id;
    }();
    const auto decodare = [] {
        timespec t{};
        clock_gettime(ceasDecodare, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    const double inainte = decodare();
    const double fir = Banc::timpProcesorBanc(lucru);
    return fir + decodare() - inainte;
}

qint64 podeaStatisticiBanc(const QString &folder)
{
    qint64 n = 0;
    for (const QString &nume : {QString::fromLatin1(JurnalPublicari::numeFisier),
                                QString::fromLatin1(Statistici::numeFisierCifrePostari), Statistici::numeFisierInstantaneu(30),
                                QString::fromLatin1(Statistici::numeFisierUrmaritori)}) {
        const QJsonDocument doc = QJsonDocument::fromJson(Banc::citesteIntregBanc(QDir(folder).filePath(nume)));
        n += doc.isArray() ? doc.array().size() : doc.object().size();
    }
    return n;
}

// Everything the page's boxes and cards draw from, for every campaign and account.
qint64 calculeazaStatisticiBanc(const QList<Campanie> &campanii, const CititeStatistici &c, PlecariCampanii &plecari)
{
    qint64 control = 0;
    plecari = DateCampanii::plecari(campanii, c.jurnal, c.cifre);
    const QList<Campanie> ordonate = DateCampanii::campaniiOrdonate(campanii, QDate(2026, 12, 16));
    for (const Campanie &campanie : ordonate) {
        const QList<PlecareCampanie> ale = plecari.value(DateCampanii::numeFolder(campanie));
        for (const QString &eticheta : SectiuniCampanie::eticheteCifre())
            control += sumaCifrei(eticheta, ale).value_or(0);
        control += SectiuniCampanie::postariPlecate(ale, campanie);
        for (const auto &[retea, randuri] : SectiuniCampanie::peRetele(ale))
            control += SectiuniCampanie::randRetea(randuri).celule.size();
        control += SectiuniCampanie::randuriPostari(ale).size();
        control += SectiuniCampanie::oreDePostare(ale).size();
    }
    const QHash<QString, QList<ValoareZi>> peConturi = Statistici::urmaritoriPeConturi(c.istoric);
    if (c.instantaneu)
        for (const StatisticiCont &cont : c.instantaneu->conturi)
            control += peConturi.value(cont.id).size();
    return control;
}

// The child run: read and work out once, then tell how far the peak rose above the start.
int memorieStatisticiBanc(const QString &folder, const QString &numeCampanii)
{
    QList<Campanie> campanii;
    {
        QFile f(numeCampanii);
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        QDataStream in(&f);
        qsizetype n = 0;
        in >> n;
        for (qsizetype i = 0; i < n; ++i) {
            Campanie c;
            in >> c.folder >> c.nume >> c.inceput >> c.sfarsit;
            qsizetype p = 0;
            in >> p;
            for (qsizetype k = 0; k < p; ++k) {
                PostareCampanie pc;
                in >> pc.id >> pc.data;
                c.postari.append(pc);
            }
            campanii.append(c);
        }
    }
    const qint64 inainte = Banc::memorieProcesBanc("VmRSS:");
    const CititeStatistici citite = citesteStatisticiBanc(folder);
    PlecariCampanii plecari;
    const qint64 control = calculeazaStatisticiBanc(campanii, citite, plecari);
    const qint64 varf = Banc::memorieProcesBanc("VmHWM:");
    std::printf("%lld %lld\n", varf - inainte, control);
    return 0;
}

// The stall of opening the statistics page on `folder` until it shows the log's `intrari` entries
// and the followers history. The saved reading is a few hours too old, so the page reads the
// networks, which answer at once (bench/implicarebanc.h): the stall includes merging the fresh
// post figures into the folder's file and reading it again.
double golStatisticiBanc(const QString &folder, qsizetype intrari)
{
    const std::optional<InstantaneuStatistici> salvat =
        Statistici::citesteInstantaneu(folder, StareStatisticiFirma::perioadaImplicita);
    const QDateTime acum = (salvat ? salvat->data : QDateTime::currentDateTime())
                               .addSecs(StareStatisticiFirma::vechimeMaximaSecunde + 3600);
    const StareStatisticiFirma::Servicii s = Banc::serviciiStatisticiCuReteleBanc(folder, [acum] { return acum; });
    Firma firma(QStringLiteral("Cafeneaua Boabe Bune ☕"), {Retea::instagram, Retea::facebook});
    std::unique_ptr<StatisticiFirma> pagina;
    const double gol = Banc::golMaximBucla(
        [&] {
            pagina = std::make_unique<StatisticiFirma>(firma, [folder] { return std::optional(folder); }, s);
            pagina->resize(1280, 900);
            pagina->show();
        },
        [&] {
            return pagina && pagina->stare()->jurnal().size() == intrari && !pagina->stare()->istoric().isEmpty()
                   && pagina->stare()->actualizat() && !pagina->stare()->seAduc();
        });
    pagina.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return gol;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicatie(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--memorie") == 0)
        return memorieStatisticiBanc(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    Q_INIT_RESOURCE(demo);
    QTemporaryDir radacina;
    Banc::mediuIzolat(radacina.path());

    struct Rezultat
    {
        double podea = 0, parsare = 0, calcul = 0, gol = 0;
        qint64 octeti = 0, memorie = 0;
    };
    QMap<int, Rezultat> rezultate;
    for (const int scara : Banc::scari()) {
        const QString folder = radacina.path() + QStringLiteral("/Cafeneaua Boabe Bune ☕ %1x").arg(scara);
        const Banc::StatisticiCrescute date = Banc::statisticiCrescute(scara, folder);
        const QString numeCampanii = radacina.path() + QStringLiteral("/campanii.bin");
        {
            QFile f(numeCampanii);
            if (!f.open(QIODevice::WriteOnly))
                return 2;
            QDataStream out(&f);
            out << date.campanii.size();
            for (const Campanie &c : date.campanii) {
                out << c.folder << c.nume << c.inceput << c.sfarsit << c.postari.size();
                for (const PostareCampanie &p : c.postari)
                    out << p.id << p.data;
            }
        }
        Rezultat &r = rezultate[scara];
        r.octeti = date.octeti;

        // The peak of a fresh process first, before this one has touched the files.
        QProcess copil;
        copil.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memorie"), folder, numeCampanii});
        if (!copil.waitForFinished(-1) || copil.exitCode() != 0) {
            std::printf("EROARE: masurarea memoriei la %dx\n", scara);
            return 1;
        }
        r.memorie = copil.readAllStandardOutput().split(' ').first().toLongLong();

        const int runde = scara == 100 ? 3 : scara == 10 ? 7 : 15;
        CititeStatistici citite;
        PlecariCampanii plecari;
        qint64 control = 0;
        QList<double> podea, parsare, calcul;
        for (int runda = 0; runda < runde; ++runda) {
            podea << Banc::timpProcesorBanc([&] { control += podeaStatisticiBanc(folder); });
            // Nothing of the last round may still hold the decoded files, or they are shared instead of
            // decoded again, as a page opened once more while another still shows them would.
            citite = {};
            plecari = {};
            Fundal::fire().waitForDone();
            parsare << timpCuDecodareBanc([&] { citite = citesteStatisticiBanc(folder); });
            calcul << Banc::timpProcesorBanc([&] { control += calculeazaStatisticiBanc(date.campanii, citite, plecari); });
        }
        for (QList<double> *v : {&podea, &parsare, &calcul})
            std::sort(v->begin(), v->end());
        r.podea = podea.at(runde / 2);
        r.parsare = parsare.at(runde / 2);
        r.calcul = calcul.at(runde / 2);
        std::printf("\n%dx: %lld intrari in jurnal, %lld campanii, %lld conturi, %lld zile de istoric, %lld octeti de fisiere\n",
                    scara, qint64(citite.jurnal.size()), qint64(date.campanii.size()),
                    qint64(citite.instantaneu ? citite.instantaneu->conturi.size() : 0), qint64(citite.istoric.size()),
                    r.octeti);
        std::printf("  podea (jurnalul, cifrele, instantaneul si istoricul citite si parsate JSON, nimic decodat) %.2f ms\n"
                    "  citirea paginii %.2f ms (%.2fx fata de podea) | calculul %.2f ms (%.2fx fata de citire)\n",
                    r.podea, r.parsare, r.parsare / r.podea, r.calcul, r.calcul / r.parsare);
        std::printf("  memorie de varf peste pornire: %.1f MB = %.2fx octetii fisierelor (tinta la 100x <= 3x)\n",
                    double(r.memorie) / 1e6, double(r.memorie) / double(r.octeti));
        r.gol = golStatisticiBanc(folder, citite.jurnal.size());
        std::printf("  deschiderea paginii (cu citirea retelelor si imbinarea cifrelor in fisier): cel mai lung gol al buclei "
                    "%.1f ms (tinta <= 50 ms)\n",
                    r.gol);
        if (control == 0)
            return 1;
        QDir(folder).removeRecursively();
        QFile::remove(numeCampanii);
    }
    std::printf("\n");
    Banc::cresterePrintBanc("citirea statisticilor", rezultate[10].parsare, rezultate[100].parsare);
    Banc::cresterePrintBanc("calculul statisticilor", rezultate[10].calcul, rezultate[100].calcul);
    std::printf("memoria la 100x: %.2fx octetii fisierelor (tinta <= 3x)\n",
                double(rezultate[100].memorie) / double(rezultate[100].octeti));
    return 0;
}
