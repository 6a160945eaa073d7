#pragma once

#include "platform/eroare.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

class QIODevice;
class QNetworkAccessManager;

// The one way this application talks HTTP: one access manager on the main thread, a 60-second
// timeout, redirects only within the same origin, TLS errors never ignored, and nothing of a
// request or reply ever logged.
namespace Http {

// No HTTP reply at all: no connection, a time-out, a refused secure connection. Callers that must
// tell a failed connection from a server's refusal catch this one first.
class EroareTransport : public EroareConexiune
{
public:
    using EroareConexiune::EroareConexiune;
};

// The most a reply body may hold. Every answer we read is a small JSON document; a server that
// sends more is broken or hostile, and its transfer is stopped as soon as it passes this.
inline constexpr qint64 limitaRaspuns = 4 * 1024 * 1024;

struct Raspuns
{
    int status = 0; // 0: not an HTTP reply
    QByteArray corp;
    QList<QPair<QByteArray, QByteArray>> antete;

    // The value of a reply header, its name compared without case; none when it is absent.
    std::optional<QByteArray> antet(const QByteArray &nume) const;
};

// The shared access manager (the demo build's answering service once the demo has started).
QNetworkAccessManager &manager();
// Replaces the shared manager; the caller keeps ownership.
void folosesteManager(QNetworkAccessManager *manager);

// A base address: the environment variable when set (tests point it at a loopback server; plain
// http is accepted there only for a loopback host), else the setting when it is https, else the
// default.
QUrl adresaDeBaza(const QString &cheieSetare, const char *variabilaMediu, const QString &implicit);
// `baza` with `cale` appended as path components.
QUrl adresaCu(const QUrl &baza, const QString &cale);
bool esteLoopback(const QUrl &adresa);
// True for https, and for http to a loopback origin that a test override named.
bool adresaPermisa(const QUrl &adresa);

// A request with the 60-second timeout and the same-origin redirect rule.
QNetworkRequest cerere(const QUrl &adresa);

// Sends the request and waits for the whole reply. A reply with any HTTP status is returned; a
// refused address throws EroareConexiune, a transport failure EroareTransport, each with a fixed
// sentence that never shows the address (tokens can sit in paths and queries). A body larger than
// `limitaRaspuns` ends the transfer with EroareConexiune "Serverul nu a răspuns. Încearcă din nou.".
QCoro::Task<Raspuns> trimite(QNetworkRequest cerere, QByteArray metoda, QByteArray corp = {});
// The same with the body streamed from `corp`, an open device that outlives the call.
QCoro::Task<Raspuns> trimiteFlux(QNetworkRequest cerere, QByteArray metoda, QIODevice *corp);

} // namespace Http
