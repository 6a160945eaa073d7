#pragma once

#include "asteptaredetest.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QCoreApplication>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

// Small films and photos made on the spot for tests. Films come from the ffmpeg command line
// (installed for tests only); every call returns the path written, or an empty text on failure.
namespace MediaDeTest {

using ::asteapta;

// Runs `ffmpeg` with `argumente`, quietly, overwriting outputs. True when it succeeded.
bool ffmpeg(const QStringList &argumente);

// A moving test picture, optionally with a tone as sound.
QString film(const QString &cale, QSize marime, double secunde, double rata, bool sunet = true);
// A still picture of four coloured quarters (red, green / blue, white) as a film.
QString filmCuSferturi(const QString &cale, QSize marime, double secunde, double rata);
// A copy of `sursa` whose display matrix asks for the picture to be turned; `grade` as the
// container's rotate tag states it.
QString cuRotatie(const QString &sursa, const QString &cale, int grade);
// One second at 10 frames a second: five red pictures, then five green ones.
QString filmRosuVerde(const QString &cale, QSize marime = QSize(64, 36));
// A 10-bit HDR (PQ, BT.2020) film of a flat white of about 1,000 nits: tone-mapped it is white,
// read as ordinary video it is a mid grey (about 190 of 255).
QString filmHdr(const QString &cale, QSize marime, double secunde);

// The four-quarter picture: red top-left, green top-right, blue bottom-left, white bottom-right.
QImage sferturi(QSize marime);

// A JPEG of `imagine` carrying an EXIF orientation tag (1 to 8).
QByteArray jpegCuOrientare(const QImage &imagine, int orientare, int calitate = 90);
QString scrie(const QString &cale, const QByteArray &continut);

// The types of the top-level boxes of an MP4/MOV file, in file order ("ftyp", "moov", ...).
QStringList cutiiMp4(const QString &cale);

// The colour nearest to the centre of each quarter of `imagine`, named "rosu", "verde",
// "albastru", "alb" (or "?"), in the order top-left, top-right, bottom-left, bottom-right.
QStringList culoriSferturi(const QImage &imagine);

} // namespace MediaDeTest
