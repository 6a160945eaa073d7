#pragma once

#include "model/retea.h"

#include <QUuid>
#include <QWidget>

class QPushButton;
class SchitaPostare;

// The strip under a photo's framing frame: how to frame it and, once it has a framing of its own
// for the network, the way back to the default one.
class BaraIncadrare : public QWidget
{
    Q_OBJECT

public:
    BaraIncadrare(SchitaPostare &schita, Retea retea, QUuid foto, QWidget *parinte = nullptr);

    // Removes the photo's framing for the network.
    void caLaInceput();
    bool butonVizibil() const;

private:
    void actualizeaza();

    SchitaPostare &m_schita;
    Retea m_retea;
    QUuid m_foto;
    QPushButton *m_buton;
};
