#pragma once

#include <QString>
#include <optional>

// Release numbers such as "2.1.10": dotted groups of digits, compared group by group as numbers.
namespace Versiune {

// -1, 0 or 1 as `a` is older than, equal to or newer than `b`; missing groups count as 0, so
// "2.1" equals "2.1.0". None when either is not a release number.
std::optional<int> compara(const QString &a, const QString &b);

bool esteValida(const QString &versiune);

} // namespace Versiune
