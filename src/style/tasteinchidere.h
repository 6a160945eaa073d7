#pragma once

class QWidget;

// The keys that close a secondary window on this desktop: Ctrl+W (and the platform's own close
// sequence) always, Escape where the window has no answer of its own for it.
namespace TasteInchidere {

// Binds the keys to closing `fereastra` while it, or a widget inside it, is active.
void leaga(QWidget *fereastra, bool cuEscape = true);

} // namespace TasteInchidere
