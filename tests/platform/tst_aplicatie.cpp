/*
 * Exercises the build identifiers, the settings files they select, the private temporary folder
 * and the date and time texts. The settings tests write real files under the configuration folder,
 * then ask the code under test to read them back. Two of them share the process-wide Setari
 * instance and the CORVALINA_IDENTIFICATOR variable: they set the variable, call reincarca() so
 * the instance follows it, and finish by unsetting it and reloading, which leaves the default
 * build for whatever runs next.
 */
#include "mediudetest.h"
#include "platform/aplicatie.h"
#include "platform/setari.h"
#include "platform/temporar.h"
#include "platform/timp.h"
#include "teavadetest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimeZone>

class TestAplicatie : public QObject
{
    Q_OBJECT

private slots:
    void fanioaneleFiecaruiBuild_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("lucru");
        QTest::newRow("normal") << "ro.corvalina.social" << false << false;
        QTest::newRow("demo") << "ro.corvalina.social.demo" << true << false;
        QTest::newRow("lucru") << "ro.corvalina.social.lucru" << false << true;
        // The ending alone does not decide: this identifier ends in ".demo" like the demo build's,
        // yet it must raise neither flag.
        QTest::newRow("alta aplicatie") << "ro.altcineva.demo" << false << false;
        QTest::newRow("fara identificator") << "" << false << false;
    }
    void fanioaneleFiecaruiBuild()
    {
        QFETCH(QString, id);
        QFETCH(bool, demo);
        QFETCH(bool, lucru);
        QCOMPARE(Aplicatie::esteIdentificatorDemo(id), demo);
        QCOMPARE(Aplicatie::esteIdentificatorLucru(id), lucru);
    }

    // The toolkit dialogs' memory moves under the build's identifier with what it held, and the
    // shared file stays for the other programs; the build's own settings do not move.
    void stareaDialogurilorStaLaIdentificator()
    {
        const QString configurare = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const QString comun = configurare + QStringLiteral("/QtProject.conf");
        {
            // The inner scope matters: destroying this object writes its value to disk, so the
            // shared file is complete before the move reads it.
            QSettings vechi(comun, QSettings::NativeFormat);
            vechi.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///home/ana/Poze de la nuntă 👰🏽"));
        }
        // Taken before the call and compared again after it, to show that INI lookups still
        // resolve to the same file while the native QtProject lookup changes place.
        const QString setariInainte = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ro.corvalina.social.demo"),
                                                QStringLiteral("setari")).fileName();
        const QString propriu = Setari::aseazaStareaDialogurilor(QStringLiteral("ro.corvalina.social.demo"));
        QCOMPARE(propriu, configurare + QStringLiteral("/ro.corvalina.social.demo/QtProject.conf"));
        // With no format given this is the native one, the same lookup Qt's file dialog makes, so
        // its file name tells where the dialogs' memory now goes.
        QSettings dialoguri(QSettings::UserScope, QStringLiteral("QtProject"));
        QCOMPARE(dialoguri.fileName(), propriu);
        QCOMPARE(dialoguri.value(QStringLiteral("FileDialog/lastVisited")).toString(),
                 QStringLiteral("file:///home/ana/Poze de la nuntă 👰🏽"));
        QVERIFY(QFileInfo::exists(comun));
        QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ro.corvalina.social.demo"), QStringLiteral("setari"))
                     .fileName(),
                 setariInainte);

        // Later starts keep what the build's own file holds.
        dialoguri.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///srv/firme"));
        // Puts the new folder on disk before the second call. The shared file still holds the
        // wedding folder, so copying it over again would show up as the old value in the
        // comparison below.
        dialoguri.sync();
        Setari::aseazaStareaDialogurilor(QStringLiteral("ro.corvalina.social.demo"));
        QCOMPARE(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).value(QStringLiteral("FileDialog/lastVisited")).toString(),
                 QStringLiteral("file:///srv/firme"));
    }

    void buildulDeLucruCitesteSetarileBuilduluiNormal()
    {
        // Written straight into the file of the base identifier, without Setari, and synced so
        // that the reload further down finds both keys on disk.
        QSettings normal(QSettings::IniFormat, QSettings::UserScope, Aplicatie::identificatorDeBaza(), "setari");
        normal.setValue("folderPrincipal", "/srv/firme");
        normal.setValue("cerePin", true);
        normal.sync();

        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.lucru");
        Setari &setari = Setari::instanta();
        // The instance outlives the change of variable, so it has to be reloaded before it answers
        // for the work build.
        setari.reincarca();
        QCOMPARE(setari.text("folderPrincipal"), QStringLiteral("/srv/firme"));

        // What the work build writes stays its own and wins over the normal build's value.
        QSignalSpy spion(&setari, &Setari::schimbat);
        // The value in effect is the inherited true, so storing false is a real change and is
        // announced once.
        setari.seteaza("cerePin", false);
        QCOMPARE(spion.count(), 1);
        QCOMPARE(setari.boolean("cerePin", true), false);
        // Syncing also picks up changes made to the file by others, so a write that had leaked
        // into the normal build's file would be seen by the next check.
        normal.sync();
        QCOMPARE(normal.value("cerePin").toBool(), true);
        // Storing the value already in effect is not a change: the signal count stays at 1.
        setari.seteaza("cerePin", false);
        QCOMPARE(spion.count(), 1);

        // The normal build does not see the work build's keys.
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social");
        setari.reincarca();
        QCOMPARE(setari.boolean("cerePin"), true);
        qunsetenv("CORVALINA_IDENTIFICATOR");
        setari.reincarca();
    }

    // A pipe where the settings or the dialogs' memory belong holds nothing: the start neither
    // waits on it nor keeps it, and what is set afterwards goes into a plain file.
    void teavaInLoculSetarilorNuOpresteStartul_data()
    {
        QTest::addColumn<QString>("nume");
        // The names are relative to the configuration folder. The normal build's file is among
        // them because the work build reads it too, for keys it has not set itself.
        QTest::newRow("setările buildului") << "ro.corvalina.social.lucru/setari.ini";
        QTest::newRow("lacătul setărilor") << "ro.corvalina.social.lucru/setari.ini.lock";
        QTest::newRow("setările buildului normal") << "ro.corvalina.social/setari.ini";
        QTest::newRow("memoria dialogurilor") << "ro.corvalina.social.lucru/QtProject.conf";
    }
    void teavaInLoculSetarilorNuOpresteStartul()
    {
        QFETCH(QString, nume);
        const QString lucru = QStringLiteral("ro.corvalina.social.lucru");
        const QString cale = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + nume;
        QDir().mkpath(QFileInfo(cale).path());
        // A plain file left there by an earlier test or row would stand in the way of creating the
        // pipe.
        QFile::remove(cale);
        TeavaDeTest::puneTeava(cale);
        qputenv("CORVALINA_IDENTIFICATOR", lucru.toUtf8());
        Setari &setari = Setari::instanta();
        // Opening a pipe can block for as long as nobody holds its other end, so the three calls
        // run inside seTerminaAici instead of directly in the test.
        QVERIFY(TeavaDeTest::seTerminaAici(
            [&] {
                setari.reincarca();
                Setari::aseazaStareaDialogurilor(lucru);
                setari.seteaza(QStringLiteral("incercareTeava"), QStringLiteral("Brutăria 🇷🇴 👩‍🍳"));
            },
            {cale}));
        QVERIFY(!TeavaDeTest::esteTeava(cale));
        // Reloads first, so that the text compared comes from what was stored.
        setari.reincarca();
        QCOMPARE(setari.text(QStringLiteral("incercareTeava")), QStringLiteral("Brutăria 🇷🇴 👩‍🍳"));
        qunsetenv("CORVALINA_IDENTIFICATOR");
        setari.reincarca();
    }

    void folderulTemporarEstePrivat()
    {
        const QString folder = Temporar::folder();
        // Only the group and other bits are masked in, and none of them may be set; the owner's
        // bits are not examined.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup
                                                    | QFileDevice::WriteOther | QFileDevice::WriteGroup),
                 QFileDevice::Permissions());
        QVERIFY(Temporar::esteInauntru(folder + "/x.jpg"));
        // This path begins with the folder's own text but resolves to a sibling of it, so
        // comparing prefixes would give the wrong answer.
        QVERIFY(!Temporar::esteInauntru(folder + "/../x.jpg"));
    }

    void texteleDeData()
    {
        QCOMPARE(Timp::textZi(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
        QCOMPARE(Timp::textOra(QTime(9, 5)), QStringLiteral("09:05"));
        // Right shape, but February has no 30th day; the result is empty instead of rolling over
        // into March.
        QVERIFY(!Timp::ziDinText("2025-02-30").has_value());
        QVERIFY(!Timp::ziDinText("7.3.2025").has_value());
        QVERIFY(!Timp::oraDinText("25:00").has_value());
        const QDateTime moment(QDate(2025, 3, 1), QTime(8, 0, 0, 450), Qt::UTC);
        // The moment carries 450 ms, which the text drops: 08:00:00.450 becomes 08:00:00Z.
        QCOMPARE(Timp::textIso(moment), QStringLiteral("2025-03-01T08:00:00Z"));
        // Here the fraction and the offset both count: 10:00:00.250 at +02:00 is 08:00:00.250 UTC,
        // 200 ms before the moment's 08:00:00.450.
        QCOMPARE(Timp::dinIso("2025-03-01T10:00:00.250+02:00")->toMSecsSinceEpoch(),
                 moment.toMSecsSinceEpoch() - 200);
        // Seconds are counted from midnight UTC on 1 January 2001, so one day later is 24 × 3600 =
        // 86400.
        QCOMPARE(Timp::secunde2001(QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC)), 86400.0);
        QCOMPARE(Timp::dinSecunde2001(86400.0).toUTC(), QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC));
        QCOMPARE(Timp::inceputulSaptamanii(QDate(2025, 3, 9)), QDate(2025, 3, 3)); // Sunday -> Monday
        // A Monday is its own week's start and must not fall back to the one before.
        QCOMPARE(Timp::inceputulSaptamanii(QDate(2025, 3, 3)), QDate(2025, 3, 3));
    }
};

CORVALINA_TEST_MAIN(TestAplicatie)
#include "tst_aplicatie.moc"
