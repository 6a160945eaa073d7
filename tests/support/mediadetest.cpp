/*
 * Builds test media and reads back facts about media files. The film makers assemble an argument
 * list and hand it to ffmpeg(), whose result decides between the path and an empty text. The JPEG
 * and MP4 helpers work on the bytes directly, so they need no external program. sferturi and
 * culoriSferturi are a pair: one paints the four quarters, the other names the colours found there
 * after a conversion.
 */
#include "mediadetest.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

bool MediaDeTest::ffmpeg(const QStringList &argumente)
{
    QProcess proces;
    // ffmpeg's error output goes to the test's own, so a failed command explains itself in the
    // test log.
    proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proces.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-y"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                             QStringLiteral("error"), QStringLiteral("-nostdin")}
                     + argumente);
    // Waits up to two minutes. A program that could not start, a timeout, a crash and a non-zero
    // exit code all give false.
    return proces.waitForFinished(120000) && proces.exitStatus() == QProcess::NormalExit && proces.exitCode() == 0;
}

// The size as ffmpeg filters expect it, for example 64x36.
static QString marime(QSize m)
{
    return QStringLiteral("%1x%2").arg(m.width()).arg(m.height());
}

QString MediaDeTest::film(const QString &cale, QSize m, double secunde, double rata, bool sunet)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QStringList a{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc2=size=%1:rate=%2").arg(marime(m)).arg(rata)};
    if (sunet)
        a << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
          << QStringLiteral("sine=frequency=440:sample_rate=44100");
    // The generated sources have no end of their own, so -t after the inputs sets the length of
    // the output. With yuv420p, libx264 needs an even width and height.
    a << QStringLiteral("-t") << QString::number(secunde) << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
      << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset") << QStringLiteral("ultrafast");
    if (sunet)
        a << QStringLiteral("-c:a") << QStringLiteral("aac");
    a << cale;
    return ffmpeg(a) ? cale : QString();
}

QImage MediaDeTest::sferturi(QSize m)
{
    QImage imagine(m, QImage::Format_RGB32);
    // Integer halves: with an odd size the extra column or row goes to the right or bottom
    // quarters. A width of 5 gives 2 columns on the left and 3 on the right.
    const int w = m.width() / 2, h = m.height() / 2;
    for (int y = 0; y < m.height(); ++y) {
        for (int x = 0; x < m.width(); ++x) {
            QRgb c = y < h ? (x < w ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (x < w ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
            imagine.setPixel(x, y, c);
        }
    }
    return imagine;
}

QString MediaDeTest::filmCuSferturi(const QString &cale, QSize m, double secunde, double rata)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    // The still picture sits beside the film while ffmpeg reads it and is removed whether or not
    // the encoding succeeded. -loop 1 repeats it until -t ends the film.
    const QString png = cale + QStringLiteral(".png");
    sferturi(m).save(png);
    const bool reusit = ffmpeg({QStringLiteral("-loop"), QStringLiteral("1"), QStringLiteral("-framerate"),
                                QString::number(rata), QStringLiteral("-i"), png, QStringLiteral("-t"),
                                QString::number(secunde), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                                QStringLiteral("ultrafast"), cale});
    QFile::remove(png);
    return reusit ? cale : QString();
}

QString MediaDeTest::cuRotatie(const QString &sursa, const QString &cale, int grade)
{
    // The streams are copied without encoding, so the stored pixels stay as they were and just the
    // metadata changes. The folder of cale has to exist already.
    return ffmpeg({QStringLiteral("-i"), sursa, QStringLiteral("-c"), QStringLiteral("copy"),
                   QStringLiteral("-metadata:s:v:0"), QStringLiteral("rotate=%1").arg(grade), cale})
               ? cale
               : QString();
}

QString MediaDeTest::filmRosuVerde(const QString &cale, QSize m)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    // N is the frame number, counted from 0: at 10 frames in one second, 0 to 4 are red and 5 to 9
    // green. The commas inside the expressions are escaped, or the filter parser would take them
    // as separators between filters.
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("nullsrc=s=%1:r=10,format=rgb24,geq=r='if(lt(N\\,5)\\,255\\,0)':"
                                  "g='if(gte(N\\,5)\\,255\\,0)':b=0")
                       .arg(marime(m)),
                   QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                   QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                   QStringLiteral("ultrafast"), cale})
               ? cale
               : QString();
}

