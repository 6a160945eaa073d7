#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QUrl>
#include <QUrlQuery>
#include <QtHttpServer/QAbstractHttpServer>

// A loopback HTTP server for network tests: it records every request and answers each path with
// the replies scripted for it, one per call (the last one keeps answering).
class ServerDeTest : public QAbstractHttpServer
{
    Q_OBJECT

public:
    struct Cerere
    {
        QByteArray metoda;
        QString cale;     // decoded
        QByteArray tinta; // the request target as it arrived: path and query still percent-encoded
        QUrlQuery interogare;
        QMap<QByteArray, QByteArray> antete; // names in lower case
        QByteArray corp;

        QByteArray antet(const QByteArray &nume) const { return antete.value(nume.toLower()); }
    };

    struct Raspuns
    {
        int status = 200;
        QByteArray corp;
        QList<QPair<QByteArray, QByteArray>> antete;
        int intarziereMs = 0; // to test time-outs
    };

    explicit ServerDeTest(QObject *parinte = nullptr);

    // http://127.0.0.1:<port>
    QUrl adresa() const;

    void raspunde(const QString &cale, const Raspuns &raspuns);
    void raspunde(const QString &cale, int status, const QByteArray &corp = {});
    void raspundeJson(const QString &cale, int status, const QJsonValue &corp);

    const QList<Cerere> &cereri() const { return m_cereri; }
    QList<Cerere> cereriPentru(const QString &cale) const;
    void golesteCererile() { m_cereri.clear(); }

signals:
    void cererePrimita();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    quint16 m_port = 0;
    QList<Cerere> m_cereri;
    QHash<QString, QList<Raspuns>> m_raspunsuri;
};
