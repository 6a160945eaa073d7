#pragma once

// The system's font configuration, which the first text a window measures has to read.
namespace FonturiSistem {

// Starts reading the font configuration on another thread, so it is ready, or nearly, by the
// time the first window lays out its text: at launch it overlaps the window system's set-up
// instead of following it. Call before the application object is made; without the
// configuration library in the process nothing happens and the first text reads it as before.
void citesteConfigurareaInFundal();

} // namespace FonturiSistem
