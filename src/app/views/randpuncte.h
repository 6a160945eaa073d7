#pragma once

#include <QWidget>

// The four dots of a PIN in their frosted capsule; `umplute` of them are filled. The capsule can
// be pushed right by `deplasare` pixels, for the shake after a wrong entry.
class RandPuncte : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal deplasare READ deplasare WRITE setDeplasare)

public:
    static constexpr int numarPuncte = 4;
    static constexpr int diametru = 16;
    static constexpr int spatiu = 18;
    static constexpr int margineOrizontala = 26;
    static constexpr int margineVerticala = 14;
    static constexpr int amplitudine = 10;

    explicit RandPuncte(QWidget *parinte = nullptr);

    int umplute() const { return m_umplute; }
    void setUmplute(int umplute);
    qreal deplasare() const { return m_deplasare; }
    void setDeplasare(qreal deplasare);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The capsule as drawn now.
    QRectF capsula() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_umplute = 0;
    qreal m_deplasare = 0;
};
