#include "mediudetest.h"

#include "update/prezentareactualizare.h"
#include "update/soferactualizare.h"

#include <QSignalSpy>

// QTest carries column values by metatype, so the types used in addColumn and QFETCH are declared
// here. The macro specialises a Qt template and has to stand outside any namespace of this file.
Q_DECLARE_METATYPE(std::optional<StareActualizare::Pas>)
Q_DECLARE_METATYPE(StadiuActualizare)

namespace {

using Pas = StareActualizare::Pas;

// A window that only counts what the driver asks of it.
struct JurnalFereastra
{
    // The counts live outside the window because the driver owns and destroys it; they can still
    // be read after it has gone.
    int construite = 0;
    int aratari = 0;
    int inchideri = 0;
};

// Stands in for the real window and draws nothing. Building it counts as well, which lets a test
// tell a window shown again from a new one.
class FereastraDeProba : public FereastraSofer
{
public:
    explicit FereastraDeProba(JurnalFereastra &jurnal)
        : m_jurnal(jurnal)
    {
        ++m_jurnal.construite;
    }
    void arata() override { ++m_jurnal.aratari; }
    void inchide() override { ++m_jurnal.inchideri; }

private:
    JurnalFereastra &m_jurnal;
};

void cuFereastraDeProba(SoferActualizare &sofer, JurnalFereastra &jurnal)
{
    // Only stores the factory: `construite` stays 0 until a request shows a window. The factory
    // and its windows refer to `jurnal`, which must therefore be alive whenever the driver builds,
    // shows or closes one.
    sofer.setFabrica([&jurnal](StareActualizare &) { return std::make_unique<FereastraDeProba>(jurnal); });
}

// Plays requests written as "incepe", "lungime N", "date N", "despachetare", "progres F" on the driver.
void joacaCererile(SoferActualizare &sofer, const QStringList &cereri)
{
    for (const QString &cerere : cereri) {
        // "date 500" splits into the name "date" and the number "500". The number is read only for
        // "lungime" and "date", which must have one.
        const QStringList parti = cerere.split(QLatin1Char(' '));
        const QString nume = parti.first();
        if (nume == QLatin1String("incepe"))
            sofer.descarcareIncepe([] {});
        else if (nume == QLatin1String("lungime"))
            sofer.lungimeAsteptata(parti.at(1).toULongLong());
        else if (nume == QLatin1String("date"))
            sofer.datePrimite(parti.at(1).toULongLong());
        else if (nume == QLatin1String("despachetare"))
            sofer.despachetareIncepe();
        else if (nume == QLatin1String("cauta"))
            sofer.verificareLaCerereIncepe([] {});
        else
            QFAIL(qPrintable(QStringLiteral("cerere necunoscută: ") + cerere));
    }
}

} // namespace

// The update driver: how the updater's requests become steps, closures and window shows, the
// release-note bullets, the demo preview, and what the window shows for each step.
class TestSoferActualizare : public QObject
{
    Q_OBJECT

private slots:
    // The driver takes the installed version from here: the 2.1.1 in the steps expected below is
    // never passed to it in a request.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("2.1.1")); }

