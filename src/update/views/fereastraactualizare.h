#pragma once

#include "help/views/fereastraprimulclic.h"
#include "update/soferactualizare.h"

class VedereActualizare;

// The small dark update window. Its close button only hides it: the dialogue goes on, and the
// next request that shows the window brings this same window back.
class FereastraActualizare : public FereastraPrimulClic
{
    Q_OBJECT

public:
    explicit FereastraActualizare(StareActualizare &stare, QWidget *parinte = nullptr);

    VedereActualizare *vedere() const { return m_vedere; }

    // Lets the shared driver build this window for its requests.
    static void instaleaza();

protected:
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    VedereActualizare *m_vedere;
};
