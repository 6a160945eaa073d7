#pragma once

// The interface is Romanian; Qt's own strings (standard buttons, file dialogs, the context menus of
// text fields) come in English unless translated here.
namespace Traducere {

// Installs the Romanian translation of those strings for the process, once; later calls do
// nothing. False when the embedded translation cannot be read.
bool instaleaza();

} // namespace Traducere