    void descarcareaNumaraOctetii_data()
    {
        QTest::addColumn<QStringList>("cereri");
        QTest::addColumn<Pas>("asteptat");
        // The 500 bytes that came before the length are forgotten, so the step is 0 of 1000 and
        // not 500 of 1000.
        QTest::newRow("date înainte de lungime: lungimea repornește numărătoarea")
            << QStringList{"incepe", "date 500", "lungime 1000"} << Pas::descarca(0, 1000);
        // 300 + 300 gives 600 received, and with no announced length the total is raised to the
        // same 600.
        QTest::newRow("fără lungime, totalul urmează octeții primiți")
            << QStringList{"incepe", "date 300", "date 300"} << Pas::descarca(600, 600);
        QTest::newRow("lungime apoi date") << QStringList{"incepe", "lungime 1000", "date 400"} << Pas::descarca(400, 1000);
        // 150 received is more than the 100 announced, so the total becomes 150 and the fraction
        // cannot pass 1.
        QTest::newRow("mai mult decât s-a anunțat ridică totalul")
            << QStringList{"incepe", "lungime 100", "date 150"} << Pas::descarca(150, 150);
        // A second start drops both the 300 received and the total they had raised.
        QTest::newRow("o nouă descărcare pornește de la zero")
            << QStringList{"incepe", "date 300", "incepe"} << Pas::descarca(0, 0);
        // Bytes count only during the download step; late or stray data must not pull the driver
        // back from another step.
        QTest::newRow("date cât se caută nu schimbă nimic") << QStringList{"cauta", "date 300"} << Pas::cauta();
        QTest::newRow("date cât se pregătește nu schimbă nimic")
            << QStringList{"incepe", "despachetare", "date 300"} << Pas::pregateste(0);
    }
    void descarcareaNumaraOctetii()
    {
        QFETCH(QStringList, cereri);
        QFETCH(Pas, asteptat);
        SoferActualizare sofer;
        JurnalFereastra jurnal;
        cuFereastraDeProba(sofer, jurnal);
        // Each row plays on a new driver, so no count is carried over from the row before.
        joacaCererile(sofer, cereri);
        QCOMPARE(sofer.stare().pas(), asteptat);
    }

    void acelasiPasAnuntaODataSinguraData()
    {
        StareActualizare stare;
        // The two signals are watched apart, because steps and closures follow different rules
        // about repeated values.
        QSignalSpy pas(&stare, &StareActualizare::pasChanged);
        QSignalSpy inchideri(&stare, &StareActualizare::inchideriChanged);
        stare.schimbaPas(Pas::descarca(10, 20));
        // An equal step is dropped without a signal, which spares the window a needless rebuild;
        // 11 of 20 differs from 10 of 20 and is announced.
        stare.schimbaPas(Pas::descarca(10, 20));
        QCOMPARE(pas.count(), 1);
        stare.schimbaPas(Pas::descarca(11, 20));
        QCOMPARE(pas.count(), 2);
        // A closure always notifies, even the same empty one again.
        stare.setLaAnulare({});
        stare.setLaAnulare({});
        QCOMPARE(inchideri.count(), 2);
    }

