// The campaign scan runs on almost every pass of the main loop and every 3 s in the calendar.
// Measured on 5 businesses x 8 campaigns x 30 posts, then that grown 10x and 100x:
// - an unchanged reload against its floor, a walk of the same folders taking the attributes of
//   both files of every campaign, and nothing else;
// - the calendar's own pass with nothing changed (the scan off the main thread, the business's
//   campaigns picked and compared with those shown), as CPU time of every thread, and what it
//   costs a core every 3 s;
// - the calendar's synchronisation every 30 s, past the server's answer: the log matched to the
//   posts and the finished posts looked for, with a job finished in one campaign of 13 and a log
//   entry in one of 7; with the reload, what the calendar costs a core in the background;
// - a reload after one file changed, against the same floor;
// - the first scan, which reads everything, against the same files read and parsed on as many
//   threads.
// Runs alternate, after a warm-up, so both see the same state of the machine.
#include "bench_comun.h"
#include "campaniibanc.h"
#include "model/campanii.h"
#include "model/locfirma.h"
#include "platform/json.h"
#include "platform/setari.h"
#include "scheduling/programare.h"
#include "scheduling/sincronizarecalendar.h"
#include "scheduling/starecampanii.h"

#include <QCoreApplication>
#include <QThread>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QJsonObject postare(int i)
{
    QJsonObject incadrare{{"x", 0.4375}, {"y", 0.5}, {"marire", 1.25}, {"proportie", "4:5"}};
    return QJsonObject{
        {"id", QStringLiteral("z%1").arg(i + 1, 2, 10, QChar(u'0'))},
        {"data", QStringLiteral("2025-06-%1").arg(i % 28 + 1, 2, 10, QChar(u'0'))},
        {"ora", "10:00"},
        {"retele", QJsonArray{"facebook", "instagram", "linkedin"}},
        {"titlu", QStringLiteral("Titlul postării %1 ☕").arg(i)},
        {"text", QStringLiteral("Un text de câteva rânduri despre cafeaua zilei, cu un link https://exemplu.ro/%1 "
                                "și încă o frază ca să semene cu o postare adevărată 👍🏽🇷🇴.")
                     .arg(i)},
        {"hashtaguri", "#cafea #dimineata #oras"},
        {"fotografii", QJsonArray{QStringLiteral("z%1/01-a.jpg").arg(i), QStringLiteral("z%1/02-b.jpg").arg(i),
                                  QStringLiteral("z%1/03-c.jpg").arg(i)}},
        {"incadrare", "decupat"},
        {"pe_retea", QJsonObject{{"linkedin", QJsonObject{{"text", "Varianta pentru LinkedIn."}}}}},
        {"incadrari", QJsonObject{{"facebook", QJsonArray{incadrare, QJsonValue(), incadrare}},
                                  {"instagram", QJsonArray{incadrare, incadrare, incadrare}}}},
    };
}

// CPU time of the whole process, every thread included.
double cpuMsCampanii()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The floor: both files of every campaign folder read whole and parsed, on a pool as large as
// the scan's.
qsizetype podea(QThreadPool &fire, const QStringList &foldere)
{
    const QList<qsizetype> obiecte = QtConcurrent::blockingMapped<QList<qsizetype>>(
        &fire, foldere, [](const QString &folder) {
            qsizetype n = 0;
            for (const char *nume : {"/campanie.json", "/stare.json"}) {
                QFile f(folder + QLatin1String(nume));
                if (f.open(QIODevice::ReadOnly))
                    n += QJsonDocument::fromJson(f.readAll()).object().size();
            }
            return n;
        });
    qsizetype total = 0;
    for (qsizetype n : obiecte)
        total += n;
    return total;
}

// The floor of a reload with nothing changed: each root listed once, and both files of every
// campaign folder asked for their attributes relative to the open root, so no path is built or
// walked from the top.
qsizetype plimbare(const QStringList &radacini)
{
    qsizetype gasite = 0;
    for (const QString &radacina : radacini) {
        DIR *d = ::opendir(QFile::encodeName(radacina).constData());
        if (!d)
            continue;
        char cale[512];
        while (const dirent *e = ::readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            for (const char *nume : {"campanie.json", "stare.json"}) {
                struct stat s{};
                std::snprintf(cale, sizeof cale, "%s/%s", e->d_name, nume);
                if (::fstatat(::dirfd(d), cale, &s, 0) == 0)
                    gasite += s.st_size > 0;
            }
        }
        ::closedir(d);
    }
    return gasite;
}

