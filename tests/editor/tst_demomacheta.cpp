/*
 * Runs the post editor, PostariMacheta, against the data shipped with the demo, installed once for
 * all the tests. Each test builds a fresh draft and an editor over it, acts through a demo
 * command, a scripted step or the save button, then waits for the work to finish and reads the
 * message left for the user. Two clocks keep the results fixed: the scheduling clock set in init,
 * and a CeasDeTest that moves the scripted steps forward by hand. The settings and the campaigns
 * are shared, so what one test writes can be seen by the next.
 */
#include "ceasdetest.h"
#include "editor/schitapostare.h"
#include "editor/views/postarimacheta.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/setari.h"
#include "scheduling/programarepostare.h"
#include "server/demo.h"
#include "style/stilgrafit.h"

#include <ctime>

// The demo's posts are on Bucharest's wall clock.
static const bool fusOrarDemoMacheta = [] {
    // Runs while statics are initialised, ahead of main, so local times are read in this zone from
    // the start. tzset makes the C library take up the new TZ value.
    qputenv("TZ", "Europe/Bucharest");
    tzset();
    return true;
}();

namespace {

// Expected both when scheduling and when saving a post whose job has to be sent again.
const QString refuzDemoMacheta = QStringLiteral("În versiunea demo nu se trimite nimic pe internet.");

} // namespace

// The editor in the demo build, on the demo's own data: its command, its scripted steps and the
// demo's rule that nothing leaves the machine.
class TestDemoMacheta : public QObject
{
    Q_OBJECT

    Firma *m_boabe = nullptr;
    Firma *m_atelier = nullptr;

    Firma *firmaDemo(const QString &nume, const QString &id)
    {
        auto *f = new Firma(nume, {Retea::facebook, Retea::instagram}, QUuid::fromString(id), this);
        f->setNumeFolder(nume);
        Foldere::pregatesteFolderFirma(*f);
        return f;
    }

