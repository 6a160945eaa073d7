#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;

// The thin orange border drawn over a picture's frame. As a widget it lies over its parent and
// lets the pointer through to what is below.
class MargineAccent : public QWidget
{
public:
    // `raza`: the corner radius of the border's line.
    MargineAccent(double raza, QWidget *parinte);

    // The border on the half pixel inside `cadru`.
    static void deseneaza(QPainter &p, const QRectF &cadru, double raza);

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    double m_raza;
};
