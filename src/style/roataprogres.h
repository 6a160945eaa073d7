#pragma once

#include <QTimer>
#include <QWidget>

// The small indeterminate progress wheel; it turns only while it is shown.
class RoataProgres : public QWidget
{
    Q_OBJECT

public:
    explicit RoataProgres(QWidget *parinte = nullptr);
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void showEvent(QShowEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;

private:
    QTimer m_rotire;
    int m_unghi = 0;
};