// The median of alternating runs of `a` and `b`: {time a, time b, CPU a, CPU b}, in ms.
struct Pereche
{
    double a, b, cpuA, cpuB;
};
template <typename A, typename B>
Pereche alternate(int runde, A a, B b)
{
    QList<double> ta, tb, ca, cb;
    for (int r = 0; r < runde; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bool primul = (k == 0) == (r % 2 == 0);
            QElapsedTimer t;
            const double cpu = cpuMsCampanii();
            t.start();
            primul ? a() : b();
            (primul ? ta : tb) << t.nsecsElapsed() / 1e6;
            (primul ? ca : cb) << cpuMsCampanii() - cpu;
        }
    }
    return {Banc::medianaDin(ta), Banc::medianaDin(tb), Banc::medianaDin(ca), Banc::medianaDin(cb)};
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir mediu;
    Banc::mediuIzolat(mediu.path());
    QCoreApplication aplicatie(argc, argv);

    using Banc::firme, Banc::postariPeCampanie;
    const int numarFire = Campanii::fireScanare();
    QThreadPool firePodea;
    firePodea.setMaxThreadCount(numarFire);
    firePodea.setExpiryTimeout(5000);
    std::printf("%d firme x 8 campanii x %d postari la 1x, %d fire; mediana din runde alternate, dupa incalzire\n",
                firme, postariPeCampanie, numarFire);

    bool bun = true;
    double reincarcare10 = 0;
    for (const int scara : {1, 10, 100}) {
        const int campaniiFirma = 8 * scara;
        const QString principal = mediu.path() + QStringLiteral("/Principal-%1x").arg(scara);
        const auto scrise = Banc::scrieFirmeCampanii(principal, postare, QStringLiteral("2025-06-01"),
                                                     QStringLiteral("2025-06-30"), campaniiFirma);
        QStringList radacini;
        for (const QString &firma : scrise.foldereFirme)
            radacini << firma + QStringLiteral("/Campanii");
        // Files written in the last two seconds are read on every scan: times on disk tick too
        // coarsely to tell them from a rewrite. A user's files are older than that.
        QThread::msleep(2100);

        const qsizetype asteptate = qsizetype(firme) * campaniiFirma;
        auto verifica = [&](const std::pair<QList<Campanie>, QStringList> &rezultat) {
            const auto &[campanii, erori] = rezultat;
            bun = bun && campanii.size() == asteptate && erori.isEmpty()
                  && std::all_of(campanii.begin(), campanii.end(), [](const Campanie &c) {
                         return c.postari.size() == postariPeCampanie && c.postate.size() == postariPeCampanie / 3;
                     });
        };

        // The first scan reads every file; the floor reads and parses them.
        QElapsedTimer t;
        t.start();
        verifica(Campanii::citesteToate());
        const double prima = t.nsecsElapsed() / 1e6;
        t.restart();
        bun = bun && podea(firePodea, scrise.foldereCampanii) > 0;
        const double primaPodea = t.nsecsElapsed() / 1e6;

        const int runde = scara == 100 ? 9 : 21;
        for (int i = 0; i < 2; ++i)
            verifica(Campanii::citesteToate());
        const Pereche neschimbata = alternate(
            runde, [&] { verifica(Campanii::citesteToate()); }, [&] { bun = bun && plimbare(radacini) > 0; });

        // The calendar's pass, as its 3 s loop makes it, once it shows what is on disk.
        StareCampanii calendar(false);
        const QString firma = QStringLiteral("Cafeneaua Ștefan");
        Banc::asteapta(calendar.incarca(firma));
        bun = bun && calendar.campanii().size() == asteptate;
        int notificari = 0;
        QObject::connect(&calendar, &StareCampanii::campaniiChanged, [&notificari] { ++notificari; });
        const Pereche trecere = alternate(
            runde, [&] { Banc::asteapta(calendar.incarca(firma)); }, [&] { bun = bun && plimbare(radacini) > 0; });
        bun = bun && notificari == 0;

        const QList<Campanie> &aratate = calendar.campanii();
        ReguliCalendar::Programari joburi;
        QList<PostarePublicata> jurnal;
        for (qsizetype i = 0; i < aratate.size(); ++i) {
            const Campanie &c = aratate.at(i);
            if (i % 13 == 0) {
                ProgramareServer job;
                job.id = Programare::idProgramare(c.folder, c.postari.at(1).id);
                job.stare = QStringLiteral("gata");
                joburi.insert(job.id, job);
            }
            if (i % 7 == 0) {
                PostarePublicata e;
                e.sursa = QStringLiteral("mac:%1").arg(i);
                e.tinta = QStringLiteral("facebook");
                e.campanie = QFileInfo(c.folder).fileName();
                e.postare = c.postari.at(2).id;
                jurnal << e;
            }
        }
        qsizetype deBifat = 0;
        const auto sincronizare = [&] {
            ReguliCalendar::Programari harta = joburi;
            SincronizareCalendar::potrivesteJurnalul(harta, jurnal, aratate);
            deBifat = SincronizareCalendar::deBifat(harta, aratate).size();
        };
        sincronizare();
        QList<double> cpuSincronizare;
        for (int r = 0; r < runde; ++r) {
            const double cpu = cpuMsCampanii();
            sincronizare();
            cpuSincronizare << cpuMsCampanii() - cpu;
        }
        bun = bun && deBifat == (asteptate + 12) / 13 + (asteptate + 6) / 7;

        // One file written again between reloads: only it is read.
        int pas = 0;
        const Pereche oSchimbare = alternate(
            runde,
            [&] {
                Campanii::scrieStare(QStringLiteral("z01"), true, scrise.foldereCampanii.at(++pas % 7));
                verifica(Campanii::citesteToate());
            },
            [&] { bun = bun && plimbare(radacini) > 0; });

        std::printf("\n%dx: %lld campanii, %lld fisiere\n", scara, static_cast<long long>(asteptate),
                    static_cast<long long>(asteptate * 2));
        std::printf("  prima scanare: %.1f ms; podea (citite si parsate pe %d fire): %.1f ms; raport %.2fx\n", prima,
                    numarFire, primaPodea, prima / primaPodea);
        std::printf("  reincarcare neschimbata: %.2f ms, CPU %.2f ms; podea (atributele fisierelor): %.2f ms, CPU "
                    "%.2f ms; raport %.2fx (tinta <= 2x)\n",
                    neschimbata.a, neschimbata.cpuA, neschimbata.b, neschimbata.cpuB, neschimbata.a / neschimbata.b);
        std::printf("  trecerea calendarului neschimbata: %.2f ms, CPU %.2f ms; raport %.2fx fata de podea\n",
                    trecere.a, trecere.cpuA, trecere.a / trecere.b);
        std::printf("  la fiecare 3 s: %.2f%% dintr-un nucleu\n", trecere.cpuA / 3000 * 100);
        const double sincronizareMs = Banc::medianaDin(cpuSincronizare);
        std::printf("  sincronizarea la 30 s (jurnal + postari de bifat): CPU %.2f ms\n", sincronizareMs);
        std::printf("  calendarul in fundal: %.2f%% dintr-un nucleu (tinta < 2%%)\n",
                    (trecere.cpuA / 3000 + sincronizareMs / 30000) * 100);
        std::printf("  reincarcare dupa o stare scrisa: %.2f ms; raport %.2fx fata de podea\n", oSchimbare.a,
                    oSchimbare.a / oSchimbare.b);
        if (scara == 10)
            reincarcare10 = neschimbata.a;
        else if (scara == 100)
            std::printf("  crestere 10x -> 100x a reincarcarii neschimbate: %.1fx\n", neschimbata.a / reincarcare10);
        QDir(principal).removeRecursively();
    }
    if (!bun) {
        std::printf("EROARE: scanarea nu a dat toate campaniile, postarile si starile asteptate, sau calendarul a "
                    "anuntat o schimbare fara sa fie una\n");
        return 1;
    }
    return 0;
}
