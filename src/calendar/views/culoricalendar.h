#pragma once

#include "scheduling/regulicalendar.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

// The calendar views' shared colours and type.
namespace CuloriCalendar {

QColor ton(ReguliCalendar::Ton ton, const QColor &campanie, const QPalette &paleta);
QColor rosu();
QColor portocaliuSistem();
// The system face at `marime` logical pixels, with the calendar's letter spacing.
QFont font(double marime, QFont::Weight greutate = QFont::Normal, double spatiereLitere = 0.8);
// A label of plain text in `font` and `culoare`: names, titles and post texts come from files
// other tools write, and are never read as markup.
QLabel *eticheta(const QString &text, const QFont &font, const QColor &culoare, QWidget *parinte);
// The colour of a widget's text.
void coloreaza(QWidget *w, const QColor &culoare);
// A text shown as it stands in a tooltip, whatever markup it seems to hold.
QString textSimpluSfat(const QString &text);

} // namespace CuloriCalendar
