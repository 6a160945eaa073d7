/*
 * Shows that reading one file through the shared cache does not wait for another file's read. The
 * decoder stops on a semaphore for one path in a second thread, while this thread reads the other
 * path under a time guard.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "platform/copiifisier.h"
#include "teavadetest.h"

#include <QSemaphore>
#include <QTemporaryDir>

#include <thread>

// The shared decoded values of the files the application keeps growing.
class TestCopiiFisier : public QObject
{
    Q_OBJECT

private slots:
    // Each business has its own log: one whose read does not end holds no other business's read.
    void citireaLungaAUnuiFisierNuIlOpresteAltul()
    {
        QTemporaryDir dir;
        const QString lung = dir.filePath("Cofetăria Dulce 🇷🇴.json");
        const QString altul = dir.filePath("Brutăria Veche 👩‍🍳.json");
        FisiereDeTest::scrieFisier(lung, "[1]");
        FisiereDeTest::scrieFisier(altul, "[2]");
        QSemaphore inceput;
        QSemaphore elibereaza;
        CopiiFisier<QList<int>> copii([&](const QString &cale) -> std::optional<QList<int>> {
            if (cale == lung) {
                inceput.release();
                elibereaza.acquire();
                return QList{1};
            }
            return QList{2};
        });

        QList<int> dinLung;
        std::thread fir([&] { dinLung = copii.citeste(lung); });
        // Waits until the decoder is inside the first read; otherwise the second could finish
        // before the two ever overlapped.
        inceput.acquire();
        QList<int> dinAltul;
        const bool laTimp = TeavaDeTest::seTermina([&] { dinAltul = copii.citeste(altul); },
                                                   [&] { elibereaza.release(); });
        // A decoder still held would make join wait forever. The checks come after join, because a
        // failing one returns and would destroy a running thread.
        elibereaza.release();
        fir.join();
        QVERIFY(laTimp);
        QCOMPARE(dinAltul, QList{2});
        QCOMPARE(dinLung, QList{1});
    }
};

CORVALINA_TEST_MAIN(TestCopiiFisier)
#include "tst_copiifisier.moc"
