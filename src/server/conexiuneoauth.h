#pragma once

#include "model/retea.h"

#include <QObject>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

class FereastraWeb;

// Connecting a business's network account through the own server: the server runs the network's
// authorisation; the application opens its start page in the browser, receives a one-time code
// through its callback scheme, exchanges it with its proof key for the network's token and stores
// that record in the vault.
class ConexiuneOAuth : public QObject
{
    Q_OBJECT

public:
    explicit ConexiuneOAuth(QObject *parinte = nullptr);
    ~ConexiuneOAuth() override;

    // Throws Anulare when the user cancels, else EroareConexiune or a vault error.
    QCoro::Task<> conecteaza(Retea retea, QUuid idSeif);
    // The preparation text the server wants in the start address; none without a session.
    static QCoro::Task<std::optional<QString>> pregateste(Retea retea);
    // The network key record for the code, stamped with the moment of receipt, as compact JSON.
    static QCoro::Task<QByteArray> preiaCheia(QString cod, QString verificator);

    QCoro::Task<QUrl> autentifica(QUrl start, QString stare, bool cuLogareaDinBrowser);
    FereastraWeb *sesiune() const { return m_sesiune; }

private:
    FereastraWeb *m_sesiune = nullptr;
};
