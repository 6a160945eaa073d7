/*
 * Checks the decisions made at start-up: which steps run, which screen and section open, how the
 * documents folder is worded, whether the autostart entry is written and where windows go. Most
 * are table-driven calls that compare a returned value with the row's expectation. The two
 * autostart tests are different, as they share a settings flag and a file on disk. The first needs
 * the flag unset when it begins and leaves it set; the second clears it for itself.
 */
#include "app/fereastrapeecran.h"
#include "app/pornire.h"
#include "app/pornireautomata.h"
#include "app/rutare.h"
#include "mediudetest.h"
#include "platform/setari.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using PasPornire = Pornire::Pas;
using Ecran = Rutare::Ecran;
using Fel = FereastraPeEcran::Decizie::Fel;

// Qt Test finds a column's type through the metatype system. Declaring the element type also
// covers the QList of steps used as a column.
Q_DECLARE_METATYPE(Pornire::Pas)
Q_DECLARE_METATYPE(FereastraPeEcran::Decizie::Fel)

class TestPornire : public QObject
{
    Q_OBJECT

private slots:
    // The comparison covers the whole list, so a step that is added, dropped or moved fails the
    // row.
    void pasiiPornirii_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("lucru");
        QTest::addColumn<QList<PasPornire>>("pasi");
        QTest::newRow("normal") << false << false
                                << QList<PasPornire>{PasPornire::depozit,         PasPornire::font,         PasPornire::delegatNotificari,
                                              PasPornire::elementPornire,  PasPornire::tastaAjutor,  PasPornire::actualizator,
                                              PasPornire::buclaPrincipala, PasPornire::buclaZilnica};
        // Compared with the normal run, demo comes before depozit, and delegatNotificari and
        // elementPornire are left out.
        QTest::newRow("demo") << true << false
                              << QList<PasPornire>{PasPornire::demo,         PasPornire::depozit,      PasPornire::font,
                                            PasPornire::tastaAjutor,  PasPornire::actualizator, PasPornire::buclaPrincipala,
                                            PasPornire::buclaZilnica};
        // Here setariBuildNormal comes before depozit, elementPornire is left out, and
        // buclaRaspunsuri replaces both other loops.
        QTest::newRow("lucru") << false << true
                               << QList<PasPornire>{PasPornire::setariBuildNormal, PasPornire::depozit,     PasPornire::font,
                                             PasPornire::delegatNotificari, PasPornire::tastaAjutor, PasPornire::actualizator,
                                             PasPornire::buclaRaspunsuri};
    }
    void pasiiPornirii()
    {
        QFETCH(bool, demo);
        QFETCH(bool, lucru);
        QFETCH(QList<PasPornire>, pasi);
        QCOMPARE(Pornire::pasi(demo, lucru), pasi);
    }

    // The rows fix an order of precedence: sign-in first, then the main folder, then the PIN or
    // account choice, and the main screen when none of these applies.
    void rutare_data()
    {
        QTest::addColumn<bool>("conectat");
        QTest::addColumn<QString>("cale");
        QTest::addColumn<bool>("deblocat");
        QTest::addColumn<int>("firme");
        QTest::addColumn<bool>("cerePin");
        QTest::addColumn<bool>("alegeCont");
        QTest::addColumn<Ecran>("ecran");
        QTest::newRow("neconectat, orice altceva") << false << "/f" << true << 3 << true << true << Ecran::logare;
        // A missing folder wins over the PIN, even with three firms waiting behind it.
        QTest::newRow("fara folder principal, cu firme si PIN")
            << true << "" << false << 3 << true << false << Ecran::alegereFolder;
        QTest::newRow("PIN cerut") << true << "/f" << false << 2 << true << false << Ecran::deschidere;
        QTest::newRow("alegere de cont") << true << "/f" << false << 2 << false << true << Ecran::deschidere;
        // With no firms there is nothing to unlock, so a required PIN does not hold back the main
        // screen.
        QTest::newRow("PIN cerut, dar nicio firma") << true << "/f" << false << 0 << true << false << Ecran::principal;
        // Once unlocked, neither the PIN nor the account choice is asked for again.
        QTest::newRow("deblocat") << true << "/f" << true << 2 << true << true << Ecran::principal;
        QTest::newRow("fara PIN") << true << "/f" << false << 2 << false << false << Ecran::principal;
    }
    void rutare()
    {
        QFETCH(bool, conectat);
        QFETCH(QString, cale);
        QFETCH(bool, deblocat);
        QFETCH(int, firme);
        QFETCH(bool, cerePin);
        QFETCH(bool, alegeCont);
        QFETCH(Ecran, ecran);
        // The braces fill the fields by position. cerePin and alegeCont are both bool, so swapping
        // them would still compile.
        QCOMPARE(Rutare::ecranPentru({conectat, cale, deblocat, firme, cerePin, alegeCont}), ecran);
    }

    void sectiuneaSalvata_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sectiune");
        QTest::newRow("lipsa") << "" << "setari";
        // The match is case-sensitive: "Calendar" is unknown and falls back to setari, just like
        // an empty value.
        QTest::newRow("necunoscuta") << "Calendar" << "setari";
        QTest::newRow("calendar") << "calendar" << "calendar";
        QTest::newRow("notificari") << "notificari" << "notificari";
    }
    void sectiuneaSalvata()
    {
        QFETCH(QString, text);
        QFETCH(QString, sectiune);
        // rawValue turns the section back into text, so known names are checked as a round trip.
        QCOMPARE(rawValue(Rutare::sectiuneSalvata(text)), sectiune);
    }

    // The folder choice names the documents folder as the desktop names it, not by a fixed word.
    void descriereaNumesteDocumentele_data()
    {
        QTest::addColumn<QString>("documente");
        QTest::addColumn<QString>("loc");
        QTest::newRow("desktop în română") << "/home/ana/Documente" << "Documente";
        // The trailing slash must go before the last path part is taken, or the name would come
        // out empty.
        QTest::newRow("alt nume, cu bară la sfârșit") << "/home/ana/Acte Țară 🇷🇴/" << "Acte Țară 🇷🇴";
        // When the documents folder is the home folder itself, its last part would be the user's
        // folder name, so general words are used.
        QTest::newRow("documentele sunt chiar acasă") << "/home/ana/" << "folderul cu documente";
        QTest::newRow("niciun folder") << "" << "folderul cu documente";
    }
    void descriereaNumesteDocumentele()
    {
        QFETCH(QString, documente);
        QFETCH(QString, loc);
        // The home folder is passed in, so the result does not depend on who runs the test.
        QCOMPARE(Rutare::descriereAlegereFolder(documente, QStringLiteral("/home/ana")),
                 QStringLiteral("Aici aplicația păstrează câte un folder pentru fiecare firmă. Poate fi în ") + loc
                     + QStringLiteral(", pe un hard extern sau pe NAS."));
    }

    void elementulDePornireSeCereOSinguraData()
    {
        const QString cale = PornireAutomata::caleIntrare();
        QVERIFY(cale.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/"));
        // The path has a space, a dollar sign and quotes, the characters that need care in an Exec
        // line. The call returns true because no earlier request is on record.
        QVERIFY(PornireAutomata::inregistreazaOData("/opt/Corvalina $HOME/bin \"x\"/corvalina-social"));
        QVERIFY(Setari::instanta().boolean("pornireAutomataCeruta"));
        QFile intrare(cale);
        QVERIFY(intrare.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(intrare.readAll());
        // One quoted argument: "$" and quotes escaped, then every backslash doubled by the format.
        QVERIFY(text.contains("\nExec=\"/opt/Corvalina \\\\$HOME/bin \\\\\"x\\\\\"/corvalina-social\"\n"));
        intrare.close();

        // The user removes the entry: it is not written again.
        QFile::remove(cale);
        // The flag decides, not the file: with the entry gone and a different path given, the call
        // still refuses.
        QVERIFY(!PornireAutomata::inregistreazaOData("/opt/corvalina-social"));
        QVERIFY(!QFile::exists(cale));
    }

    void oInregistrareEsuataNuSeReincearca()
    {
        // Clears the flag set by the test above, so that the next call really makes an attempt.
        Setari::instanta().sterge("pornireAutomataCeruta");
        const QString folder = QFileInfo(PornireAutomata::caleIntrare()).absolutePath();
        // The whole autostart folder goes, so that a plain file can take its name.
        QDir(folder).removeRecursively();
        // A file where the folder should be: the entry cannot be written.
        QFile blocaj(folder);
        QVERIFY(blocaj.open(QIODevice::WriteOnly));
        blocaj.close();
        // True means that the one attempt was made, not that it worked: the flag is set although
        // no entry could be written.
        QVERIFY(PornireAutomata::inregistreazaOData("/opt/corvalina-social"));
        QVERIFY(Setari::instanta().boolean("pornireAutomataCeruta"));
        // With the blocking file gone a write could succeed, so the refusal that follows can only
        // come from the flag.
        QFile::remove(folder);
        QVERIFY(!PornireAutomata::inregistreazaOData("/opt/corvalina-social"));
        QVERIFY(!QFile::exists(PornireAutomata::caleIntrare()));
    }

    // Only a constransa result carries a screen index and a frame; the other two give -1 and an
    // empty rectangle.
    void fereastraPeEcran_data()
    {
        QTest::addColumn<QRect>("fereastra");
        QTest::addColumn<QList<QRect>>("ecrane");
        QTest::addColumn<Fel>("fel");
        QTest::addColumn<int>("ecran");
        QTest::addColumn<QRect>("cadru");
        const QRect a(0, 0, 1920, 1080);
        const QRect b(1920, 0, 1920, 1080);
        QTest::newRow("intreaga pe un ecran") << QRect(100, 100, 1200, 800) << QList<QRect>{a, b} << Fel::neschimbata << -1
                                              << QRect();
        // 120 px of the width lie on the first screen and 1080 on the second. The second wins, and
        // x moves from 1800 to its left edge at 1920.
        QTest::newRow("mai mult pe al doilea") << QRect(1800, 100, 1200, 800) << QList<QRect>{a, b} << Fel::constransa << 1
                                               << QRect(1920, 100, 1200, 800);
        // Each screen holds 600 px of the width. The first listed wins, and x becomes 1920 - 1200
        // = 720 so that the right edge fits.
        QTest::newRow("egal pe doua: primul listat")
            << QRect(1320, 100, 1200, 800) << QList<QRect>{a, b} << Fel::constransa << 0 << QRect(720, 100, 1200, 800);
        // A visible corner 50 px wide is too little to keep the position, while 100 x 100 in the
        // next row is enough.
        QTest::newRow("50 x 100 vizibil: centrata")
            << QRect(1870, 980, 1200, 800) << QList<QRect>{a} << Fel::centrata << -1 << QRect();
        // Both axes are pulled back: x to 1920 - 1200 = 720 and y to 1080 - 800 = 280.
        QTest::newRow("100 x 100 vizibil: constransa")
            << QRect(1820, 980, 1200, 800) << QList<QRect>{a} << Fel::constransa << 0 << QRect(720, 280, 1200, 800);
        QTest::newRow("in afara oricarui ecran") << QRect(5000, 5000, 1200, 800) << QList<QRect>{a, b} << Fel::centrata
                                                 << -1 << QRect();
        QTest::newRow("niciun ecran") << QRect(0, 0, 1200, 800) << QList<QRect>{} << Fel::centrata << -1 << QRect();
        // A window larger than the screen is cut down to it, so the frame equals the screen.
        QTest::newRow("mai mare decat ecranul") << QRect(-10, 0, 2000, 1200) << QList<QRect>{a} << Fel::constransa << 0
                                                << a;
    }
    void fereastraPeEcran()
    {
        QFETCH(QRect, fereastra);
        QFETCH(QList<QRect>, ecrane);
        QFETCH(Fel, fel);
        QFETCH(int, ecran);
        QFETCH(QRect, cadru);
        const FereastraPeEcran::Decizie d = FereastraPeEcran::decide(fereastra, ecrane);
        QCOMPARE(d.fel, fel);
        QCOMPARE(d.ecran, ecran);
        QCOMPARE(d.cadru, cadru);
    }

    void fereastraDeschisaDinPrincipala_data()
    {
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<QRect>("principala");
        QTest::addColumn<QRect>("asezata");
        // The second screen, under a panel 40 px high at the top.
        const QRect ecran(1920, 40, 1440, 860);
        // Centred on each axis: x = 2000 + (1280 - 700) / 2 = 2290 and y = 100 + (760 - 500) / 2 =
        // 230.
        QTest::newRow("centrata peste principala") << QSize(700, 500) << QRect(2000, 100, 1280, 760)
                                                   << QRect(2290, 230, 700, 500);
        // Centring gives y = 300 + (600 - 820) / 2 = 190 and a bottom edge at 1010. The screen
        // ends at 900, so y moves up to 80.
        QTest::newRow("principala jos: urcata pe ecran") << QSize(700, 820) << QRect(2000, 300, 1280, 600)
                                                         << QRect(2290, 80, 700, 820);
        // The height is cut from 1000 to the 860 available and the window starts at 40, just below
        // the panel.
        QTest::newRow("mai inalta decat ecranul") << QSize(700, 1000) << QRect(2000, 100, 1280, 760)
                                                  << QRect(2290, 40, 700, 860);
    }
    void fereastraDeschisaDinPrincipala()
    {
        QFETCH(QSize, marime);
        QFETCH(QRect, principala);
        QFETCH(QRect, asezata);
        // The expected frames are worked out for this rectangle, x 1920 to 3360 and y 40 to 900;
        // changing it means recalculating the rows.
        QCOMPARE(FereastraPeEcran::langa(marime, principala, QRect(1920, 40, 1440, 860)), asezata);
    }
};

CORVALINA_TEST_MAIN(TestPornire)
#include "tst_pornire.moc"
