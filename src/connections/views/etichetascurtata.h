#pragma once

#include <QLabel>

// A one-line plain-text label that shortens its text in the middle when it does not fit, so both
// ends of an ID or an address stay readable. The whole text stays available as the tooltip.
class EtichetaScurtata : public QLabel
{
    Q_OBJECT

public:
    explicit EtichetaScurtata(const QString &text, QWidget *parinte = nullptr);

    QString textIntreg() const { return m_text; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *eveniment) override;
    void changeEvent(QEvent *eveniment) override;

private:
    void scurteaza();

    QString m_text;
};
