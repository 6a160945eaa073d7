#pragma once

#include "scheduling/regulicalendar.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The calendar views' shared colours and type.
namespace CuloriCalendar {

QColor ton(ReguliCalendar::Ton ton, const QColor &campanie, const QPalette &paleta);
QColor rosu();
QColor portocaliuSistem();
// The system face at `marime` logical pixels, with the calendar's letter spacing.
QFont font(double marime, QFont::Weight greutate = QFont::Normal, double spatiereLitere = 0.8);
// A text shown as it stands in a tooltip, whatever markup it seems to hold.
QString textSimpluSfat(const QString &text);

} // namespace CuloriCalendar
