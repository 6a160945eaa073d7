// The signature module (see platform/interfatasemnatura.h).

#include "platform/interfatasemnatura.h"

#include <sodium.h>

namespace {

class SemnaturaSodium final : public ModulSemnatura::Interfata
{
public:
    // The lengths are checked first because libsodium takes bare pointers for the signature and
    // the key and reads a fixed number of bytes from each.
    bool verifica(const QByteArray &date, const QByteArray &semnatura, const QByteArray &cheie) const override
    {
        // sodium_init gives 1 when the library was already initialised, hence the >= 0. It runs
        // once, and a failure is remembered: every later check then answers false.
        static const bool pregatit = sodium_init() >= 0;
        if (!pregatit || semnatura.size() != crypto_sign_BYTES || cheie.size() != crypto_sign_PUBLICKEYBYTES)
            return false;
        return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(semnatura.constData()),
                                           reinterpret_cast<const unsigned char *>(date.constData()),
                                           static_cast<unsigned long long>(date.size()),
                                           reinterpret_cast<const unsigned char *>(cheie.constData()))
               == 0;
    }
};

// The interface states these sizes without libsodium; a mismatch stops the build.
static_assert(ModulSemnatura::octetiSemnatura == crypto_sign_BYTES);
static_assert(ModulSemnatura::octetiCheie == crypto_sign_PUBLICKEYBYTES);

} // namespace

extern "C" Q_DECL_EXPORT const ModulSemnatura::Interfata *corvalina_interfata_semnatura(int versiune)
{
    static const SemnaturaSodium interfata;
    return versiune == ModulSemnatura::versiuneInterfata ? &interfata : nullptr;
}
