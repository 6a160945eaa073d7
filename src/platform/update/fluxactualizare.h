#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The update feed: one small JSON document that names the newest release.
//   "versiune"   the release number ("2.1.2")
//   "descriere"  optional release notes, an HTML fragment whose <li> items become the bullets
//   "importanta" optional, true for a critical release
//   "arhiva"     the archive's address, absolute or relative to the feed, on the feed's origin
//   "lungime"    the archive's size in bytes
//   "semnatura"  the archive's Ed25519 signature (64 bytes, base64)
struct FluxActualizare
{
    QString versiune;
    std::optional<QString> descriere;
    bool importanta = false;
    QUrl arhiva;
    qint64 lungime = 0;
    QByteArray semnatura;

    // The most a feed may hold, and the largest archive it may name.
    static constexpr qint64 limitaFlux = 64 * 1024;
    static constexpr qint64 limitaArhiva = 256 * 1024 * 1024;

    // Reads the feed fetched from `adresaFlux`. Throws EroareConexiune with the sentence to show when
    // the document is not a feed, or when its archive lies on another origin.
    static FluxActualizare citeste(const QByteArray &json, const QUrl &adresaFlux);

    // The same scheme, host and port.
    static bool aceeasiOrigine(const QUrl &a, const QUrl &b);
};
