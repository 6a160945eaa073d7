#pragma once

class QAbstractButton;
class QComboBox;
class QLineEdit;

// The one-line fields and choices of the sheets and pages: a translucent capsule with a faint rim
// that turns orange with the keyboard focus, beside the graphite buttons.
namespace StilCamp {

void aplica(QLineEdit *camp);
void aplica(QComboBox *alegere);
// A small action among cards: a card-coloured capsule with a faint white edge, the orange ring
// when focused. Its colours are read from its palette now; call again when that changes.
void aplica(QAbstractButton *buton);

} // namespace StilCamp
