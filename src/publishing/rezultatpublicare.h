#pragma once

#include "model/retea.h"
#include "platform/eroare.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// One item that went out when publishing at once: a page post, an account post, a channel message.
struct PostarePlecata
{
    // The target key of the published-posts log: a network's raw value, or "facebook/" followed
    // by a page identifier.
    QString tinta;
    std::optional<QString> id;
    std::optional<QUrl> link;

    bool operator==(const PostarePlecata &) const = default;
};

// The outcome of publishing on one network. Full success has no `eroare`; `plecat` says whether
// anything went out, also when only part of it did.
struct RezultatPublicare
{
    Retea retea = Retea::facebook;
    std::optional<QUrl> link;
    std::optional<QString> eroare;
    bool plecat = false;
    QList<PostarePlecata> postari;

    // Lists that show outcomes hold one row per network.
    Retea id() const { return retea; }
    bool operator==(const RezultatPublicare &) const = default;
};

// Thrown by a publisher when, on one network, some items went out and others were refused. Its
// own kind of error, told apart by its type; `mesaj` is its only user text.
class PublicarePartiala : public Eroare
{
public:
    PublicarePartiala(std::optional<QUrl> link, QString mesaj, QList<PostarePlecata> postari);

    const std::optional<QUrl> &link() const { return m_link; }
    QString mesaj() const { return errorDescription(); }
    const QList<PostarePlecata> &postari() const { return m_postari; }

private:
    std::optional<QUrl> m_link;
    QList<PostarePlecata> m_postari;
};
