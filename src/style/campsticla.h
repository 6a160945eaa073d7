#pragma once

#include "style/cardsticla.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

class QLineEdit;

// A one-line text field on a capsule of glass: the dotted background seen through it, no tints,
// no pointer light, and a thin accent rim while the field has the keyboard focus.
class CampSticla : public QWidget
{
    Q_OBJECT

public:
    static constexpr double marire = 1.22;
    // The capsule starts this far in from the leading edge, under the text's own margin.
    static constexpr double retragereStanga = 9;
    static constexpr double grosimeRama = 1;
    static constexpr double opacitateRama = 0.75;

    explicit CampSticla(QWidget *parinte = nullptr);

    QLineEdit *camp() const { return m_camp; }
    // The field has the keyboard focus: the rim shows.
    bool activ() const;
    // The capsule in widget coordinates.
    QRectF capsula() const;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    QLineEdit *m_camp;
    CardSticla::Pastrata m_sticla;
};
