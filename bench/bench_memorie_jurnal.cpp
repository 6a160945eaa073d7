// What years of a business's log of published posts and post figures cost to read and to grow,
// on the demo business grown 1x, 10x and 100x (bench/implicarebanc.h).
//
// Reading: the growth of the process's peak resident size while a file is read and decoded,
// divided by what the decoded records alone hold once read (the growth of the resident size with
// them kept), for the way the application reads them (a piece at a time, through the copy its
// readers share) beside the former way (the file's bytes held whole, then decoded). Then what is
// still resident a few seconds after the last reader let go, the event loop running meanwhile, as
// a share of the records.
//
// Adding one entry to the log as the application keeps it: its wall time and the growth of the
// peak, beside one read and one write of the same file (the floor); then the same entry again,
// which changes nothing. The adding thread is this one.
#include "implicarebanc.h"

#include "platform/eliberare.h"
#include "platform/fisiere.h"
#include "publishing/jurnalpublicari.h"
#include "statistics/cifrepostare.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

qint64 rezidentJurnalBanc()
{
    return Banc::memorieProcesBanc("VmRSS:");
}

// The peak starts again from what is resident now, freed memory handed back first.
void reseteazaVarfJurnalBanc()
{
    ::malloc_trim(0);
    QFile curata(QStringLiteral("/proc/self/clear_refs"));
    if (curata.open(QIODevice::WriteOnly))
        curata.write("5");
}

void asteaptaJurnalBanc(int ms)
{
    QEventLoop bucla;
    QTimer::singleShot(ms, &bucla, &QEventLoop::quit);
    bucla.exec();
}

struct CitireBanc
{
    double varf = 0;   // peak growth / records held
    double ramas = 0;  // resident after the last reader / records held
    qint64 tinut = 0;  // bytes the records hold
};

// Reads with `citeste`, keeping the value; then lets it go and waits as the application would.
template<typename T>
CitireBanc masoaraCitireBanc(const std::function<T()> &citeste)
{
    CitireBanc m;
    reseteazaVarfJurnalBanc();
    const qint64 inainte = rezidentJurnalBanc();
    {
        T valoare = citeste();
        m.tinut = rezidentJurnalBanc() - inainte;
        const qint64 varf = Banc::memorieProcesBanc("VmHWM:") - inainte;
        m.varf = m.tinut > 0 ? double(varf) / double(m.tinut) : 0;
        if (valoare.isEmpty())
            std::fprintf(stderr, "nimic citit\n");
    }
    // A reader let go: the shared copy goes at the next look, its memory back to the system.
    asteaptaJurnalBanc(5000);
    m.ramas = m.tinut > 0 ? double(rezidentJurnalBanc() - inainte) / double(m.tinut) : 0;
    return m;
}

