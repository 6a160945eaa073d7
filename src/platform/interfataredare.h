#pragma once

#include <QString>

class QWidget;

// The film player (sound and picture through Qt Multimedia, which brings the sound server's client
// and its codecs) lives in a module of its own, opened the first time a film is played.
namespace ModulRedare {

// Raised whenever the entry point's signature changes: a module left from another build is refused.
inline constexpr int versiuneInterfata = 1;

// Makes the player of `fisier` as a child of `parinte` (it starts when first shown); null when
// `versiune` is not the module's own.
using FunctieIntrare = QWidget *(*)(int versiune, const QString &fisier, QWidget *parinte);
inline constexpr char numeFunctieIntrare[] = "corvalina_redare_film";

} // namespace ModulRedare
