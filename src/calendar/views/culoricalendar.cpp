/*
 * Gives the calendar views their colours, fonts and plain text labels. Tones that ReguliCalendar
 * assigns to a status become colours in ton, and eticheta joins text, font and colour, the last
 * through coloreaza.
 */
#include "calendar/views/culoricalendar.h"

#include "style/rosueroare.h"
#include "style/tema.h"

#include <QLabel>
#include <QTextDocument>

namespace CuloriCalendar {

QColor rosu()
{
    return Tema::rosuEroare();
}

QColor portocaliuSistem()
{
    return QColor(255, 159, 10);
}

// Only the muted tone depends on the palette; the campaign tone hands back the colour it was
// given.
QColor ton(ReguliCalendar::Ton ton, const QColor &campanie, const QPalette &paleta)
{
    switch (ton) {
    case ReguliCalendar::Ton::rosu:
        return rosu();
    case ReguliCalendar::Ton::estompat:
        return Tema::textSecundar().rezolva(paleta);
    case ReguliCalendar::Ton::portocaliuCalendar:
        return portocaliuAccent();
    case ReguliCalendar::Ton::portocaliuSistem:
        return portocaliuSistem();
    case ReguliCalendar::Ton::verde:
        return ReguliCalendar::verdeCalendar();
    case ReguliCalendar::Ton::campanie:
        return campanie;
    }
    // A value outside the cases falls back to the campaign's colour.
    return campanie;
}

QFont font(double marime, QFont::Weight greutate, double spatiereLitere)
{
    QFont f;
    // Pixel sizes are whole numbers: 12.6 becomes 13.
    f.setPixelSize(int(std::lround(marime)));
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spatiereLitere);
    return f;
}

QString textSimpluSfat(const QString &text)
{
    // Tooltips guess rich text; escaped and wrapped, the text is drawn as it stands.
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

} // namespace CuloriCalendar

QLabel *CuloriCalendar::eticheta(const QString &text, const QFont &font, const QColor &culoare, QWidget *parinte)
{
    auto *e = new QLabel(parinte);
    e->setTextFormat(Qt::PlainText);
    e->setText(text);
    e->setFont(font);
    coloreaza(e, culoare);
    return e;
}

void CuloriCalendar::coloreaza(QWidget *w, const QColor &culoare)
{
    // Works on a copy of the widget's palette, so the other roles keep their colours.
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::WindowText, culoare);
    w->setPalette(paleta);
}
