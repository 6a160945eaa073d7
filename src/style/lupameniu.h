#pragma once

#include "style/suprapunere.h"

#include <QSizeF>

// The magnifier: a glass capsule a little larger than the entry it is laid over.
class LupaMeniu : public Suprapunere
{
    Q_OBJECT

public:
    LupaMeniu(QWidget *intrare, QSizeF marire);

    QSizeF marire() const { return m_marire; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    QSizeF m_marire;
};
