#pragma once

#include <QString>

// An item of a menu made of buttons (the account menu of the business page): it lights up under
// the pointer and with the keyboard focus the way the items of the application menu do.
namespace RandMeniu {

// The style sheet of such an item; a destructive one keeps its red text until it is lit.
QString foaie(bool distructiv);

} // namespace RandMeniu
