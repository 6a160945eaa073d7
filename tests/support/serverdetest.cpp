/*
 * A local HTTP server that answers from lists prepared by path and records what it was asked.
 * Tests fill the lists through raspunde or raspundeJson, send requests to adresa(), and look at
 * them afterwards with cereriPentru. handleRequest records the request and emits cererePrimita
 * before it picks and sends the answer.
 */
#include "serverdetest.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

ServerDeTest::ServerDeTest(QObject *parinte)
    : QAbstractHttpServer(parinte)
{
    // Port 0 lets the system choose a free one, so test programs can run side by side.
    m_port = listen(QHostAddress::LocalHost, 0);
}

QUrl ServerDeTest::adresa() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void ServerDeTest::raspunde(const QString &cale, const Raspuns &raspuns)
{
    m_raspunsuri[cale].append(raspuns);
}

void ServerDeTest::raspunde(const QString &cale, int status, const QByteArray &corp)
{
    raspunde(cale, Raspuns{status, corp, {{"Content-Type", "application/json"}}, 0});
}

void ServerDeTest::raspundeJson(const QString &cale, int status, const QJsonValue &corp)
{
    // A value that is neither an object nor an array leaves the body empty.
    QByteArray text;
    if (corp.isObject())
        text = QJsonDocument(corp.toObject()).toJson(QJsonDocument::Compact);
    else if (corp.isArray())
        text = QJsonDocument(corp.toArray()).toJson(QJsonDocument::Compact);
    raspunde(cale, status, text);
}

QList<ServerDeTest::Cerere> ServerDeTest::cereriPentru(const QString &cale) const
{
    QList<Cerere> rezultat;
    for (const Cerere &c : m_cereri) {
        if (c.cale == cale)
            rezultat << c;
    }
    return rezultat;
}

bool ServerDeTest::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Cerere cerere;
    const QMetaEnum metode = QMetaEnum::fromType<QHttpServerRequest::Method>();
    // Qt's enum keys are written like "Get"; upper case gives the method as sent, "GET".
    cerere.metoda = QByteArray(metode.valueToKey(int(request.method()))).toUpper();
    cerere.cale = request.url().path();
    cerere.tinta = request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    cerere.interogare = request.query();
    for (const auto &[nume, valoare] : request.headers())
        cerere.antete.insert(nume.toLower(), valoare);
    cerere.corp = request.body();
    m_cereri << cerere;
    emit cererePrimita();

    Raspuns raspuns{404, R"({"eroare":"necunoscut"})", {{"Content-Type", "application/json"}}, 0};
    auto &coada = m_raspunsuri[cerere.cale];
    // Answers are used up in order, but the last one stays: after A and B are prepared, requests
    // get A, B, B and so on. A path with nothing prepared gets the 404 above.
    if (!coada.isEmpty())
        raspuns = coada.size() > 1 ? coada.takeFirst() : coada.first();

    // The responder can be moved but not copied, so a shared pointer lets the lambda be copied
    // into the timer and keeps the responder alive until then.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    auto trimite = [responder, raspuns]() {
        responder->writeStatusLine(QHttpServerResponder::StatusCode(raspuns.status));
        for (const auto &a : raspuns.antete)
            responder->writeHeader(a.first, a.second);
        // The length is added here, so prepared headers should leave it out.
        responder->writeHeader("Content-Length", QByteArray::number(raspuns.corp.size()));
        responder->writeBody(raspuns.corp);
    };
    if (raspuns.intarziereMs > 0) {
        // The client may disconnect during the delay and the socket be deleted; the guarded
        // pointer then turns null and nothing is sent.
        QPointer<QTcpSocket> paza(socket);
        QTimer::singleShot(raspuns.intarziereMs, this, [paza, trimite]() {
            if (paza && paza->state() == QAbstractSocket::ConnectedState)
                trimite();
        });
    } else {
        trimite();
    }
    return true;
}

void ServerDeTest::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

#include "moc_serverdetest.cpp"
