#pragma once

#include "style/cardsticla.h"

#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>
#include <optional>

class QWidget;

// Lays a glass card behind a widget's content and lets it answer the pointer: a light follows
// the pointer, and the card swells a little while the pointer is over it. The card is drawn
// `margine` inside the widget's edges, so its shadow and swell have room.
class SticlaInteractiva : public QObject
{
    Q_OBJECT

public:
    SticlaInteractiva(QWidget *continut, QColor nuanta, QColor nuantaDreapta, QMarginsF margine);

    void setNuante(const QColor &nuanta, const QColor &nuantaDreapta);
    std::optional<QPointF> cursor() const { return m_cursor; }
    // 0 at rest, 1 swollen.
    double umflare() const { return m_umflare; }
    // The card's rectangle in the content's coordinates, swell included.
    QRectF dreptunghiCard() const;

    static constexpr double scaraUmflata = 1.012;

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void picteaza();
    void seteazaCursor(std::optional<QPointF> cursor);

    QPointer<QWidget> m_continut;
    QColor m_nuanta;
    QColor m_nuantaDreapta;
    QMarginsF m_margine;
    std::optional<QPointF> m_cursor;
    double m_umflare = 0;
    QVariantAnimation m_animatie;
    CardSticla::Pastrata m_sticla;
};
