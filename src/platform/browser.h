#pragma once

#include <QUrl>

// The user's web browser.
namespace Browser {

// Hands `adresa` to the desktop's opener (xdg-open, found on PATH) and returns at once. The
// address is one argument of the program, never passed through a shell, and nothing the opener
// or the browser prints reaches this process's terminal: a sign-in address carries its state and
// challenge. False when no opener could be started.
bool deschide(const QUrl &adresa);

} // namespace Browser
