#pragma once

#include <QString>
#include <functional>

class QWidget;
class SchitaPostare;

// Before a film takes the place of the draft's photos the user is asked; true when the file may
// go into the draft (no photos to lose, or the user went on), false when "Renunță" keeps them.
bool filmulPoateIntra(const SchitaPostare &schita, const QString &cale, QWidget *parinte);

// What stands in for the question's dialog: given the question, true to go on. Tests answer
// through it; none restores the dialog.
using RaspunsFilm = std::function<bool(const QString &intrebare)>;
void folosesteRaspunsFilm(RaspunsFilm raspuns);