void tiparesteCitireBanc(const char *ce, int scara, double megaocteti, const CitireBanc &bucati, const CitireBanc &intreg)
{
    std::printf("%s %dx (%.0f MB): varf/inregistrari %.2fx in bucati (tinta <= 1.3x), %.2fx intreg ca inainte; "
                "inregistrarile %.0f MB; ramas dupa ultimul cititor %.0f%% in bucati, %.0f%% intreg\n",
                ce, scara, megaocteti, bucati.varf, intreg.varf, double(bucati.tinut) / 1e6, bucati.ramas * 100,
                intreg.ramas * 100);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    Q_INIT_RESOURCE(demo);
    Eliberare::stabilestePolitica();
    for (int scara : Banc::scari()) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Cafeneaua Boabe Bune ☕"));
        Banc::statisticiCrescute(scara, folder, false);
        // Only a file whose times lie well in the past is shared between readers.
        QThread::msleep(2100);
        const QString caleJurnal = JurnalPublicari::caleJurnal(folder);
        const QString caleCifre = QDir(folder).filePath(QString::fromLatin1(Statistici::numeFisierCifrePostari));
        const double mbJurnal = double(QFileInfo(caleJurnal).size()) / 1e6;
        const double mbCifre = double(QFileInfo(caleCifre).size()) / 1e6;

        const CitireBanc jurnalBucati =
            masoaraCitireBanc<QList<PostarePublicata>>([&] { return JurnalPublicari::citeste(folder); });
        const CitireBanc jurnalIntreg = masoaraCitireBanc<QList<PostarePublicata>>(
            [&] { return JurnalPublicari::decodeaza(Banc::citesteIntregBanc(caleJurnal)).value_or(QList<PostarePublicata>()); });
        tiparesteCitireBanc("jurnal", scara, mbJurnal, jurnalBucati, jurnalIntreg);

        const CitireBanc cifreBucati =
            masoaraCitireBanc<QMap<QString, CifrePostare>>([&] { return InstantaneuPostari::citeste(folder); });
        const CitireBanc cifreIntreg = masoaraCitireBanc<QMap<QString, CifrePostare>>([&] {
            std::optional<InstantaneuPostari> citit = InstantaneuPostari::decodeaza(Banc::citesteIntregBanc(caleCifre));
            return citit ? citit->postari : QMap<QString, CifrePostare>();
        });
        tiparesteCitireBanc("cifre", scara, mbCifre, cifreBucati, cifreIntreg);

        // The log as the application keeps it, in date order in its writer's form; the grown one
        // is neither.
        {
            QList<PostarePublicata> intrari = JurnalPublicari::citeste(folder);
            std::stable_sort(intrari.begin(), intrari.end(),
                             [](const PostarePublicata &a, const PostarePublicata &b) { return a.data < b.data; });
            JurnalPublicari::scrie(caleJurnal, intrari);
        }
        ::malloc_trim(0);

        // One read and one write of the log's bytes, beside it.
        reseteazaVarfJurnalBanc();
        QElapsedTimer ceas;
        ceas.start();
        {
            const QByteArray octeti = Banc::citesteIntregBanc(caleJurnal);
            Fisiere::scrieAtomic(caleJurnal + QStringLiteral(".podea"), octeti);
        }
        const double podeaMs = double(ceas.nsecsElapsed()) / 1e6;
        QFile::remove(caleJurnal + QStringLiteral(".podea"));

        PostarePublicata noua;
        noua.tinta = QStringLiteral("instagram");
        noua.sursa = QStringLiteral("mac:Ștefan-🇷🇴");
        noua.id = QStringLiteral("17895695668004550");
        noua.text = QStringLiteral("Cozonac cald 👩‍🍳 👍🏽");
        noua.data = QDateTime(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC);
        reseteazaVarfJurnalBanc();
        const qint64 inainte = rezidentJurnalBanc();
        ceas.restart();
        JurnalPublicari::adauga({noua}, folder);
        const double adaugaMs = double(ceas.nsecsElapsed()) / 1e6;
        const double varfAdauga = double(Banc::memorieProcesBanc("VmHWM:") - inainte);
        std::printf("adaugare jurnal %dx (%.0f MB): %.0f ms, %.2fx o citire si o scriere (%.0f ms); varf %.0f MB = %.2fx "
                    "inregistrarile\n",
                    scara, mbJurnal, adaugaMs, podeaMs > 0 ? adaugaMs / podeaMs : 0, podeaMs, varfAdauga / 1e6,
                    jurnalBucati.tinut > 0 ? varfAdauga / double(jurnalBucati.tinut) : 0);

        // The same entry again, as the job poll brings the same jobs back: nothing to write.
        reseteazaVarfJurnalBanc();
        const qint64 inainteIar = rezidentJurnalBanc();
        ceas.restart();
        JurnalPublicari::adauga({noua}, folder);
        const double iarMs = double(ceas.nsecsElapsed()) / 1e6;
        const double varfIar = double(Banc::memorieProcesBanc("VmHWM:") - inainteIar);
        std::printf("aceeasi adaugare din nou %dx: %.0f ms, %.2fx o citire si o scriere; varf %.0f MB\n", scara, iarMs,
                    podeaMs > 0 ? iarMs / podeaMs : 0, varfIar / 1e6);
        std::fflush(stdout);
    }
    return 0;
}