    void cererileArataFereastraUndeCerUtilizatorul()
    {
        SoferActualizare sofer;
        JurnalFereastra jurnal;
        cuFereastraDeProba(sofer, jurnal);

        // -1 stands for "not called". Only the answer automatic yes, profile no turns it into 1,
        // and it has to come before cerePermisiune returns, with no window shown.
        int permis = -1;
        sofer.cerePermisiune([&](bool automat, bool profil) { permis = automat && !profil; });
        QCOMPARE(permis, 1);
        QCOMPARE(jurnal.aratari, 0);

        int anulari = 0;
        // A search asked for by the user is the first request here to show the window. Its closure
        // is kept in the state and run by anuleaza.
        sofer.verificareLaCerereIncepe([&] { ++anulari; });
        QCOMPARE(sofer.stare().pas(), Pas::cauta());
        QCOMPARE(jurnal.aratari, 1);
        sofer.stare().anuleaza();
        QCOMPARE(anulari, 1);

        QList<AlegereActualizare> alegeri;
        // The request gives version, description and the important flag. The driver adds the
        // installed version, pulls the bullet out of the list and turns the stage seInstaleaza
        // into "already downloaded".
        sofer.actualizareGasita({QStringLiteral("2.1.2"), QStringLiteral("<ul><li>Emoji 👩‍👩‍👧 în texte</li></ul>"), true},
                                StadiuActualizare::seInstaleaza, [&](AlegereActualizare a) { alegeri << a; });
        QCOMPARE(sofer.stare().pas(), Pas::gasita(QStringLiteral("2.1.2"), QStringLiteral("2.1.1"),
                                                  {QStringLiteral("Emoji 👩‍👩‍👧 în texte")}, true, true));
        sofer.stare().alege(AlegereActualizare::sari);
        QCOMPARE(alegeri, QList<AlegereActualizare>{AlegereActualizare::sari});

        // Download and unpacking only change what an open window shows.
        sofer.descarcareIncepe([] {});
        // The step moves from download through unpacking to installing, yet the count of shows
        // stays at the 2 reached by the search and the found update.
        sofer.lungimeAsteptata(10);
        sofer.despachetareIncepe();
        sofer.despachetareProgres(0.5);
        sofer.seInstaleaza(true, [] {});
        QCOMPARE(sofer.stare().pas(), Pas::instaleaza());
        QCOMPARE(jurnal.aratari, 2);

        // The text passed in does not reach the step, which is built from the installed version
        // alone.
        sofer.nicioActualizare(QStringLiteral("ignorată"), [] {});
        QCOMPARE(sofer.stare().pas(), Pas::laZi(QStringLiteral("2.1.1")));
        sofer.eroareActualizator(QStringLiteral("Lista versiunilor nu s-a putut citi. Încearcă din nou mai târziu."), [] {});
        QCOMPARE(sofer.stare().pas().fel, Pas::Fel::eroare);
        sofer.gataDeInstalare([](AlegereActualizare) {});
        QCOMPARE(sofer.stare().pas(), Pas::gataDeInstalat());
        // The sixth show: search, found, up to date, error, ready to install and this one. All of
        // them used the window built first.
        sofer.aduInAtentie();
        QCOMPARE(jurnal.aratari, 6);
        // One window for the whole dialogue.
        QCOMPARE(jurnal.construite, 1);

        // The updater's acknowledgement is called before the request returns.
        bool confirmat = false;
        sofer.instalatSiRelansat(true, [&] { confirmat = true; });
        QVERIFY(confirmat);

        // Ending the dialogue closes the window once, lets go of it and empties all three
        // closures, so a late click cannot reach an updater that has moved on.
        sofer.inchideDialogul();
        QCOMPARE(jurnal.inchideri, 1);
        QVERIFY(!sofer.areFereastra());
        QVERIFY(!sofer.stare().laAlegere() && !sofer.stare().laAnulare() && !sofer.stare().laConfirmare());
        // The step stays until the next request replaces it; the next show builds a new window.
        QCOMPARE(sofer.stare().pas(), Pas::gataDeInstalat());
        sofer.aduInAtentie();
        QCOMPARE(jurnal.construite, 2);
    }

    void sfarsitulFaraFereastraDoarGolesteInchiderile()
    {
        SoferActualizare sofer;
        JurnalFereastra jurnal;
        cuFereastraDeProba(sofer, jurnal);
        // A download alone builds no window but does store a cancel closure, so ending the
        // dialogue has something to clear and nothing to close.
        sofer.descarcareIncepe([] {});
        sofer.inchideDialogul();
        QCOMPARE(jurnal.construite, 0);
        QCOMPARE(jurnal.inchideri, 0);
        QVERIFY(!sofer.stare().laAnulare());
    }

    void stadiulDaDescarcata_data()
    {
        QTest::addColumn<StadiuActualizare>("stadiu");
        QTest::addColumn<bool>("descarcata");
        // Only this stage still needs a download; the other two both count as downloaded.
        QTest::newRow("nedescărcată") << StadiuActualizare::nedescarcata << false;
        QTest::newRow("descărcată") << StadiuActualizare::descarcata << true;
        QTest::newRow("se instalează") << StadiuActualizare::seInstaleaza << true;
    }
    void stadiulDaDescarcata()
    {
        QFETCH(StadiuActualizare, stadiu);
        QFETCH(bool, descarcata);
        SoferActualizare sofer;
        JurnalFereastra jurnal;
        cuFereastraDeProba(sofer, jurnal);
        // With no description at all the bullets are an empty list, and the update is still
        // offered.
        sofer.actualizareGasita({QStringLiteral("3.0"), std::nullopt, false}, stadiu, [](AlegereActualizare) {});
        QCOMPARE(sofer.stare().pas().descarcata, descarcata);
        QCOMPARE(sofer.stare().pas().noutati, QStringList());
    }

