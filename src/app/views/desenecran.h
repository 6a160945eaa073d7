#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

// Painting shared by the opening screen, its PIN pad and its editor. These screens are always
// dark, whatever the desktop's scheme.
namespace DesenEcran {

// Makes the pictures these screens ship with (the default background) readable; call before
// SetariEcran::fundalImplicit is first asked. Safe to call more than once.
void incarcaResurse();

// The application background under the dark scheme.
QColor culoareFundal();
QPalette paletaIntunecata();
QColor alb(qreal opacitate);

// The application font at a size in pixels (the family falls back to the system's when the font
// is not registered).
QFont fontAplicatie(int pixeli, QFont::Weight greutate);
QFont fontTitlu();    // headings of panels
QFont fontMesaj();    // one-line messages
QFont fontEticheta(); // small captions

// A translucent frosted panel standing in for the platform's thinnest material.
void pictaMaterial(QPainter &p, const QRectF &dreptunghi, qreal raza);
// A soft drop shadow under a rounded rectangle.
void pictaUmbra(QPainter &p, const QRectF &dreptunghi, qreal raza, qreal opacitate, qreal blur, QPointF deplasare);

// The style sheet of the borderless text buttons laid over these screens; the keyboard focus
// shows as the orange ring.
QString stilButonSimplu();

// Small monochrome symbols.
QIcon simbolConturi(const QColor &culoare);
QIcon simbolInapoi(const QColor &culoare);
QIcon simbolAdaugaPoza(const QColor &culoare);

} // namespace DesenEcran
