/*
 * Stores a PIN as 16 random salt bytes followed by the digest of salt and PIN, and checks a guess
 * by computing that digest again with the salt read back. The operations share one process-wide
 * store reached through seif(), so a store given to folosesteSeif serves the calls that come after
 * it. Standard exceptions from the store pass through citeste and, for the write, salveaza;
 * exista, verifica and sterge swallow them.
 */
#include "app/codpin.h"

#include "platform/eroare.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {
constexpr int lungimeSare = 16;

std::shared_ptr<CodPin::Seif> &seifAles()
{
    static std::shared_ptr<CodPin::Seif> valoare;
    return valoare;
}

// Every byte is compared whatever the earlier ones were, so the time taken says nothing about
// how much of a guess was right.
bool egaleInTimpConstant(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diferenta = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenta |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diferenta == 0;
}
} // namespace

QString CodPin::cont()
{
    return QStringLiteral("pin");
}

void CodPin::folosesteSeif(std::shared_ptr<Seif> seif)
{
    seifAles() = std::move(seif);
}

std::shared_ptr<CodPin::Seif> CodPin::seif()
{
    // Also true after folosesteSeif was given null, so the system store comes back on the next
    // use.
    if (!seifAles())
        seifAles() = seifSistem();
    return seifAles();
}

std::optional<QByteArray> CodPin::citeste()
{
    return seif()->citeste(cont());
}

bool CodPin::exista()
{
    try {
        return citeste().has_value();
    } catch (const std::exception &) {
        return false;
    }
}

QByteArray CodPin::amprenta(const QByteArray &sare, const QString &pin)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(sare);
    hash.addData(pin.toUtf8());
    return hash.result();
}

void CodPin::salveaza(const QString &pin)
{
    // The generator fills whole 32-bit words: four of them give the 16 salt bytes.
    quint32 aleator[lungimeSare / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(aleator);
    const QByteArray sare(reinterpret_cast<const char *>(aleator), lungimeSare);
    const QByteArray valoare = sare + amprenta(sare, pin);
    try {
        seif()->sterge(cont());
    } catch (const std::exception &) {
        // The add below reports whatever is really wrong with the store.
    }
    seif()->scrie(cont(), valoare);
}

bool CodPin::verifica(const QString &pin)
{
    std::optional<QByteArray> valoare;
    try {
        valoare = citeste();
    } catch (const std::exception &) {
        return false;
    }
    // Sixteen bytes or fewer hold a salt at most and no digest, so there is nothing to compare.
    if (!valoare || valoare->size() <= lungimeSare)
        return false;
    const QByteArray sare = valoare->left(lungimeSare);
    return egaleInTimpConstant(amprenta(sare, pin), valoare->mid(lungimeSare));
}

void CodPin::sterge()
{
    try {
        seif()->sterge(cont());
    } catch (const std::exception &) {
    }
}
