#pragma once

#include "help/ghidajutor.h"

#include <QHash>
#include <QString>
#include <optional>

// The help window's decisions that need no widget.
namespace LecturaAjutor {

// The key of the chapter last read, kept between runs.
inline QString cheieCapitol() { return QStringLiteral("ajutorCapitol"); }
// The key of the help window's place and size.
inline QString cheieFereastra() { return QStringLiteral("Ajutor"); }
// Demo build only: a query the window opens with.
inline QString cheieCautareDemo() { return QStringLiteral("demoCautare"); }

// Results replace the chapters once anything but spaces and tabs is typed; a line break counts.
bool cautareActiva(const QString &cautare);

// "3 locuri pentru „cont”", "1 loc pentru „cont”", or "Nimic găsit pentru „cont”." with the
// query as typed.
QString rezumat(qsizetype numar, const QString &cautare);

// The chapter being read, from where each chapter's title lies below the top of the pane: the
// last one whose title is at most 200 points down, else the first chapter; none for an empty
// guide.
std::optional<QString> capitolCitit(const GhidAjutor &ghid, const QHash<QString, double> &pozitii);

inline constexpr double pragCitire = 200;

} // namespace LecturaAjutor
