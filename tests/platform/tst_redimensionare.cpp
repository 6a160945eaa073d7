#include "imaginidetest.h"
#include "mediudetest.h"
#include "platform/redimensionare.h"

#include <QColorSpace>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

#include <atomic>

namespace {

// A picture from rows of hex pixels (#AARRGGBB), as ARGB32.
QImage dinRanduri(const QList<QList<QRgb>> &randuri)
{
    QImage imagine(int(randuri.first().size()), int(randuri.size()), QImage::Format_ARGB32);
    for (int y = 0; y < imagine.height(); ++y)
        for (int x = 0; x < imagine.width(); ++x)
            imagine.setPixel(x, y, randuri[y][x]);
    return imagine;
}

QList<QList<QRgb>> pixeli(const QImage &imagine)
{
    const QImage argb = imagine.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QList<QList<QRgb>> randuri;
    for (int y = 0; y < argb.height(); ++y) {
        QList<QRgb> rand;
        for (int x = 0; x < argb.width(); ++x)
            rand.append(argb.pixel(x, y));
        randuri.append(rand);
    }
    return randuri;
}

// The largest difference of one channel between two pictures of one size.
int diferentaMaxima(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int maxim = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            maxim = std::max({maxim, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return maxim;
}

// A photo-like picture larger than the size from which Qt cuts work into parts for its pool.
QImage fotografieMare()
{
    return ImaginiDeTest::gradient(1200, 900);
}

} // namespace

class TestRedimensionare : public QObject
{
    Q_OBJECT

private slots:
    // Shrinking averages the area each pixel covers, premultiplied so that a transparent pixel
    // lends no colour; growing blends the two nearest pixel centres and repeats the edge.
    void pixeliiRezultatului_data()
    {
        QTest::addColumn<QImage>("sursa");
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<QList<QList<QRgb>>>("asteptat"); // premultiplied

        QTest::newRow("2×2 în 1×1, media")
            << dinRanduri({{0xff000000, 0xffffffff}, {0xff0000ff, 0xffff0000}}) << QSize(1, 1)
            << QList<QList<QRgb>>{{qRgba(128, 64, 128, 255)}};
        QTest::newRow("3 în 2, jumătatea din mijloc împărțită")
            << dinRanduri({{0xff000000, 0xff969696, 0xffffffff}}) << QSize(2, 1)
            << QList<QList<QRgb>>{{qRgba(50, 50, 50, 255), qRgba(220, 220, 220, 255)}};
        QTest::newRow("transparent lângă albastru: fără roșu")
            << dinRanduri({{0x00ff0000, 0xff0000ff}}) << QSize(1, 1)
            << QList<QList<QRgb>>{{qRgba(0, 0, 128, 128)}};
        QTest::newRow("2 în 4: amestec între centre, marginile repetate")
            << dinRanduri({{0xff000000, 0xffffffff}}) << QSize(4, 1)
            << QList<QList<QRgb>>{{qRgba(0, 0, 0, 255), qRgba(64, 64, 64, 255), qRgba(191, 191, 191, 255),
                                   qRgba(255, 255, 255, 255)}};
        QTest::newRow("micșorat pe lățime, mărit pe înălțime")
            << dinRanduri({{0xffff0000, 0xff0000ff}}) << QSize(1, 3)
            << QList<QList<QRgb>>{{qRgba(128, 0, 128, 255)}, {qRgba(128, 0, 128, 255)}, {qRgba(128, 0, 128, 255)}};
    }
    void pixeliiRezultatului()
    {
        QFETCH(QImage, sursa);
        QFETCH(QSize, marime);
        QFETCH(QList<QList<QRgb>>, asteptat);
        const QImage rezultat = Redimensionare::scalata(sursa, marime);
        QCOMPARE(rezultat.size(), marime);
        QCOMPARE(rezultat.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(pixeli(rezultat), asteptat);
    }

    // A photo comes out as Qt's own smooth scaling makes it, to a step of a channel or two, in
    // every format the readers give and with its colour space.
    void caScalareaNetedaAQt_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QSize>("marime");
        QTest::newRow("RGB32 micșorat") << QImage::Format_RGB32 << QSize(301, 227);
        QTest::newRow("RGB32 pătrat de atenție") << QImage::Format_RGB32 << QSize(64, 64);
        QTest::newRow("RGB888 micșorat") << QImage::Format_RGB888 << QSize(400, 300);
        QTest::newRow("RGBA8888 micșorat") << QImage::Format_RGBA8888 << QSize(250, 250);
        QTest::newRow("Grayscale8 micșorat") << QImage::Format_Grayscale8 << QSize(120, 90);
        QTest::newRow("Indexed8 micșorat") << QImage::Format_Indexed8 << QSize(300, 225);
        QTest::newRow("RGB32 mărit") << QImage::Format_RGB32 << QSize(1500, 1100);
    }
    void caScalareaNetedaAQt()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QSize, marime);
        QImage sursa = fotografieMare().convertToFormat(format);
        sursa.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        const QImage rezultat = Redimensionare::scalata(sursa, marime);
        QCOMPARE(rezultat.size(), marime);
        QCOMPARE(rezultat.format(), sursa.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        QCOMPARE(rezultat.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
        // The reference: Qt's averaging of the same pixels in 32 bits, the form both scalers work in.
        const QImage qt = sursa.convertToFormat(sursa.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                        : QImage::Format_RGB32)
                              .scaled(marime, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY2(diferentaMaxima(rezultat, qt) <= 2, qPrintable(QString::number(diferentaMaxima(rezultat, qt))));
    }

    void conversiaPeBenziCaAQt_data()
    {
        QTest::addColumn<QImage::Format>("din");
        QTest::addColumn<QImage::Format>("in");
        QTest::newRow("RGBA8888 în RGB32") << QImage::Format_RGBA8888 << QImage::Format_RGB32;
        QTest::newRow("RGB32 în RGB888") << QImage::Format_RGB32 << QImage::Format_RGB888;
        QTest::newRow("ARGB32 în premultiplicat") << QImage::Format_ARGB32 << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("Indexed8 în RGB32") << QImage::Format_Indexed8 << QImage::Format_RGB32;
        QTest::newRow("RGB32 în Grayscale8") << QImage::Format_RGB32 << QImage::Format_Grayscale8;
    }
    void conversiaPeBenziCaAQt()
    {
        QFETCH(QImage::Format, din);
        QFETCH(QImage::Format, in);
        QImage sursa = fotografieMare().convertToFormat(din);
        sursa.setColorSpace(QColorSpace(QColorSpace::SRgb));
        const QImage rezultat = Redimensionare::convertita(sursa, in);
        QCOMPARE(rezultat.format(), in);
        QCOMPARE(rezultat, sursa.convertToFormat(in));
        QCOMPARE(rezultat.colorSpace(), sursa.colorSpace());
    }

    void margini()
    {
        const QImage sursa = fotografieMare();
        QVERIFY(Redimensionare::scalata(QImage(), QSize(10, 10)).isNull());
        QVERIFY(Redimensionare::scalata(sursa, QSize(0, 10)).isNull());
        // Already that size: the very picture, no copy.
        QCOMPARE(Redimensionare::scalata(sursa, sursa.size()).cacheKey(), sursa.cacheKey());
        QCOMPARE(Redimensionare::scalata(sursa, QSize(1, 1)).size(), QSize(1, 1));
    }

    // The window's pool is never asked for help: with every one of its threads held, a large
    // picture is still scaled and converted. (Qt's own scaling would wait there for parts that
    // never start; the gate lets go after a while so that such a fault fails instead of hanging.)
    void nuFolosestePoolulFerestrei()
    {
        const QImage sursa = ImaginiDeTest::gradient(2000, 1500).convertToFormat(QImage::Format_RGB888);
        QThreadPool &pool = *QThreadPool::globalInstance();
        const int fire = pool.maxThreadCount();
        QSemaphore pornite, poarta;
        std::atomic<int> expirate = 0;
        for (int i = 0; i < fire; ++i)
            pool.start([&] {
                pornite.release();
                if (!poarta.tryAcquire(1, 20000))
                    ++expirate;
            });
        pornite.acquire(fire);

        const QImage mica = Redimensionare::scalata(sursa, QSize(500, 375));
        const QImage convertita = Redimensionare::convertita(sursa, QImage::Format_RGB32);

        poarta.release(fire);
        pool.waitForDone();
        QCOMPARE(expirate.load(), 0);
        QCOMPARE(mica.size(), QSize(500, 375));
        QCOMPARE(convertita.size(), sursa.size());
    }
};

CORVALINA_TEST_MAIN(TestRedimensionare)
#include "tst_redimensionare.moc"
