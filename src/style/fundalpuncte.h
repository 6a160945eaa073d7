#pragma once

#include <QWidget>

// The dotted graphite background; fills whatever frame it is given. Children may be laid on it.
class FundalPuncte : public QWidget
{
    Q_OBJECT

public:
    explicit FundalPuncte(QWidget *parinte = nullptr);

protected:
    void paintEvent(QPaintEvent *eveniment) override;
};
