#pragma once

#include <QImage>
#include <QSize>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

// Public pictures named by the networks' data (post images, account pictures): fetched only over
// the addresses the HTTP layer allows, with nothing of the user's (no cookies, no credentials),
// only when the reply is small, and decoded off the GUI thread within a memory limit. Any failure
// gives none; nothing is reported.
namespace ImaginiWeb {

// The most a picture's reply may hold, and what its decoding may allocate.
inline constexpr qint64 limitaImplicita = 3 * 1024 * 1024;
inline constexpr int limitaAlocareMb = 64;

// `latura`: when above 0, the picture comes back scaled to cover a square of that many pixels.
QCoro::Task<std::optional<QImage>> aduce(QUrl adresa, qint64 limita = limitaImplicita, int latura = 0);

// Decodes bytes within the allocation limit; a null image when they are not a picture or need more.
QImage decodeaza(const QByteArray &date, int latura = 0);

} // namespace ImaginiWeb
