// The passes of the background loops run inside the window's event loop, so whatever they read or
// decode there freezes the window for as long. On campaigns grown 100x (5 businesses x 800
// campaigns x 30 posts), the comments and messages of an agency and its published-posts log, each
// pass runs three times while a 10 ms timer ticks, and the median of the longest gap between two
// ticks is printed (aim: at most 50 ms). The campaign reader has read everything once before, as
// after the calendar's first scan, so what is left is the reload of unchanged files (or of one
// changed file) and the passes' own reading.
//
// Wants a secret store (the scheduling key and a TikTok sign-in live there): run it like the
// tests, inside a private D-Bus session with an unlocked store. Without one the passes that need
// it end early, and say so. A loopback server answers the job list with published posts of one
// campaign; every other request finds nothing there.
#include "implicarebanc.h"

#include "commands/cererefisier.h"
#include "commands/comandaprevizualizare.h"
#include "commands/comandaprogramare.h"
#include "commands/comandaraspuns.h"
#include "model/campanii.h"
#include "notifications/istoricnotificari.h"
#include "notifications/notificaripublicare.h"
#include "notifications/rezumatdimineata.h"
#include "notifications/tiktoklaora.h"
#include "scheduling/postariamanate.h"
#include "scheduling/potrivirepostari.h"
#include "scheduling/programare.h"
#include "server/seif.h"
#include "serverdetest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

QJsonObject postareBucle(int i)
{
    return QJsonObject{
        {"id", QStringLiteral("z%1").arg(i + 1, 2, 10, QChar(u'0'))},
        {"data", QStringLiteral("2031-06-%1").arg(i % 28 + 1, 2, 10, QChar(u'0'))},
        {"ora", "10:00"},
        {"retele", QJsonArray{"facebook", "instagram", "tiktok"}},
        {"titlu", QStringLiteral("Titlul postării %1 ☕").arg(i)},
        {"text", QStringLiteral("Cafeaua zilei la Ștefan, cu https://exemplu.ro/%1 și o frază în plus 👍🏽🇷🇴.").arg(i)},
        {"hashtaguri", "#cafea #dimineata"},
        {"fotografii", QJsonArray{QStringLiteral("z%1/01-a.jpg").arg(i)}},
    };
}

// The longest gap between ticks of a 10 ms timer while `pas` runs to its end, in ms.
double celMaiLungGol(const std::function<QCoro::Task<>()> &pas)
{
    QElapsedTimer ceas;
    ceas.start();
    qint64 ultim = 0;
    qint64 maxim = 0;
    QTimer ticait;
    ticait.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticait, &QTimer::timeout, [&] {
        const qint64 acum = ceas.elapsed();
        maxim = std::max(maxim, acum - ultim);
        ultim = acum;
    });
    ticait.start(10);
    try {
        Banc::asteapta(pas());
    } catch (const std::exception &) {
    }
    maxim = std::max(maxim, ceas.elapsed() - ultim);
    return double(maxim);
}

} // namespace

