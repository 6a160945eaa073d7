#pragma once

#include <QWidget>
#include <optional>

// Nine logo places in a 3 × 3 grid; cell = row × 3 + column, from the top left.
class GrilaRubik : public QWidget
{
    Q_OBJECT

public:
    explicit GrilaRubik(qreal latura, QWidget *parinte = nullptr);

    std::optional<qint64> celula() const { return m_celula; }
    void setCelula(std::optional<qint64> celula);
    // Marks the cell and reports it, as a click on it does.
    void alege(int celula);
    QRectF dreptunghiCelula(int celula) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void laAlegere(int celula);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    qreal m_latura;
    std::optional<qint64> m_celula;
};
