#pragma once

#include <QString>

// A figure of the statistics views, always whole and in full: the Romanian decimal style, digits
// grouped by three with a full stop (12345 gives "12.345"), a minus sign only for negatives.
QString formateazaNumar(qint64 numar);