QString MediaDeTest::filmHdr(const QString &cale, QSize m, double secunde)
{
    // The colour description is given both to x265 and to ffmpeg's own options, so that encoder
    // and container are told the same. The folder of cale has to exist already.
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("color=c=0xC0C0C0:s=%1:r=25").arg(marime(m)), QStringLiteral("-t"),
                   QString::number(secunde), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p10le"),
                   QStringLiteral("-c:v"), QStringLiteral("libx265"), QStringLiteral("-x265-params"),
                   QStringLiteral("log-level=error:colorprim=bt2020:transfer=smpte2084:colormatrix=bt2020nc"),
                   QStringLiteral("-color_primaries"), QStringLiteral("bt2020"), QStringLiteral("-color_trc"),
                   QStringLiteral("smpte2084"), QStringLiteral("-colorspace"), QStringLiteral("bt2020nc"),
                   QStringLiteral("-tag:v"), QStringLiteral("hvc1"), cale})
               ? cale
               : QString();
}

QByteArray MediaDeTest::jpegCuOrientare(const QImage &imagine, int orientare, int calitate)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    imagine.save(&buffer, "JPEG", calitate);

    // A little-endian TIFF block with one entry: Orientation (0x0112), SHORT, 1 value.
    QByteArray tiff("II*\0", 4);
    auto u16 = [&](quint16 v) { tiff.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) tiff.append(char((v >> (8 * i)) & 0xff)); };
    // Offset of the first directory, counted from the start of the TIFF block: right after this
    // 8-byte header. The entry count follows.
    u32(8);
    u16(1);
    u16(0x0112);
    u16(3);
    u32(1);
    u16(quint16(orientare));
    // The value field of an entry is four bytes wide, so a two-byte SHORT is padded. The zero
    // after it says that no further directory follows.
    u16(0);
    u32(0);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The segment length counts its own two bytes but not the marker: 6 + 26 bytes of content give
    // 34. JPEG stores it high byte first, unlike the little-endian block inside.
    const quint16 lungime = quint16(exif.size() + 2);
    segment.append(char(lungime >> 8)).append(char(lungime & 0xff)).append(exif);
    // The segment goes directly after the two-byte start-of-image marker, ahead of the segments Qt
    // wrote.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QString MediaDeTest::scrie(const QString &cale, const QByteArray &continut)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile fisier(cale);
    // A short write counts as a failure too, so a returned path means that write accepted the
    // whole content.
    if (!fisier.open(QIODevice::WriteOnly) || fisier.write(continut) != continut.size())
        return {};
    return cale;
}

QStringList MediaDeTest::cutiiMp4(const QString &cale)
{
    QFile fisier(cale);
    QStringList cutii;
    if (!fisier.open(QIODevice::ReadOnly))
        return cutii;
    qint64 pozitie = 0;
    // A box starts with a 32-bit big-endian length, which includes the header, and a four-letter
    // type. A first box of length 32 puts the next one at offset 32.
    while (pozitie + 8 <= fisier.size()) {
        fisier.seek(pozitie);
        const QByteArray antet = fisier.read(16);
        quint64 lungime = qFromBigEndian<quint32>(antet.constData());
        cutii << QString::fromLatin1(antet.mid(4, 4));
        // Length 1 means the real length is in the 64 bits after the type; length 0 means the box
        // runs to the end of the file. The type is already in the list by then, so a last box of
        // that kind is still reported.
        if (lungime == 1 && antet.size() >= 16)
            lungime = qFromBigEndian<quint64>(antet.constData() + 8);
        else if (lungime == 0)
            break;
        // A length shorter than the header itself is invalid, and with 0 the loop would stay in
        // place.
        if (lungime < 8)
            break;
        pozitie += qint64(lungime);
    }
    return cutii;
}

QStringList MediaDeTest::culoriSferturi(const QImage &imagine)
{
    QStringList culori;
    const int w = imagine.width(), h = imagine.height();
    // Sampling at the centres keeps away from the borders between quarters, where scaling and
    // compression mix colours. For 64 by 36 the points are (16, 9), (48, 9), (16, 27) and (48,
    // 27).
    const QPoint centre[] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    for (const QPoint &p : centre) {
        const QColor c = imagine.pixelColor(p);
        auto aproape = [&](int r, int g, int b) {
            // Each channel may be off by up to 59, which leaves room for lossy compression: (200,
            // 50, 50) still counts as red.
            return qAbs(c.red() - r) < 60 && qAbs(c.green() - g) < 60 && qAbs(c.blue() - b) < 60;
        };
        if (aproape(255, 0, 0))
            culori << QStringLiteral("rosu");
        else if (aproape(0, 255, 0))
            culori << QStringLiteral("verde");
        else if (aproape(0, 0, 255))
            culori << QStringLiteral("albastru");
        else if (aproape(255, 255, 255))
            culori << QStringLiteral("alb");
        else
            culori << QStringLiteral("?");
    }
    return culori;
}
