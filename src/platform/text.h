#pragma once

#include <QString>

// Comparing what people type in Romanian: "Brașov", "BRASOV" and " brasov " name the same thing.
namespace Text {

// The text folded to lower case under the Romanian locale with every diacritic removed (ă, â, î,
// ș, ț and their cedilla forms included), trimmed of spaces and tabs at both ends.
QString cheieComparare(const QString &text);

// True when both texts have the same comparison key.
bool egaleIgnorandDiacritice(const QString &a, const QString &b);

} // namespace Text
