#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Unpacking of an update archive: a tar file, plain or gzip-compressed, holding folders and
// regular files only.
namespace Despachetare {

// The sentence of an archive refused for what it holds.
QString textArhivaInvalida();

// The most an archive may unpack to, and the most entries it may hold.
inline constexpr qint64 limitaMarime = qint64(1024) * 1024 * 1024;
inline constexpr int limitaIntrari = 100000;

// Unpacks `arhiva` into the folder `tinta`, which must exist; a file name already there refuses it. Every entry stays
// inside `tinta`: an absolute name, a ".." part, a link or a special file refuses the whole
// archive, as does a damaged header. `progres` hears the fraction of the archive read so far.
// Throws EroareFisier; what was written before a refusal stays for the caller to remove.
void despacheteaza(const QByteArray &arhiva, const QString &tinta, const std::function<void(double)> &progres = {});

} // namespace Despachetare
