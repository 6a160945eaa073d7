#pragma once

#include <QAbstractButton>
#include <functional>

// A flat field box: soft white fill, a faint rim and a text read afresh at every paint. The whole
// box takes clicks.
class CasetaCamp : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CasetaCamp(std::function<QString()> text, QWidget *parinte = nullptr);

    QString textAfisat() const { return m_text(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    std::function<QString()> m_text;
};
