/*
 * Checks three helpers in Programare on real files and pictures made on the spot: the modification
 * time of a file in whole seconds, the shown size of a film, and the JPEG made from a cover. The
 * file tests share one temporary folder and build their input there, partly with ffmpeg through
 * MediaDeTest. The cover tests work in memory and check both limits of the result, a longest side
 * of 1920 pixels and fewer than 2000000 bytes. Failing input is covered too: a missing file has no
 * time, an unreadable film gets a default size, and a picture that shrinks to nothing gives no
 * JPEG.
 */
#include "mediadetest.h"
#include "mediudetest.h"
#include "scheduling/programare.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

namespace {

// Encodes a picture at one fixed quality, as a reference whose bytes can be compared with what
// jpegPentruServer returns.
QByteArray jpegLaCalitate(const QImage &imagine, int calitate)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter scriitor(&buffer, "jpeg");
    scriitor.setQuality(calitate);
    scriitor.write(imagine.convertToFormat(QImage::Format_RGB32));
    return jpeg;
}

// Noise in every channel: the least JPEG can squeeze, so its size depends on the quality.
QImage zgomot(QSize marime)
{
    QImage imagine(marime, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run, so the sizes compared later do not vary by
    // chance.
    QRandomGenerator aleator(7);
    for (int y = 0; y < marime.height(); ++y) {
        // Format_RGB32 stores each pixel in 32 bits, so a row can be written as an array of QRgb.
        auto *linie = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        for (int x = 0; x < marime.width(); ++x)
            linie[x] = qRgb(int(aleator.bounded(256)), int(aleator.bounded(256)), int(aleator.bounded(256)));
    }
    return imagine;
}

} // namespace

// The media services around an upload: a file's modification moment, a film's shown size and the
// JPEG of a cover for the server.
class TestMediaProgramare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dosar;

