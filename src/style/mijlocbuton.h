#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

// A row of a tall view and a column beside it, lined up on their middles: the middle of the
// view on the left is level with the middle of the column's button, and whatever sits under the
// button hangs below it however tall the left view is.
class MijlocButon : public QWidget
{
    Q_OBJECT

public:
    struct Asezare
    {
        QRect stanga;
        QRect buton;
        QRect sub;
        QSize total;
    };
    // Where the three go, from their sizes; `sub` empty when nothing hangs below the button.
    static Asezare aseaza(QSize stanga, QSize buton, QSize sub, int spatiuOrizontal, int spatiuSub);

    MijlocButon(QWidget *stanga, QWidget *buton, int spatiuOrizontal = 22, int spatiuSub = 10,
                QWidget *parinte = nullptr);

    // What hangs below the button; null for nothing. The previous one is deleted later.
    void setSub(QWidget *sub);
    // Replaces the view on the left; the previous one is deleted later.
    void setStanga(QWidget *stanga);
    QWidget *stanga() const { return m_stanga; }
    QWidget *buton() const { return m_buton; }
    QWidget *sub() const { return m_sub; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *eveniment) override;
    bool event(QEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    Asezare asezareCurenta() const;
    void urmareste(QWidget *w);
    void reaseaza();

    QPointer<QWidget> m_stanga;
    QPointer<QWidget> m_buton;
    QPointer<QWidget> m_sub;
    int m_spatiuOrizontal;
    int m_spatiuSub;
};
