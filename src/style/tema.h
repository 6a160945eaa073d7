#pragma once

#include "model/retea.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPalette>
#include <QPixmap>
#include <QRectF>
#include <QSize>

// A colour with one value for the light appearance and one for the dark, resolved where it is
// drawn. Anything that is not clearly dark takes the light value.
struct CuloareDinamica
{
    QRgb deschis;
    QRgb inchis;

    QColor rezolva(bool intunecat) const;
    QColor rezolva(const QPalette &paleta) const;
};

// The shared colours of every view.
namespace Tema {

// A palette is dark when its window is darker than its text; this is how the appearance of the
// window that shows a view is told apart here.
bool esteIntunecata(const QPalette &paleta);

const CuloareDinamica &fundal();
const CuloareDinamica &fundalLateral();
const CuloareDinamica &caseta();
const CuloareDinamica &textSecundar();
const CuloareDinamica &locGol();
const CuloareDinamica &panou();

// The white rim: top centre to bottom centre of `dreptunghi`, white 0.18 to white 0.03.
QLinearGradient luciu(const QRectF &dreptunghi);

// The dark scheme the main window asks for, built on `baza`.
QPalette paletaIntunecata(const QPalette &baza);

} // namespace Tema

// An opaque sRGB colour from components in 0…1.
QColor culoareSRGB(double rosu, double verde, double albastru);

// Text on dark surfaces.
const QColor &hartie();
// The orange of accents: what waits for an answer, send actions, errors and count badges.
const QColor &portocaliuAccent();
// The outcomes of a notification: went out, and failed.
const QColor &verdeAccent();
const QColor &rosuAccent();
// The digits on an orange count badge.
const QColor &cifreInsigna();
// The graphite of buttons and of the section menu.
const QColor &grafit();

// The brand colour of a network; the same in either appearance.
QColor culoare(Retea retea);

// The network's glyph tinted with `culoareGlifa`, `marime` logical pixels at `scara`; a null
// pixmap when the network has no glyph.
QPixmap pictogramaRetea(Retea retea, const QSize &marime, const QColor &culoareGlifa, double scara = 1.0);

// The application's own icon, `latura` logical pixels square at `scara`.
QPixmap pictogramaAplicatiei(int latura, double scara = 1.0);
// Reads the icon's drawing on a pool thread, for a screen that will paint it soon: its first
// paint then only draws.
void pregatestePictogramaAplicatiei();
// The same at the sizes desktops ask for, to set on every window.
QIcon iconitaAplicatiei();

// Registers the application's typeface for this process. Without the resource nothing happens.
void inregistreazaFontul();
// The same from another file, so the absent-file case can be exercised.
void inregistreazaFontul(const QString &cale);

// The application's typeface, `marime` logical pixels high (the sizes the design gives in points);
// falls back to the system family where the typeface is not registered.
QFont fontAfacad(double marime, QFont::Weight greutate = QFont::Normal);
