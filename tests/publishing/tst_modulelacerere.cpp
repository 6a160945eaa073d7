#include "bibliotecidetest.h"
#include "mediudetest.h"
#include "platform/depozitsecrete.h"
#include "publishing/views/redarefilm.h"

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

private slots:
    void playerulVineCuPrimulFilm()
    {
        QVERIFY(!BibliotecaDeTest::incarcata("libQt6Multimedia"));
        QVERIFY(!BibliotecaDeTest::incarcata("libpulse"));
        QTemporaryDir dir;
        RedareFilm redare(dir.filePath(QStringLiteral("Plimbare prin Sibiu 🇷🇴.mp4")));
        QVERIFY(BibliotecaDeTest::incarcata("libQt6Multimedia"));
        // The player itself, not the sentence shown when its module cannot be opened.
        QVERIFY(!redare.findChild<QLabel *>());
        QVERIFY(redare.findChild<QWidget *>());
    }

    void clientulSeifuluiVineCuPrimulSecret()
    {
        QVERIFY(!BibliotecaDeTest::incarcata("libsecret-1"));
        const std::optional<QByteArray> valoare = DepozitSecrete::citeste(
            QStringLiteral("ro.corvalina.social.test"), QStringLiteral("Nimeni 👩‍👩‍👧 încă"));
        QVERIFY(!valoare.has_value());
        QVERIFY(BibliotecaDeTest::incarcata("libsecret-1"));
    }
};

CORVALINA_TEST_MAIN(TestModuleLaCerere)
#include "tst_modulelacerere.moc"
