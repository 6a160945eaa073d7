#pragma once

#include "model/retea.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

// The picture of a card being dragged, drawn above every row: a little larger than the card,
// with a dark shadow under it, moved by the drag's offset. The card itself keeps its place in the
// list, unseen, until the picture has settled back on it.
class CardRidicat : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double ridicare READ ridicare WRITE setRidicare)

public:
    static constexpr double scara = 1.025;
    static constexpr double opacitateUmbra = 0.45;
    static constexpr double razaUmbra = 18;
    static constexpr double coborareUmbra = 10;

    CardRidicat(Retea retea, const QPixmap &imagine, QWidget *parinte);

    Retea retea() const { return m_retea; }
    // The card's place in the list and how far the drag moved it from there.
    void aseaza(const QRect &loc, double deplasare);
    // 1 while dragged; falls to 0 as the card settles, taking the size, shadow and offset with it.
    double ridicare() const { return m_ridicare; }
    void setRidicare(double valoare);
    // Where the card is drawn now, before scaling.
    QRect locCard() const;

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    void aplicaGeometria();

    Retea m_retea;
    QPixmap m_imagine;
    QImage m_umbra;
    int m_margineUmbra;
    int m_margine;
    QRect m_loc;
    double m_deplasare = 0;
    double m_ridicare = 1;
};
