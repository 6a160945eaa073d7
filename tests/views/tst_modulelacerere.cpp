#include "platform/depozitsecrete.h"
#include "views/tiktok/redarefilm.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// The film player and the secret store's client come with their first use, not with the program:
// each brings a chain of shared objects (the sound server's client and its codecs; GIO and GObject)
// that a start using neither should not load.
class TestModuleLaCerere : public QObject
{
    Q_OBJECT

    static bool incarcata(const QByteArray &biblioteca)
    {
        QFile harta(QStringLiteral("/proc/self/maps"));
        if (!harta.open(QIODevice::ReadOnly))
            return false;
        return harta.readAll().contains("/" + biblioteca + ".so");
    }

private slots:
    void playerulVineCuPrimulFilm()
    {
        QVERIFY(!incarcata("libQt6Multimedia"));
        QVERIFY(!incarcata("libpulse"));
        QTemporaryDir dir;
        RedareFilm redare(dir.filePath(QStringLiteral("Plimbare prin Sibiu 🇷🇴.mp4")));
        QVERIFY(incarcata("libQt6Multimedia"));
        // The player itself, not the sentence shown when its module cannot be opened.
        QVERIFY(!redare.findChild<QLabel *>());
        QVERIFY(redare.findChild<QWidget *>());
    }

    void clientulSeifuluiVineCuPrimulSecret()
    {
        QVERIFY(!incarcata("libsecret-1"));
        const std::optional<QByteArray> valoare = DepozitSecrete::citeste(
            QStringLiteral("ro.corvalina.social.test"), QStringLiteral("Nimeni 👩‍👩‍👧 încă"));
        QVERIFY(!valoare.has_value());
        QVERIFY(incarcata("libsecret-1"));
    }
};

QTEST_MAIN(TestModuleLaCerere)
#include "tst_modulelacerere.moc"
