/*
 * Checks when shared libraries enter the process and how failed film opens are reported. The first
 * test needs a process in which none of the listed libraries is loaded yet, so it has to stay
 * ahead of any slot that reads media. The second writes unusable files to a temporary folder and
 * puts each through three film entry points.
 */
#include "bibliotecidetest.h"
#include "mediadetest.h"
#include "platform/film/decodorfilm.h"
#include "platform/film/film.h"
#include "platform/jpeg.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The codec libraries come with the first film or photo read, not with the program; what the
// code behind them throws reaches the caller as the caller's own error types.
class TestModulMedia : public QObject
{
    Q_OBJECT

private slots:
    void bibliotecileVinCuPrimaFotografie()
    {
        const QList<QByteArray> biblioteci = {"libavcodec", "libavformat", "libheif", "libopencv_core"};
        for (const QByteArray &biblioteca : biblioteci)
            QVERIFY2(!BibliotecaDeTest::incarcata(biblioteca), biblioteca.constData());
        // Kept out of the list because the loop after the read demands presence, while for this
        // one only the absence beforehand is checked.
        QVERIFY(!BibliotecaDeTest::incarcata("libjpeg"));

        QTemporaryDir dir;
        const QString cale = MediaDeTest::scrie(dir.filePath(QStringLiteral("Răsărit la Iași 🇷🇴.jpg")),
                                                MediaDeTest::jpegCuOrientare(MediaDeTest::sferturi(QSize(64, 32)), 6));
        QVERIFY(!cale.isEmpty());
        const std::optional<QImage> imagine = Jpeg::citesteRedus(cale, 0);
        QVERIFY(imagine.has_value());
        // Orientation 6 turns the picture a quarter clockwise.
        QCOMPARE(imagine->size(), QSize(32, 64));
        // One photo must bring in all four, the film libraries included, though no film has been
        // opened.
        for (const QByteArray &biblioteca : biblioteci)
            QVERIFY2(BibliotecaDeTest::incarcata(biblioteca), biblioteca.constData());
    }

    void eroareaFilmuluiAjungeLaApelant_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QByteArray>("continut");
        QTest::newRow("nu e film") << QStringLiteral("Vară la mare 👩‍👩‍👧.mp4") << QByteArray("nu e film 👍🏽");
        QTest::newRow("gol") << QStringLiteral("Ședință foto 🇷🇴.mov") << QByteArray();
    }
    void eroareaFilmuluiAjungeLaApelant()
    {
        QFETCH(QString, nume);
        QFETCH(QByteArray, continut);
        QTemporaryDir dir;
        const QString cale = MediaDeTest::scrie(dir.filePath(nume), continut);
        QVERIFY(!cale.isEmpty());

        // The decoder is built and dropped at once, so its constructor itself has to throw.
        const auto deschide = std::vector<std::function<void()>>{
            [&] { Film::sondeaza(cale); },
            [&] { Film::DecodorFilm decodor(cale); },
            [&] { Film::cadruLa(cale, 0); },
        };
        for (const auto &apel : deschide) {
            // QFAIL leaves the slot by returning, so the first call that succeeds ends the row.
            try {
                apel();
                QFAIL("a file that is not a film was opened");
            } catch (const Eroare &e) {
                // Catching the base by reference keeps the real type; any other Eroare makes the
                // cast null and fails here.
                QVERIFY(dynamic_cast<const Film::EroareFilm *>(&e));
                QVERIFY2(e.errorDescription().startsWith(QStringLiteral("Filmul nu poate fi ")),
                         qPrintable(e.errorDescription()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestModulMedia)
#include "tst_modulmedia.moc"
