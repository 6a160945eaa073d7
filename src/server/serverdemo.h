#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <optional>

// The demo build's answering service: every request of the demo passes through it and nothing
// leaves the machine. A GET to the own server is answered from a file of the demo folder's
// "server" folder; everything else gets the 503 refusal.
class ServerDemo : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit ServerDemo(QObject *parinte = nullptr);

    // The refusal body.
    static QByteArray refuz();
    // The file that answers a request, or none when the request is refused. The name comes from
    // the path pieces (plain names only) and, for "programari", the "X-Firma" header (a UUID).
    static std::optional<QString> fisierPentru(const QString &folderDemo, const QUrl &adresaServer,
                                               const QNetworkRequest &cerere, const QByteArray &metoda);
    // Status and body for a request.
    static QPair<int, QByteArray> raspunsPentru(const QString &folderDemo, const QUrl &adresaServer,
                                                const QNetworkRequest &cerere, const QByteArray &metoda);

protected:
    QNetworkReply *createRequest(Operation operatie, const QNetworkRequest &cerere, QIODevice *corp) override;
};