    // Reads the campaigns afresh on every call, so a test sees what the editor has just written.
    // Callers dereference the result directly, so a campaign renamed in the demo data has to be
    // renamed in these tests too.
    static std::optional<Campanie> campania(const QString &nume)
    {
        for (const Campanie &c : Campanii::citesteToate().first) {
            if (c.nume == nume)
                return c;
        }
        return std::nullopt;
    }

public:
    // Set in the constructor, before any test slot runs; initTestCase then checks that the program
    // does take itself for the demo.
    TestDemoMacheta() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.demo"); }

private slots:
    void initTestCase()
    {
        // A server address left in the developer's environment must not reach the test, so it's
        // removed before the settings are read again.
        qunsetenv("CORVALINA_SERVER");
        Setari::instanta().reincarca();
        QVERIFY(Demo::esteDemo());
        Demo::porneste();
        // Registers the resources by hand, which Qt needs when they are linked in from a static
        // library; without it the ":/demo" path below could be empty.
        Q_INIT_RESOURCE(demo);
        // The moment the shipped data describes: its posts keep their hours.
        Demo::instaleazaDate(QStringLiteral(":/demo"), QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        StilGrafit::instaleaza();
        m_boabe = firmaDemo(QStringLiteral("Cafeneaua Boabe Bune"), QStringLiteral("3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C"));
        m_atelier = firmaDemo(QStringLiteral("Atelier Lemn Viu"), QStringLiteral("8B7D4E2F-1C3A-4F5B-A6D7-9E0F1A2B3C4D"));
    }

    void init()
    {
        // Runs before each data row. The clock belongs to Programare and not to this object, so
        // cleanup has to take it away again, which Qt Test does even after a failed check.
        Programare::seteazaCeas([] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); });
    }

    void cleanup() { Programare::seteazaCeas({}); }

    void comandaDemo_data()
    {
        QTest::addColumn<QString>("ora");
        QTest::addColumn<QDateTime>("cand");
        QTest::newRow("ora exactă") << "2027-01-20 18:30" << QDateTime(QDate(2027, 1, 20), QTime(18, 30));
        // A time that does not parse leaves the moment the campaign proposed: its empty day.
        QTest::newRow("ora greșită") << "20.01.2027 18:30" << QDateTime(QDate(2027, 1, 29), QTime(10, 0));
    }

    void comandaDemo()
    {
        QFETCH(QString, ora);
        QFETCH(QDateTime, cand);
        SchitaPostare s;
        PostariMacheta m(*m_boabe, s);
        // Gives the new-post command something to clear: the title must be empty afterwards.
        s.setTitlu(QStringLiteral("Rămas de ieri 🇷🇴"));
        m.laComandaDemo({{"postareNoua", ""}, {"mod", "campanie"}, {"campanieAleasa", "Ianuarie fără zahăr"}, {"ora", ora}});
        QCOMPARE(s.titlu(), QString());
        QCOMPARE(s.mod(), ModPublicare::campanie);
        // The draft keeps the campaign's folder, not its name, and the choice may settle only
        // after the event loop has run.
        QTRY_COMPARE(s.campanieAleasa(), std::optional<QString>(campania(QStringLiteral("Ianuarie fără zahăr"))->folder));
        QCOMPARE(s.cand(), cand);
        QVERIFY(!m.campaniiCitite().isEmpty());
    }

    void pasiiDemo_data()
    {
        QTest::addColumn<QString>("cheie");
        // Delay after which the scripted step starts by itself, counted on the test clock.
        QTest::addColumn<int>("secunde");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("programează") << "demoProgrameaza" << 3
                                     << refuzDemoMacheta
                                            + " Postarea e în Calendar, la „Postări directe”; o programezi de acolo.";
        QTest::newRow("în campanie") << "demoInCampanie" << 12
                                     << "Pusă în „Ianuarie fără zahăr”, vineri, 29 ianuarie, la 10:00. Campania e "
                                        "programată, deci pleacă singură la ora ei.";
    }

    void pasiiDemo()
    {
        QFETCH(QString, cheie);
        QFETCH(int, secunde);
        QFETCH(QString, mesaj);
        const QString poza = Demo::folder() + QStringLiteral("/Folder principal/Cafeneaua Boabe Bune/Fotografii/espresso.jpg");
        QVERIFY(QFileInfo::exists(poza));
        // The setting's key names the step and its value is the photo to use. Showing the editor
        // consumes it, so the step can't run again the next time an editor opens.
        Setari::instanta().seteaza(cheie, poza);
        CeasDeTest ceas;
        SchitaPostare s;
        PostariMacheta m(*m_boabe, s);
        m.show();
        QVERIFY(!Setari::instanta().contine(cheie));
        QVERIFY(!s.titlu().isEmpty());
        // Pins the start to a tenth of a second. For the 3 second row nothing has begun at 2.9 s,
        // and the last 100 ms start it.
        ceas.avanseaza(std::chrono::seconds(secunde) - std::chrono::milliseconds(100));
        QVERIFY(!m.seProgrameaza());
        QVERIFY(!m.mesajProgramare());
        ceas.avanseaza(std::chrono::milliseconds(100));
        QVERIFY(m.seProgrameaza());
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        QCOMPARE(m.mesajProgramare(), std::optional<QString>(mesaj));
        // The demo's refusal is shown as every failure is, in the error line's look.
        QCOMPARE(m.mesajProgramareEsec(), cheie == QLatin1String("demoProgrameaza"));
        // Only this row adds a post to the campaign, so the campaign is read again and its last
        // post checked.
        if (cheie == QLatin1String("demoInCampanie")) {
            const Campanie c = *campania(QStringLiteral("Ianuarie fără zahăr"));
            QCOMPARE(c.postari.last().id, QStringLiteral("z05"));
            QCOMPARE(c.postari.last().titlu, QStringLiteral("Macarons pentru sărbători"));
        }
    }

    void pasulDemoPornesteCandEditorulPleaca()
    {
        const QString poza = Demo::folder() + QStringLiteral("/Folder principal/Cafeneaua Boabe Bune/Fotografii/espresso.jpg");
        Setari::instanta().seteaza(QStringLiteral("demoProgrameaza"), poza);
        CeasDeTest ceas;
        SchitaPostare s;
        PostariMacheta m(*m_boabe, s);
        m.show();
        QVERIFY(!m.seProgrameaza());
        // The test clock never moves here: hiding the editor is what starts the waiting step, so
        // leaving early doesn't lose it.
        m.hide();
        QVERIFY(m.seProgrameaza());
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
    }

    void salvareaUneiPostariDemo_data()
    {
        QTest::addColumn<bool>("atelier");
        QTest::addColumn<QString>("campanie");
        QTest::addColumn<QString>("postare");
        QTest::addColumn<QString>("salvare");
        QTest::newRow("fără job") << false << "Ianuarie fără zahăr" << "z02" << "Salvat în campanie.";
        // Its job waits on the server four days ahead: saving sends it again, which the demo refuses.
        QTest::newRow("cu job care așteaptă") << true << "Târgul de iarnă" << "z02" << refuzDemoMacheta;
    }

    void salvareaUneiPostariDemo()
    {
        QFETCH(bool, atelier);
        QFETCH(QString, campanie);
        QFETCH(QString, postare);
        QFETCH(QString, salvare);
        const Campanie c = *campania(campanie);
        SchitaPostare s;
        PostariMacheta m(atelier ? *m_atelier : *m_boabe, s);
        for (const PostareCampanie &p : c.postari) {
            if (p.id == postare)
                s.incarcaDinCampanie(p, c, m.firma().idSeif());
        }
        // A real change to the words, so that there is something to save.
        s.schimbaCuvinte(s.cuvinte() + QStringLiteral(" #demo 👍🏽"));
        m.apasaSalveaza();
        QTRY_VERIFY_WITH_TIMEOUT(!m.seSalveaza(), 30000);
        QCOMPARE(m.salvare(), std::optional<QString>(salvare));
    }
};

CORVALINA_TEST_MAIN(TestDemoMacheta)
#include "tst_demomacheta.moc"
