#pragma once

#include <QColor>

namespace Tema {

// The one colour of a failure or a refusal line, wherever it is shown.
QColor rosuEroare();

} // namespace Tema
