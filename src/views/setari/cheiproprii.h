/*
 * Declares a bare QWidget that adds no state or controls.
 */
#pragma once

#include <QWidget>

class CheiProprii : public QWidget
{
    Q_OBJECT

public:
    explicit CheiProprii(QWidget *parent = nullptr);
};
