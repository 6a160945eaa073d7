#pragma once

#include "style/tema.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

// The running-text look of the own-keys screens: the system font at a size and weight, spaced a
// little apart, and the colours they use.
namespace StilChei {

inline QFont scris(double marime, QFont::Weight greutate = QFont::Normal)
{
    QFont f;
    f.setPixelSize(qRound(marime));
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, marime <= 16 ? 0.8 : 0.6);
    return f;
}

inline QColor portocaliuEroare()
{
    return QColor(243, 161, 73);
}

inline void coloreaza(QWidget *w, const QColor &culoare)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, culoare);
    p.setColor(QPalette::Text, culoare);
    w->setPalette(p);
}

// A plain-text label: group names, addresses and server sentences are never markup.
inline QLabel *eticheta(const QString &text, double marime, QFont::Weight greutate, const QColor &culoare,
                        QWidget *parinte = nullptr)
{
    auto *l = new QLabel(text, parinte);
    l->setTextFormat(Qt::PlainText);
    l->setFont(scris(marime, greutate));
    if (culoare.isValid())
        coloreaza(l, culoare);
    return l;
}

} // namespace StilChei
