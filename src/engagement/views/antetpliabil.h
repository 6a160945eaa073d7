#pragma once

#include <QAbstractButton>
#include <QColor>

// The header of a row or group that opens and closes, as one button: a click, Space or Enter
// toggles it; an orange rim shows where the keyboard stands.
class AntetPliabil : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AntetPliabil(QWidget *parinte = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
    bool hitButton(const QPoint &) const override { return true; }
};

// The chevron at a header's end, pointing up while its row or group is open.
class ChevronPliabil : public QWidget
{
    Q_OBJECT

public:
    ChevronPliabil(bool sus, QWidget *parinte);

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    bool m_sus;
};

namespace Implicare {
// The palette's secondary text colour at `opacitate`.
QColor secundar(const QWidget *widget, double opacitate = 1.0);
} // namespace Implicare