    void noutatiDinDescriere_data()
    {
        QTest::addColumn<std::optional<QString>>("descriere");
        QTest::addColumn<QStringList>("noutati");
        // Tags inside an element are removed, entities are decoded, and the element holding only
        // spaces gives no bullet.
        QTest::newRow("trei elemente, unul gol")
            << std::optional<QString>(QStringLiteral("<ul><li><b>Nou</b> &amp; rapid</li><li>   </li><li>A &lt; B</li></ul>"))
            << QStringList{QStringLiteral("Nou & rapid"), QStringLiteral("A < B")};
        // In "&amp;lt;" there is no "&lt;" to decode at first, and turning "&amp;" into "&" last
        // leaves "&lt;" as text. The other order would decode twice and give "<".
        QTest::newRow("ampersandul e decodat ultimul")
            << std::optional<QString>(QStringLiteral("<li>x &amp;lt; y</li>")) << QStringList{QStringLiteral("x &lt; y")};
        // A match ends at the nearest closing tag, so two elements do not merge into one. It may
        // cross line breaks, and the spaces around the text are trimmed.
        QTest::newRow("element pe mai multe rânduri, până la primul închis")
            << std::optional<QString>(QStringLiteral("<li>\n  Publicare pe 🇷🇴 Telegram\n</li><li>Doi 👍🏽</li>"))
            << QStringList{QStringLiteral("Publicare pe 🇷🇴 Telegram"), QStringLiteral("Doi 👍🏽")};
        // Only the exact tag "<li>" is recognised; other spellings are passed over without an
        // error.
        QTest::newRow("etichetă cu majuscule sau atribute nu e găsită")
            << std::optional<QString>(QStringLiteral("<LI>Unu</LI><li class=\"x\">Doi</li>")) << QStringList();
        QTest::newRow("fără elemente") << std::optional<QString>(QStringLiteral("<p>Reparații mărunte.</p>")) << QStringList();
        QTest::newRow("fără descriere") << std::optional<QString>() << QStringList();
    }
    void noutatiDinDescriere()
    {
        QFETCH(std::optional<QString>, descriere);
        QFETCH(QStringList, noutati);
        // The leading :: is needed because inside the class the slot of the same name hides the
        // function under test.
        QCOMPARE(::noutatiDinDescriere(descriere), noutati);
    }

