// The campaign scan runs on almost every pass of the main loop, with no cache in front of it.
// This measures it on 5 businesses x 40 campaigns x 30 posts against its floor: the same files
// read and parsed into JSON documents, spread over the same number of threads, and nothing else.
// Runs alternate, after a warm-up, so both see the same state of the machine.
#include "campaniibanc.h"
#include "model/campanii.h"
#include "model/locfirma.h"
#include "platform/json.h"
#include "platform/setari.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstdio>
#include <ctime>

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

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir mediu;
    Banc::mediuIzolat(mediu.path());
    QCoreApplication aplicatie(argc, argv);

    using Banc::firme, Banc::campaniiPeFirma, Banc::postariPeCampanie;
    const QString principal = mediu.path() + QStringLiteral("/Principal");
    const QStringList foldere =
        Banc::scrieFirmeCampanii(principal, postare, QStringLiteral("2025-06-01"), QStringLiteral("2025-06-30")).foldereCampanii;

    const int numarFire = Campanii::fireScanare();
    QThreadPool firePodea;
    firePodea.setMaxThreadCount(numarFire);
    firePodea.setExpiryTimeout(5000);

    // Both results are checked on every run, outside the timed part: a fast scan that lost
    // campaigns proves nothing. Freeing the campaigns is the caller's later work, not timed.
    bool bun = true;
    auto verifica = [&](const std::pair<QList<Campanie>, QStringList> &rezultat) {
        const auto &[campanii, erori] = rezultat;
        bun = bun && campanii.size() == firme * campaniiPeFirma && erori.isEmpty()
              && std::all_of(campanii.begin(), campanii.end(), [](const Campanie &c) {
                     return c.postari.size() == postariPeCampanie && c.postate.size() == postariPeCampanie / 3;
                 });
    };

    for (int i = 0; i < 3; ++i) {
        verifica(Campanii::citesteToate());
        bun = bun && podea(firePodea, foldere) > 0;
    }
    const int runde = 21;
    QList<double> timpScanare, timpPodea, cpuScanare, cpuPodea;
    for (int r = 0; r < runde; ++r) {
        for (int k = 0; k < 2; ++k) {
            // Alternate which goes first, so neither always follows the other.
            const bool scanAcum = (k == 0) == (r % 2 == 0);
            std::pair<QList<Campanie>, QStringList> rezultat;
            qsizetype obiecte = 0;
            QElapsedTimer t;
            const double cpu = cpuMsCampanii();
            t.start();
            if (scanAcum)
                rezultat = Campanii::citesteToate();
            else
                obiecte = podea(firePodea, foldere);
            (scanAcum ? timpScanare : timpPodea) << t.nsecsElapsed() / 1e6;
            (scanAcum ? cpuScanare : cpuPodea) << cpuMsCampanii() - cpu;
            if (scanAcum)
                verifica(rezultat);
            else
                bun = bun && obiecte > 0;
        }
    }
    if (!bun) {
        std::printf("EROARE: scanarea nu a dat toate campaniile, postarile si starile asteptate\n");
        return 1;
    }
    const double s = Banc::medianaDin(timpScanare);
    const double p = Banc::medianaDin(timpPodea);
    const double cs = Banc::medianaDin(cpuScanare);
    const double cp = Banc::medianaDin(cpuPodea);
    std::printf("%d firme x %d campanii x %d postari, %d fire (mediana din %d runde alternate, dupa incalzire)\n",
                firme, campaniiPeFirma, postariPeCampanie, numarFire, runde);
    std::printf("Campanii::citesteToate: %.2f ms, timp CPU %.2f ms\n", s, cs);
    std::printf("podea, aceleasi %lld fisiere citite si parsate pe %d fire: %.2f ms, timp CPU %.2f ms\n",
                static_cast<long long>(foldere.size() * 2), numarFire, p, cp);
    std::printf("raport: %.2fx fata de podea (tinta <= 1.2x); timp CPU: %.2fx\n", s / p, cs / cp);
    return 0;
}
