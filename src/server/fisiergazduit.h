#pragma once

#include "model/retea.h"

#include <QString>
#include <QUrl>
#include <QUuid>
#include <qcoro/qcorotask.h>

class Firma;

// A prepared photo or film copied to the own server for a short time, so that a network that
// only takes public addresses can fetch it. The server removes it by itself within a day.
struct FisierGazduit
{
    QString cheie;  // the server's key, to delete it
    QUrl adresa;    // the public address the network fetches

    // Asks the server for an upload slot (with the network's key, so the server can tell the
    // business's right to host), then streams the file to it.
    static QCoro::Task<FisierGazduit> urca(QUrl fisier, Firma &firma, Retea retea);
    static QCoro::Task<FisierGazduit> urca(QUrl fisier, QUuid idSeif, Retea retea);
    QCoro::Task<> sterge() const;

    // The file's MIME type from its extension; none when the extension is missing or unknown.
    static QString tipPentru(const QString &cale);
};
