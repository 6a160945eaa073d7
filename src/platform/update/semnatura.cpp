/*
 * Builds the statement that an update signature covers and checks Ed25519 signatures through
 * libsodium. When the library cannot be initialised, the statement comes back empty, and the check
 * refuses empty data, so that failure cannot pass for a valid signature.
 */
#include "platform/update/semnatura.h"

#include <sodium.h>

#ifndef CORVALINA_CHEIE_ACTUALIZARI
#error "CORVALINA_CHEIE_ACTUALIZARI: cheia publică a actualizărilor (64 de cifre hexazecimale) lipsește din build"
#endif

namespace {

bool sodiumPregatit()
{
    // sodium_init returns 1 when already initialised and -1 on failure. The static runs it once,
    // even if several threads arrive together.
    static const bool pregatit = sodium_init() >= 0;
    return pregatit;
}

} // namespace

QByteArray Semnatura::cheiePublica()
{
    static const QByteArray cheie = QByteArray::fromHex(QByteArrayLiteral(CORVALINA_CHEIE_ACTUALIZARI));
    return cheie;
}

QByteArray Semnatura::mesaj(const QString &versiune, const QByteArray &arhiva)
{
    QByteArray rezumat(crypto_hash_sha512_BYTES, Qt::Uninitialized);
    if (!sodiumPregatit())
        return {};
    crypto_hash_sha512(reinterpret_cast<unsigned char *>(rezumat.data()),
                       reinterpret_cast<const unsigned char *>(arhiva.constData()),
                       static_cast<unsigned long long>(arhiva.size()));
    return QByteArrayLiteral("Corvalina Dezido actualizare\n") + versiune.toUtf8() + '\n'
           + QByteArray::number(arhiva.size()) + '\n' + rezumat.toHex();
}

bool Semnatura::verifica(const QByteArray &date, const QByteArray &semnatura, const QByteArray &cheie)
{
    // libsodium receives no length for the signature or the key and reads 64 and 32 bytes, so
    // shorter arrays must be stopped here.
    if (!sodiumPregatit() || date.isEmpty() || semnatura.size() != crypto_sign_BYTES
        || cheie.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(semnatura.constData()),
                                       reinterpret_cast<const unsigned char *>(date.constData()),
                                       static_cast<unsigned long long>(date.size()),
                                       reinterpret_cast<const unsigned char *>(cheie.constData()))
           == 0;
}
