#pragma once

#include <QString>
#include <QWidget>

// The schematic of what a network lays over an upright story ("story") or reel ("Short"): bands,
// progress bar, avatar, name, reply field, action buttons, caption. Every shape is a fraction of
// the frame; any other kind draws nothing. Clicks and drags go through to what lies beneath.
class ZoneRetea : public QWidget
{
    Q_OBJECT

public:
    explicit ZoneRetea(QString fel, QWidget *parinte = nullptr);

    const QString &fel() const { return m_fel; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    QString m_fel;
};
