/*
 * Qt::Window keeps the widget a top-level window even with a parent.
 */
#include "help/views/fereastraprimulclic.h"

FereastraPrimulClic::FereastraPrimulClic(QWidget *parinte)
    : QWidget(parinte, Qt::Window)
{
}

#include "moc_fereastraprimulclic.cpp"
