#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

class QWidget;

// The frame, in window coordinates, of the area the root view paints its dotted background on.
// Glass cards read it to show the part of the background that lies beneath them, and repaint
// when it changes (the window was resized).
class CadruFundal : public QObject
{
    Q_OBJECT

public:
    static CadruFundal &instanta();

    // The root view names its background widget; its frame is followed from then on.
    void publica(QWidget *fundal);
    // The frame for a widget of the published background's window; the zero rectangle before
    // anything is published or for a widget of another window.
    QRectF cadru(const QWidget *pentru) const;
    // Tests and the views of other windows set it directly.
    void seteaza(const QRectF &cadru);

signals:
    void schimbat();

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void masoara();

    QPointer<QWidget> m_fundal;
    QRectF m_cadru;
    bool m_liber = false; // set directly: valid for every window
};
