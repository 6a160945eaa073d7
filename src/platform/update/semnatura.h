#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of update archives. What is signed is a short statement that binds the
// release number to the archive's exact bytes, so a signed archive cannot be offered again later
// as if it were a newer release:
//   "Corvalina Dezido actualizare\n" + release number + "\n" + size in bytes + "\n" + SHA-512 of the archive in hex
namespace Semnatura {

// The public key that every release is signed with, fixed when the application is built.
QByteArray cheiePublica();

// The statement signed for `arhiva` released as `versiune`.
QByteArray mesaj(const QString &versiune, const QByteArray &arhiva);

// True when `semnatura` (64 bytes) is the signature of `date` by the holder of `cheie` (32 bytes).
bool verifica(const QByteArray &date, const QByteArray &semnatura, const QByteArray &cheie);

} // namespace Semnatura
