#pragma once

#include "model/sectiune.h"
#include "style/legatura.h"

#include <QHash>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

// The row of a business page's sections: the selected one sits on an orange capsule that slides
// when the selection changes, counts show as badges, and a glass magnifier follows the pointer.
class MeniuSectiuni : public QWidget
{
    Q_OBJECT

public:
    MeniuSectiuni(Legatura<Sectiune> sectiune, QHash<Sectiune, qint64> insigne, QWidget *parinte = nullptr);

    void setInsigne(QHash<Sectiune, qint64> insigne);

    std::optional<Sectiune> peste() const { return m_peste; }
    // The entry the keyboard is on: arrows move it, Enter or Space choose it.
    Sectiune focalizata() const { return m_focalizata; }
    // Frame of an entry, and of the capsule behind them all, in widget coordinates.
    QRectF cadruIntrare(Sectiune sectiune) const;
    QRectF cadruMeniu() const;
    // The badge of an entry at rest (unscaled); empty when it has none.
    QRectF cadruInsigna(Sectiune sectiune) const;
    // Where the moving pieces are drawn now.
    QRectF capsulaAleasa() const;
    QRectF lupa() const;
    double opacitateLupa() const;
    double scaraIntrare(Sectiune sectiune) const;
    QString textInsigna(Sectiune sectiune) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Pointer events of one entry, as the row receives them.
    void intra(Sectiune sectiune);
    void iese(Sectiune sectiune);

public slots:
    // The selected section changed by other means.
    void reimprospateaza();

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void mouseMoveEvent(QMouseEvent *eveniment) override;
    void mousePressEvent(QMouseEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void changeEvent(QEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
    void focusInEvent(QFocusEvent *eveniment) override;
    void focusOutEvent(QFocusEvent *eveniment) override;

private:
    void masoara();
    std::optional<Sectiune> intrareLa(const QPointF &punct) const;
    void setPeste(std::optional<Sectiune> nou);
    double progresPeste() const;
    double progresAles() const;

    Legatura<Sectiune> m_sectiune;
    QHash<Sectiune, qint64> m_insigne;
    std::optional<Sectiune> m_peste;
    QList<double> m_latimi;
    Sectiune m_afisata;
    Sectiune m_focalizata;

    QVariantAnimation m_animatieAles;
    QRectF m_alesDe;

    QVariantAnimation m_animatiePeste;
    QRectF m_lupaDe;
    double m_opacitateLupaDe = 0;
    QHash<Sectiune, double> m_scaraDe;
    std::optional<Sectiune> m_apasata;
};
