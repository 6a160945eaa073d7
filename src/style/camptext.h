#pragma once

#include "style/legatura.h"

#include <QString>
#include <QWidget>

class QLineEdit;

// The one-line text field of the editors: a frameless field on a dark capsule with a soft shadow.
// Every keystroke writes the caller's text; the field keeps no copy of its own.
class CampText : public QWidget
{
    Q_OBJECT

public:
    static constexpr double spatiuLateral = 18;
    static constexpr double spatiuVertical = 12;
    // Room kept around the capsule for its shadow.
    static constexpr int margineUmbra = 8;

    explicit CampText(Legatura<QString> valoare, QWidget *parinte = nullptr);

    QLineEdit *camp() const { return m_camp; }
    // The capsule in widget coordinates.
    QRectF capsula() const;

public slots:
    // The caller's text changed by other means.
    void reimprospateaza();

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    Legatura<QString> m_valoare;
    QLineEdit *m_camp;
};

// The rounded panel behind the editors' text inputs: panel colour, the white rim inside the edge
// and a black shadow at 40 % moved 4 down.
namespace PanouCamp {
void deseneaza(QPainter &pictor, const QRectF &forma, double raza, const QPalette &paleta);
}
