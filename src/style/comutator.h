#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>
#include <QVariantAnimation>

// The on/off switch: a capsule track, filled with the tint while on, and a round knob that slides
// to the side of the state. A checkable button underneath, so a click, Space and assistive tools
// flip it the way they flip any toggle; it shows no label of its own, so give it an accessible name.
class Comutator : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr double latimePista = 38;
    static constexpr double inaltimePista = 22;
    // Room around the track for the keyboard focus ring.
    static constexpr int margine = 4;

    explicit Comutator(const QColor &nuanta, QWidget *parinte = nullptr);

    // The track in widget coordinates.
    QRectF pista() const;
    // Where the knob is drawn now: 0 at the off side, 1 at the on side.
    double pozitieButon() const { return m_pozitie; }
    // The knob inside `pista` at `pozitie` (0…1).
    static QRectF buton(const QRectF &pista, double pozitie);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    bool hitButton(const QPoint &punct) const override;
    void focusInEvent(QFocusEvent *eveniment) override;
    void focusOutEvent(QFocusEvent *eveniment) override;

private:
    void urmeazaStarea(bool pornit);

    QColor m_nuanta;
    double m_pozitie = 0;
    QVariantAnimation *m_alunecare;
};