    void previzualizarea_data()
    {
        QTest::addColumn<QString>("cuvant");
        // An empty optional marks a word that names no step, for which the window must close.
        QTest::addColumn<std::optional<Pas>>("pas");
        QTest::newRow("cauta") << "cauta" << std::optional(Pas::cauta());
        QTest::newRow("importanta") << "importanta"
                                    << std::optional(Pas::gasita(
                                           "2.1.2", "2.1.1", {"Reparația publicării pe Instagram la filmele lungi."}, true,
                                           false));
        QTest::newRow("descarca") << "descarca" << std::optional(Pas::descarca(4300000, 8800000));
        QTest::newRow("pregateste") << "pregateste" << std::optional(Pas::pregateste(0.6));
        QTest::newRow("lazi") << "lazi" << std::optional(Pas::laZi("2.1.1"));
        // Words are compared with their case, so this one counts as unknown although "lazi" is a
        // step.
        QTest::newRow("laZi cu majusculă nu e un pas") << "laZi" << std::optional<Pas>();
        QTest::newRow("cuvânt gol") << "" << std::optional<Pas>();
    }
    void previzualizarea()
    {
        QFETCH(QString, cuvant);
        QFETCH(std::optional<Pas>, pas);
        // previzualizeazaActualizarea is given no driver and works on the shared one. Each row
        // ends without a window, so the next row's factory builds the one that its own journal
        // counts.
        SoferActualizare &sofer = SoferActualizare::comun();
        JurnalFereastra jurnal;
        cuFereastraDeProba(sofer, jurnal);
        // Starts with a preview already open, so that an unknown word has a window to close and a
        // known one has a window to reuse.
        previzualizeazaActualizarea(QStringLiteral("gata"));
        QCOMPARE(sofer.stare().pas(), Pas::gataDeInstalat());
        QVERIFY(sofer.areFereastra());

        previzualizeazaActualizarea(cuvant);
        if (!pas) {
            QVERIFY(!sofer.areFereastra());
            QCOMPARE(jurnal.inchideri, 1);
            return;
        }
        QCOMPARE(sofer.stare().pas(), *pas);
        QVERIFY(sofer.areFereastra());
        // The second word changed the step in the window opened for "gata" instead of building
        // another.
        QCOMPARE(jurnal.construite, 1);
        // Every button of the preview closes the window.
        sofer.stare().anuleaza();
        QVERIFY(!sofer.areFereastra());
        // The answer before this ended the dialogue and dropped its closures, so the preview has
        // to be started again for each of the three answers.
        previzualizeazaActualizarea(cuvant);
        sofer.stare().alege(AlegereActualizare::instaleaza);
        QVERIFY(!sofer.areFereastra());
        previzualizeazaActualizarea(cuvant);
        sofer.stare().confirma();
        QVERIFY(!sofer.areFereastra());
    }

    void titluriSiButoane_data()
    {
        QTest::addColumn<Pas>("pas");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<QStringList>("butoane");
        // The two flags act apart: "important" takes away the skip button and changes the title,
        // while "downloaded" changes the label of the install button, as the next row shows.
        QTest::newRow("găsită") << Pas::gasita("2.1.2", "2.1.1", {}, false, false) << "Versiunea 2.1.2 e gata"
                                << "Acum folosești 2.1.1. Datele și setările rămân cum sunt."
                                << QStringList{"Sari peste versiunea asta", "Mai târziu", "Instalează"};
        QTest::newRow("importantă, descărcată")
            << Pas::gasita("2.1.2", "2.1.1", {}, true, true) << "Actualizare importantă: 2.1.2"
            << "Acum folosești 2.1.1. Datele și setările rămân cum sunt."
            << QStringList{"Mai târziu", "Instalează și redeschide"};
        // The line break is part of the subtitle, so the comparison also fixes where the text is
        // split.
        QTest::newRow("gata de instalat") << Pas::gataDeInstalat() << "Gata de instalat"
                                          << "Aplicația se închide, se instalează\nși se redeschide unde ai rămas."
                                          << QStringList{"Mai târziu", "Instalează și redeschide"};
        QTest::newRow("la zi") << Pas::laZi("2.1.1") << "Ai cea mai nouă versiune"
                               << "Corvalina Dezido 2.1.1 e ultima versiune." << QStringList{"Bine"};
        // The error's own message becomes the subtitle unchanged, under a fixed title.
        QTest::newRow("eroare") << Pas::eroare("Semnătura actualizării nu este validă.") << "Actualizarea nu a reușit"
                                << "Semnătura actualizării nu este validă." << QStringList{"Bine"};
        // Nothing was tried, so the title tells what is so rather than of a failure.
        QTest::newRow("instalare care nu se actualizează singură")
            << Pas::neactualizabila("Această instalare nu se poate actualiza singură.") << "Actualizarea se face manual"
            << "Această instalare nu se poate actualiza singură." << QStringList{"Bine"};
        QTest::newRow("caută") << Pas::cauta() << "Se caută actualizări"
                               << "Se citește lista versiunilor Corvalina Dezido." << QStringList{"Anulează"};
        QTest::newRow("descarcă") << Pas::descarca(1, 2) << "Se descarcă actualizarea"
                                  << "Poți lucra mai departe; aplicația te anunță când e gata." << QStringList{"Anulează"};
        // From this step on there is no cancel button, unlike the download, although both share a
        // subtitle.
        QTest::newRow("pregătește") << Pas::pregateste(0.2) << "Se pregătește actualizarea"
                                    << "Poți lucra mai departe; aplicația te anunță când e gata." << QStringList();
        QTest::newRow("instalează") << Pas::instaleaza() << "Se instalează"
                                    << "Aplicația se redeschide singură în câteva secunde." << QStringList();
    }
    void titluriSiButoane()
    {
        QFETCH(Pas, pas);
        QFETCH(QString, titlu);
        QFETCH(QString, subtitlu);
        QFETCH(QStringList, butoane);
        QCOMPARE(PrezentareActualizare::titlu(pas), titlu);
        QCOMPARE(PrezentareActualizare::subtitlu(pas), subtitlu);
        QStringList etichete;
        // Only the labels and their order are compared here, not which answer a button gives.
        for (const PrezentareActualizare::Buton &b : PrezentareActualizare::butoane(pas))
            etichete << b.eticheta;
        QCOMPARE(etichete, butoane);
    }