int main(int argc, char **argv)
{
    Q_INIT_RESOURCE(demo);
    QTemporaryDir radacina;
    Banc::mediuIzolat(radacina.path());
    QApplication app(argc, argv);
    ServerDeTest server;
    qputenv("CORVALINA_SERVER", server.adresa().toString().toUtf8());

    const int scara = 100;
    const QString principal = radacina.path() + QStringLiteral("/Folder principal");
    std::fprintf(stderr, "scriu datele (100x)...\n");
    const Banc::FirmeCampanii date =
        Banc::scrieFirmeCampanii(principal, &postareBucle, QStringLiteral("2031-06-01"), QStringLiteral("2031-06-28"),
                                 Banc::campaniiPeFirma * scara / 5);
    CerereFisier::FirmeComanda firmeComanda;
    QList<FirmaNotificari> firmeNotificari;
    // One grown cache for every business, and the comment a reply request names taken from it:
    // past the read limit the application reads the file as none.
    auto comentarii = std::make_unique<InstantaneuComentarii>(Banc::comentariiCrescute(scara));
    const QString cheieComentariu = comentarii->comentarii.firstKey();
    for (int f = 0; f < date.foldereFirme.size(); ++f) {
        const QString folder = date.foldereFirme.at(f);
        const QUuid id = QUuid::createUuid();
        const QString nume = QStringLiteral("Firma %1").arg(f);
        firmeComanda.append({id, nume, folder});
        firmeNotificari.append({id, nume, folder});
        Comentarii::salveaza(*comentarii, folder);
        Mesaje::salveaza(Banc::mesajeCrescute(scara), folder);
    }
    comentarii.reset();
    Banc::statisticiCrescute(scara, date.foldereFirme.first());
    const QString folderPrima = date.foldereFirme.first();
    try {
        Seif::scrie(R"({"access_token":"a","refresh_token":"r"})", firmeComanda.first().id, Retea::tiktok);
    } catch (const std::exception &) {
        std::fprintf(stderr, "fără seif: mementourile TikTok și programările se opresc devreme\n");
    }

    std::fprintf(stderr, "prima citire a campaniilor...\n");
    const QList<Campanie> campanii = Campanii::citesteToate().first;
    const Campanie &prima = campanii.first();

    const QString campanieCerere = date.foldereCampanii.at(date.foldereCampanii.size() / 2);
    auto scrieCerere = [](const QString &cale, const QByteArray &continut) {
        QFile f(cale);
        if (f.open(QIODevice::WriteOnly))
            f.write(continut);
    };

    QList<ProgramareServer> active;
    for (const PostareCampanie &p : prima.postari) {
        ProgramareServer job;
        job.id = Programare::idProgramare(prima.folder, p.id);
        job.stare = QStringLiteral("asteapta");
        active.append(job);
    }

    // The job list: every post of the first campaign published, so the poll notes each in the log
    // and in the history.
    QJsonArray joburi;
    for (const ProgramareServer &job : active) {
        const QJsonObject facebook{{"publicat", true}, {"link", "https://www.facebook.com/cafenea/posts/1"}};
        joburi.append(QJsonObject{{"id", job.id},
                                  {"cand", double(QDateTime(QDate(2031, 6, 1), QTime(10, 0)).toMSecsSinceEpoch())},
                                  {"stare", "gata"},
                                  {"rezultate", QJsonObject{{"facebook", facebook}}},
                                  {"incercari", 1}});
    }
    server.raspundeJson(QStringLiteral("/programari"), 200, QJsonObject{{"programari", joburi}});

    RezumatDimineata rezumat(
        IstoricNotificari::comun(), false,
        [] { return QDateTime(QDate::currentDate(), QTime(10, 0)); },
        [](QUuid, QString) -> QCoro::Task<> { co_return; });

    PostariAmanate::scrie({{QStringLiteral("job-departe"), firmeComanda.first().id,
                            QFileInfo(prima.folder).fileName(), prima.postari.first().id,
                            QStringLiteral("Titlul postării 0 ☕"), QDateTime::currentDateTime().addYears(3)}});

    struct Pas
    {
        const char *nume;
        std::function<QCoro::Task<>()> ruleaza;
    };
    const QList<Pas> pasi{
        {"cereri de programare (fără cerere)", [&] { return ComandaProgramare::verificaCereri(firmeComanda); }},
        {"cereri de programare (o campanie schimbată)",
         [&] {
             // Another size: the reader parses this file again.
             QFile f(campanieCerere + QStringLiteral("/campanie.json"));
             if (f.open(QIODevice::Append))
                 f.write("\n");
             return ComandaProgramare::verificaCereri(firmeComanda);
         }},
        {"cereri de programare (o cerere)",
         [&] {
             scrieCerere(campanieCerere + QStringLiteral("/programeaza.json"), R"({"actiune":"zboara","postari":"toate"})");
             return ComandaProgramare::verificaCereri(firmeComanda);
         }},
        {"cereri de previzualizare (o cerere)",
         [&] {
             scrieCerere(campanieCerere + QStringLiteral("/previzualizeaza.json"), R"({"postari":7})");
             return ComandaPrevizualizare::verificaCereri(firmeComanda);
         }},
        {"cereri de răspuns (o cerere)",
         [&] {
             const QList<QString> parti = cheieComentariu.split(u'|');
             const QJsonObject element{{"retea", parti.value(0)}, {"id", parti.value(1)}, {"text", "Mulțumim! ☕"}};
             scrieCerere(date.foldereFirme.first() + QStringLiteral("/raspunde.json"),
                         QJsonDocument(element).toJson(QJsonDocument::Compact));
             return ComandaRaspuns::verificaCereri(firmeComanda);
         }},
        {"verificarea programărilor", [&] { return NotificariPublicare::comun().verificaProgramarile(firmeNotificari); }},
        {"rezumatul de dimineață",
         [&] {
             Setari::instanta().sterge(RezumatDimineata::cheieTrimis);
             return rezumat.trimiteDacaEsteOra(firmeNotificari);
         }},
        {"mementourile TikTok",
         [&] {
             return TikTokLaOra::programeazaConfirmarile(firmeComanda.first().id, firmeComanda.first().nume,
                                                        firmeComanda.first().folder, active);
         }},
        {"deschiderea unui memento TikTok",
         [&] {
             QMap<QString, QString> info{{"tiktok", active.first().id},
                                         {"folder", prima.folder},
                                         {"postare", prima.postari.first().id},
                                         {"firma", firmeComanda.first().id.toString(QUuid::WithoutBraces)}};
             return TikTokLaOra::deschideConfirmarea(info);
         }},
        {"potrivirea jurnalului",
         [&]() -> QCoro::Task<> {
             const CerereFisier::FirmaComanda f = firmeComanda.first();
             co_await PotrivirePostari::potriveste(f.id, f.nume, *f.folder);
         }},
        {"postările amânate", [] { return PostariAmanate::verifica(); }},
    };

    std::printf("Cel mai lung gol între bătăile de 10 ms, la 100x (țintă <= 50 ms)\n");
    // BANC_PAS=text narrows a run to the passes whose name holds it, when profiling one.
    const QString doar = qEnvironmentVariable("BANC_PAS");
    for (const Pas &pas : pasi) {
        if (!QString::fromUtf8(pas.nume).contains(doar))
            continue;
        QList<double> goluri;
        for (int r = 0; r < 3; ++r)
            goluri << celMaiLungGol(pas.ruleaza);
        std::printf("  %6.0f ms  %s\n", Banc::medianaDin(goluri), pas.nume);
        std::fflush(stdout);
    }
    return 0;
}
