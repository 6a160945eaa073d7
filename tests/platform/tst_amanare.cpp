#include "mediudetest.h"
#include "platform/amanare.h"

#include <QLabel>
#include <QPointer>

// Work held back until the application's first window is on screen.
class TestAmanare : public QObject
{
    Q_OBJECT

private slots:
    void lucrulAsteaptaPrimaPictare()
    {
        QStringList jurnal;
        QObject ramane;
        auto *dispare = new QObject;
        Amanare::dupaPrimaPictare(&ramane, [&] { jurnal << "rămâne"; });
        Amanare::dupaPrimaPictare(dispare, [&] { jurnal << "dispărut"; });
        QCoreApplication::processEvents();
        QVERIFY(jurnal.isEmpty());
        delete dispare;

        QLabel fereastra(QStringLiteral("Cafeneaua Boabe Bune ☕🇷🇴"));
        fereastra.show();
        QTRY_COMPARE(jurnal, QStringList{"rămâne"});

        // Once a window has been painted, later work runs straight away.
        Amanare::dupaPrimaPictare(&ramane, [&] { jurnal << "după"; });
        QCOMPARE(jurnal, (QStringList{"rămâne", "după"}));
    }
};

CORVALINA_TEST_MAIN(TestAmanare)
#include "tst_amanare.moc"
