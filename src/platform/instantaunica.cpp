#include "platform/instantaunica.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
// An address is short; anything longer is not ours.
constexpr qint64 lungimeMaxima = 16 * 1024;
} // namespace

InstantaUnica::InstantaUnica(const QString &identificator, QObject *parinte)
    : QObject(parinte)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_cale = folder + QLatin1Char('/') + identificator + QStringLiteral(".instanta");
}

InstantaUnica::~InstantaUnica() = default;

QUrl InstantaUnica::adresaDinArgumente(const QStringList &argumente, const QString &schema)
{
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QUrl adresa(argumente.at(i), QUrl::StrictMode);
        if (adresa.isValid() && adresa.scheme() == schema)
            return adresa;
    }
    return {};
}

bool InstantaUnica::trimiteInstanteiPornite(const QUrl &adresa)
{
    QLocalSocket socket;
    socket.connectToServer(m_cale);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(adresa.toEncoded() + '\n');
    const bool scris = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return scris;
}

bool InstantaUnica::asculta()
{
    if (m_server)
        return true;
    // Listening would quietly take the name over from a running instance, so ask first.
    {
        QLocalSocket proba;
        proba.connectToServer(m_cale);
        if (proba.waitForConnected(200))
            return false;
    }
    // What is left is a socket of an instance that ended without cleaning up.
    QLocalServer::removeServer(m_cale);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_cale)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (socket->bytesAvailable() > lungimeMaxima) {
                    socket->abort();
                    return;
                }
                while (socket->canReadLine()) {
                    const QUrl adresa = QUrl::fromEncoded(socket->readLine().trimmed(), QUrl::StrictMode);
                    if (adresa.isValid())
                        emit adresaPrimita(adresa);
                }
            });
        }
    });
    return true;
}
