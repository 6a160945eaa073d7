#pragma once

#include <QPointer>
#include <QWidget>

// Decoration laid over another widget: it follows that widget's frame, reaches `margine` beyond
// it so glows and shadows are not cut, and never takes clicks or the pointer.
class Suprapunere : public QWidget
{
    Q_OBJECT

public:
    Suprapunere(QWidget *tinta, int margine);

    QWidget *tinta() const { return m_tinta; }
    // The target's frame in this widget's coordinates.
    QRectF cadruTinta() const;

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void urmeaza();

    QPointer<QWidget> m_tinta;
    int m_margine;
};
