#include "mediudetest.h"
#include "platform/amanare.h"

#include <QLabel>
#include <QPointer>

// Work held back until the application's first window is on screen.
class TestAmanare : public QObject
{
    Q_OBJECT

private slots:
    // Outside a launch (a screen opened in a test, or later on) nothing is held.
    void faraLansareNuSeAmanaNimic()
    {
        QStringList jurnal;
        QObject ramane;
        QVERIFY(!Amanare::lansareaAsteaptaPictarea());
        Amanare::laLansareDupaPictare(&ramane, [&] { jurnal << "pe loc"; });
        QCOMPARE(jurnal, QStringList{"pe loc"});
    }

    void lucrulAsteaptaPrimaPictare()
    {
        QStringList jurnal;
        QObject ramane;
        auto *dispare = new QObject;
        Amanare::dupaPrimaPictare(&ramane, [&] { jurnal << "rămâne"; });
        Amanare::dupaPrimaPictare(dispare, [&] { jurnal << "dispărut"; });
        // Work held for the launch's first paint: a screen's own waits with it, in turn.
        QVERIFY(Amanare::lansareaAsteaptaPictarea());
        Amanare::laLansareDupaPictare(&ramane, [&] { jurnal << "ecran"; });
        QCoreApplication::processEvents();
        QVERIFY(jurnal.isEmpty());
        delete dispare;

        QLabel fereastra(QStringLiteral("Cafeneaua Boabe Bune ☕🇷🇴"));
        fereastra.show();
        QTRY_COMPARE(jurnal, (QStringList{"rămâne", "ecran"}));

        // Once a window has been painted, later work runs straight away.
        QVERIFY(!Amanare::lansareaAsteaptaPictarea());
        Amanare::dupaPrimaPictare(&ramane, [&] { jurnal << "după"; });
        Amanare::laLansareDupaPictare(&ramane, [&] { jurnal << "ecran nou"; });
        QCOMPARE(jurnal, (QStringList{"rămâne", "ecran", "după", "ecran nou"}));
    }
};

CORVALINA_TEST_MAIN(TestAmanare)
#include "tst_amanare.moc"
