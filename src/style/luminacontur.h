#pragma once

#include "style/suprapunere.h"

#include <QTimer>
#include <QVariantAnimation>
#include <functional>

// A faint orange track around a capsule-shaped control with a comet of light running round it,
// while a condition holds; it fades out when the condition ends.
class LuminaContur : public Suprapunere
{
    Q_OBJECT

public:
    // `ocol`: seconds per lap.
    LuminaContur(QWidget *control, double ocol);

    void setAprinsa(bool aprinsa);
    bool aprinsa() const { return m_aprinsa; }
    // Whether the comet is moving (it stands still while the outline fades out).
    bool ruleaza() const { return m_cadre.isActive(); }
    double opacitate() const { return m_opacitate; }
    double faza() const { return m_faza; }

    // Seconds since 2001-01-01 UTC; tests pin it.
    void setCeas(std::function<double()> ceas);

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    void bate();

    double m_ocol;
    bool m_aprinsa = false;
    double m_faza = 0;
    double m_opacitate = 0;
    QTimer m_cadre;
    QVariantAnimation m_estompare;
    std::function<double()> m_ceas;
};
