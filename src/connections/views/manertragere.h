#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

// The drag handle of a card in manual order. It reports the pointer's vertical travel since the
// press (in screen coordinates, so the card moving under it changes nothing), and takes the
// keyboard: Alt+Up and Alt+Down move the card one place.
class ManerTragere : public QWidget
{
    Q_OBJECT

public:
    explicit ManerTragere(QWidget *parinte = nullptr);

    void setTras(bool tras);
    bool tras() const { return m_tras; }

    static constexpr int distantaMinima = 2;

signals:
    void trage(double translatie);
    void lasa();
    void muta(int pas);

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void mousePressEvent(QMouseEvent *eveniment) override;
    void mouseMoveEvent(QMouseEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    bool m_tras = false;
    bool m_peste = false;
    std::optional<QPointF> m_apasat; // global
    bool m_pornit = false;           // past the minimum distance
};
