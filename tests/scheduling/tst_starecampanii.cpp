/*
 * Checks how StareCampanii turns the campaign folders on disk into the campaigns and notes of one
 * business, and when it announces a change. Each test writes campanie.json files under a temporary
 * main folder, runs incarca() to its end on the event loop, then compares campanii(), erori() or
 * the signal counts. init() points the shared Setari at that folder before a test builds its
 * StareCampanii. Two tests hold the scan back so that the business can be replaced, or the state
 * destroyed, while a load is still running.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "fondocupatdetest.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/setari.h"
#include "scheduling/regulicalendar.h"
#include "scheduling/starecampanii.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <qcoro/qcorotask.h>
#include <sys/inotify.h>
#include <unistd.h>

class TestStareCampanii : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_campanii;

    // Writes a campaign without posts and returns its folder. Calling it again with the same
    // folder rewrites the campaign in place, which is how the reload test changes a name.
    QString campanie(const QString &folder, const QString &nume, const QString &firma,
                     const QString &inceput = QStringLiteral("2026-12-01"), const QString &culoare = {})
    {
        const QString cale = m_campanii + u'/' + folder;
        // The four values go in through one arg() call, so a name containing something like %1 is
        // not substituted again. The colour brings its own trailing comma: with none given, %4
        // becomes empty and the JSON stays valid.
        QString text = QStringLiteral(R"({"nume": "%1", "firma": "%2", "inceput": "%3", "sfarsit": "2027-01-15", %4 "postari": []})")
                           .arg(nume, firma, inceput,
                                culoare.isEmpty() ? QString() : QStringLiteral("\"culoare\": \"%1\",").arg(culoare));
        FisiereDeTest::scrieFisier(cale + QStringLiteral("/campanie.json"), text.toUtf8());
        return cale;
    }

    static void incarcaSiAsteapta(StareCampanii &stare, const QString &firma)
    {
        QCoro::waitFor(stare.incarca(firma));
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        const QString principal = m_dir->path() + QStringLiteral("/Principal");
        QDir().mkpath(principal + QStringLiteral("/Campanii"));
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        // Setari is one instance for the whole run: the business folders set by
        // reincarcareaFaraSchimbariNuCitesteFolderele() would otherwise still be there for the
        // tests after it.
        Setari::instanta().sterge(QStringLiteral("foldereFirme"));
        m_campanii = principal + QStringLiteral("/Campanii");
    }
    void cleanup()
    {
        delete m_dir;
    }

    // Which campaigns a business keeps and which become notes.
    void pliereaNumeluiFirmei_data()
    {
        QTest::addColumn<QString>("firmaCampaniei");
        QTest::addColumn<bool>("aFirmei");
        // A campaign without a business belongs to all of them. Case and diacritics are ignored,
        // so CAFENEAUA ANA matches Cafeneaua Ană, but a space at the end is not trimmed and makes
        // it another business.
        QTest::newRow("goala e a tuturor") << QString() << true;
        QTest::newRow("la fel") << QStringLiteral("Cafeneaua Ană ☕") << true;
        QTest::newRow("majuscule si fara diacritice") << QStringLiteral("CAFENEAUA ANA ☕") << true;
        QTest::newRow("litere mici") << QStringLiteral("cafeneaua ană ☕") << true;
        QTest::newRow("spatiu la coada") << QStringLiteral("Cafeneaua Ană ☕ ") << false;
        QTest::newRow("alta firma") << QStringLiteral("Brutăria Ană 🇷🇴") << false;
    }
    void pliereaNumeluiFirmei()
    {
        QFETCH(QString, firmaCampaniei);
        QFETCH(bool, aFirmei);
        campanie(QStringLiteral("Iarna"), QStringLiteral("Iarnă caldă 👩‍👩‍👧"), firmaCampaniei);
        StareCampanii stare(false);
        incarcaSiAsteapta(stare, QStringLiteral("Cafeneaua Ană ☕"));
        QCOMPARE(stare.campanii().size(), aFirmei ? 1 : 0);
        // A campaign left out must leave exactly one note, with the business as written in the
        // JSON: the trailing space from its row is still there between the quotes.
        const QStringList note = aFirmei ? QStringList()
                                         : QStringList{QStringLiteral("„Iarnă caldă 👩‍👩‍👧” e pentru firma „%1”.").arg(firmaCampaniei)};
        QCOMPARE(stare.erori(), note);
    }

    void noteleVinDupaLiniileScanariiIarInDemoLipsesc()
    {
        campanie(QStringLiteral("A"), QStringLiteral("Alta"), QStringLiteral("Brutăria Ană"));
        FisiereDeTest::scrieFisier(m_campanii + QStringLiteral("/Stricata/campanie.json"), "{");
        campanie(QStringLiteral("B"), QStringLiteral("A noastră 👍🏽"), QStringLiteral("Cafeneaua"));

        StareCampanii normala(false);
        incarcaSiAsteapta(normala, QStringLiteral("Cafeneaua"));
        QCOMPARE(normala.campanii().size(), 1);
        QCOMPARE(normala.erori().size(), 2);
        // The note is about folder A, which comes before Stricata by name, yet it is second in the
        // list: scan lines go first, notes after them.
        QVERIFY(normala.erori().at(0).startsWith(QStringLiteral("„Stricata”: ")));
        QCOMPARE(normala.erori().at(1), QStringLiteral("„Alta” e pentru firma „Brutăria Ană”."));

        StareCampanii demo(true);
        incarcaSiAsteapta(demo, QStringLiteral("Cafeneaua"));
        QCOMPARE(demo.campanii(), normala.campanii());
        QCOMPARE(demo.erori(), normala.erori().mid(0, 1));
    }

    void reincarcareaNeschimbataNuAnuntaPeNimeni()
    {
        campanie(QStringLiteral("A"), QStringLiteral("Vară"), QString());
        campanie(QStringLiteral("B"), QStringLiteral("Alta"), QStringLiteral("Altă firmă"));
        StareCampanii stare(false);
        QSignalSpy campanii(&stare, &StareCampanii::campaniiChanged);
        QSignalSpy erori(&stare, &StareCampanii::eroriChanged);
        incarcaSiAsteapta(stare, QStringLiteral("Cafeneaua"));
        QCOMPARE(campanii.size(), 1);
        QCOMPARE(erori.size(), 1);
        incarcaSiAsteapta(stare, QStringLiteral("Cafeneaua"));
        QCOMPARE(campanii.size(), 1);
        QCOMPARE(erori.size(), 1);
    }

    // Once the folders stay as they were, the scan hands out the same lists and the pick from
    // them is remembered: what is shown must still follow the business asked for and come back
    // when it was replaced from outside.
    void scanareaNeschimbataPastreazaAlegereaCorecta()
    {
        campanie(QStringLiteral("A"), QStringLiteral("Vară 🏖️"), QStringLiteral("Cafeneaua"));
        campanie(QStringLiteral("B"), QStringLiteral("Pâine caldă 🥖"), QStringLiteral("Brutăria"));
        // Files as fresh as the scan are read every time; these have to look like a user's.
        QThread::msleep(2100);
        const QString notaA = QStringLiteral("„Vară 🏖️” e pentru firma „Cafeneaua”.");
        const QString notaB = QStringLiteral("„Pâine caldă 🥖” e pentru firma „Brutăria”.");
        StareCampanii stare(false);
        QSignalSpy campanii(&stare, &StareCampanii::campaniiChanged);

        // One load in a sequence over the same StareCampanii; each step starts from the lists the
        // previous one left. anunturi is the number of campaniiChanged signals expected from that
        // load alone.
        struct Pas
        {
            const char *cand;
            std::function<void()> inainte;
            QString firma;
            QString nume;
            QStringList erori;
            int anunturi;
        };
        const QList<Pas> pasi{
            {"prima", [] {}, QStringLiteral("Cafeneaua"), QStringLiteral("Vară 🏖️"), {notaB}, 1},
            {"neschimbata", [] {}, QStringLiteral("Cafeneaua"), QStringLiteral("Vară 🏖️"), {notaB}, 0},
            {"listele inlocuite din afara",
             [&] {
                 // Empties both lists without touching the folders. The next load asks for the
                 // same business over an unchanged scan, so a remembered pick that skipped the
                 // update would leave them empty; it has to fill them again and announce once.
                 stare.schimbaCampanii({});
                 stare.schimbaErori({});
             },
             QStringLiteral("Cafeneaua"), QStringLiteral("Vară 🏖️"), {notaB}, 1},
            {"alta firma", [] {}, QStringLiteral("Brutăria"), QStringLiteral("Pâine caldă 🥖"), {notaA}, 1},
            {"inapoi", [] {}, QStringLiteral("Cafeneaua"), QStringLiteral("Vară 🏖️"), {notaB}, 1},
        };
        for (const Pas &pas : pasi) {
            pas.inainte();
            // Cleared after inainte, so that a signal sent by schimbaCampanii() does not count
            // towards the load.
            campanii.clear();
            incarcaSiAsteapta(stare, pas.firma);
            QVERIFY2(stare.campanii().size() == 1 && stare.campanii().first().nume == pas.nume, pas.cand);
            QVERIFY2(stare.erori() == pas.erori, pas.cand);
            QVERIFY2(campanii.size() == pas.anunturi, pas.cand);
        }
    }

    // The calendar reloads every 3 seconds: with nothing changed since the last scan, it does not
    // even list the campaigns folder. Whatever another program changes there shows at the next
    // reload all the same, and so does a business folder whose campaigns folder comes later.
    void reincarcareaFaraSchimbariNuCitesteFolderele()
    {
        const QString firma = m_dir->path() + QStringLiteral("/Brutăria Ană 🇷🇴");
        QDir().mkpath(firma);
        Setari::instanta().seteaza(QStringLiteral("foldereFirme"), QStringList{firma});
        const QString vara = campanie(QStringLiteral("Vara"), QStringLiteral("Vară 🏖️"), QString());
        campanie(QStringLiteral("Toamna"), QStringLiteral("Toamnă 🍂"), QString());
        StareCampanii stare(false);
        incarcaSiAsteapta(stare, QStringLiteral("Cafeneaua"));
        QCOMPARE(stare.campanii().size(), 2);

        // Non-blocking, so that read() in deschideri fails once the queue is empty and ends the
        // loop instead of waiting for an event.
        const int fd = inotify_init1(IN_NONBLOCK);
        QVERIFY(fd >= 0);
        const auto inchide = qScopeGuard([fd] { ::close(fd); });
        // The watch is added after the first load, so its opens are not counted. IN_OPEN on a
        // directory reports opening the directory itself, as listing it does, and opening its
        // direct entries, but not files deeper down such as Vara/campanie.json.
        QVERIFY(inotify_add_watch(fd, QFile::encodeName(m_campanii).constData(), IN_OPEN) >= 0);
        const auto deschideri = [fd] {
            alignas(inotify_event) char tampon[4096];
            int n = 0;
            while (::read(fd, tampon, sizeof tampon) > 0)
                ++n;
            return n;
        };
        for (int i = 0; i < 3; ++i)
            incarcaSiAsteapta(stare, QStringLiteral("Cafeneaua"));
        QCOMPARE(deschideri(), 0);

        // Sorted by name, so the comparison does not depend on the order of the campaigns; the
        // tick marks one with at least one posted id.
        const auto nume = [&stare] {
            QStringList n;
            for (const Campanie &c : stare.campanii())
                n << c.nume + (c.postate.isEmpty() ? QString() : QStringLiteral(" ✓"));
            n.sort();
            return n;
        };
        struct Schimbare
        {
            const char *ce;
            std::function<void()> fa;
            QStringList dupa;
        };
        // The changes add up, each on top of the ones before. The tick set by stare.json therefore
        // stays: it moves with the folder to Vara 2026 and survives the rewrite of campanie.json
        // there.
        const QList<Schimbare> schimbari{
            {"campania rescrisă pe loc", [&] { campanie(QStringLiteral("Vara"), QStringLiteral("Vară caldă 👍🏽"), QString()); },
             {u"Toamnă 🍂"_qs, u"Vară caldă 👍🏽"_qs}},
            {"o postare bifată", [&] { FisiereDeTest::scrieFisier(vara + QStringLiteral("/stare.json"), R"({"postate": ["p1"]})"); },
             {u"Toamnă 🍂"_qs, u"Vară caldă 👍🏽 ✓"_qs}},
            {"o campanie nouă", [&] { campanie(QStringLiteral("Iarna"), QStringLiteral("Iarnă 👩‍🍳"), QString()); },
             {u"Iarnă 👩‍🍳"_qs, u"Toamnă 🍂"_qs, u"Vară caldă 👍🏽 ✓"_qs}},
            {"o campanie ștearsă", [&] { QDir(m_campanii + QStringLiteral("/Toamna")).removeRecursively(); },
             {u"Iarnă 👩‍🍳"_qs, u"Vară caldă 👍🏽 ✓"_qs}},
            {"o campanie mutată", [&] { QDir().rename(vara, m_campanii + QStringLiteral("/Vara 2026")); },
             {u"Iarnă 👩‍🍳"_qs, u"Vară caldă 👍🏽 ✓"_qs}},
            {"campania mutată, rescrisă", [&] { campanie(QStringLiteral("Vara 2026"), QStringLiteral("Vară 🇷🇴"), QString()); },
             {u"Iarnă 👩‍🍳"_qs, u"Vară 🇷🇴 ✓"_qs}},
            {"folderul de campanii al firmei apare", [&] {
                 FisiereDeTest::scrieFisier(firma + QStringLiteral("/Campanii/Primavara/campanie.json"),
                                            R"({"nume": "Primăvară 🌷", "inceput": "2027-03-01", "sfarsit": "2027-03-31", "postari": []})");
             },
             {u"Iarnă 👩‍🍳"_qs, u"Primăvară 🌷"_qs, u"Vară 🇷🇴 ✓"_qs}},
        };
        for (const Schimbare &s : schimbari) {
            s.fa();
            incarcaSiAsteapta(stare, QStringLiteral("Cafeneaua"));
            QVERIFY2(nume() == s.dupa, s.ce);
        }
    }

    // A reload for a business that was replaced before its scan ended must not land: the page
    // never shows, even for a moment, the campaigns of the business it left.
    void rezultatulUneiFirmeInlocuiteSeArunca()
    {
        campanie(QStringLiteral("A"), QStringLiteral("A Anei"), QStringLiteral("Ana"));
        StareCampanii stare(false);
        QSignalSpy schimbari(&stare, &StareCampanii::campaniiChanged);
        // Held, so that the business is replaced while the first scan is surely still running.
        FondOcupatDeTest fond;
        auto prima = stare.incarca(QStringLiteral("Ana"));
        auto aDoua = stare.incarca(QStringLiteral("Brutăria"));
        QVERIFY(!prima.isReady());
        fond.elibereaza();
        QCoro::waitFor(std::move(prima));
        QCoro::waitFor(std::move(aDoua));
        // What landed is the load for Brutăria: no campaign of its own and one note about Ana's.
        // The list is empty both at the start and at the end, so it is the signal count that shows
        // Ana's campaign did not appear in between.
        QVERIFY(stare.campanii().isEmpty());
        QCOMPARE(stare.erori().size(), 1);
        QCOMPARE(schimbari.count(), 0);
    }

    // A load waiting behind a scan ends when the state goes mid-scan (a page closed while it
    // loaded), instead of keeping its frame waiting for a scan end nobody will announce.
    void asteptareaSeTermineCandStareaDispare()
    {
        campanie(QStringLiteral("A"), QStringLiteral("Toamna la brutărie 🍂"), QStringLiteral("Ana"));
        auto *stare = new StareCampanii(false);
        // Held, so that the state goes while its first scan is surely still running.
        FondOcupatDeTest fond;
        auto prima = stare->incarca(QStringLiteral("Ana"));
        auto aDoua = stare->incarca(QStringLiteral("Ana"));
        QVERIFY(!prima.isReady());
        QVERIFY(!aDoua.isReady());
        delete stare;
        fond.elibereaza();
        // Polls with a time limit instead of using waitFor(), which would hang the whole run if
        // one of the tasks never ended.
        QTRY_VERIFY(prima.isReady() && aDoua.isReady());
    }

    void paletaDupaLocInLista()
    {
        QStringList foldere;
        // Start dates run from 2026-12-01 to 2026-12-07, with the day padded to two digits (i = 0
        // gives 01), so the order by start is also the order of creation.
        for (int i = 0; i < 7; ++i)
            campanie(QStringLiteral("C%1").arg(i), QStringLiteral("Campania %1").arg(i), QString(),
                     QStringLiteral("2026-12-%1").arg(i + 1, 2, 10, QChar(u'0')));
        // Starts last, so it lands at index 7. The spaces and the capital letter check that a
        // colour name is trimmed and compared without case.
        campanie(QStringLiteral("Verde"), QStringLiteral("Verde"), QString(), QStringLiteral("2026-12-20"),
                 QStringLiteral(" Verde "));
        StareCampanii stare(false);
        incarcaSiAsteapta(stare, QStringLiteral("Cafeneaua"));
        QCOMPARE(stare.campanii().size(), 8);
        // Colours go by place in the list and wrap after five: index 5 takes colour 0 again and
        // index 6 takes colour 1.
        const QList<int> asteptate{0, 1, 2, 3, 4, 0, 1};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(stare.culoare(stare.campanii().at(i)), ReguliCalendar::paletaCampanii().at(asteptate.at(i)));
        QCOMPARE(stare.culoare(stare.campanii().at(7)), QColor(76, 168, 106));
        // With its name changed, the copy no longer equals any campaign in the list, so it gets
        // the first colour and not colour 3, which its old place gave.
        Campanie straina = stare.campanii().at(3);
        straina.nume += QStringLiteral(" (schimbată)");
        QCOMPARE(stare.culoare(straina), ReguliCalendar::paletaCampanii().at(0));
    }
};

CORVALINA_TEST_MAIN(TestStareCampanii)
#include "tst_starecampanii.moc"
