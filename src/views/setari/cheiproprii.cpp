/*
 * An empty widget: the constructor only hands the parent to QWidget.
 */
#include "views/setari/cheiproprii.h"

CheiProprii::CheiProprii(QWidget *parent)
    : QWidget(parent)
{
}
