// The calendar reloads its campaigns every 3 seconds and redraws the month from them. This
// measures one reload of a business's list (the scan off the main thread, the business's choice
// and the compare with what is shown) plus the 42 day lists of the month grid, beside the scan
// alone on the same 5 businesses x 40 campaigns x 30 posts. Runs alternate, after a warm-up.
// A second case takes one business of the demo's size, with photos: the week and the day view
// brought up to date after an unchanged reload, beside the reload alone; the cards are updated in
// place and their pictures come from the cache.
#include "bench_comun.h"
#include "campaniibanc.h"

#include "calendar/starecalendar.h"
#include "model/campanii.h"
#include "model/locfirma.h"
#include "platform/fundal.h"
#include "platform/json.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"
#include "scheduling/sincronizarecalendar.h"
#include <QFileInfo>
#include <QImage>
#include <QThreadPool>
#include "calendar/miniaturapostare.h"
#include "calendar/views/vederesaptamana.h"
#include "calendar/views/vederezi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QJsonObject postareBancCalendar(int i)
{
    return QJsonObject{
        {"id", QStringLiteral("z%1").arg(i + 1, 2, 10, QChar(u'0'))},
        {"data", QStringLiteral("2026-12-%1").arg(i % 28 + 1, 2, 10, QChar(u'0'))},
        {"ora", i % 2 ? "10:00" : "18:30"},
        {"retele", QJsonArray{"facebook", "instagram", "linkedin"}},
        {"titlu", QStringLiteral("Titlul postării %1 ☕").arg(i)},
        {"text", QStringLiteral("Un text despre cafeaua zilei, cu un link https://exemplu.ro/%1 👍🏽🇷🇴.").arg(i)},
        {"hashtaguri", "#cafea #dimineata"},
    };
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir mediu;
    Banc::mediuIzolat(mediu.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicatie(argc, argv);

    using Banc::firme, Banc::campaniiPeFirma, Banc::postariPeCampanie;
    const QString principal = mediu.path() + QStringLiteral("/Principal");
    Banc::scrieFirmeCampanii(principal, postareBancCalendar, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"));

    Navigare navigare;
    StareCalendar calendar(QStringLiteral("cafeneaua stefan"), {}, new StareCampanii(false), &navigare);
    calendar.setAzi([] { return QDate(2026, 12, 16); });
    calendar.mergiAzi();

    // The reload and the month's day lists, as the screen runs them every 3 seconds.
    qsizetype postariLuna = 0;
    auto reincarcareSiZile = [&] {
        Banc::asteapta(calendar.reincarca());
        postariLuna = 0;
        // A six-week grid, the most a month shows.
        const QDate prima = calendar.saptamaniLuna().first().first();
        for (int zi = 0; zi < 42; ++zi)
            postariLuna += calendar.postariInZi(prima.addDays(zi)).size();
    };
    for (int i = 0; i < 3; ++i) {
        Campanii::citesteToate();
        reincarcareSiZile();
    }
    qsizetype schimbari = 0;
    QObject::connect(&calendar, &StareCalendar::schimbat, [&schimbari] { ++schimbari; });
    const int runde = 21;
    QList<double> timpScanare, timpCalendar;
    for (int r = 0; r < runde; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bool scanAcum = (k == 0) == (r % 2 == 0);
            QElapsedTimer t;
            t.start();
            if (scanAcum)
                Campanii::citesteToate();
            else
                reincarcareSiZile();
            (scanAcum ? timpScanare : timpCalendar) << t.nsecsElapsed() / 1e6;
        }
    }
    const bool bun = calendar.stare()->campanii().size() == firme * campaniiPeFirma
                     && postariLuna == qsizetype(firme) * campaniiPeFirma * postariPeCampanie && schimbari == 0;
    if (!bun) {
        std::printf("EROARE: reincarcarea nu a dat campaniile asteptate (%lld postari in luna, %lld anunturi)\n",
                    static_cast<long long>(postariLuna), static_cast<long long>(schimbari));
        return 1;
    }
    const double s = Banc::medianaDin(timpScanare);
    const double c = Banc::medianaDin(timpCalendar);
    std::printf("%d firme x %d campanii x %d postari (mediana din %d runde alternate, dupa incalzire)\n", firme,
                campaniiPeFirma, postariPeCampanie, runde);
    std::printf("Campanii::citesteToate: %.2f ms\n", s);
    std::printf("reincarcare + 42 de zile ale lunii: %.2f ms; nicio notificare la reincarcarea neschimbata\n", c);
    std::printf("raport: %.2fx fata de scanare (tinta <= 1.2x); podeaua: Campanii::citesteToate pe fisiere neschimbate, "
                "adica plimbarea atributelor lor si rezultatul pastrat, fara alegerea firmei si fara zilele lunii\n",
                c / s);

    // The demo-sized business: 12 campaigns of 30 posts, each post with a photo of its own.
    const QString principalDemo = mediu.path() + QStringLiteral("/Demo");
    const QString firmaDemo = principalDemo + QStringLiteral("/Firma demo");
    for (int k = 0; k < 12; ++k) {
        const QString folder = firmaDemo + QStringLiteral("/Campanii/%1-iarna").arg(k, 2, 10, QChar(u'0'));
        QJsonArray postari;
        for (int p = 0; p < 30; ++p) {
            QJsonObject o = postareBancCalendar(p);
            const QString foto = QStringLiteral("foto-%1.jpg").arg(p);
            QImage imagine(1600, 1200, QImage::Format_RGB32);
            imagine.fill(QColor::fromHsv((k * 30 + p * 7) % 360, 160, 200));
            QDir().mkpath(folder);
            imagine.save(folder + u'/' + foto, "JPEG", 85);
            o.insert("fotografii", QJsonArray{foto});
            postari.append(o);
        }
        scrieCampanieJson(QJsonObject{{"format", "campanie-corvalina"}, {"versiune", 1}, {"firma", "Cafeneaua Ștefan"},
                                      {"nume", QStringLiteral("Iarnă %1 ❄️").arg(k)}, {"inceput", "2026-12-01"},
                                      {"sfarsit", "2026-12-31"}, {"postari", postari}},
                          folder);
    }
    Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principalDemo);
    Setari::instanta().seteaza(QStringLiteral("foldereFirme"), QStringList{firmaDemo});
    StareCalendar demo(QStringLiteral("cafeneaua stefan"), {}, new StareCampanii(false), &navigare);
    demo.setAzi([] { return QDate(2026, 12, 16); });
    demo.mergiAzi();
    Banc::asteapta(demo.reincarca());
    QWidget fereastra;
    fereastra.resize(1600, 1000);
    auto *saptamana = new VedereSaptamana(&demo, &fereastra);
    saptamana->setGeometry(0, 0, 1600, 500);
    auto *zi = new VedereZi(&demo, QUuid::createUuid(), &fereastra);
    zi->setGeometry(0, 500, 1600, 500);
    fereastra.show();
    auto vederi = [&] {
        saptamana->reimprospateaza();
        zi->reimprospateaza();
    };
    vederi();
    // Every picture in view read once, before the runs.
    for (int i = 0; i < 20; ++i) {
        Fundal::fire().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
    const int citiriInainte = MiniaturaPostare::citiri();
    QList<double> timpReincarcare, timpVederi;
    for (int r = 0; r < runde; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bool doarReincarcare = (k == 0) == (r % 2 == 0);
            QElapsedTimer t;
            t.start();
            Banc::asteapta(demo.reincarca());
            if (!doarReincarcare)
                vederi();
            (doarReincarcare ? timpReincarcare : timpVederi) << t.nsecsElapsed() / 1e6;
        }
    }
    const int citiriNoi = MiniaturaPostare::citiri() - citiriInainte;
    const double rd = Banc::medianaDin(timpReincarcare);
    const double vd = Banc::medianaDin(timpVederi);
    std::printf("firma demo: 12 campanii x 30 postari cu fotografii\n");
    std::printf("reincarcare: %.2f ms; reincarcare + saptamana + zi: %.2f ms; %d fotografii citite din nou\n", rd, vd,
                citiriNoi);
    std::printf("raport: %.2fx fata de reincarcare (tinta <= 1.1x); podeaua: reincarcarea neschimbata singura, fara "
                "vederi\n",
                vd / rd);

    // The pass's log matching: every post of the 5 x 40 x 30 campaigns against a 20,000-entry
    // log, beside decoding that log alone. Half the entries name a job, half a campaign post, and
    // a quarter of each match nothing; no post has a live job, so every post looks in the log.
    const QList<Campanie> &toate = calendar.stare()->campanii();
    QList<PostarePublicata> intrari;
    constexpr int marimeJurnal = 20000;
    for (int i = 0; i < marimeJurnal; ++i) {
        const Campanie &c = toate.at(i % toate.size());
        const PostareCampanie &p = c.postari.at((i / toate.size()) % c.postari.size());
        PostarePublicata e;
        e.tinta = i % 3 ? QStringLiteral("instagram") : QStringLiteral("facebook/100200300");
        e.data = QDateTime(QDate(2026, 12, 1 + i % 28), QTime(9, i % 60), Qt::UTC);
        e.link = QStringLiteral("https://www.instagram.com/p/Banc%1/").arg(i);
        e.id = QString::number(17890000000000000LL + i);
        e.text = QStringLiteral("Cafeaua zilei ☕ %1").arg(i);
        const bool faraPereche = i % 4 == 3;
        if (i % 2) {
            e.sursa = QStringLiteral("programare:") + (faraPereche ? QStringLiteral("0").repeated(32)
                                                                   : Programare::idProgramare(c.folder, p.id));
        } else {
            e.sursa = QStringLiteral("mac:%1").arg(i);
            e.campanie = QFileInfo(c.folder).fileName();
            e.postare = faraPereche ? QStringLiteral("nicio-postare") : p.id;
        }
        intrari << e;
    }
    const QByteArray textJurnal = JurnalPublicari::codeaza(intrari);
    qsizetype potrivite = 0;
    QList<double> timpDecodare, timpPotrivire;
    for (int r = 0; r < runde; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bool doarDecodare = (k == 0) == (r % 2 == 0);
            QElapsedTimer t;
            t.start();
            const auto jurnal = JurnalPublicari::decodeaza(textJurnal);
            if (!doarDecodare) {
                ReguliCalendar::Programari harta;
                SincronizareCalendar::potrivesteJurnalul(harta, *jurnal, toate);
                potrivite = harta.size();
            }
            (doarDecodare ? timpDecodare : timpPotrivire) << t.nsecsElapsed() / 1e6;
        }
    }
    const double dj = Banc::medianaDin(timpDecodare);
    const double pj = Banc::medianaDin(timpPotrivire);
    std::printf("jurnal: %d intrari, %lld postari, %lld potrivite\n", marimeJurnal, static_cast<long long>(toate.size() * postariPeCampanie),
                static_cast<long long>(potrivite));
    std::printf("decodarea jurnalului: %.2f ms; decodare + potrivirea tuturor postarilor: %.2f ms\n", dj, pj);
    std::printf("raport: %.2fx fata de decodare (tinta <= 1.5x); podeaua: decodarea jurnalului din text singura\n", pj / dj);
    return citiriNoi == 0 && potrivite > 0 ? 0 : 1;
}
