// Work that comes with a business's years of data and once ran on the window's thread, each case
// measured as the longest gap between two ticks of a 10 ms timer (what a user feels as a freeze),
// at 1x, 10x and 100x where it grows with the data:
// - the notifications page opened on a history of 20 entries per 1x (2,000, the history's cap, at
//   100x), in the demo build's real main window;
// - the calendar's week view on 40 campaigns of 30 posts per 1x in the shown business (120,000
//   posts at 100x);
// - the statistics page's reading that brings fresh post figures, merged into the grown
//   post-figures file (the networks answered at once);
// - a reply and a "Rezolvat" click on the comments page's state, 300 comments per 1x;
// - the editor opening a campaign post with 20 photos of 12 megapixels (not scaled).
// Then, with the calendar open on the grown data and its log of published posts, the processor
// time of one synchronisation pass, and of the whole process over 60 seconds at 100x
// (BANC_SECUNDE changes the span; aim: under 1% of a core).
//
// Each scale runs in a process of its own (this program started again with "--scara N").

#include "aplicatiebanc.h"
#include "bench_comun.h"
#include "campaniibanc.h"
#include "implicarebanc.h"

#include "app/views/contentview.h"
#include "app/views/corvalinasocialapp.h"
#include "app/views/paginafirma.h"
#include "calendar/starecalendar.h"
#include "calendar/views/calendarcampanii.h"
#include "editor/schitapostare.h"
#include "engagement/starecomentariifirma.h"
#include "model/campanii.h"
#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/navigare.h"
#include "notifications/istoricnotificari.h"
#include "platform/aplicatie.h"
#include "platform/fundal.h"
#include "platform/json.h"
#include "platform/setari.h"
#include "server/demo.h"
#include "statistics/starestatisticifirma.h"
#include "style/stilgrafit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QMainWindow>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <cstdio>
#include <numeric>
#include <sys/resource.h>