    void bara_data()
    {
        QTest::addColumn<Pas>("pas");
        QTest::addColumn<double>("fractie"); // -1: the sliding capsule
        QTest::addColumn<QString>("legenda");
        // The expected fraction is written as the division itself, about 0.489, so it is not
        // rounded by hand.
        QTest::newRow("descarcă cu total") << Pas::descarca(4300000, 8800000) << 4300000.0 / 8800000.0
                                           << "4,3 MB din 8,8 MB";
        QTest::newRow("descarcă fără total") << Pas::descarca(0, 0) << -1.0 << "Se pornește descărcarea…";
        // Progress 0 is treated as not known yet and slides; 0.6 in the next row fills the bar.
        // The legend is the same for both.
        QTest::newRow("pregătește la 0") << Pas::pregateste(0) << -1.0
                                         << "Se verifică semnătura și se pregătește instalarea…";
        QTest::newRow("pregătește la 0,6") << Pas::pregateste(0.6) << 0.6
                                           << "Se verifică semnătura și se pregătește instalarea…";
        // The search has a sliding bar and no legend under it.
        QTest::newRow("caută") << Pas::cauta() << -1.0 << QString();
    }
    void bara()
    {
        QFETCH(Pas, pas);
        QFETCH(double, fractie);
        QFETCH(QString, legenda);
        const PrezentareActualizare::Mijloc m = PrezentareActualizare::mijloc(pas);
        // Checked first, because the bar's fields mean something only when the middle of the
        // window is a bar.
        QCOMPARE(m.fel, PrezentareActualizare::Mijloc::Fel::bara);
        // A missing fraction becomes -1, which no real progress can be, so one number column
        // covers both kinds of bar.
        QCOMPARE(m.bara.fractie.value_or(-1.0), fractie);
        QCOMPARE(m.bara.legenda.value_or(QString()), legenda);
    }

    void umplereaBarei_data()
    {
        QTest::addColumn<double>("fractie");
        QTest::addColumn<double>("latime");
        // The bar is 528 wide here, so 0.5 gives 264.
        QTest::newRow("jumătate") << 0.5 << 264.0;
        // 528 × 0.001 is about 0.5, too narrow to see, so the width is raised to 8.
        QTest::newRow("prea puțin: cel puțin 8") << 0.001 << 8.0;
        QTest::newRow("întreagă") << 1.0 << 528.0;
        // 528 × 1.7 would be 897.6; the fill is held to the bar's own 528.
        QTest::newRow("peste 1: întreagă") << 1.7 << 528.0;
    }
    void umplereaBarei()
    {
        QFETCH(double, fractie);
        QFETCH(double, latime);
        QCOMPARE(PrezentareActualizare::latimeUmplere(528, fractie), latime);
    }
};

CORVALINA_TEST_MAIN(TestSoferActualizare)
#include "tst_soferactualizare.moc"
