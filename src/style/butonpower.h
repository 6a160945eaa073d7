#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

// The round glowing power button of a network: green when on, red when off, grey without glow
// when the network cannot be switched. A click always reaches the caller, who decides.
class ButonPower : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ButonPower(QWidget *parinte = nullptr);

    void setStare(bool pornit, bool disponibil);
    bool pornit() const { return m_pornit; }
    bool disponibil() const { return m_disponibil; }
    bool peste() const { return m_peste; }

    static QColor culoare(bool pornit, bool disponibil);
    // Opacity and radius of the inner and outer glow.
    struct Stralucire
    {
        double opacitateInterior;
        double razaInterior;
        double opacitateExterior;
        double razaExterior;
    };
    static Stralucire stralucire(bool disponibil, double peste);

    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    bool hitButton(const QPoint &pozitie) const override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;

private:
    void seteazaPeste(bool peste);

    bool m_pornit = false;
    bool m_disponibil = true;
    bool m_peste = false;
    double m_faza = 0; // 0 at rest, 1 under the pointer
    QVariantAnimation m_animatie;
};
