#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The application's PIN: one for every business, kept in the secret store as a random salt and
// the SHA-256 digest of the salt and the PIN, never as the PIN itself.
namespace CodPin {

// Where the PIN item lives. Reading has three outcomes: the value, nothing (no item), or an
// EroareSeif thrown for any other failure of the store.
class Seif
{
public:
    virtual ~Seif() = default;
    virtual std::optional<QByteArray> citeste(const QString &cont) = 0;
    // Throws EroareSeif when the store refuses the item.
    virtual void scrie(const QString &cont, const QByteArray &valoare) = 0;
    // Throws EroareSeif for a failure; a missing item is no failure.
    virtual void sterge(const QString &cont) = 0;
};

// The account under which the PIN item is kept.
QString cont();

// The store used by the operations below; the system's secret service unless replaced.
void folosesteSeif(std::shared_ptr<Seif> seif);
std::shared_ptr<Seif> seif();
// The system's secret service, items named by the application identifier and the account.
std::shared_ptr<Seif> seifSistem();

// The stored value, or nothing when there is no item. Throws EroareSeif for any other failure.
std::optional<QByteArray> citeste();
// True when an item can be read; every failure counts as no item.
bool exista();
// SHA-256 of the salt followed by the UTF-8 bytes of the PIN.
QByteArray amprenta(const QByteArray &sare, const QString &pin);
// Replaces the item with a fresh salt and digest. Throws EroareSeif when the store refuses it;
// the old item is gone by then, so a failed save leaves no PIN behind.
void salveaza(const QString &pin);
// True when `pin` matches the stored digest; every failure gives false.
bool verifica(const QString &pin);
// Removes the item; failures are not reported.
void sterge();

} // namespace CodPin
