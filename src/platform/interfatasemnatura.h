#pragma once

#include <QByteArray>

// The signature library (libsodium) lives in a module of its own, opened the first time an update's
// signature is checked: a start that installs no update never loads it. What crosses between the two
// is this interface.
namespace ModulSemnatura {

class Interfata
{
public:
    virtual ~Interfata() = default;
    // True when `semnatura` is the Ed25519 signature of `date` by the holder of `cheie`; the sizes
    // have been checked by the caller.
    virtual bool verifica(const QByteArray &date, const QByteArray &semnatura, const QByteArray &cheie) const = 0;
};

// Raised whenever the layout of the interface changes: a module left from another build is refused.
inline constexpr int versiuneInterfata = 1;

using FunctieIntrare = const Interfata *(*)(int versiune);
inline constexpr char numeFunctieIntrare[] = "corvalina_interfata_semnatura";

// Ed25519's sizes, which the caller checks before it opens the module.
inline constexpr qsizetype octetiSemnatura = 64;
inline constexpr qsizetype octetiCheie = 32;

} // namespace ModulSemnatura
