#pragma once

#include <QColor>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

class QPauseAnimation;

// A small folder that opens under the pointer: the front tilts back and flattens and, when the
// folder is full, a sheet rises out of it. Callers attach their own action; Tab reaches it and
// Enter or Space choose it like a click.
class DosarDosaria : public QWidget
{
    Q_OBJECT

public:
    // `pictograma`: an icon-theme name engraved on the front.
    DosarDosaria(bool plin, std::optional<QString> pictograma, std::optional<QString> textFila, double latime,
                 QColor portocaliu, QColor portocaliuInchis, QWidget *parinte = nullptr);

    bool deschis() const { return m_deschis; }
    double progresFoaie() const { return m_foaie; }
    double progresFata() const { return m_fata; }
    // The card in widget coordinates; the rest is room for shadows.
    QRectF cadruCard() const;

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void mouseMoveEvent(QMouseEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void mousePressEvent(QMouseEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
    void focusInEvent(QFocusEvent *eveniment) override;
    void focusOutEvent(QFocusEvent *eveniment) override;

private:
    void setDeschis(bool deschis);
    void porneste(QSequentialAnimationGroup &grup, QPauseAnimation *pauza, QVariantAnimation &animatie,
                  double deLa, bool deschis, int intarziereMs);

    bool m_plin;
    std::optional<QString> m_pictograma;
    std::optional<QString> m_textFila;
    double m_latime;
    QColor m_portocaliu;
    QColor m_portocaliuInchis;
    bool m_deschis = false;
    double m_foaie = 0;
    double m_fata = 0;
    bool m_apasat = false;

    QSequentialAnimationGroup m_grupFoaie;
    QPauseAnimation *m_pauzaFoaie;
    QVariantAnimation *m_animatieFoaie;
    QSequentialAnimationGroup m_grupFata;
    QPauseAnimation *m_pauzaFata;
    QVariantAnimation *m_animatieFata;
};
