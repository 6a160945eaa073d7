#pragma once

#include <QString>

// The server code writes its keys and sentences as UTF-8 literals; `s` makes one a QString.
// Files take it with `using TexteServer::s;` rather than each defining its own.
namespace TexteServer {

inline QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace TexteServer
