#pragma once

#include <QString>

// The login item: an autostart entry for the user's desktop session, asked for at most once per
// user account. Once asked, the user's own choice in the session settings is never overridden.
namespace PornireAutomata {

// "<config>/autostart/<identifier>.desktop".
QString caleIntrare();
// The desktop entry that starts `executabil`.
QString continut(const QString &executabil);
// Sets "pornireAutomataCeruta" first and then writes the entry, when the key was not yet set.
// A failure to write is dropped and not retried. True when the entry was asked for now.
bool inregistreazaOData(const QString &executabil);

} // namespace PornireAutomata
