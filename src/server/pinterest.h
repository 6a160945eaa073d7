#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

// One board of the connected Pinterest account.
struct PanouPinterest
{
    QString id;
    QString nume;
    bool operator==(const PanouPinterest &) const = default;
};

inline size_t qHash(const PanouPinterest &panou, size_t seed = 0)
{
    return qHashMulti(seed, panou.id, panou.nume);
}

// Pinterest apart from the OAuth connection: the account's boards, read from the production
// interface and kept in the business's Pinterest key record, and pins, which go to the sandbox
// interface with a token the user keeps in the desktop's secret store.
namespace Conturi {

// The interfaces' bases, both ending in the version path: settings "adresaPinterest" and
// "adresaPinterestSandbox" (https only), or CORVALINA_PINTEREST / CORVALINA_PINTEREST_SANDBOX for
// tests.
QUrl adresaPinterest();
QUrl adresaPinterestSandbox();

// The sandbox token, read anew on every call from the item with service "Corvalina Dezido
// Pinterest Sandbox" and account "corvalina-social".
QString tokenPinterestSandbox();

// GET, or POST with a JSON body. Addresses on the sandbox go with the sandbox token, all others
// with the business's own token. Status 200-299 gives the reply object.
QCoro::Task<QJsonObject> cererePinterest(QUrl adresa, QUuid idSeif, std::optional<QJsonObject> corp = std::nullopt);

// Reads the account's name and every board into the key record, keeping the chosen board when it
// still exists. A failure leaves the record as it was.
QCoro::Task<> citesteContPinterest(QUuid idSeif);
// The sandbox board pins go to: its first board, or one made for the purpose.
QCoro::Task<QString> panouSandbox(QUuid idSeif);
// A pin of the hosted photos; Pinterest gives no link back, so the result is always empty.
QCoro::Task<std::optional<QUrl>> publicaPinterest(QList<QUrl> imagini, QString titlu, QString text, QUuid idSeif);

// The stored boards and the chosen one; an unreadable record gives none.
QList<PanouPinterest> panouriPinterest(const QUuid &idSeif);
std::optional<PanouPinterest> panouPinterestAles(const QUuid &idSeif);

} // namespace Conturi
