#pragma once

#include <QList>
#include <QString>

// The networks count text limits in characters as a reader sees them (an emoji with its skin tone,
// a letter with its accent: one each), not in code units.
namespace Grafeme {

// Where each character begins, in code units, followed by the text's length.
QList<qsizetype> limite(const QString &text);
qsizetype numar(const QString &text);
// The first `n` characters.
QString primele(const QString &text, qsizetype n);

} // namespace Grafeme
