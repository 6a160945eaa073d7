#pragma once

#include "platform/eroare.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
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
    // As it arrived. Only a reply that hands over credentials is read from here; every other text
    // is taken through `obiect()` or `curat()`.
    QByteArray corp;
    // Already clean of `secrete`.
    QList<QPair<QByteArray, QByteArray>> antete;
    // The secrets the request carried (see `secreteCerere`).
    QStringList secrete;

    // The value of a reply header, its name compared without case; none when it is absent.
    std::optional<QByteArray> antet(const QByteArray &nume) const;
    // The body as a JSON object with every text in it clean of `secrete`; none when the body is
    // not a JSON object (an HTML page, a list, nothing, nesting too deep to read).
    std::optional<QJsonObject> obiect() const;
    // `text` clean of `secrete`.
    QString curat(const QString &text) const;
    // The body as it came when it holds none of `secrete`; else, for JSON, the same document
    // (compact) with every text clean, and for other text, that text clean.
    QByteArray corpCurat() const;
};

// Marks `secret` as carried by the request (a token in a path, a key in a body), beside those
// `secreteCerere` finds by itself, so that no text of the reply shows it.
void adaugaSecret(QNetworkRequest &cerere, const QString &secret);

// The secrets a request carries: the credential of its Authorization header, its session header,
// every query or form field and top-level JSON member whose name speaks of a token, secret or
// session, and those added with `adaugaSecret`.
QStringList secreteCerere(const QNetworkRequest &cerere, const QByteArray &corp);

// `text` with every one of `secrete` replaced by "…" in each spelling a reply may echo: as it is,
// percent-encoded in either letter case, and in standard or URL-safe Base64 with or without
// padding. Networks quote a refused credential in their error sentences, and whatever comes from a
// reply is shown, stored and recorded.
QString faraSecrete(QString text, const QStringList &secrete);
// The same for every text, and every member name, inside a JSON value.
QJsonValue faraSecrete(const QJsonValue &valoare, const QStringList &secrete);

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
// The same for a request to the own server: its failed connections and oversized replies are told
// as the server's, not as a network's.
QNetworkRequest cerereServer(const QUrl &adresa);

// Sends the request and waits for the whole reply. A reply with any HTTP status is returned; a
// refused address throws EroareConexiune, a transport failure EroareTransport, each with a fixed
// sentence that never shows the address (tokens can sit in paths and queries). A connection that
// the own server refuses or drops is "Serverul nu poate fi contactat acum. Încearcă din nou.". A
// body larger than `limitaRaspuns` ends the transfer with EroareConexiune: "Serverul nu a răspuns.
// Încearcă din nou." from the own server, "Rețeaua nu a răspuns. Încearcă din nou." from a network.
QCoro::Task<Raspuns> trimite(QNetworkRequest cerere, QByteArray metoda, QByteArray corp = {});
// The same with the body streamed from `corp`, an open device that outlives the call.
QCoro::Task<Raspuns> trimiteFlux(QNetworkRequest cerere, QByteArray metoda, QIODevice *corp);

} // namespace Http
