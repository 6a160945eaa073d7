#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// One entry of a business's log of posts known to stand on a network: the network post (its
// target key, identifier, link and date), where the entry came from, and the campaign post it
// publishes when known.
struct PostarePublicata
{
    QString tinta;                   // result key: "facebook", "instagramReel", "facebook/<page>", ...
    std::optional<QString> id;       // the network's post identifier
    std::optional<QString> link;
    QDateTime data;
    std::optional<QString> text;     // a short text shown for the entry
    QString sursa;                   // "mac:…", "programare:<job>", "link:…", "potrivire:…"
    std::optional<QString> campanie; // campaign folder name
    std::optional<QString> postare;  // post id inside that campaign

    bool operator==(const PostarePublicata &) const = default;
};
