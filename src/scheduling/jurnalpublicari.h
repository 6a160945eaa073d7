#pragma once

#include <QString>
#include <optional>

// The log of published posts of a business.
namespace JurnalPublicari {

// The public web domains of the networks' post links. A link belongs to a network when its host
// contains one of them ("m.facebook.com", "www.threads.com").
namespace Domenii {
inline constexpr char facebook[] = "facebook.com";
inline constexpr char facebookFilme[] = "fb.watch";
inline constexpr char instagram[] = "instagram.com";
inline constexpr char threadsVechi[] = "threads.net";
inline constexpr char threadsNou[] = "threads.com";
inline constexpr char youtube[] = "youtube.com";
inline constexpr char youtubeScurt[] = "youtu.be";
inline constexpr char linkedin[] = "linkedin.com";
} // namespace Domenii

// The network's post identifier found in a post link for the target key `tinta` (a network's raw
// value, a kind suffix such as "facebookVideo", and an optional "/" sub-key); none when the link
// is missing, is not a URL or carries no identifier that the network puts in its links.
std::optional<QString> idDinLink(const std::optional<QString> &link, const QString &tinta);

} // namespace JurnalPublicari