private slots:
    void dataModificarii_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<double>("secunde");
        // 1000500 ms is 1000.5 s, and the half is rounded up to 1001.
        QTest::newRow("jumătate în sus") << qint64(1000500) << 1001.0;
        QTest::newRow("sub jumătate în jos") << qint64(1000400) << 1000.0;
        QTest::newRow("întreg") << qint64(1797584400000) << 1797584400.0;
    }

    void dataModificarii()
    {
        QFETCH(qint64, ms);
        QFETCH(double, secunde);
        const QString cale = m_dosar.filePath(QStringLiteral("story 🎬.mp4"));
        QFile f(cale);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush(); // else closing writes the byte and moves the time again
        // The time is set through the open file, after the flush, so that closing has nothing left
        // to write.
        QVERIFY(f.setFileTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(Programare::dataModificarii(cale), secunde);
    }

    // A missing file must give no value, not a time that could pass for a real one.
    void dataModificariiFaraFisier()
    {
        QCOMPARE(Programare::dataModificarii(m_dosar.filePath(QStringLiteral("nu există.mp4"))), std::nullopt);
    }

    // The last three rows expect 1080 x 1920, the size given when no picture size can be read.
    void marimeaFilmului_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QSize>("marime");
        QTest::newRow("culcat") << "culcat" << QSize(64, 36);
        // The frames are stored as 64 x 36; with the quarter turn applied the film is shown as 36
        // x 64.
        QTest::newRow("întors un sfert") << "rotit" << QSize(36, 64);
        QTest::newRow("doar sunet") << "sunet" << QSize(1080, 1920);
        QTest::newRow("nu e film") << "text" << QSize(1080, 1920);
        QTest::newRow("lipsă") << "lipsa" << QSize(1080, 1920);
    }

    void marimeaFilmului()
    {
        QFETCH(QString, fel);
        QFETCH(QSize, marime);
        const QString culcat = m_dosar.filePath(QStringLiteral("culcat.mp4"));
        QString cale;
        if (fel == QLatin1String("culcat")) {
            cale = MediaDeTest::film(culcat, QSize(64, 36), 0.4, 10, false);
        } else if (fel == QLatin1String("rotit")) {
            // The flat film has to exist first, because cuRotatie makes the turned one from it.
            MediaDeTest::film(culcat, QSize(64, 36), 0.4, 10, false);
            cale = MediaDeTest::cuRotatie(culcat, m_dosar.filePath(QStringLiteral("rotit.mp4")), 90);
        } else if (fel == QLatin1String("sunet")) {
            cale = m_dosar.filePath(QStringLiteral("sunet.m4a"));
            QVERIFY(MediaDeTest::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                         QStringLiteral("sine=frequency=440:duration=0.3"), cale}));
        } else if (fel == QLatin1String("text")) {
            cale = MediaDeTest::scrie(m_dosar.filePath(QStringLiteral("nu-e-film.mp4")), "nu e un film 🎞️");
        } else {
            // The path is only named and no file is made there, so this case tests a film that
            // does not exist.
            cale = m_dosar.filePath(QStringLiteral("lipsă.mp4"));
        }
        // Stops when no input path was produced; otherwise the default size could hide a failed
        // preparation.
        QVERIFY(!cale.isEmpty());
        QCOMPARE(asteapta(Programare::marimeFilm(cale)), marime);
    }

    void jpegulCopertii_data()
    {
        QTest::addColumn<QSize>("intrare");
        QTest::addColumn<QSize>("iesire"); // empty: none
        // The longest side becomes 1920, a factor of 0.48, so 3000 becomes 1440.
        QTest::newRow("micșorată") << QSize(4000, 3000) << QSize(1920, 1440);
        // Here the height is the longest side: the factor is 1920 / 2400 = 0.8 and 1000 becomes
        // 800.
        QTest::newRow("înaltă") << QSize(1000, 2400) << QSize(800, 1920);
        // Both sides are under 1920, and the picture is not enlarged.
        QTest::newRow("păstrată") << QSize(1000, 800) << QSize(1000, 800);
        // The factor 1920 / 1921 takes a height of 1 just below one pixel, which ends as 0, so
        // there is nothing to encode.
        QTest::newRow("înălțime zero") << QSize(1921, 1) << QSize();
    }

    void jpegulCopertii()
    {
        QFETCH(QSize, intrare);
        QFETCH(QSize, iesire);
        QImage imagine(intrare, QImage::Format_ARGB32);
        // Half transparent on purpose: JPEG has no alpha channel, so the function must cope with a
        // picture that has one.
        imagine.fill(QColor(200, 40, 40, 128));
        const std::optional<QByteArray> jpeg = Programare::jpegPentruServer(imagine);
        if (iesire.isEmpty()) {
            QCOMPARE(jpeg, std::nullopt);
            return;
        }
        QVERIFY(jpeg);
        QVERIFY(jpeg->size() < 2000000);
        // QBuffer takes a pointer to a QByteArray that can be changed, hence the copy, which must
        // outlive the buffer.
        QByteArray date = *jpeg;
        QBuffer buffer(&date);
        QImageReader cititor(&buffer, "jpeg");
        QCOMPARE(cititor.size(), iesire);
    }

    void jpegulCoboaraCalitateaCandEMare()
    {
        // The longest side is already 1920, so no scaling takes place and the bytes can be
        // compared with a direct encoding.
        const QImage imagine = zgomot(QSize(1920, 1440));
        const QByteArray la88 = jpegLaCalitate(imagine, 88);
        const QByteArray la75 = jpegLaCalitate(imagine, 75);
        // The picture is chosen so that only the first quality is too large.
        QVERIFY2(la88.size() >= 2000000, qPrintable(QString::number(la88.size())));
        QVERIFY2(la75.size() < 2000000, qPrintable(QString::number(la75.size())));
        // Equal bytes show that the result is the encoding at quality 75, not one at some other
        // quality that would also fit.
        QCOMPARE(Programare::jpegPentruServer(imagine), la75);
    }
};

CORVALINA_TEST_MAIN(TestMediaProgramare)
#include "tst_mediaprogramare.moc"
