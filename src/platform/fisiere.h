#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Whole-file reads and writes for files other tools may also touch.
namespace Fisiere {

// The most a reader takes into memory from a file it did not write itself.
constexpr qint64 limitaImplicita = 32 * 1024 * 1024;

// Replaces the file at `cale` with `continut` in one step: a fresh file is created beside the
// name (never following a link planted there), filled, flushed and renamed over the name. A link
// at the name is replaced, its target left alone. On any failure the old file stays as it was and
// EroareFisier is thrown. `mod` applies to a new file; an existing file keeps its permissions.
void scrieAtomic(const QString &cale, const QByteArray &continut, int mod = 0644);

// The bytes of the file, or nothing when it does not exist. Throws EroareFisier when the file
// cannot be read or is larger than `limita`.
std::optional<QByteArray> citeste(const QString &cale, qint64 limita = limitaImplicita);

// True when `cale`, with links and ".." resolved, lies inside `folder` (also resolved).
// A path that does not exist yet is judged by its nearest existing parent.
bool esteInauntru(const QString &cale, const QString &folder);

} // namespace Fisiere
