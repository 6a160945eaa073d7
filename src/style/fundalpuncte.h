#pragma once

#include <QPixmap>
#include <QWidget>

// The dotted graphite background; fills whatever frame it is given. Children may be laid on it.
class FundalPuncte : public QWidget
{
    Q_OBJECT

public:
    explicit FundalPuncte(QWidget *parinte = nullptr);

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    // Drawn again only when the size or the display scale changes.
    QPixmap m_cache;
};