namespace {

// The processor time of the whole process so far (every thread), in milliseconds.
double procesorFirFereastra()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// Runs the loop for `ms` milliseconds, sleeping while it has nothing to do.
void asteaptaFirFereastra(int ms)
{
    QEventLoop bucla;
    QTimer::singleShot(ms, &bucla, &QEventLoop::quit);
    bucla.exec();
}

// Until no background work is left (at most a minute).
void linisteFirFereastra()
{
    QElapsedTimer ceas;
    ceas.start();
    int linistite = 0;
    while (ceas.elapsed() < 60000 && linistite < 6) {
        const bool liber = QThreadPool::globalInstance()->activeThreadCount() == 0 && Fundal::fire().activeThreadCount() == 0;
        linistite = liber ? linistite + 1 : 0;
        asteaptaFirFereastra(50);
    }
}

// The grown campaigns lie in the past, a business's earlier years: the screens of this month
// look through them without showing them.
QJsonObject postareFirFereastra(int i)
{
    return QJsonObject{
        {"id", QStringLiteral("z%1").arg(i + 1, 2, 10, QChar(u'0'))},
        {"data", QStringLiteral("2025-06-%1").arg(i % 28 + 1, 2, 10, QChar(u'0'))},
        {"ora", i % 2 ? "10:00" : "18:30"},
        {"retele", QJsonArray{"facebook", "instagram"}},
        {"titlu", QStringLiteral("Cafeaua zilei %1 ☕").arg(i)},
        {"text", QStringLiteral("Boabe proaspete din Etiopia, prăjite ieri 🇷🇴 #%1").arg(i)},
        {"hashtaguri", "#cafea #dimineata"},
    };
}

// A 12-megapixel photo with enough detail to cost what a camera's does to decode.
QString fotografie12MP(const QString &folder)
{
    QImage imagine(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator aleator(7);
    for (int y = 0; y < imagine.height(); ++y) {
        auto *linie = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        for (int x = 0; x < imagine.width(); ++x)
            linie[x] = qRgb((x / 7 + y / 11) % 256, (x * y / 97) % 256, int(aleator.bounded(256)));
    }
    const QString cale = folder + QStringLiteral("/piața din Sibiu 👩‍🍳.jpg");
    imagine.save(cale, "JPEG", 90);
    return cale;
}

double golStatistici(int scara, const QString &radacina)
{
    const QString folder = radacina + QStringLiteral("/statistici");
    const Banc::StatisticiCrescute crescute = Banc::statisticiCrescute(scara, folder);
    StareStatisticiFirma::Servicii s = StareStatisticiFirma::Servicii::reale();
    s.demo = false;
    s.acum = [] { return QDateTime(QDate(2026, 12, 16), QTime(12, 0)); };
    s.potriveste = [](QUuid, QString, QString) -> QCoro::Task<int> { co_return 0; };
    s.citesteConturile = [](QUuid, qint64, bool, std::optional<QString>) -> QCoro::Task<QList<StatisticiCont>> { co_return QList<StatisticiCont>{}; };
    s.citesteCifrePostari = [](QList<PostarePublicata> postari, QUuid, bool) -> QCoro::Task<QList<CifrePostare>> {
        QList<CifrePostare> cifre;
        for (const PostarePublicata &p : postari)
            cifre << Statistici::cifreNoi(p);
        co_return cifre;
    };
    s.salveazaInstantaneu = [](const InstantaneuStatistici &, const QString &) {};
    StareStatisticiFirma stare(QUuid::createUuid(), QStringLiteral("Cafeneaua Ștefan"),
                               [folder] { return std::optional<QString>(folder); }, s);
    Banc::asteapta(stare.incarca());
    linisteFirFereastra();
    std::printf("  (statistici: %.1f MB in fisiere)\n", double(crescute.octeti) / 1e6);
    return Banc::golMaximBucla([&] { stare.actualizeaza(); }, [&] { return !stare.seAduc(); });
}

// The comments page's state on 300 comments per 1x: the longest gap of a reply (the network answers
// at once) and of a "Rezolvat" click, each the worst of five.
std::pair<double, double> goluriComentarii(int scara, const QString &radacina)
{
    const QString folder = radacina + QStringLiteral("/comentarii");
    QDir().mkpath(folder);
    const InstantaneuComentarii crescute = Banc::comentariiCrescute(scara);
    InstantaneuFisier::scrie(QDir(folder).filePath(QString::fromLatin1(Comentarii::numeFisier)), crescute);
    StareComentariiFirma::Servicii s = StareComentariiFirma::Servicii::reale();
    s.demo = false;
    const QDateTime acum = crescute.adus.value_or(QDateTime::currentDateTimeUtc());
    s.acum = [acum] { return acum; };
    s.raspunde = [acum](Comentariu, QString text, QUuid) -> QCoro::Task<RaspunsComentariu> {
        RaspunsComentariu r;
        r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        r.autor = QStringLiteral("Cafeneaua Ștefan ☕");
        r.text = text;
        r.data = acum;
        r.alNostru = true;
        co_return r;
    };
    s.adaugaRaspunsul = [](const RaspunsComentariu &, const QString &, const QString &) {};
    StareComentariiFirma stare(QUuid::createUuid(), folder, s);
    Banc::asteapta(stare.incarca());
    linisteFirFereastra();
    double raspuns = 0, rezolvat = 0;
    for (int i = 0; i < 5 && stare.liste().deRaspuns.size() > 1; ++i) {
        const Comentariu primul = stare.liste().deRaspuns.at(0);
        const qsizetype inainte = stare.liste().deRaspuns.size();
        raspuns = std::max(raspuns, Banc::golMaximBucla([&] { stare.raspunde(primul, QStringLiteral("Mulțumim 👍🏽")); },
                                                        [&] { return stare.liste().deRaspuns.size() < inainte; }, 100));
        const Comentariu urmatorul = stare.liste().deRaspuns.at(0);
        rezolvat = std::max(rezolvat, Banc::golMaximBucla([&] { stare.rezolva(urmatorul); }, [] { return true; }, 100));
    }
    return {raspuns, rezolvat};
}

double golEditor(const QString &radacina)
{
    const QString folder = radacina + QStringLiteral("/Campanie cu fotografii");
    QDir().mkpath(folder);
    const QString sursa = fotografie12MP(folder);
    Campanie campanie;
    campanie.folder = folder;
    campanie.nume = QStringLiteral("Târgul de Crăciun 🎄");
    PostareCampanie postare;
    postare.id = QStringLiteral("z01");
    postare.retele = {Retea::facebook, Retea::instagram};
    postare.text = QStringLiteral("Vă așteptăm la târg 👍🏽");
    for (int i = 0; i < 20; ++i) {
        const QString nume = QStringLiteral("foto-%1.jpg").arg(i + 1, 2, 10, QChar(u'0'));
        QFile::copy(sursa, folder + u'/' + nume);
        postare.fotografii << folder + u'/' + nume;
    }
    campanie.postari = {postare};
    SchitaPostare schita;
    return Banc::golMaximBucla([&] { schita.incarcaDinCampanie(postare, campanie, QUuid()); },
                               [&] { return schita.fotografiileSuntGata(); });
}

int masoaraScara(int scara)
{
    QTemporaryDir radacina;
    Banc::mediuIzolat(radacina.path());
    Banc::AplicatieBanc aplicatie(radacina.path(), "bench_firfereastra");

    std::printf("\n%dx: cel mai lung gol intre ticuri de 10 ms\n", scara);
    std::printf("  %-46s %8.0f ms\n", "statistici: citire cu cifre noi", golStatistici(scara, radacina.path()));
    const auto [raspuns, rezolvat] = goluriComentarii(scara, radacina.path());
    std::printf("  %-46s %8.0f ms\n", qPrintable(QStringLiteral("comentarii (%1): un raspuns").arg(Banc::comentariiBaza * scara)),
                raspuns);
    std::printf("  %-46s %8.0f ms\n", "comentarii: un clic pe Rezolvat", rezolvat);
    if (scara == 1)
        std::printf("  %-46s %8.0f ms\n", "editor: postare cu 20 de fotografii de 12 MP", golEditor(radacina.path()));
    std::fflush(stdout);

    CorvalinaSocialApp::conecteazaServiciile();
    Demo::porneste();
    Demo::instaleazaDate(QStringLiteral(":/demo"), QDateTime::currentDateTime());
    // The grown data in the business shown: its campaigns and its log of published posts.
    const QString principal = Demo::folder() + QStringLiteral("/Folder principal");
    const QString folderFirma = principal + QStringLiteral("/") + QString::fromUtf8(Demo::numeFirma);
    QJsonObject modelCampanie;
    const QDir dosarCampanii(folderFirma + QStringLiteral("/Campanii"));
    for (const QString &n : dosarCampanii.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile f(dosarCampanii.filePath(n) + QStringLiteral("/campanie.json"));
        if (f.open(QIODevice::ReadOnly)) {
            modelCampanie = QJsonDocument::fromJson(f.readAll()).object();
            if (!modelCampanie.isEmpty())
                break;
        }
    }
    for (int c = 0; c < 40 * scara; ++c) {
        QJsonObject o = modelCampanie;
        QJsonArray postari;
        for (int p = 0; p < Banc::postariPeCampanie; ++p)
            postari.append(postareFirFereastra(p));
        o.insert("nume", QStringLiteral("Anul trecut %1 ☕").arg(c));
        o.insert("inceput", "2025-06-01");
        o.insert("sfarsit", "2025-06-30");
        o.insert("postari", postari);
        o.remove("tinte");
        scrieCampanieJson(o, dosarCampanii.filePath(QStringLiteral("%1-anul-trecut").arg(c, 4, 10, QChar(u'0'))));
    }
    const Banc::StatisticiCrescute jurnal = Banc::statisticiCrescute(scara, folderFirma);
    // BANC_JURNAL=N: the log grown on to N entries, for the synchronisation's share with years of it.
    if (const int intrari = qEnvironmentVariableIntValue("BANC_JURNAL"); intrari > 0) {
        const QString cale = JurnalPublicari::caleJurnal(folderFirma);
        const QList<PostarePublicata> baza = JurnalPublicari::citeste(folderFirma);
        QList<PostarePublicata> lung;
        lung.reserve(intrari);
        for (int i = 0; i < intrari && !baza.isEmpty(); ++i) {
            PostarePublicata p = baza.at(i % baza.size());
            p.sursa += QStringLiteral("-%1").arg(i / baza.size());
            lung.append(p);
        }
        Fisiere::scrieAtomic(cale, JurnalPublicari::codeaza(lung));
    }
    QThread::msleep(2100);

    ServiciiRadacina servicii = CorvalinaSocialApp::serviciiRadacina();
    CorvalinaSocialApp app(std::make_unique<DepozitFirme>(Demo::caleDepozit()), CorvalinaSocialApp::cont(), servicii,
                           ContentView::Build{true, false}, false);
    ContentView *vedere = qobject_cast<ContentView *>(app.aduFereastraPrincipala()->centralWidget());
    linisteFirFereastra();
    Firma *firma = nullptr;
    for (Firma *f : vedere->firme())
        if (f->nume() == QString::fromUtf8(Demo::numeFirma))
            firma = f;
    if (!firma) {
        std::printf("EROARE: firma demo lipseste\n");
        return 1;
    }
    for (int i = 0; i < 20 * scara; ++i) {
        IstoricNotificari::Element e;
        e.id = QStringLiteral("banc-%1").arg(i);
        e.data = QDateTime::currentDateTime().addSecs(-qint64(i) * 3 * 3600);
        e.tip = i % 5 ? IstoricNotificari::Tip::publicat : IstoricNotificari::Tip::esuat;
        e.titlu = QStringLiteral("Publicat: „Cozonac cu nucă %1 🇷🇴” 👩‍👩‍👧").arg(i);
        e.corp = QStringLiteral("A plecat pe Facebook, Instagram. Mulțumim 👍🏽");
        e.firma = firma->idSeif();
        e.deschide = QStringLiteral("calendar");
        e.linkuri = {IstoricNotificari::Link{QStringLiteral("Facebook"), QStringLiteral("https://facebook.com/p/%1").arg(i),
                                             QStringLiteral("facebook"), true}};
        e.citita = true;
        IstoricNotificari::comun().adauga(e);
    }
    vedere->setSelectata(firma);
    linisteFirFereastra();
    auto pagina = [&] { return qobject_cast<PaginaFirma *>(vedere->paginaAratata()); };
    auto calendar = [&]() -> CalendarCampanii * { return pagina() ? pagina()->findChild<CalendarCampanii *>() : nullptr; };

    const double notificari = Banc::golMaximBucla([&] { vedere->setSectiune(Sectiune::notificari); }, [] { return true; });
    std::printf("  %-46s %8.0f ms\n", qPrintable(QStringLiteral("notificari: %1 intrari").arg(20 * scara)), notificari);
    vedere->setSectiune(Sectiune::calendar);
    linisteFirFereastra();
    if (!calendar()) {
        std::printf("EROARE: calendarul nu s-a deschis\n");
        return 1;
    }
    StareCalendar *stare = calendar()->stare();
    stare->setVedere(QStringLiteral("luna"));
    linisteFirFereastra();
    const double saptamana = Banc::golMaximBucla([&] { stare->setVedere(QStringLiteral("saptamana")); }, [] { return true; });
    std::printf("  %-46s %8.0f ms  (%lld postari in calendar)\n", "calendar: saptamana", saptamana,
                static_cast<long long>(std::accumulate(stare->stare()->campanii().cbegin(), stare->stare()->campanii().cend(),
                                                       qsizetype(0), [](qsizetype n, const Campanie &c) {
                                                           return n + c.postari.size();
                                                       })));
    linisteFirFereastra();

    // The seven day lists of the week view with nothing changed, and the filter set and taken off
    // again with the week view redrawn each time; the window's thread alone.
    const QList<Campanie> toate = stare->stare()->campanii();
    const QDate luni = ReguliCalendar::saptamaniLuna(stare->luna()).constFirst().constFirst();
    auto saptamanaZilelor = [&] {
        qsizetype n = 0;
        for (int z = 0; z < 7; ++z)
            n += stare->postariInZiua(luni.addDays(z)).size();
        return n;
    };
    QList<double> filtru, neschimbat;
    for (int i = 0; i < 5; ++i) {
        filtru << Banc::timpProcesorBanc([&] {
            stare->setFiltru(toate.constLast().folder);
            stare->setFiltru(std::nullopt);
        });
        neschimbat << Banc::timpProcesorBanc([&] { saptamanaZilelor(); });
    }
    std::printf("  %-46s %8.1f ms procesor\n", "calendar: cele 7 zile ale saptamanii", Banc::medianaDin(neschimbat));
    std::printf("  %-46s %8.1f ms procesor\n", "calendar: filtrul pus si scos (saptamana)", Banc::medianaDin(filtru));
    linisteFirFereastra();
    const double golSincronizare = Banc::golMaximBucla([&] { stare->sincronizeaza(); }, [] { return true; }, 1000);
    std::printf("  %-46s %8.0f ms\n", "calendar: gol in timpul unei sincronizari", golSincronizare);
    linisteFirFereastra();

    // A pass of the calendar's synchronisation, three times: the processor time of every thread.
    QList<double> treceri;
    for (int i = 0; i < 3; ++i) {
        const double inainte = procesorFirFereastra();
        Banc::asteapta(stare->sincronizeaza());
        treceri << procesorFirFereastra() - inainte;
    }
    std::printf("  %-46s %8.1f ms procesor  (jurnal %.1f MB; trecerile: %.1f, %.1f, %.1f)\n", "calendar: o sincronizare",
                Banc::medianaDin(treceri), double(QFileInfo(JurnalPublicari::caleJurnal(folderFirma)).size()) / 1e6,
                treceri.at(0), treceri.at(1), treceri.at(2));
    std::fflush(stdout);

    const int secunde = qEnvironmentVariableIsSet("BANC_SECUNDE") ? qEnvironmentVariableIntValue("BANC_SECUNDE")
                                                                 : (scara == 100 ? 60 : 0);
    if (secunde > 0) {
        QElapsedTimer ceas;
        ceas.start();
        const double inainte = procesorFirFereastra();
        asteaptaFirFereastra(secunde * 1000);
        const double procesor = procesorFirFereastra() - inainte;
        std::printf("  %-46s %8.2f%% dintr-un nucleu in %d s (tinta < 1%%)\n", "procesul cu calendarul deschis",
                    100.0 * procesor / double(ceas.elapsed()), secunde);
    }
    std::fflush(stdout);
    QApplication::closeAllWindows();
    asteaptaFirFereastra(200);
    Q_UNUSED(jurnal);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Q_INIT_RESOURCE(demo);
    return Banc::masoaraFiecareScara(argc, argv, masoaraScara);
}
